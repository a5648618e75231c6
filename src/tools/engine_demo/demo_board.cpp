/*
 * Runs an interactive card table and draws it as coloured quads. A press picks one grab, for a
 * card, the table or the button, and the release turns it into a drop, a page turn or a deal,
 * which queue glides. Update moves cards and the page offset along those glides, and Draw reads
 * the result. Card positions are table coordinates: pageOffset_ is added to reach the screen and
 * taken off on the way back. Event times and Update times must come from one clock, and Draw uses
 * the time of the last Update.
 */
#include "tools/engine_demo/demo_board.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/audio.h"

namespace demo {
namespace {

using engine::Color;
using engine::DrawList;
using engine::DrawQuad;
using engine::Vec2;

constexpr double kGlideSeconds = 0.25;
constexpr double kPulseSeconds = 0.3;
// Columns times rows times kPages has to cover kCardCount, here 5 * 4 * 2 = 40, or slots would run
// past the last page.
constexpr int kColumns = 5;
constexpr int kRows = 4;  // 20 cards a page
constexpr const char* kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
// Indexed by Card::suit. Draw inks suits 1 and 2 red, so a new order here needs a matching change
// there.
constexpr const char* kSuits[] = {"\xE2\x99\xA0", "\xE2\x99\xA5", "\xE2\x99\xA6", "\xE2\x99\xA3"};

// Quick at first, then slowing to a stop: half the time (0.5) gives 0.75 of the way.
float OutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}

// A short tone with a fast decay, made here so the demo needs no sound files.
std::shared_ptr<const engine::AudioClip> Tone(const char* name, float hz, float seconds,
                                              float sweep) {
    const int rate = 48000;
    const int frames = static_cast<int>(seconds * rate);
    std::vector<float> samples;
    samples.reserve(frames * 2);
    // Summed sample by sample because the pitch slides. Taking the sine of current pitch times
    // elapsed time instead would slide it twice as far as sweep asks.
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        phase += 2 * 3.14159265358979 * (hz + sweep * t) / rate;
        // The squared fade leaves a quarter of the volume at the halfway point and brings the end
        // close to silence, so the clip doesn't stop with a click.
        const float value = 0.3f * std::sin(static_cast<float>(phase)) * (1 - t) * (1 - t);
        samples.push_back(value);
        samples.push_back(value);
    }
    return engine::AudioClip::FromSamples(name, rate, std::move(samples));
}

// Corners run top left, top right, bottom right, bottom left, with y growing downwards. AddText
// relies on this order when it fills in the texture coordinates.
DrawQuad Rect(float x, float y, float w, float h, Color color) {
    DrawQuad quad;
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (int i = 0; i < 4; ++i)
        quad.corners[i] = {corners[i], {0, 0}, color};
    return quad;
}

void AddText(DrawList& list, engine::Font& font, const std::string& text, float size, Color color,
             Vec2 topLeft, Vec2 box, engine::TextAlignH align) {
    engine::TextStyle style;
    style.size = size;
    style.alignH = align;
    style.alignV = engine::TextAlignV::Middle;
    engine::TextLayout layout = font.Layout(text, style, box);
    for (const engine::PlacedGlyph& g : layout.glyphs) {
        DrawQuad quad =
            Rect(topLeft.x + g.topLeft.x, topLeft.y + g.topLeft.y, g.size.x, g.size.y, color);
        quad.texture = g.texture;
        const Vec2 uvs[4] = {g.uv0, {g.uv1.x, g.uv0.y}, g.uv1, {g.uv0.x, g.uv1.y}};
        for (int i = 0; i < 4; ++i)
            quad.corners[i].uv = uvs[i];
        list.quads.push_back(quad);
    }
}

}  // namespace

