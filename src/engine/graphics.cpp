/*
 * Turns images, text and particles into textured quads in a draw list. Each Emit works in the
 * object's local units, where y points up, and scales its alpha by the opacity handed down in the
 * context. Quads go through AddQuad, which maps the corners to screen pixels and copies the clip;
 * only the unrotated nine-slice builds its own, because it rounds the corners first. Text keeps
 * its last layout between draws, and particles advance in Simulate, so emitting them does not
 * change them.
 */
#include "engine/graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace engine {

namespace {
Color WithAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// A size of zero means the store has no such texture. Callers must test for it before dividing by
// the result.
Vec2 TextureSize(TextureId id) {
    if (const ImageData* image = TextureStore::Get(id)) {
        return {static_cast<float>(image->width), static_cast<float>(image->height)};
    }
    return {0, 0};
}

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.color == b.color && a.alignH == b.alignH && a.alignV == b.alignV &&
           a.wrap == b.wrap && a.lineSpacing == b.lineSpacing;
}
}  // namespace

void Graphic::AddQuad(DrawList& out, const DrawContext& ctx, TextureId texture, const Rect& r,
                      Vec2 uv0, Vec2 uv1, Color color) {
    DrawQuad q;
    q.texture = texture;
    // Corners run top-left, top-right, bottom-right, bottom-left. Local y points up, so the top
    // edge is y + height, and uv0 is paired with that edge because texture rows run downwards.
    const Vec2 local[4] = {
        {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
    const Vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) {
        q.corners[i].position = ctx.toScreen.Apply(local[i]);
        q.corners[i].uv = uv[i];
        q.corners[i].color = color;
    }
    q.clipped = ctx.clipped;
    q.clip = ctx.clip;
    out.quads.push_back(q);
}

// --- UiImage ---

void UiImage::SetNativeSize() {
    if (sprite_) {
        Object().Transform().SetSize(
            {static_cast<float>(sprite_->rect.w), static_cast<float>(sprite_->rect.h)});
    }
}

void UiImage::Emit(const DrawContext& ctx, DrawList& out) {
    const Color color = WithAlpha(color_, ctx.alpha);
    if (color.a <= 0)
        return;
    Rect rect = ctx.rect;
    // Without a texture the rectangle is drawn in plain colour. Filled still narrows it; Sliced
    // has no borders to apply and is drawn whole.
    if (!sprite_ || sprite_->texture == kNoTexture) {
        if (type_ == ImageType::Filled) {
            // A width of 200 at fill 0.25 leaves 50; with a right origin x moves by 150, so the
            // right edge stays in place.
            const float w = rect.width * fill_;
            if (fillOrigin_ == FillOrigin::Right)
                rect.x += rect.width - w;
            rect.width = w;
        }
        AddQuad(out, ctx, kNoTexture, rect, {0, 0}, {1, 1}, color);
        return;
    }
    const Vec2 texSize = TextureSize(sprite_->texture);
    if (texSize.x <= 0 || texSize.y <= 0) {
        // The picture is gone (unloaded theme): draw nothing rather than garbage.
        return;
    }
    if (type_ == ImageType::Sliced) {
        EmitSliced(ctx, out, texSize, color);
        return;
    }
    const ScreenRect& s = sprite_->rect;
    // Pixels within the texture become 0..1 coordinates: a sprite 64 wide at x 128 in a 256 wide
    // texture spans 0.5 to 0.75.
    Vec2 uv0{s.x / texSize.x, s.y / texSize.y};
    Vec2 uv1{(s.x + s.w) / texSize.x, (s.y + s.h) / texSize.y};
    if (type_ == ImageType::Filled) {
        if (fill_ <= 0)
            return;
        const float w = rect.width * fill_;
        // The texture range shrinks by the same fraction as the rectangle, so the picture is cut
        // off rather than squeezed. For a range of 0.5 to 0.75 and fill 0.4, du is 0.1: the left
        // origin shows 0.5 to 0.6, the right origin 0.65 to 0.75.
        const float du = (uv1.x - uv0.x) * fill_;
        if (fillOrigin_ == FillOrigin::Right) {
            rect.x += rect.width - w;
            uv0.x = uv1.x - du;
        } else {
            uv1.x = uv0.x + du;
        }
        rect.width = w;
    }
    AddQuad(out, ctx, sprite_->texture, rect, uv0, uv1, color);
}

void UiImage::EmitSliced(const DrawContext& ctx, DrawList& out, Vec2 tex, Color color) {
    const Sprite& sp = *sprite_;
    const Rect& r = ctx.rect;
    // Borders in local units, shrunk together when the rectangle is smaller than both borders.
    float l = sp.border[0] * borderScale_, t = sp.border[1] * borderScale_;
    float rt = sp.border[2] * borderScale_, b = sp.border[3] * borderScale_;
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
    // column has no width. The second test keeps the divisor above zero.
    if (l + rt > r.width && l + rt > 0) {
        const float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (t + b > r.height && t + b > 0) {
        const float k = r.height / (t + b);
        t *= k;
        b *= k;
    }
    // Four cut lines on each axis bound three columns and three rows. ys descends so that row 0 is
    // the top row, in step with vs, which starts at the sprite's top.
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    const float ys[4] = {r.y + r.height, r.y + r.height - t, r.y + b, r.y};  // top to bottom
    // Texture edges a hair past each texel boundary: a renderer that turns the coordinates
    // back into whole texels by truncation (the software renderer does) then lands on the
    // intended texel even where n / size * size comes out just below n in floating point. The
    // far edge of the texture stays at 1 (exact, and renderers refuse coordinates beyond it).
    constexpr float kTexelNudge = 1.0f / 256;
    auto edge = [](int pixel, float size) {
        return std::min((static_cast<float>(pixel) + kTexelNudge) / size, 1.0f);
    };
    auto u = [&](int pixel) { return edge(pixel, tex.x); };
    auto v = [&](int pixel) { return edge(pixel, tex.y); };
    // The texture is cut at the sprite's own border pixels, whatever scaling or shrinking did to
    // the local borders. Corner pieces therefore show their whole picture at a smaller or larger
    // size.
    const float us[4] = {u(sp.rect.x), u(sp.rect.x + sp.border[0]),
                         u(sp.rect.x + sp.rect.w - sp.border[2]), u(sp.rect.x + sp.rect.w)};
    const float vs[4] = {v(sp.rect.y), v(sp.rect.y + sp.border[1]),
                         v(sp.rect.y + sp.rect.h - sp.border[3]), v(sp.rect.y + sp.rect.h)};

    // Unrotated, the nine pieces are drawn on whole screen pixels: each shared edge is rounded
    // once, so neighbouring pieces meet exactly. Left at fractional positions, a renderer that
    // truncates each piece's position and size on its own leaves a pixel gap (or a doubled,
    // darker line) between pieces whenever the plate is drawn at a non-integer scale.
    const Affine2& m = ctx.toScreen;
    // With both off-diagonal terms zero, x and y map independently, so each cut line has one
    // screen coordinate that can be rounded.
    if (m.b == 0 && m.c == 0) {
        float sx[4], sy[4];
        for (int i = 0; i < 4; ++i) {
            sx[i] = std::round(m.a * xs[i] + m.tx);
            sy[i] = std::round(m.d * ys[i] + m.ty);
        }
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // A zero border, or borders that use up the whole rectangle, leaves strips without
                // area.
                if (xs[col + 1] - xs[col] <= 0 || ys[row] - ys[row + 1] <= 0)
                    continue;
                if (sx[col] == sx[col + 1] || sy[row] == sy[row + 1])
                    continue;  // thinner than half a pixel: nothing to draw
                // Filled in directly because AddQuad would apply toScreen a second time to corners
                // that are already in screen pixels.
                DrawQuad q;
                q.texture = sp.texture;
                const Vec2 corners[4] = {{sx[col], sy[row]},
                                         {sx[col + 1], sy[row]},
                                         {sx[col + 1], sy[row + 1]},
                                         {sx[col], sy[row + 1]}};
                const Vec2 uv[4] = {{us[col], vs[row]},
                                    {us[col + 1], vs[row]},
                                    {us[col + 1], vs[row + 1]},
                                    {us[col], vs[row + 1]}};
                for (int i = 0; i < 4; ++i)
                    q.corners[i] = {corners[i], uv[i], color};
                q.clipped = ctx.clipped;
                q.clip = ctx.clip;
                out.quads.push_back(q);
            }
        }
        return;
    }
    // Under rotation or skew the cut lines do not follow pixel rows, so the pieces keep their
    // exact positions. ys[row + 1] is the lower edge of a piece, which is where a Rect starts.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float w = xs[col + 1] - xs[col];
            const float h = ys[row] - ys[row + 1];
            if (w <= 0 || h <= 0)
                continue;
            AddQuad(out, ctx, sp.texture, {xs[col], ys[row + 1], w, h}, {us[col], vs[row]},
                    {us[col + 1], vs[row + 1]}, color);
        }
    }
}

