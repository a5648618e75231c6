/*
 * Shows a leaderboard page as a scrolling list of reusable rows plus a pinned row for the player,
 * in a panel with a portrait and a landscape arrangement. Build creates the objects once, mostly
 * without positions; ApplyLayout gives them sizes and places, and PlaceRows stacks the rows.
 * OnCustomShow lays the panel out first and then goes to ShowPage or ShowLoading, depending on
 * whether a page came with the call. The content depends on shownRows_, rowWidth_ and layout_,
 * where a layout_ of -1 means that the arrangement has to be worked out again.
 */
#include "ui/popups/popup_leaderboard.h"

#include <string>

#include "engine/graphics.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/widgets.h"
#include "ui/popup_manager.h"
#include "ui/popups/popup_parts.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Popup {

namespace {
constexpr engine::Vec2 kPortraitPanel{960, 1560};
// The landscape canvas is about 1580 x 890: a wide, low panel with the own place beside the
// close button.
constexpr engine::Vec2 kLandscapePanel{1440, 860};
// The two shades alternate down the list, starting with the light one at index 0.
constexpr engine::Color kRowLight{0.93f, 0.91f, 0.86f, 1};
constexpr engine::Color kRowDark{0.89f, 0.87f, 0.81f, 1};
// The player's own place stands out from the list in both places it shows.
constexpr engine::Color kOwnRow{0.99f, 0.84f, 0.45f, 1};

// The popup now on screen, held as a handle in a function-local static. OnCustomShow sets it and
// OnCustomHide clears it.
engine::Ref<PopupLeaderboard>& Shown() {
    static engine::Ref<PopupLeaderboard> shown;
    return shown;
}

// Reads a label through its handle and gives an empty string when the label is gone, so the row
// readers below need no checks of their own.
std::string Text(const engine::Ref<engine::Text>& text) {
    const engine::Text* t = text.Get();
    return t ? t->GetText() : std::string();
}
}  // namespace

engine::Template PopupLeaderboard::MakeTemplate() {
    return {"Popup_Leaderboard", [](engine::SceneObject& root) {
                root.Transform().StretchToParent();
                root.AddComponent<engine::OpacityGroup>();
                auto& popup = root.AddComponent<PopupLeaderboard>();
                popup.popupType = PopupType::Popup_Leaderboard;
                popup.AnimDissapear = TypeAnim::FadeOut;
                popup.Build();
            }};
}

PopupLeaderboard* PopupLeaderboard::Current() {
    return Shown().Get();
}

void PopupLeaderboard::Build() {
    engine::SceneObject& root = Object();
    engine::Ref<PopupLeaderboard> self = Handle<PopupLeaderboard>();
    // A tap on the backdrop closes the popup. The panel above it gets a button of its own without
    // a handler, so that a tap on the panel is not meant as a close.
    Parts::Backdrop(root).Object().AddComponent<UI::XButton>().AddOnClicked([self](UI::XButton&) {
        if (PopupLeaderboard* p = self.Get())
            p->onClose();
    });
    engine::SceneObject& panel = Parts::Box(root, "Panel", {0, 0}, kPortraitPanel);
    Parts::Plate(panel, Parts::kPanel);
    panel.AddComponent<UI::XButton>();
    panel_ = panel.Handle();
    txtTitle =
        Parts::Label(panel, "TxtTitle", {0, 0}, {800, 110}, 62, Parts::kInk).Handle<engine::Text>();

    engine::SceneObject& header = Parts::Box(panel, "Header", {0, 0}, {800, 60});
    header_ = header.Handle();
    txtRank =
        Parts::Label(header, "TxtRank", {0, 0}, {160, 60}, 36, Parts::kGrey).Handle<engine::Text>();
    txtPlayer = Parts::Label(header, "TxtPlayer", {0, 0}, {400, 60}, 36, Parts::kGrey)
                    .Handle<engine::Text>();
    txtPlayer->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
    txtLevel = Parts::Label(header, "TxtLevel", {0, 0}, {200, 60}, 36, Parts::kGrey)
                   .Handle<engine::Text>();

    // The list: a clipped viewport that the pointer drags; rows live on its content.
    engine::SceneObject& viewport = Parts::Box(panel, "List", {0, 0}, {800, 800});
    viewport.AddComponent<engine::UiImage>().SetColor({1, 1, 1, 0});
    viewport.AddComponent<engine::RectMask>();
    viewport_ = viewport.Handle();
    engine::SceneObject& content = viewport.GetScene().CreateObject("Content", &viewport);
    // Anchored and pivoted at the top centre of the viewport, so a change of height in PlaceRows
    // moves the bottom edge while the top stays put.
    content.Transform().SetAnchors({0.5f, 1}, {0.5f, 1});
    content.Transform().SetPivot({0.5f, 1});
    content.Transform().SetAnchoredPosition({0, 0});
    content_ = content.Handle();
    auto& scroll = viewport.AddComponent<engine::ScrollView>();
    scroll.SetContent(content);
    scroll.SetDirections(false, true);
    scroll_ = scroll.Handle<engine::ScrollView>();
    // A child of the viewport and not of the content, so the message keeps its place when the list
    // scrolls and does not depend on the content's height, which is zero while no rows are shown.
    txtStatus = Parts::Label(viewport, "TxtStatus", {0, 0}, {760, 300}, 44, Parts::kInk)
                    .Handle<engine::Text>();

    // Parented to the panel, outside the clipped viewport, which keeps the player's place in view
    // wherever the list is scrolled.
    own_ = MakeRow(panel, "OwnRow", {800, kRowHeight});

    auto& close = Parts::Button(panel, "BtnClose", {0, 0}, {400, 110}, Parts::kGreen);
    close.AddOnClicked([self](UI::XButton&) {
        if (PopupLeaderboard* p = self.Get())
            p->onClose();
    });
    btnClose = close.Handle<UI::XButton>();
}