DemoBoard::DemoBoard(engine::ScreenInfo screen)
    : screen_(screen),
      font_(engine::Font::Default()),
      pick_(Tone("pick", 660, 0.08f, 200)),
      drop_(Tone("drop", 440, 0.15f, -180)),
      swish_(Tone("swish", 300, 0.2f, 500)) {
    cards_.resize(kCardCount);
    for (int i = 0; i < kCardCount; ++i) {
        // Every third rank and a suit per row, so neighbours differ.
        cards_[i].rank = (i * 3) % 13;
        // 13 and 4 share no factor, so a rank and suit pair first comes round again after 52
        // cards, and the 40 here all differ.
        cards_[i].suit = i % 4;
        cards_[i].slot = i;
        // A fresh number for each card, so CardAt and Draw have no ties to settle.
        cards_[i].z = nextZ_++;
    }
    // SlotPosition works from the sizes set here, so this has to come before the cards are placed.
    Relayout();
    for (Card& card : cards_)
        card.position = SlotPosition(card.slot);
}

DemoBoard::~DemoBoard() = default;

void DemoBoard::Relayout() {
    const float w = static_cast<float>(screen_.width);
    const float h = static_cast<float>(screen_.height);
    // Cards are 5:7 and the grid takes the middle of the screen, whichever way up it is.
    gap_ = std::round(w * 0.02f);
    // The tighter of the width fit and the height fit decides. On a 1080 by 1920 screen the gap is
    // 22, the width allows 189.6 and the height about 192.9, so cards come out 189 by 264.
    cardW_ = std::floor(std::min((w - gap_ * (kColumns + 1)) / kColumns,
                                 (h * 0.62f - gap_ * (kRows + 1)) / kRows * 5 / 7));
    cardH_ = std::floor(cardW_ * 7 / 5);
    top_ = std::round(h * 0.16f);
    pageOffset_ = -static_cast<float>(page_) * w;
}

// Pages sit side by side, one screen width apart. Slot 27 is page 1, cell 7, so column 2 of row 1,
// counting from 0.
Vec2 DemoBoard::SlotPosition(int slot) const {
    const int page = slot / (kColumns * kRows);
    const int cell = slot % (kColumns * kRows);
    const float gridW = kColumns * cardW_ + (kColumns - 1) * gap_;
    const float left = (static_cast<float>(screen_.width) - gridW) / 2;
    return {static_cast<float>(page * screen_.width) + left + (cell % kColumns) * (cardW_ + gap_),
            top_ + (cell / kColumns) * (cardH_ + gap_)};
}

void DemoBoard::OnScreenChanged(const engine::ScreenInfo& screen) {
    screen_ = screen;
    // Queued glides hold points in the old screen's pixels and would pull cards to the wrong
    // places.
    glides_.clear();
    Relayout();
    for (Card& card : cards_) {
        card.position = SlotPosition(card.slot);
        if (card.stackedOn >= 0) {
            card.position = SlotPosition(cards_[card.stackedOn].slot);
            card.position.y += cardH_ * 0.25f;
        }
    }
}

// A screen point, unlike Card::position, so it can be compared with pointer events or passed to
// CardAt.
Vec2 DemoBoard::CardCentre(int card) const {
    const Card& c = cards_[card];
    return {c.position.x + pageOffset_ + cardW_ / 2, c.position.y + cardH_ / 2};
}

int DemoBoard::StackedOn(int card) const {
    return cards_[card].stackedOn;
}

Vec2 DemoBoard::ButtonCentre() const {
    return {static_cast<float>(screen_.width) / 2, static_cast<float>(screen_.height) * 0.88f};
}

// The half sizes are half of the 0.4 and 0.07 that Draw uses for the button; change them together.
bool DemoBoard::InButton(Vec2 p) const {
    const Vec2 c = ButtonCentre();
    const float halfW = static_cast<float>(screen_.width) * 0.2f;
    const float halfH = static_cast<float>(screen_.height) * 0.035f;
    return std::abs(p.x - c.x) <= halfW && std::abs(p.y - c.y) <= halfH;
}

// Takes a screen point and returns the card with the highest z there, or -1. Drop passes the held
// card as except, since it would otherwise find itself; -1 leaves no card out.
int DemoBoard::CardAt(Vec2 p, int except) const {
    int best = -1;
    for (int i = 0; i < kCardCount; ++i) {
        if (i == except)
            continue;
        const Vec2 at{cards_[i].position.x + pageOffset_, cards_[i].position.y};
        const bool inside =
            p.x >= at.x && p.x < at.x + cardW_ && p.y >= at.y && p.y < at.y + cardH_;
        if (inside && (best < 0 || cards_[i].z > cards_[best].z))
            best = i;
    }
    return best;
}