// --- Text ---

Text::Text() {
    // Text lets the pointer through to whatever is drawn behind it, so a label does not block the
    // graphic it sits on. SetHitTestable can turn this back on.
    hitTestable_ = false;
}

Text::Text(std::string text) : text_(std::move(text)) {
    hitTestable_ = false;
}

// While no font is found, each call asks for the default again, but the flag limits the warning to
// one per Text. font_ keeps ownership; the returned pointer is valid only until the font is
// replaced.
Font* Text::ResolveFont() {
    if (!font_)
        font_ = Font::Default();
    if (!font_ && !fontMissingLogged_) {
        fontMissingLogged_ = true;
        Log::Warning("Text \"" + text_ + "\" has no font to draw with");
    }
    return font_.get();
}

Vec2 Text::PreferredSize() {
    Font* font = ResolveFont();
    if (!font)
        return {0, 0};
    // Without wrapping, the limit is simply too large for a line to reach.
    const float maxWidth = style_.wrap ? Object().Transform().Size().x : 1e9f;
    return font->Measure(text_, style_, maxWidth);
}

void Text::Emit(const DrawContext& ctx, DrawList& out) {
    if (text_.empty())
        return;
    const Color color = WithAlpha(color_, ctx.alpha);
    if (color.a <= 0)
        return;
    Font* font = ResolveFont();
    if (!font)
        return;
    const Vec2 box = ctx.rect.Size();
    // color_ and the opacity are applied to the quads below, not to the layout, so a fading label
    // keeps its glyph positions.
    if (text_ != layoutText_ || !SameStyle(style_, layoutStyle_) || !(box == layoutBox_)) {
        layout_ = font->Layout(text_, style_, box);
        layoutText_ = text_;
        layoutStyle_ = style_;
        layoutBox_ = box;
    }
    // Glyph positions run from the box's top-left corner downwards.
    const float top = ctx.rect.y + ctx.rect.height;
    for (const PlacedGlyph& g : layout_.glyphs) {
        // Glyph offsets grow downwards while a Rect starts at its bottom edge. In a box at y 0
        // with height 100, a glyph 10 below the top and 20 high starts at y 70 and ends at 90.
        const Rect local{ctx.rect.x + g.topLeft.x, top - g.topLeft.y - g.size.y, g.size.x,
                         g.size.y};
        AddQuad(out, ctx, g.texture, local, g.uv0, g.uv1, color);
    }
}

