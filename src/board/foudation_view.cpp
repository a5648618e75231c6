/*
 * Moves the foundation object between four parents and sets its grid and slot scale to suit the
 * chosen layout. Separately it keeps eight flags that mark slots as taken. Bind has to come before
 * ChangeLayout, which uses the stored pointers unchecked, while the flags work without it.
 */
#include "board/foudation_view.h"

#include "engine/layout.h"
#include "engine/scene_object.h"

namespace Morvik::Spider::UI {

void FoudationView::Bind(engine::SceneObject& foundation,
                         std::array<engine::SceneObject*, 4> parents,
                         std::vector<engine::SceneObject*> slots) {
    foundation_ = &foundation;
    parents_ = parents;
    slots_ = std::move(slots);
}

void FoudationView::ChangeLayout(int type) {
    // The type indexes the parents, alignments and corners, which have four entries each, so other
    // values leave the layout as it is.
    if (type < 0 || type > 3)
        return;
    foundation_->SetParent(parents_[static_cast<std::size_t>(type)], engine::ParentMode::KeepLocal);
    foundation_->Transform().StretchToParent();
    foundation_->Transform().SetOffsetMin({5, 0});
    foundation_->Transform().SetOffsetMax({-5, 0});
    auto* grid = foundation_->GetComponent<engine::GridLayout>();
    if (!grid)
        return;
    // Types 0 and 1 give one row, 2 and 3 one column. Type 2, for example, ends with UpperCenter,
    // UpperLeft and half-size slots.
    const bool row = type < 2;
    grid->SetConstraint(
        row ? engine::GridConstraint::FixedRowCount : engine::GridConstraint::FixedColumnCount, 1);
    grid->SetStartAxis(row ? engine::Axis::Horizontal : engine::Axis::Vertical);
    const engine::Alignment alignments[] = {
        engine::Alignment::MiddleRight, engine::Alignment::MiddleLeft,
        engine::Alignment::UpperCenter, engine::Alignment::UpperCenter};
    const engine::Corner corners[] = {engine::Corner::UpperRight, engine::Corner::UpperLeft,
                                      engine::Corner::UpperLeft, engine::Corner::UpperRight};
    grid->SetChildAlignment(alignments[type]);
    grid->SetStartCorner(corners[type]);
    // In landscape the column of eight slots must fit the short side: slots are drawn at half
    // size (the cards on them with them), each a card's height minus the overlap apart.
    grid->SetSpacing(row ? engine::Vec2{4, 0} : engine::Vec2{0, -66});
    for (engine::SceneObject* slot : slots_)
        slot->Transform().SetLocalScale(row ? 1.0f : 0.5f);
}

void FoudationView::Reserve(int slot) {
    if (slot >= 0 && slot < 8)
        reserved_[static_cast<std::size_t>(slot)] = true;
}

void FoudationView::Release(int slot) {
    if (slot >= 0 && slot < 8)
        reserved_[static_cast<std::size_t>(slot)] = false;
}

// A slot outside 0 to 7 counts as not reserved, so callers may pass one.
bool FoudationView::IsReserved(int slot) const {
    return slot >= 0 && slot < 8 && reserved_[static_cast<std::size_t>(slot)];
}

}  // namespace Morvik::Spider::UI