std::string DemoBoard::CardName(int card) const {
    return std::string(kRanks[cards_[card].rank]) + kSuits[cards_[card].suit];
}

// Replaces any glide the card already has, so two never fight over its position. The start point
// is where the card is now, even when the glide's own start time lies ahead.
void DemoBoard::GlideCard(int card, Vec2 to, double now, double duration) {
    std::erase_if(glides_, [&](const Glide& g) { return g.card == card; });
    glides_.push_back({card, cards_[card].position, to, now, duration});
}

// The clamp makes a swipe past the first or last page glide back to that page. Card -1 marks the
// glide as the page offset's, with just x in use.
void DemoBoard::GlidePage(int page, double now) {
    page_ = std::clamp(page, 0, kPages - 1);
    std::erase_if(glides_, [](const Glide& g) { return g.card < 0; });
    glides_.push_back({-1,
                       {pageOffset_, 0},
                       {-static_cast<float>(page_ * screen_.width), 0},
                       now,
                       kGlideSeconds});
}

void DemoBoard::OnPointer(const engine::PointerEvent& event, double now) {
    using Kind = engine::PointerEvent::Kind;
    const Vec2 p = event.position;
    lastPointer_ = p;
    if (event.kind == Kind::Down) {
        pressAt_ = p;
        // The button is tried before the cards, and the table takes whatever neither of them
        // claims.
        if (InButton(p)) {
            grab_ = Grab::Button;
            buttonDown_ = true;
            return;
        }
        dragged_ = CardAt(p, -1);
        if (dragged_ >= 0) {
            grab_ = Grab::Card;
            Card& card = cards_[dragged_];
            // A glide left running would have Update drag the card away from the pointer.
            std::erase_if(glides_, [&](const Glide& g) { return g.card == dragged_; });
            // Remembers where on the card it was taken, so that it doesn't jump to put its corner
            // under the pointer on the first move.
            grabOffset_ = {p.x - (card.position.x + pageOffset_), p.y - card.position.y};
            card.z = nextZ_++;
            card.stackedOn = -1;
            engine::Audio::Effects().PlayOneShot(pick_);
        } else {
            grab_ = Grab::Table;
            // Starts from the current offset, not the page's resting one, so a table caught in mid
            // glide moves on from where it is.
            pressPageOffset_ = pageOffset_;
            std::erase_if(glides_, [](const Glide& g) { return g.card < 0; });
        }
        return;
    }
    if (event.kind == Kind::Move) {
        if (grab_ == Grab::Card) {
            cards_[dragged_].position = {p.x - grabOffset_.x - pageOffset_, p.y - grabOffset_.y};
        } else if (grab_ == Grab::Table) {
            pageOffset_ = pressPageOffset_ + (p.x - pressAt_.x);
        } else if (grab_ == Grab::Button) {
            // Sliding off lifts the button and sliding back presses it again; the deal itself
            // waits for a release inside.
            buttonDown_ = InButton(p);
        }
        return;
    }
    // Up.
    if (grab_ == Grab::Card) {
        Drop(now);
    } else if (grab_ == Grab::Table) {
        // A swipe of a fifth of the screen turns the page; less snaps back.
        const float moved = p.x - pressAt_.x;
        const float threshold = static_cast<float>(screen_.width) * 0.2f;
        int page = page_;
        // Dragging left brings in the next page, as the offset falls by one screen width a page.
        // On a 1080 wide screen, 216 pixels still snap back and 217 turn the page.
        if (moved < -threshold)
            page = page_ + 1;
        if (moved > threshold)
            page = page_ - 1;
        GlidePage(page, now);
        if (std::abs(moved) > threshold)
            engine::Audio::Effects().PlayOneShot(swish_);
        // Read after GlidePage, which has clamped page_ to a real page.
        status_ = "Page " + std::to_string(page_ + 1) + " of " + std::to_string(kPages);
    } else if (grab_ == Grab::Button && InButton(p)) {
        Deal(now);
    }
    // Cleared last because Drop still needs dragged_.
    grab_ = Grab::None;
    buttonDown_ = false;
    dragged_ = -1;
}

