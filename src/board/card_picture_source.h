#pragma once
// ICardPictureSource: where the board's pictures come from (card faces by NumberID, the card
// back, the empty pile base and the empty foundation place). The theme bundle loader will stand
// behind this seam; until then AtlasCardPictures reads the committed theme atlases.
//
// A missing picture is not an error for the views: they draw a plain rectangle instead.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/texture_store.h"

namespace Morvik::Spider::UI {

class ICardPictureSource {
  public:
    virtual ~ICardPictureSource() = default;
    [[nodiscard]] virtual std::optional<engine::Sprite> GetSpriteCardFace(int numberId) const = 0;
    [[nodiscard]] virtual std::optional<engine::Sprite> GetSpriteCardBack() const = 0;
    [[nodiscard]] virtual std::optional<engine::Sprite> GetSpritePile() const = 0;
    [[nodiscard]] virtual std::optional<engine::Sprite> GetSpriteFoundation() const = 0;
    // Switches to another theme; false when it could not be loaded (the pictures then come
    // from theme 0, or are plain when that fails too).
    virtual bool SelectTheme(int themeId) = 0;
};

// Theme atlases "themes/<id>/cards" (sprites "0".."51" faces, "52" back, "53" foundation place,
// "54" pile base, and for theme 0 its card-back variants from "55" on) through the engine's
// atlas loader.
class AtlasCardPictures final : public ICardPictureSource {
  public:
    static constexpr int kTheme0FirstVariantBack = 55;

    explicit AtlasCardPictures(int themeId = 0) { (void)SelectTheme(themeId); }
    [[nodiscard]] std::optional<engine::Sprite> GetSpriteCardFace(int numberId) const override;
    [[nodiscard]] std::optional<engine::Sprite> GetSpriteCardBack() const override;
    [[nodiscard]] std::optional<engine::Sprite> GetSpritePile() const override;
    [[nodiscard]] std::optional<engine::Sprite> GetSpriteFoundation() const override;
    bool SelectTheme(int themeId) override;
    [[nodiscard]] bool HasPictures() const { return atlas_.has_value(); }
    // Theme 0's card-back variant (the remote value fixed for the installation unless a test
    // hands in another); kept within the variants the atlas has, as the themes dialog's icon is.
    std::function<int()> theme0CardBack;

  private:
    [[nodiscard]] std::optional<engine::Sprite> Find(const std::string& name) const;
    std::optional<engine::SpriteAtlas> atlas_;
    int themeId_ = 0;
};

}  // namespace Morvik::Spider::UI