// Creates the row's objects with all three labels at the centre. They overlap until ApplyLayout
// spreads them into columns, so whoever adds a row must see that a layout pass follows.
PopupLeaderboard::Row PopupLeaderboard::MakeRow(engine::SceneObject& parent, const char* name,
                                                engine::Vec2 size) {
    Row row;
    engine::SceneObject& box = Parts::Box(parent, name, {0, 0}, size);
    Parts::Plate(box, kRowLight);
    row.root = box.Handle();
    row.rank =
        Parts::Label(box, "TxtRank", {0, 0}, {160, size.y}, 42, Parts::kInk).Handle<engine::Text>();
    row.name =
        Parts::Label(box, "TxtName", {0, 0}, {400, size.y}, 42, Parts::kInk).Handle<engine::Text>();
    row.name->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
    // A name has to stay on one line because the row height is fixed.
    row.name->SetWrap(false);
    row.level = Parts::Label(box, "TxtLevel", {0, 0}, {200, size.y}, 42, Parts::kInk)
                    .Handle<engine::Text>();
    return row;
}

// Recomputes every position from the panel size, measured from the panel's centre with y upwards.
// In portrait, top is 780, the header sits at 595 and the list runs from 555 down to -460. In
// landscape, top is 430, the header sits at 280 and the list runs from 240 down to -240.
void PopupLeaderboard::ApplyLayout(bool portrait) {
    layout_ = portrait ? 1 : 0;
    const engine::Vec2 size = portrait ? kPortraitPanel : kLandscapePanel;
    const float top = size.y / 2;
    rowWidth_ = size.x - 80;
    panel_->Transform().SetSizeDelta(size);
    txtTitle->Object().Transform().SetSizeDelta({size.x - 100, 110});

    // Columns: rank at the left, the name filling the middle, the level at the right.
    auto columns = [](const Row& row, float width, float height) {
        // For a portrait row 880 wide, rank covers -420 to -260, name -240 to 200 and level 220 to
        // 420, leaving gaps of 20. The name takes up any change in width; the other two columns
        // keep theirs.
        row.root->Transform().SetSizeDelta({width, height});
        row.rank->Object().Transform().SetAnchoredPosition({-width / 2 + 100, 0});
        row.rank->Object().Transform().SetSizeDelta({160, height});
        row.name->Object().Transform().SetAnchoredPosition({-20, 0});
        row.name->Object().Transform().SetSizeDelta({width - 440, height});
        row.level->Object().Transform().SetAnchoredPosition({width / 2 - 120, 0});
        row.level->Object().Transform().SetSizeDelta({200, height});
    };
    const float titleY = portrait ? top - 85 : top - 70;
    const float headerY = portrait ? top - 185 : top - 150;
    txtTitle->Object().Transform().SetAnchoredPosition({0, titleY});
    header_->Transform().SetAnchoredPosition({0, headerY});
    // The header is passed as a temporary Row, so its captions get the same column positions as
    // the list entries beneath them.
    columns(Row{header_, txtRank, txtPlayer, txtLevel}, rowWidth_, 60);

    const float listTop = headerY - 40;
    const float listBottom = portrait ? -top + 320 : -top + 190;
    viewport_->Transform().SetAnchoredPosition({0, (listTop + listBottom) / 2});
    viewport_->Transform().SetSizeDelta({rowWidth_, listTop - listBottom});

    // Portrait: the own place under the list and the close button below it; landscape: side
    // by side under the list.
    if (portrait) {
        own_.root->Transform().SetAnchoredPosition({0, -top + 245});
        columns(own_, rowWidth_, kRowHeight);
        btnClose->Object().Transform().SetAnchoredPosition({0, -top + 100});
    } else {
        // Row and button share one line: with rowWidth_ at 1360 the row is 920 wide and covers
        // -680 to 240, and the 400 wide button covers 280 to 680. The 440 taken off the row is the
        // button plus a gap of 40, and the shift of -220 is half of it.
        own_.root->Transform().SetAnchoredPosition({-220, -top + 100});
        columns(own_, rowWidth_ - 440, kRowHeight);
        btnClose->Object().Transform().SetAnchoredPosition({rowWidth_ / 2 - 200, -top + 100});
    }
    for (Row& row : rows_)
        columns(row, rowWidth_, kRowHeight);
    // Needed after every layout, since the content's width follows rowWidth_.
    PlaceRows();
}