// --- ParticleEmitter ---

ParticleEmitter::ParticleEmitter(ParticleSettings settings)
    : settings_(settings), random_(settings.seed) {
    hitTestable_ = false;
}

// Reseeding makes the random sequence start over each time the emitter is enabled. Live particles
// and the pending fraction are left as they are.
void ParticleEmitter::OnEnabled() {
    random_.seed(settings_.seed);
}

void ParticleEmitter::OnFrame() {
    Simulate(Time::Delta());
}

// At the limit a particle is dropped, not queued: Burst(500) on an empty emitter with a limit of
// 200 leaves 200.
void ParticleEmitter::Spawn() {
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles)
        return;
    std::uniform_real_distribution<float> unit(0, 1);
    // Angle is drawn before speed. Swapping the two changes the particles a given seed produces.
    const float angle = Lerp(settings_.angleMin, settings_.angleMax, unit(random_)) * kDegToRad;
    const float speed = Lerp(settings_.speedMin, settings_.speedMax, unit(random_));
    particles_.push_back({{0, 0}, {std::cos(angle) * speed, std::sin(angle) * speed}, 0});
}

void ParticleEmitter::Burst(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleEmitter::Simulate(float dt) {
    // Velocity changes before position, so gravity already counts in the same step: with gravity
    // -200 and dt 0.1, a particle at rest reaches -20 and moves by -2.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + settings_.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Expired particles go before new ones are spawned, which frees their places under
    // maxParticles.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [&](const Particle& p) { return p.age >= settings_.lifetime; }),
                     particles_.end());
    // Tested only after the update above, so a stopped emitter still moves and ages its live
    // particles.
    if (!playing_)
        return;
    // The fraction carries over between frames. At 20 per second and dt 0.02 each frame adds 0.4,
    // so the third frame reaches 1.2, spawns one particle and keeps 0.2.
    pending_ += settings_.ratePerSecond * dt;
    while (pending_ >= 1) {
        Spawn();
        pending_ -= 1;
    }
}

void ParticleEmitter::Emit(const DrawContext& ctx, DrawList& out) {
    Vec2 uv0{0, 0}, uv1{1, 1};
    TextureId texture = kNoTexture;
    // With no sprite, or with its texture gone, particles are drawn as plain coloured squares.
    if (sprite_ && sprite_->texture != kNoTexture) {
        const Vec2 tex = TextureSize(sprite_->texture);
        if (tex.x > 0 && tex.y > 0) {
            texture = sprite_->texture;
            const ScreenRect& s = sprite_->rect;
            uv0 = {s.x / tex.x, s.y / tex.y};
            uv1 = {(s.x + s.w) / tex.x, (s.y + s.h) / tex.y};
        }
    }
    for (const Particle& p : particles_) {
        // k is the share of the lifetime already spent: with lifetime 1 and sizes 16 to 4, age 0.5
        // gives size 10.
        const float k = Clamp01(p.age / settings_.lifetime);
        const float size = Lerp(settings_.startSize, settings_.endSize, k);
        const Color& a = settings_.startColor;
        const Color& b = settings_.endColor;
        Color c{Lerp(a.r, b.r, k), Lerp(a.g, b.g, k), Lerp(a.b, b.b, k), Lerp(a.a, b.a, k)};
        // The graphic's own colour tints the particle's, while the inherited opacity touches alpha
        // alone.
        c.r *= color_.r;
        c.g *= color_.g;
        c.b *= color_.b;
        c.a *= color_.a * ctx.alpha;
        if (c.a <= 0)
            continue;
        // A particle's position is its centre, measured from the local origin; the object's
        // rectangle plays no part.
        AddQuad(out, ctx, texture, {p.position.x - size / 2, p.position.y - size / 2, size, size},
                uv0, uv1, c);
    }
}

}  // namespace engine
