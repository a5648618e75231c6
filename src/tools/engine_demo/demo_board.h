#pragma once
// The engine demo's table: 40 card-sized sprites laid out in a grid over two pages, a title, a
// status line, a button and page dots. Drag a card and drop it on another (it settles on top
// with a pulse and a sound), drag the table sideways to change page (it snaps with an ease),
// press the button to deal the cards into new places.
//
// It talks to the engine only through what a backend sees: pointer events in, a DrawList out,
// sounds through the Audio sources. It keeps its own small glides so it runs without the
// scene layer.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/draw_list.h"
#include "engine/font.h"
#include "engine/platform.h"

namespace demo {

class DemoBoard {
  public:
    explicit DemoBoard(engine::ScreenInfo screen);
    ~DemoBoard();

    void OnScreenChanged(const engine::ScreenInfo& screen);
    void OnPointer(const engine::PointerEvent& event, double now);
    // Ends a drag as a release where the pointer last was.
    void CancelPointer(double now);
    void Update(double now);
    void Draw(engine::DrawList& list) const;

    static constexpr int kCardCount = 40;
    static constexpr int kPages = 2;

    // For tests and the scripted headless run.
    [[nodiscard]] engine::Vec2 CardCentre(int card) const;
    [[nodiscard]] int StackedOn(int card) const;  // the card it was dropped on, or -1
    [[nodiscard]] int Page() const { return page_; }
    [[nodiscard]] engine::Vec2 ButtonCentre() const;
    [[nodiscard]] const std::string& Status() const { return status_; }
    [[nodiscard]] bool IsSettled(double now) const;

  private:
    struct Card {
        int rank = 0, suit = 0;
        int slot = 0;           // grid cell, pages side by side
        engine::Vec2 position;  // top left on the table (page offset not applied)
        int stackedOn = -1;
        int z = 0;  // drawing order; larger is on top
    };
    struct Glide {  // a card (or, with card -1, the page offset) moving with an ease
        int card = -1;
        engine::Vec2 from, to;
        double start = 0, duration = 0;
    };
    struct Pulse {
        int card = -1;
        double start = 0;
    };

    void Relayout();
    [[nodiscard]] engine::Vec2 SlotPosition(int slot) const;
    [[nodiscard]] int CardAt(engine::Vec2 screenPoint, int except) const;
    [[nodiscard]] bool InButton(engine::Vec2 p) const;
    void GlideCard(int card, engine::Vec2 to, double now, double duration);
    void GlidePage(int page, double now);
    void Deal(double now);
    void Drop(double now);
    [[nodiscard]] float PulseScale(int card, double now) const;
    [[nodiscard]] std::string CardName(int card) const;

    engine::ScreenInfo screen_;
    float cardW_ = 0, cardH_ = 0, gap_ = 0, top_ = 0;
    std::vector<Card> cards_;
    std::vector<Glide> glides_;
    std::vector<Pulse> pulses_;
    float pageOffset_ = 0;  // x offset of the table in pixels (0, -width, ...)
    int page_ = 0;
    int nextZ_ = 1;
    double lastNow_ = 0;

    // The pointer: dragging a card, dragging the table, or pressing the button.
    enum class Grab { None, Card, Table, Button };
    Grab grab_ = Grab::None;
    int dragged_ = -1;
    engine::Vec2 grabOffset_, pressAt_, lastPointer_;
    float pressPageOffset_ = 0;
    bool buttonDown_ = false;
    int dealCount_ = 0;

    std::string status_ = "Drag a card onto another";
    std::shared_ptr<engine::Font> font_;
    std::shared_ptr<const engine::AudioClip> pick_, drop_, swish_;
};

}  // namespace demo
