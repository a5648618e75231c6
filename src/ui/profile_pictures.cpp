/*
 * Rasterises small pictures from signed distance functions and keeps the finished sprites by name.
 * A request passes through Cached, which runs DrawAvatar or DrawMark only when no live texture
 * exists. Those two paint shapes onto a Canvas from back to front, and Finish turns its pixels
 * into a texture. The order of Paint and Sheen calls decides the result, because each works on
 * what is already painted. Shapes are joined with min, intersected with max, and turned into
 * outlines by taking abs of the distance.
 */
#include "ui/profile_pictures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "engine/log.h"

namespace Morvik::Spider::UI {

namespace {

// Shapes are signed distance functions over the square [-1, 1]², y up: negative inside.
struct P {
    float x, y;
};
using Shape = std::function<float(P)>;

float Len(P p) {
    return std::hypot(p.x, p.y);
}
float Circle(P p, P c, float r) {
    return Len({p.x - c.x, p.y - c.y}) - r;
}
float Segment(P p, P a, P b, float thickness) {
    const P pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
    const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.f, 1.f);
    return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - thickness;
}
// A convex polygon, corners counter-clockwise: the largest distance outside any edge line.
// Outside the corners this overstates the distance a little, which only softens the corners.
template <std::size_t N>
float Convex(P p, const std::array<P, N>& c) {
    // Starts below every real distance so that the first edge replaces it.
    float d = -1e9f;
    for (std::size_t i = 0; i < N; ++i) {
        const P a = c[i], b = c[(i + 1) % N];
        const float ex = b.x - a.x, ey = b.y - a.y, l = std::hypot(ex, ey);
        // The outward normal of a counter-clockwise edge is (ey, -ex).
        d = std::max(d, ((p.x - a.x) * ey - (p.y - a.y) * ex) / l);
    }
    return d;
}
// Folds the point into one quadrant, then measures from an inner box shrunk by the radius. `half`
// includes the rounding: with half.x 0.66 and radius 0.14, the point (0.66, 0) has qx 0.14 and
// gives 0.14 - 0.14 = 0, exactly on the edge.
float Box(P p, P half, float radius) {
    const float qx = std::abs(p.x) - half.x + radius, qy = std::abs(p.y) - half.y + radius;
    return Len({std::max(qx, 0.f), std::max(qy, 0.f)}) + std::min(std::max(qx, qy), 0.f) - radius;
}

float Heart(P p) {
    const float lobes = std::min(Circle(p, {-0.45f, 0.3f}, 0.52f), Circle(p, {0.45f, 0.3f}, 0.52f));
    const float point = Convex(p, std::array<P, 3>{{{-0.93f, 0.12f}, {0, -0.95f}, {0.93f, 0.12f}}});
    return std::min(lobes, point);
}
// The body is the heart turned upside down, shrunk by k and raised by 0.14. Dividing the point by
// k shrinks the shape; multiplying the result by k turns it back into a distance in the caller's
// units, which keeps the edge equally sharp.
float Spade(P p) {
    const float k = 0.86f;
    const float body = Heart({p.x / k, -(p.y - 0.14f) / k}) * k;
    const float stem = Convex(p, std::array<P, 3>{{{-0.36f, -0.95f}, {0.36f, -0.95f}, {0, -0.2f}}});
    return std::min(body, stem);
}
float Club(P p) {
    float d = Circle(p, {0, 0.45f}, 0.36f);
    d = std::min(d, Circle(p, {-0.42f, -0.1f}, 0.36f));
    d = std::min(d, Circle(p, {0.42f, -0.1f}, 0.36f));
    // Closes the gap between the leaves: its centre is 0.37 from the top leaf's centre, just
    // outside that leaf's radius of 0.36.
    d = std::min(d, Circle(p, {0, 0.08f}, 0.22f));
    return std::min(d, Convex(p, std::array<P, 3>{{{-0.32f, -0.95f}, {0.32f, -0.95f}, {0, 0}}}));
}
float Diamond(P p) {
    return Convex(p, std::array<P, 4>{{{0, -0.97f}, {0.68f, 0}, {0, 0.97f}, {-0.68f, 0}}});
}
float Spider(P p) {
    float d = std::min(Circle(p, {0, 0.42f}, 0.2f), Circle(p, {0, -0.08f}, 0.36f));
    // Each leg is two joined segments through three points, given for the right side only. Folding
    // x with abs makes eight legs out of the four entries.
    static constexpr std::array<std::array<P, 3>, 4> kLegs{{
        {{{0.15f, 0.22f}, {0.55f, 0.58f}, {0.86f, 0.34f}}},
        {{{0.2f, 0.06f}, {0.66f, 0.26f}, {0.96f, -0.06f}}},
        {{{0.2f, -0.12f}, {0.63f, -0.16f}, {0.84f, -0.52f}}},
        {{{0.14f, -0.28f}, {0.48f, -0.52f}, {0.56f, -0.92f}}},
    }};
    const P m{std::abs(p.x), p.y};  // the legs are mirrored
    for (const auto& leg : kLegs)
        d = std::min(
            d, std::min(Segment(m, leg[0], leg[1], 0.065f), Segment(m, leg[1], leg[2], 0.055f)));
    return d;
}
float Web(P p) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float len = Len(p);
    // Octagonal rings: the distance to an octagon's edge along the spoke angle.
    const float a = std::atan2(p.y, p.x) + kPi;
    // Adding pi made the angle non-negative, so fmod leaves a position inside one eighth of the
    // circle. Less pi/8, phi runs from -pi/8 to pi/8 around the middle of that sector.
    const float phi = std::fmod(a, kPi / 4) - kPi / 8;
    float d = 1e9f;
    // r is the radius at the corners: at phi = pi/8 the cosines cancel and the ring lies at r,
    // while at phi = 0 it lies at about 0.92 r. The corners therefore fall on the spokes drawn
    // below.
    for (float r : {0.3f, 0.6f, 0.9f})
        d = std::min(d, std::abs(len - r * std::cos(kPi / 8) / std::cos(phi)) - 0.045f);
    for (int i = 0; i < 8; ++i) {
        const float t = static_cast<float>(i) * kPi / 4;
        d = std::min(d, Segment(p, {0, 0}, {0.94f * std::cos(t), 0.94f * std::sin(t)}, 0.04f));
    }
    // Trims the spokes, whose round caps would otherwise reach 0.94 + 0.04 = 0.98.
    d = std::max(d, len - 0.95f);
    return std::min(d, Circle(p, {0.3f * std::cos(kPi / 8), 0.3f * std::sin(kPi / 8)}, 0.12f));
}

