#pragma once
// The demo's table: builds the scene (a canvas with a header, two pages of cards in grid
// layouts inside a clipped, swipeable viewport, page dots and a button) and runs what the
// cards, the pager and the button ask of it.
//
//   BuildDemoTable   creates everything in a scene and returns the table component
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "tools/engine_demo/demo_sounds.h"

namespace engine {
class Scene;
class SceneObject;
class Text;
class UiImage;
class GridLayout;
class PagedScroller;
}  // namespace engine

namespace demo {

class DemoCard;

class DemoTable : public engine::Component {
  public:
    static constexpr int kPages = 2;
    static constexpr int kCardsPerPage = 20;
    static constexpr int kColumns = 5;

    explicit DemoTable(std::function<void()> quit) : quit_(std::move(quit)) {}

    // What the cards call.
    [[nodiscard]] engine::SceneObject& DragLayer() const { return *dragLayer_; }
    [[nodiscard]] const DemoSounds& Sounds() const { return sounds_; }
    void CardPicked(DemoCard& card);
    void CardDropped(DemoCard& card, DemoCard* target);

    // Lays every card out again in a new order, gliding.
    void Deal();
    [[nodiscard]] int Deals() const { return deals_; }

    // For tests and scripted runs.
    [[nodiscard]] DemoCard& Card(int index) const { return *cards_[index]; }
    [[nodiscard]] int CardCount() const { return static_cast<int>(cards_.size()); }
    [[nodiscard]] engine::Vec2 ScreenCentre(const engine::SceneObject& object) const;
    [[nodiscard]] engine::SceneObject& Button() const { return *button_; }
    [[nodiscard]] engine::SceneObject& Viewport() const { return *viewport_; }
    [[nodiscard]] engine::PagedScroller& Pager() const { return *pager_; }
    [[nodiscard]] const std::string& Status() const;
    // True when nothing glides and no card is held.
    [[nodiscard]] bool IsSettled() const;

  protected:
    void OnFrame() override;

  private:
    friend DemoTable& BuildDemoTable(engine::Scene& scene, std::function<void()> quit);
    void SetStatus(const std::string& text);
    void PageSettled(int page);
    void FitCells();
    // Puts a card back into its page slot and glides it there from where it is now.
    void GlideHome(DemoCard& card);

    std::function<void()> quit_;
    DemoSounds sounds_ = MakeDemoSounds();
    engine::SceneObject* dragLayer_ = nullptr;
    engine::SceneObject* viewport_ = nullptr;
    engine::SceneObject* button_ = nullptr;
    engine::SceneObject* pages_[kPages] = {};
    engine::GridLayout* grids_[kPages] = {};
    engine::UiImage* dots_[kPages] = {};
    engine::Text* status_ = nullptr;
    engine::PagedScroller* pager_ = nullptr;
    std::vector<DemoCard*> cards_;
    std::vector<engine::SceneObject*> slotObjects_;  // the grids' cells, page by page
    std::vector<int> slots_;  // slot of each card: page * kCardsPerPage + index in the page
    engine::Vec2 fittedFor_{-1, -1};
    int deals_ = 0;
};

// Builds the demo in `scene` (its screen must already have its size). `quit` is called on Back.
DemoTable& BuildDemoTable(engine::Scene& scene, std::function<void()> quit);

}  // namespace demo