// Stacks the rows from the top of the content, whose height counts only the rows in use. Three
// shown rows give a height of 288 and centres at 96, 0 and -96. Hidden spare rows are placed too,
// below that range, which does no harm while they are inactive.
void PopupLeaderboard::PlaceRows() {
    const float height = kRowHeight * static_cast<float>(shownRows_);
    content_->Transform().SetSizeDelta({rowWidth_, height});
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const float y = height / 2 - kRowHeight * (static_cast<float>(i) + 0.5f);
        rows_[i].root->Transform().SetAnchoredPosition({0, y});
    }
    // Resets the scroll once the new height is set, so a position from an earlier page or shape is
    // not carried over.
    scroll_->SetNormalizedPosition({0, 0});
}

void PopupLeaderboard::RefreshTexts() {
    txtTitle->SetText(Parts::Localised("Leaderboard_Title", "Leaderboard"));
    txtRank->SetText(Parts::Localised("Leaderboard_Rank", "Rank"));
    txtPlayer->SetText(Parts::Localised("Leaderboard_Player", "Player"));
    txtLevel->SetText(Parts::Localised("Leaderboard_Level", "Level"));
    btnClose->SetText(Parts::Localised("Popup_default_key", "Close"));
}

// The layout step comes before the content because ShowPage creates rows with rowWidth_, which is
// 0 until the first ApplyLayout.
void PopupLeaderboard::OnCustomShow(const std::vector<std::any>& data) {
    Shown() = Handle<PopupLeaderboard>();
    RefreshTexts();
    OnCustomUpdate();
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // missing data and data of the wrong type both end in the loading state.
    if (const auto* page =
            data.empty() ? nullptr : std::any_cast<Services::LeaderboardPage>(&data[0]))
        ShowPage(*page);
    else
        ShowLoading();
    FadeIn(kFadeInSeconds);
}

void PopupLeaderboard::OnCustomHide() {
    // Clears the shared handle only if it still refers to this popup, so hiding an older instance
    // cannot drop a newer one.
    if (Shown().Is(this))
        Shown().Reset();
    Object().SetActive(false);
}

// Does the full layout only when the screen's shape differs from the one last applied. A layout_
// of -1 equals neither shape and so forces a pass.
void PopupLeaderboard::OnCustomUpdate() {
    const bool portrait = GetScene().GetScreen().IsPortrait();
    if (layout_ != (portrait ? 1 : 0))
        ApplyLayout(portrait);
}

// Hides the rows without destroying them, so the next page can reuse them. shownRows_ is zeroed
// before PlaceRows, which then shrinks the content to nothing.
void PopupLeaderboard::ShowLoading() {
    state_ = State::Loading;
    shownRows_ = 0;
    highlighted_ = -1;
    for (Row& row : rows_)
        row.root->SetActive(false);
    own_.root->SetActive(false);
    txtStatus->SetText(Parts::Localised("Leaderboard_Loading", "Loading the leaderboard..."));
    txtStatus->Object().SetActive(true);
    PlaceRows();
}

void PopupLeaderboard::ShowFailed() {
    // Borrows the loading state's clearing of rows, highlight and own place. The state and the
    // message must be set afterwards, or the loading values would replace them.
    ShowLoading();
    state_ = State::Failed;
    txtStatus->SetText(
        Parts::Localised("Leaderboard_Error", "The leaderboard could not be loaded."));
}