// Holds straight colours when passed to Paint, but premultiplied ones inside Canvas; the two must
// not be mixed.
struct Rgba {
    float r, g, b, a;
};

// Pixels kept premultiplied while layers are painted over each other.
class Canvas {
  public:
    // The vector zero-initialises its pixels, so a new canvas is fully transparent.
    explicit Canvas(int size) : size_(size), px_(static_cast<std::size_t>(size * size)) {}

    // Paints `color` where `shape` (scaled by `scale`, moved by `offset`) covers the pixel.
    void Paint(const Shape& shape, Rgba color, float scale = 1, P offset = {0, 0}) {
        const float pixel = 2.0f / static_cast<float>(size_);
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                // Samples the pixel's centre. Row 0 is the top of the image, so y is flipped to
                // match the shapes' upward axis.
                const P p{(static_cast<float>(x) + 0.5f) * pixel - 1 - offset.x,
                          1 - (static_cast<float>(y) + 0.5f) * pixel - offset.y};
                const float d = shape({p.x / scale, p.y / scale}) * scale;
                // Antialiases over one pixel: full cover half a pixel inside the edge, half on it,
                // none half a pixel outside. On the edge, a colour of alpha 0.28 covers 0.14.
                const float cover = std::clamp(0.5f - d / pixel, 0.0f, 1.0f) * color.a;
                if (cover <= 0)
                    continue;
                Rgba& o = px_[static_cast<std::size_t>(y * size_ + x)];
                // Multiplying the straight colour by cover premultiplies it, so this is the usual
                // "over" blend. It must not be given a premultiplied colour.
                o = {color.r * cover + o.r * (1 - cover), color.g * cover + o.g * (1 - cover),
                     color.b * cover + o.b * (1 - cover), cover + o.a * (1 - cover)};
            }
        }
    }
    // Lightens the top of what is painted so far, towards white by up to `amount`.
    void Sheen(float amount) {
        for (int y = 0; y < size_; ++y) {
            const float k = amount * (1 - static_cast<float>(y) / static_cast<float>(size_));
            for (int x = 0; x < size_; ++x) {
                Rgba& o = px_[static_cast<std::size_t>(y * size_ + x)];
                // In premultiplied form white equals the pixel's alpha, so the channels move
                // towards o.a. Moving towards 1 would tint transparent pixels and push soft edges
                // past their alpha.
                o.r += (o.a - o.r) * k;
                o.g += (o.a - o.g) * k;
                o.b += (o.a - o.b) * k;
            }
        }
    }
    [[nodiscard]] engine::Sprite Finish(const std::string& name) const {
        engine::ImageData image;
        image.width = image.height = size_;
        image.rgba.resize(px_.size() * 4);
        for (std::size_t i = 0; i < px_.size(); ++i) {
            const Rgba& o = px_[i];
            // Undoes the premultiplication for the stored image. Transparent pixels skip the
            // division and become black, and the clamp keeps rounding errors within a byte.
            const float a = o.a;
            auto channel = [a](float v) {
                return static_cast<std::uint8_t>(
                    std::lround(std::clamp(a > 0 ? v / a : 0.0f, 0.0f, 1.0f) * 255));
            };
            image.rgba[i * 4 + 0] = channel(o.r);
            image.rgba[i * 4 + 1] = channel(o.g);
            image.rgba[i * 4 + 2] = channel(o.b);
            image.rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
        engine::Sprite sprite;
        sprite.texture = engine::TextureStore::Create(std::move(image));
        sprite.rect = {0, 0, size_, size_};
        sprite.name = name;
        return sprite;
    }

  private:
    int size_;
    std::vector<Rgba> px_;
};