// Replays the release through OnPointer, which clears the grab, so a second call does nothing.
void DemoBoard::CancelPointer(double now) {
    if (grab_ == Grab::None)
        return;
    OnPointer({engine::PointerEvent::Kind::Up, lastPointer_}, now);
}

void DemoBoard::Drop(double now) {
    // The card's centre decides, not the pointer, which may be holding it by a corner.
    const int target = CardAt(CardCentre(dragged_), dragged_);
    Card& card = cards_[dragged_];
    if (target < 0) {
        // Stacking leaves slot alone, so a card that misses goes home to its own cell even if it
        // was lifted off another card.
        GlideCard(dragged_, SlotPosition(card.slot), now, kGlideSeconds);
        status_ = CardName(dragged_) + " went back";
        return;
    }
    card.stackedOn = target;
    Vec2 onTop = cards_[target].position;
    onTop.y += cardH_ * 0.25f;
    GlideCard(dragged_, onTop, now, kGlideSeconds);
    pulses_.push_back({target, now});
    engine::Audio::Effects().PlayOneShot(drop_);
    status_ = "Dropped " + CardName(dragged_) + " on " + CardName(target);
}

void DemoBoard::Deal(double now) {
    // A fixed rotation of the slots, so every deal is different yet runs are repeatable.
    ++dealCount_;
    std::vector<int> slots(kCardCount);
    std::iota(slots.begin(), slots.end(), 0);
    const int shift = 7 * dealCount_;
    for (int i = 0; i < kCardCount; ++i) {
        Card& card = cards_[i];
        // 11 and 40 share no factor, so each card gets a slot of its own. In the first deal the
        // shift is 7: card 0 goes to slot 7, card 1 to 18, and card 3 wraps round from 40 to 0.
        card.slot = slots[(i * 11 + shift) % kCardCount];
        card.stackedOn = -1;
        // Starts are spread over 0.04 seconds by column number, for a ripple.
        GlideCard(i, SlotPosition(card.slot), now + 0.01 * (i % kColumns), kGlideSeconds * 1.6);
    }
    engine::Audio::Effects().PlayOneShot(swish_);
    status_ = "Dealt again (" + std::to_string(dealCount_) + ")";
}

void DemoBoard::Update(double now) {
    lastNow_ = now;
    for (const Glide& g : glides_) {
        const double elapsed = now - g.start;
        // Not due yet, as with the later cards of a deal, so the card stays where it is.
        if (elapsed < 0)
            continue;
        const float t = OutQuad(static_cast<float>(std::min(1.0, elapsed / g.duration)));
        const Vec2 at{g.from.x + (g.to.x - g.from.x) * t, g.from.y + (g.to.y - g.from.y) * t};
        if (g.card < 0) {
            pageOffset_ = at.x;
        } else {
            cards_[g.card].position = at;
        }
    }
    // Removed after the loop above, where the cap at 1.0 has put the card at its end point;
    // removing first would leave it short of it.
    std::erase_if(glides_, [&](const Glide& g) { return now - g.start >= g.duration; });
    std::erase_if(pulses_, [&](const Pulse& p) { return now - p.start >= kPulseSeconds; });
}

// Pulses don't count. A glide whose time is up counts as done even before its last step is
// applied, so call Update with the same time before reading positions.
bool DemoBoard::IsSettled(double now) const {
    return grab_ == Grab::None && std::none_of(glides_.begin(), glides_.end(), [&](const Glide& g) {
               return now - g.start < g.duration;
           });
}

float DemoBoard::PulseScale(int card, double now) const {
    for (const Pulse& p : pulses_) {
        if (p.card != card)
            continue;
        const float t = static_cast<float>((now - p.start) / kPulseSeconds);
        return 1 + 0.12f * std::sin(t * 3.14159265f) * (1 - t);
    }
    return 1;
}

