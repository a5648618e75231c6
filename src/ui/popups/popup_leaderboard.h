#pragma once
// PopupLeaderboard: the game-services leaderboard: a title, a scrolling list of the top players
// (rank, display name, level), the player's own place pinned and highlighted below the list,
// and a close button (the back key closes it too). It opens loading when the page has been
// asked for, shows the page when it arrives, and says so when the page could not be read or
// holds nobody. Its data, when given: a Services::LeaderboardPage to show at once.
#include <any>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/scene.h"
#include "services/online/game_services_manager.h"
#include "ui/popup_base.h"

namespace engine {
class Text;
class ScrollView;
}  // namespace engine
namespace Morvik::Spider::UI {
class XButton;
}

namespace Morvik::Spider::Popup {

class PopupLeaderboard final : public PopupBase {
  public:
    enum class State { Loading, Shown, Empty, Failed };
    static constexpr float kRowHeight = 96;
    // Names longer than this are cut short with an ellipsis.
    static constexpr std::size_t kNameCharacters = 22;

    [[nodiscard]] static engine::Template MakeTemplate();
    // The leaderboard on screen, or null.
    [[nodiscard]] static PopupLeaderboard* Current();

    void OnCustomShow(const std::vector<std::any>& data) override;
    void OnCustomHide() override;
    void OnCustomUpdate() override;

    void ShowLoading();
    void ShowPage(const Services::LeaderboardPage& page);
    void ShowFailed();
    void onClose();

    [[nodiscard]] State CurrentState() const { return state_; }
    [[nodiscard]] std::string StatusText() const;
    // The rows shown in the list, as "rank|name|level".
    [[nodiscard]] std::vector<std::string> RowTexts() const;
    // The pinned own row as "rank|name|level", empty when it is hidden.
    [[nodiscard]] std::string OwnRowText() const;
    // The list entry that is the player's own (highlighted), or -1.
    [[nodiscard]] int HighlightedRow() const { return highlighted_; }
    [[nodiscard]] UI::XButton* CloseButton() const { return btnClose.Get(); }

  private:
    struct Row {
        engine::Ref<engine::SceneObject> root;
        engine::Ref<engine::Text> rank, name, level;
    };
    void Build();
    void ApplyLayout(bool portrait);
    void RefreshTexts();
    Row MakeRow(engine::SceneObject& parent, const char* name, engine::Vec2 size);
    void FillRow(Row& row, const Services::LeaderboardEntry& entry, bool own);
    void PlaceRows();

    engine::Ref<engine::SceneObject> panel_, viewport_, content_, header_;
    engine::Ref<engine::ScrollView> scroll_;
    engine::Ref<engine::Text> txtTitle, txtStatus, txtRank, txtPlayer, txtLevel;
    engine::Ref<UI::XButton> btnClose;
    std::vector<Row> rows_;
    Row own_;
    std::size_t shownRows_ = 0;
    int highlighted_ = -1;
    State state_ = State::Loading;
    int layout_ = -1;
    float rowWidth_ = 0;
};

}  // namespace Morvik::Spider::Popup