// Twelve hues that stay apart from each other and from the green table.
constexpr std::array<Rgba, 12> kDiscColours{{
    {0.78f, 0.2f, 0.24f, 1},   // crimson
    {0.16f, 0.36f, 0.66f, 1},  // royal blue
    {0.9f, 0.52f, 0.14f, 1},   // orange
    {0.44f, 0.26f, 0.62f, 1},  // purple
    {0.12f, 0.55f, 0.55f, 1},  // teal
    {0.26f, 0.28f, 0.34f, 1},  // charcoal
    {0.82f, 0.3f, 0.56f, 1},   // rose
    {0.2f, 0.5f, 0.78f, 1},    // sky
    {0.8f, 0.64f, 0.12f, 1},   // gold
    {0.5f, 0.3f, 0.2f, 1},     // chestnut
    {0.36f, 0.54f, 0.22f, 1},  // olive
    {0.3f, 0.24f, 0.52f, 1},   // indigo
}};
constexpr Rgba kCream{0.99f, 0.97f, 0.92f, 1};
constexpr Rgba kShadow{0, 0, 0, 0.28f};

// The order and length of this table and of the disc colours decide what each number looks like,
// so changing either alters existing avatars.
const std::array<float (*)(P), 6> kMotifs{Spade, Heart, Club, Diamond, Spider, Web};

// Colours repeat after twelve numbers and motifs after six, so the whole picture repeats after
// twelve. Number 8 gives gold with the smaller, turned club, since 8 % 6 is 2 and 8 / 6 is odd;
// number 13 looks like number 1. The name only labels the sprite.
engine::Sprite DrawAvatar(int number, const std::string& name) {
    Canvas canvas(kAvatarPixels);
    const Rgba disc = kDiscColours[static_cast<std::size_t>(number) % kDiscColours.size()];
    canvas.Paint([](P p) { return Len(p) - 0.97f; }, disc);
    // Applied before the ring and the motif, so only the disc is lightened.
    canvas.Sheen(0.22f);
    canvas.Paint([](P p) { return std::abs(Len(p) - 0.86f) - 0.025f; }, {1, 1, 1, 0.55f});
    auto motif = kMotifs[static_cast<std::size_t>(number) % kMotifs.size()];
    // The second round of numbers shows the motifs again on other colours, a little smaller
    // and turned so that the two look different at a glance.
    const bool second = (number / static_cast<int>(kMotifs.size())) % 2 == 1;
    const float scale = second ? 0.5f : 0.56f;
    Shape shape = [motif, second](P p) {
        if (!second)
            return motif(p);
        // Turning the sample point counter-clockwise makes the motif appear turned clockwise.
        constexpr float c = 0.9659f, s = 0.2588f;  // 15 degrees
        return motif({p.x * c - p.y * s, p.x * s + p.y * c});
    };
    // The shadow goes down first, slightly right and below, so that the cream motif covers all but
    // its rim.
    canvas.Paint(shape, kShadow, scale, {0.03f, -0.045f});
    canvas.Paint(shape, kCream, scale);
    return canvas.Finish(name);
}

