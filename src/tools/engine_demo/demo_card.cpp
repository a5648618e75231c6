#include "tools/engine_demo/demo_card.h"

#include "engine/audio.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "tools/engine_demo/demo_table.h"

namespace demo {

void DemoCard::SetStackedOn(DemoCard* card) {
    stackedOn_ = card != nullptr ? card->Handle<DemoCard>() : engine::Ref<DemoCard>();
}

void DemoCard::OnBeginDrag(const engine::PointerData& data) {
    held_ = true;
    SetStackedOn(nullptr);
    GetScene().Tweens().KillTweensOf(Object());
    // The drag layer is the canvas's last child, so the held card draws over everything.
    Object().SetParent(&table_.DragLayer(), engine::ParentMode::KeepWorld);
    grabOffset_ = Transform().Position() - data.world;
    engine::Tween::Scale(Object(), 1.08f, 0.1f).Start();
    table_.CardPicked(*this);
}

void DemoCard::OnDrag(const engine::PointerData& data) {
    Transform().SetPosition(data.world + grabOffset_);
}

void DemoCard::OnEndDrag(const engine::PointerData& data) {
    held_ = false;
    engine::Tween::Scale(Object(), 1.0f, 0.1f).Start();
    table_.CardDropped(*this, CardUnder(data.position));
}

// The topmost other card under a screen point (the held card itself is skipped).
DemoCard* DemoCard::CardUnder(engine::Vec2 screen) const {
    for (engine::SceneObject* hit : GetScene().GetInput().RaycastAll(screen)) {
        for (engine::SceneObject* at = hit; at != nullptr; at = at->Parent()) {
            auto* card = at->GetComponent<DemoCard>();
            if (card == nullptr)
                continue;
            if (card != this)
                return card;
            break;
        }
    }
    return nullptr;
}

}  // namespace demo