void PopupLeaderboard::ShowPage(const Services::LeaderboardPage& page) {
    // Stays empty when the page has no player, and an empty id matches no entry below, so entries
    // without an id are not highlighted by mistake.
    const std::string ownId = page.player ? page.player->id : std::string();
    highlighted_ = -1;
    // Rows are kept and reused: a page with fewer entries hides the rest.
    while (rows_.size() < page.entries.size()) {
        const std::string name = "Row" + std::to_string(rows_.size());
        rows_.push_back(MakeRow(*content_, name.c_str(), {rowWidth_, kRowHeight}));
        // A new row still has its columns piled up at the centre. Marking the layout as unknown
        // makes the end of this method run ApplyLayout, which spreads them.
        layout_ = -1;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool used = i < page.entries.size();
        rows_[i].root->SetActive(used);
        if (!used)
            continue;
        const bool own = !ownId.empty() && page.entries[i].id == ownId;
        if (own)
            highlighted_ = static_cast<int>(i);
        // FillRow sets the background only for the player's own entry. A reused row may still
        // carry that highlight from an earlier page, so the other rows get their stripe colour
        // back right after it.
        FillRow(rows_[i], page.entries[i], own);
        if (!own)
            rows_[i].root->GetComponent<engine::UiImage>()->SetColor(i % 2 == 0 ? kRowLight
                                                                                : kRowDark);
    }
    // Has to be set before the placement at the end, which takes the content's height from it.
    shownRows_ = page.entries.size();
    if (page.player)
        FillRow(own_, *page.player, true);
    // A page without a player hides the pinned row; its old texts remain but OwnRowText reports
    // nothing while it is inactive.
    own_.root->SetActive(page.player.has_value());
    state_ = page.entries.empty() ? State::Empty : State::Shown;
    // The text is written even when there are entries; the next line decides whether it is seen.
    txtStatus->SetText(Parts::Localised("Leaderboard_Empty", "No one is on the leaderboard yet."));
    txtStatus->Object().SetActive(page.entries.empty());
    // With new rows the full layout runs and ends in PlaceRows itself; otherwise the columns are
    // already right and restacking is enough.
    if (layout_ == -1)
        OnCustomUpdate();
    else
        PlaceRows();
}

// Writes one entry into a list row or the pinned row. A rank of zero or less shows as "-", while 7
// shows as "#7".
void PopupLeaderboard::FillRow(Row& row, const Services::LeaderboardEntry& entry, bool own) {
    row.rank->SetText(entry.rank > 0 ? "#" + std::to_string(entry.rank) : "-");
    // A long name is cut short so it never runs into the level column.
    std::string name = entry.name;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); ++at) {
        // Names are UTF-8, where bytes of the form 10xxxxxx continue a character. Skipping them
        // counts code points and not bytes: "é" is C3 A9, and only C3 is counted.
        if ((static_cast<unsigned char>(name[at]) & 0xC0) == 0x80)
            continue;
        // A name of 22 characters stays whole. On the first byte of a 23rd, the text before it is
        // kept and the ellipsis added, so the cut never splits a character. The loop must stop
        // there because the name has just been replaced.
        if (++characters > kNameCharacters) {
            name = name.substr(0, at) + "\u2026";
            break;
        }
    }
    // Added after the cut, so the marker survives even when the name was shortened; it is not
    // counted in the limit.
    if (own)
        name += " (" + Parts::Localised("Leaderboard_You", "You") + ")";
    row.name->SetText(name);
    row.level->SetText(std::to_string(entry.level));
    if (own)
        row.root->GetComponent<engine::UiImage>()->SetColor(kOwnRow);
}

// Asks the manager to hide this popup by its type, which serves the close button and the backdrop
// alike. Without a manager nothing happens.
void PopupLeaderboard::onClose() {
    if (PopupManager* manager = PopupManager::Instance())
        (void)manager->HidePopup(PopupType::Popup_Leaderboard, true);
}

// Reports the message only while its label is active, because ShowPage leaves the text for an
// empty board in the hidden label.
std::string PopupLeaderboard::StatusText() const {
    const engine::Text* t = txtStatus.Get();
    return t != nullptr && t->Object().ActiveSelf() ? t->GetText() : std::string();
}

std::vector<std::string> PopupLeaderboard::RowTexts() const {
    std::vector<std::string> texts;
    // Stops at shownRows_, since rows_ may also hold spare rows with texts from a longer page.
    for (std::size_t i = 0; i < shownRows_ && i < rows_.size(); ++i)
        texts.push_back(Text(rows_[i].rank) + "|" + Text(rows_[i].name) + "|" +
                        Text(rows_[i].level));
    return texts;
}

std::string PopupLeaderboard::OwnRowText() const {
    const engine::SceneObject* root = own_.root.Get();
    if (root == nullptr || !root->ActiveSelf())
        return {};
    return Text(own_.rank) + "|" + Text(own_.name) + "|" + Text(own_.level);
}

}  // namespace Morvik::Spider::Popup