// The row marks are 96 pixels wide, while the ring uses the avatar's size so that the two line up.
// A value outside the enumeration also gets the ring.
engine::Sprite DrawMark(ProfileMark mark) {
    switch (mark) {
        case ProfileMark::On: {
            Canvas canvas(96);
            canvas.Paint([](P p) { return Len(p) - 0.92f; }, {0.18f, 0.6f, 0.36f, 1});
            canvas.Paint(
                [](P p) {
                    // The two strokes share the point (-0.12, -0.32), so their round caps join
                    // into one tick.
                    return std::min(Segment(p, {-0.45f, 0.02f}, {-0.12f, -0.32f}, 0.11f),
                                    Segment(p, {-0.12f, -0.32f}, {0.48f, 0.36f}, 0.11f));
                },
                kCream);
            return canvas.Finish("profile_on");
        }
        case ProfileMark::Off: {
            Canvas canvas(96);
            canvas.Paint([](P p) { return std::abs(Len(p) - 0.8f) - 0.08f; },
                         {0.55f, 0.58f, 0.62f, 1});
            return canvas.Finish("profile_off");
        }
        case ProfileMark::Lock: {
            Canvas canvas(96);
            const Rgba ink{0.42f, 0.44f, 0.48f, 1};
            canvas.Paint(
                [](P p) {
                    const float bow = std::abs(Circle(p, {0, 0.25f}, 0.4f)) - 0.1f;
                    return std::max(bow, -(p.y - 0.2f));  // the upper half of a ring
                },
                ink);
            // The two legs continue the bow at its middle radius, 0.4, with the same half width.
            // They end at y = 0, below the body's top edge at -0.35 + 0.5 = 0.15, so no gap shows.
            canvas.Paint([](P p) { return Segment(p, {-0.4f, 0.22f}, {-0.4f, 0}, 0.1f); }, ink);
            canvas.Paint([](P p) { return Segment(p, {0.4f, 0.22f}, {0.4f, 0}, 0.1f); }, ink);
            canvas.Paint([](P p) { return Box({p.x, p.y + 0.35f}, {0.66f, 0.5f}, 0.14f); }, ink);
            canvas.Paint(
                [](P p) {
                    return std::min(Circle(p, {0, -0.26f}, 0.13f),
                                    Segment(p, {0, -0.3f}, {0, -0.58f}, 0.06f));
                },
                kCream);
            return canvas.Finish("profile_lock");
        }
        case ProfileMark::AvatarRing:
        default: {
            Canvas canvas(kAvatarPixels);
            canvas.Paint([](P p) { return std::abs(Len(p) - 0.93f) - 0.06f; },
                         {0.97f, 0.74f, 0.16f, 1});
            return canvas.Finish("profile_avatar_ring");
        }
    }
}

// Drawn pictures by name. The texture store outlives scenes, but a test may clear it; a
// picture whose texture is gone is drawn again.
engine::Sprite Cached(const std::string& key, const std::function<engine::Sprite()>& draw) {
    static std::map<std::string, engine::Sprite> cache;
    auto it = cache.find(key);
    // A stale entry is already in the map, so it has to be overwritten; a plain insert would keep
    // the dead texture id.
    if (it == cache.end() || engine::TextureStore::Get(it->second.texture) == nullptr)
        it = cache.insert_or_assign(key, draw()).first;
    return it->second;
}

}  // namespace

int AvatarNumber(const std::string& icon) {
    static constexpr std::string_view kPrefix = "Avatar/avatar_";
    // The <= also rejects the bare prefix, which has no digits to parse.
    if (icon.size() <= kPrefix.size() || icon.compare(0, kPrefix.size(), kPrefix) != 0)
        return -1;
    int number = -1;
    const char* begin = icon.data() + kPrefix.size();
    const char* end = icon.data() + icon.size();
    const auto [ptr, ec] = std::from_chars(begin, end, number);
    // The whole rest must be one number: "3x" stops before the end, an overflowing value sets ec,
    // and "-1" parses but is refused as negative.
    if (ec != std::errc() || ptr != end || number < 0)
        return -1;
    return number;
}

engine::Sprite AvatarSprite(const std::string& icon) {
    int number = AvatarNumber(icon);
    if (number < 0) {
        engine::Log::Warning("Avatar: no picture for \"" + icon + "\"; showing avatar 0");
        number = 0;
    }
    // The key is rebuilt from the number, so "avatar_007" and "avatar_7" share one picture, and
    // malformed names share avatar 0's.
    const std::string name = "Avatar/avatar_" + std::to_string(number);
    return Cached(name, [number, name] { return DrawAvatar(number, name); });
}

engine::Sprite MarkSprite(ProfileMark mark) {
    // The "mark_" prefix keeps these keys apart from the avatars' in the shared cache.
    return Cached("mark_" + std::to_string(static_cast<int>(mark)),
                  [mark] { return DrawMark(mark); });
}

}  // namespace Morvik::Spider::UI
