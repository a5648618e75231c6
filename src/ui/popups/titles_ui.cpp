/*
 * Fills a scrolling list with a row for each title and keeps track of the chosen one. Build sets
 * up the viewport, the column and the row factory, and must run before InitTitle, which makes the
 * rows on its first call and afterwards refreshes them through ReloadTitle. Rows report back
 * through two callbacks: OnAutoSelectedItem moves the selection, while OnSelectButton records a
 * change made by hand. A title's position in the configuration is also its row's index and the id
 * compared with IdTitleSelected.
 */
#include "ui/popups/titles_ui.h"

#include <algorithm>
#include <string>

#include "config/config_manager.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "model/game_model.h"
#include "ui/popups/profile_item.h"

namespace Morvik::Spider::Titles {

namespace {
const std::vector<Config::TitleUnit>& Titles() {
    return Config::ConfigManager::Instance().titlesData.item;
}
}  // namespace

void TitlesUI::Build(engine::Vec2 viewSize, engine::Vec2 rowSize) {
    engine::SceneObject& view = Object();
    view.Transform().SetSizeDelta(viewSize);
    // A clear image lets a drag anywhere in the viewport scroll the list.
    view.AddComponent<engine::UiImage>().SetColor({0, 0, 0, 0});
    engine::SceneObject& content = GetScene().CreateObject("rootItems", &view);
    // Anchored to the viewport's top edge at full width with the pivot on top, so the content
    // grows downwards as rows are added.
    content.Transform().SetAnchors({0, 1}, {1, 1});
    content.Transform().SetPivot({0.5f, 1});
    content.Transform().SetSizeDelta({0, 0});
    auto& column = content.AddComponent<engine::VerticalLayout>();
    column.SetSpacing(8);
    column.SetChildAlignment(engine::Alignment::UpperCenter);
    column.SetPadding({0, 0, 4, 4});
    column.SetFitToChildren(false, true);
    rootItems = content.Handle();
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.SetContent(content);
    scroll.SetDirections(false, true);
    scroll_ = scroll.Handle<engine::ScrollView>();
    // InitTitle calls this after Build has returned, so rowSize is captured by copy.
    Root = [rowSize](engine::SceneObject& parent) -> ProfileItem& {
        engine::SceneObject& row = parent.GetScene().CreateObject("TitleRow", &parent);
        auto& item = row.AddComponent<ProfileItem>();
        item.Build(rowSize);
        return item;
    };
}

void TitlesUI::SetViewSize(engine::Vec2 viewSize) {
    Object().Transform().SetSizeDelta(viewSize);
}

// Searches from the end for the last title whose unlock level is below the player's and gives its
// index. With unlock levels 1, 5 and 10, level 6 gives 1, while level 5 gives 0 because the test
// is strict. No match also gives 0.
int TitlesUI::GetNumberItemCanSee() const {
    const auto& titles = Titles();
    const int level = MVC::GameModel::Instance().LevelUser;
    for (int i = static_cast<int>(titles.size()) - 1; i >= 0; --i)
        if (titles[static_cast<std::size_t>(i)].levelUnLock < level)
            return i;
    return 0;
}

int TitlesUI::GetCreateItemsNumber() const {
    return std::min(static_cast<int>(Titles().size()), GetNumberItemCanSee() + kRowsPastReach);
}

void TitlesUI::InitTitle() {
    if (isInit) {
        ReloadTitle();
        return;
    }
    const auto& titles = Titles();
    const MVC::GameModel& model = MVC::GameModel::Instance();
    const int n = GetCreateItemsNumber();
    engine::Ref<TitlesUI> self = Handle<TitlesUI>();
    auto onSelected = [self](ProfileItem& item) {
        if (TitlesUI* ui = self.Get())
            ui->OnSelectButton(item);
    };
    auto onAuto = [self](ProfileItem& item) {
        if (TitlesUI* ui = self.Get())
            ui->OnAutoSelectedItem(item);
    };
    // Rows from n on are made too, but passed as inactive, so a later reload can show them without
    // building more.
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
        ProfileItem& row = Root(*rootItems);
        rows_.push_back(row.Handle<ProfileItem>());
        row.OnInitProfileItem(titles[static_cast<std::size_t>(i)], i == model.IdTitleSelected,
                              onSelected, onAuto, model.LevelUser, i, i < n);
    }
    isInit = true;
}

void TitlesUI::ReloadTitle() {
    const auto& titles = Titles();
    const MVC::GameModel& model = MVC::GameModel::Instance();
    // The same rule as the first filling, so every opening shows the same rows.
    const int n = GetCreateItemsNumber();
    // The shorter of the two lengths, so neither list is read past its end.
    const int count = std::min(RowCount(), static_cast<int>(titles.size()));
    for (int i = 0; i < count; ++i)
        if (ProfileItem* row = Row(i))
            row->UpdateTitle(titles[static_cast<std::size_t>(i)], i == model.IdTitleSelected,
                             model.LevelUser, i, i < n);
}

// A repeated report from the same row stops early; otherwise that row would be deselected just
// after being chosen.
void TitlesUI::OnAutoSelectedItem(ProfileItem& item) {
    ProfileItem* current = curentSelectedItem.Get();
    if (current == &item)
        return;
    if (current != nullptr)
        current->ShowDeSelect();
    curentSelectedItem = item.Handle<ProfileItem>();
}

// Compares with the row recorded so far, so it must run before OnAutoSelectedItem moves that
// record to the new row. A first choice or a repeat tap stores nothing.
void TitlesUI::OnSelectButton(ProfileItem& item) {
    ProfileItem* current = curentSelectedItem.Get();
    if (current != nullptr && current != &item) {
        engine::Settings().SetInt(MVC::GameModel::KEY_FIRST_AUTOCHANGE, 1);
        engine::Log::Info("Titles: title " + std::to_string(item.Index()) + " chosen by hand");
    }
}

ProfileItem* TitlesUI::Row(int index) const {
    if (index < 0 || index >= RowCount())
        return nullptr;
    return rows_[static_cast<std::size_t>(index)].Get();
}

ProfileItem* TitlesUI::Current() const {
    return curentSelectedItem.Get();
}

}  // namespace Morvik::Spider::Titles
