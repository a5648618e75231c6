/*
 * Builds a vertically scrolling grid of picture cells and keeps at most one of them marked as
 * chosen. Build prepares the containers and the Root factory and must come before InitAvata, which
 * creates cells through that factory once and refills them afterwards. Each cell reports back
 * through a callback when it is shown as chosen, whether by a filling or by a tap, and
 * OnSelectedItem then moves the mark.
 */
#include "ui/popups/avata_ui.h"

#include "config/config_manager.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "model/game_model.h"
#include "ui/popups/avata_item.h"

namespace Morvik::Spider::Titles {

void AvataUI::Build(engine::Vec2 viewSize, engine::Vec2 cellSize, int columns) {
    engine::SceneObject& view = Object();
    view.Transform().SetSizeDelta(viewSize);
    view.AddComponent<engine::UiImage>().SetColor({0, 0, 0, 0});
    engine::SceneObject& content = GetScene().CreateObject("rootItems", &view);
    // Anchored to the top edge with its pivot there, the content keeps the viewport's width and
    // grows downwards as the grid fits its height to the rows.
    content.Transform().SetAnchors({0, 1}, {1, 1});
    content.Transform().SetPivot({0.5f, 1});
    content.Transform().SetSizeDelta({0, 0});
    auto& grid = content.AddComponent<engine::GridLayout>();
    grid.SetCellSize(cellSize);
    grid.SetSpacing({16, 16});
    grid.SetChildAlignment(engine::Alignment::UpperCenter);
    grid.SetConstraint(engine::GridConstraint::FixedColumnCount, columns);
    grid.SetPadding({0, 0, 8, 8});
    grid.SetFitToChildren(false, true);
    grid_ = grid.Handle<engine::GridLayout>();
    rootItems = content.Handle();
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.SetContent(content);
    scroll.SetDirections(false, true);
    // The cell size is captured by value because the factory runs later, in InitAvata, when
    // Build's arguments are gone.
    Root = [cellSize](engine::SceneObject& parent) -> AvataItem& {
        engine::SceneObject& cell = parent.GetScene().CreateObject("AvatarCell", &parent);
        auto& item = cell.AddComponent<AvataItem>();
        item.Build(cellSize);
        return item;
    };
}

void AvataUI::SetViewSize(engine::Vec2 viewSize, int columns) {
    Object().Transform().SetSizeDelta(viewSize);
    grid_->SetConstraint(engine::GridConstraint::FixedColumnCount, columns);
}

void AvataUI::InitAvata() {
    const auto& avatars = Config::ConfigManager::Instance().avataData.item;
    const MVC::GameModel& model = MVC::GameModel::Instance();
    if (!isInit) {
        // The cells keep this callback, so it holds a Ref and becomes a no-op once the grid is
        // destroyed.
        engine::Ref<AvataUI> self = Handle<AvataUI>();
        auto onSelected = [self](AvataItem& item) {
            if (AvataUI* ui = self.Get())
                ui->OnSelectedItem(item);
        };
        for (int i = 0; i < static_cast<int>(avatars.size()); ++i) {
            AvataItem& cell = Root(*rootItems);
            cells_.push_back(cell.Handle<AvataItem>());
            cell.InitAvataItem(avatars[static_cast<std::size_t>(i)], i == model.IdAvataSelected,
                               onSelected, model.TotalTrophy, i);
        }
        isInit = true;
        return;
    }
    // Cells are not added or removed after the first filling. With 12 cells and 10 avatars only
    // cells 0 to 9 are refilled; with 12 cells and 15 avatars the last three get no cell.
    const int count = std::min(CellCount(), static_cast<int>(avatars.size()));
    for (int i = 0; i < count; ++i)
        if (AvataItem* cell = Cell(i))
            cell->ReloadData(avatars[static_cast<std::size_t>(i)], i == model.IdAvataSelected,
                             model.TotalTrophy, i);
}

void AvataUI::OnSelectedItem(AvataItem& item) {
    AvataItem* current = curentSelectedItem.Get();
    // Choosing the current cell again must not clear its own ring, hence the comparison with
    // `item`.
    if (current != nullptr && current != &item)
        current->ShowDeSelect();
    curentSelectedItem = item.Handle<AvataItem>();
}

// Returns null for an index out of range and also for a cell that has since been destroyed.
AvataItem* AvataUI::Cell(int index) const {
    if (index < 0 || index >= CellCount())
        return nullptr;
    return cells_[static_cast<std::size_t>(index)].Get();
}

AvataItem* AvataUI::Current() const {
    return curentSelectedItem.Get();
}

}  // namespace Morvik::Spider::Titles
