#pragma once
// Components that draw, and the two that change how their subtree draws.
//
//   DrawContext     what the draw walk knows at an object: local-to-screen map, local rectangle,
//                   opacity, clip
//   Graphic         base of everything drawn: colour with alpha, hit-test flag, Emit, HitTest
//   UiImage         a sprite (or a plain colour when it has none): simple, nine-slice or
//                   horizontally filled
//   Text            UTF-8 text through a Font (font.h), laid out in the object's rectangle
//   OpacityGroup    multiplies the alpha of its subtree; can make it non-interactable or let
//                   input pass through it
//   RectMask        clips its subtree to its rectangle (axis-aligned on screen)
//   ParticleEmitter a simple emitter of coloured or sprite particles, drawn in tree order
//
// Graphics draw in tree order: parents before children, earlier siblings first, components of
// one object in the order they were added.
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/font.h"
#include "engine/math.h"
#include "engine/rect.h"
#include "engine/texture_store.h"

namespace engine {

struct DrawContext {
    Affine2 toScreen;  // local units -> screen pixels (y down)
    Rect rect;         // the object's rectangle in local units
    float alpha = 1;   // product of the opacity groups above
    bool clipped = false;
    ScreenRect clip;
};

class Graphic : public Component {
  public:
    [[nodiscard]] Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    // Whether the pointer can land on this graphic.
    [[nodiscard]] bool HitTestable() const { return hitTestable_; }
    void SetHitTestable(bool on) { hitTestable_ = on; }

    virtual void Emit(const DrawContext& context, DrawList& out) = 0;
    // `local` is the pointer in this object's local units.
    [[nodiscard]] virtual bool HitTest(Vec2 local, const Rect& rect) const {
        return rect.Contains(local);
    }

  protected:
    // Appends one quad for a local rectangle; uv0 is the top-left texture coordinate.
    static void AddQuad(DrawList& out, const DrawContext& context, TextureId texture,
                        const Rect& local, Vec2 uv0, Vec2 uv1, Color color);

    Color color_ = Color::White();
    bool hitTestable_ = true;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillOrigin { Left, Right };

class UiImage : public Graphic {
  public:
    UiImage() = default;
    explicit UiImage(std::optional<Sprite> sprite) : sprite_(std::move(sprite)) {}

    [[nodiscard]] const std::optional<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::optional<Sprite> sprite) { sprite_ = std::move(sprite); }
    [[nodiscard]] ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    // 0..1 of the width shown, from the fill origin (Filled images).
    [[nodiscard]] float FillAmount() const { return fill_; }
    void SetFillAmount(float amount) { fill_ = Clamp01(amount); }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    // Local units per sprite pixel for nine-slice borders.
    void SetBorderScale(float scale) { borderScale_ = scale; }
    // Sets the rectangle's size to the sprite's pixel size.
    void SetNativeSize();

    void Emit(const DrawContext& context, DrawList& out) override;

  private:
    void EmitSliced(const DrawContext& context, DrawList& out, Vec2 textureSize, Color color);

    std::optional<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    float fill_ = 1;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    float borderScale_ = 1;
};

class Text : public Graphic {
  public:
    Text();
    explicit Text(std::string text);

    [[nodiscard]] const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    [[nodiscard]] TextStyle& Style() { return style_; }
    void SetFontSize(float size) { style_.size = size; }
    void SetAlignment(TextAlignH h, TextAlignV v) {
        style_.alignH = h;
        style_.alignV = v;
    }
    void SetWrap(bool wrap) { style_.wrap = wrap; }
    // Null uses Font::Default().
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    // The size the text takes in local units (for content that fits its text).
    [[nodiscard]] Vec2 PreferredSize();

    void Emit(const DrawContext& context, DrawList& out) override;

  private:
    Font* ResolveFont();

    std::string text_;
    TextStyle style_;
    std::shared_ptr<Font> font_;
    bool fontMissingLogged_ = false;
    // The last layout, kept while the text, style and box stay the same.
    TextLayout layout_;
    std::string layoutText_;
    TextStyle layoutStyle_;
    Vec2 layoutBox_{-1, -1};
};

class OpacityGroup : public Component {
  public:
    [[nodiscard]] float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }
    // A non-interactable group still catches the pointer, but nothing in it reacts.
    [[nodiscard]] bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // When false the pointer passes through everything in the group.
    [[nodiscard]] bool BlocksInput() const { return blocksInput_; }
    void SetBlocksInput(bool on) { blocksInput_ = on; }

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksInput_ = true;
};

class RectMask : public Component {};

struct ParticleSettings {
    float ratePerSecond = 20;
    float lifetime = 1;
    float speedMin = 50, speedMax = 150;  // local units per second
    float angleMin = 0, angleMax = 360;   // degrees, 0 is +x, counter-clockwise
    Vec2 gravity{0, -200};
    float startSize = 16, endSize = 4;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    int maxParticles = 200;
    unsigned seed = 1;  // fixed, so headless screenshots repeat
};

class ParticleEmitter : public Graphic {
  public:
    explicit ParticleEmitter(ParticleSettings settings = {});
    void SetSprite(std::optional<Sprite> sprite) { sprite_ = std::move(sprite); }
    void Play() { playing_ = true; }
    // Stops emitting; live particles fade out on their own.
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    [[nodiscard]] bool IsPlaying() const { return playing_; }
    void Burst(int count);
    [[nodiscard]] std::size_t LiveCount() const { return particles_.size(); }
    // Advances the particles; called from OnFrame with the frame time.
    void Simulate(float dt);

    void Emit(const DrawContext& context, DrawList& out) override;
    [[nodiscard]] bool HitTest(Vec2, const Rect&) const override { return false; }

  protected:
    void OnFrame() override;
    void OnEnabled() override;

  private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0;
    };
    void Spawn();

    ParticleSettings settings_;
    std::optional<Sprite> sprite_;
    std::vector<Particle> particles_;
    std::minstd_rand random_;
    float pending_ = 0;
    bool playing_ = true;
};

}  // namespace engine