void DemoBoard::Draw(DrawList& list) const {
    const float w = static_cast<float>(screen_.width);
    const float h = static_cast<float>(screen_.height);
    list.clearColor = {0.04f, 0.27f, 0.13f, 1};
    list.quads.push_back(Rect(0, 0, w, top_ * 0.8f, {0, 0, 0, 0.25f}));

    std::vector<int> order(kCardCount);
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices rather than cards_, because dragged_, stackedOn and the glides refer to cards
    // by index. Lowest z goes first, so later quads cover earlier ones.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return cards_[a].z < cards_[b].z; });
    const float labelSize = std::round(cardW_ * 0.3f);
    for (int i : order) {
        const Card& card = cards_[i];
        const float scale = PulseScale(i, lastNow_) * (i == dragged_ ? 1.08f : 1.0f);
        const float cw = cardW_ * scale, ch = cardH_ * scale;
        // Half of the extra size goes to each side, so a scaled card grows about its centre.
        const float x = card.position.x + pageOffset_ - (cw - cardW_) / 2;
        const float y = card.position.y - (ch - cardH_) / 2;
        // Leaves out cards wholly off to one side, such as those of the other page at rest.
        if (x > w || x + cw < 0)
            continue;
        const bool red = card.suit == 1 || card.suit == 2;
        const Color ink = red ? Color{0.8f, 0.1f, 0.1f, 1} : Color{0.1f, 0.1f, 0.12f, 1};
        list.quads.push_back(Rect(x + 3, y + 4, cw, ch, {0, 0, 0, 0.3f}));  // shadow
        list.quads.push_back(Rect(x, y, cw, ch, {0.3f, 0.3f, 0.3f, 1}));
        // Inset by 2 pixels, which leaves the grey quad beneath showing as a rim.
        list.quads.push_back(Rect(x + 2, y + 2, cw - 4, ch - 4, {0.98f, 0.97f, 0.93f, 1}));
        list.quads.push_back(
            Rect(x + cw * 0.2f, y + ch * 0.45f, cw * 0.6f, ch * 0.4f,
                 red ? Color{0.95f, 0.8f, 0.8f, 1} : Color{0.85f, 0.87f, 0.92f, 1}));
        if (font_) {
            AddText(list, *font_, CardName(i), labelSize * scale, ink, {x + cw * 0.08f, y},
                    {cw, ch * 0.4f}, engine::TextAlignH::Left);
        }
    }

    // Page dots.
    for (int p = 0; p < kPages; ++p) {
        const float size = std::round(w * 0.018f);
        // The 0.5 centres a pair of dots, so it holds for two pages. At a width of 1000 the size
        // is 18 and the dots' centres lie 22.5 either side of the middle.
        const float x = w / 2 + (static_cast<float>(p) - 0.5f) * size * 2.5f - size / 2;
        list.quads.push_back(
            Rect(x, h * 0.8f, size, size, p == page_ ? Color::White() : Color{1, 1, 1, 0.35f}));
    }
    // The button.
    const Vec2 c = ButtonCentre();
    const float bw = w * 0.4f, bh = h * 0.07f;
    list.quads.push_back(
        Rect(c.x - bw / 2, c.y - bh / 2, bw, bh,
             buttonDown_ ? Color{0.75f, 0.55f, 0.1f, 1} : Color{0.95f, 0.7f, 0.15f, 1}));
    // Without a font the table still works, just with no text.
    if (!font_)
        return;
    AddText(list, *font_, "Deal again", std::round(bh * 0.45f), {0.2f, 0.1f, 0, 1},
            {c.x - bw / 2, c.y - bh / 2}, {bw, bh}, engine::TextAlignH::Center);
    AddText(list, *font_, "Engine demo — kéo và thả", std::round(top_ * 0.28f), Color::White(),
            {0, 0}, {w, top_ * 0.5f}, engine::TextAlignH::Center);
    // This box ends at 0.8 of top_, the lower edge of the dark band drawn first.
    AddText(list, *font_, status_, std::round(top_ * 0.18f), {1, 1, 1, 0.85f}, {0, top_ * 0.4f},
            {w, top_ * 0.4f}, engine::TextAlignH::Center);
}

}  // namespace demo
