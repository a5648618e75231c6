#pragma once
// Pages side by side in a content object that a horizontal drag slides; on release it settles
// on the nearest page with an ease (a swipe past a fifth of the page width turns the page).
#include <functional>

#include "engine/component.h"
#include "engine/input.h"

namespace engine {
class SceneObject;
}

namespace demo {

class DemoPager : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
  public:
    DemoPager(engine::SceneObject& content, int pages, std::function<void(int)> onSettled)
        : content_(content), pages_(pages), onSettled_(std::move(onSettled)) {}
    [[nodiscard]] int Page() const { return page_; }
    // Slides to the page (and reports it when settled, even if it is the current one).
    void GoTo(int page);
    // Keeps the content as wide as the pages and on the current page after a resize.
    void Fit();

    void OnBeginDrag(const engine::PointerData& data) override;
    void OnDrag(const engine::PointerData& data) override;
    void OnEndDrag(const engine::PointerData& data) override;

  private:
    [[nodiscard]] float PageWidth() const;
    [[nodiscard]] float UnitsPerPixel() const;

    engine::SceneObject& content_;
    int pages_;
    std::function<void(int)> onSettled_;
    int page_ = 0;
    float dragStartX_ = 0;
    float pressX_ = 0;
};

}  // namespace demo
