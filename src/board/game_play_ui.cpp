/*
 * Runs the game board: it wires controller events to the counters, theme and notices, arranges the
 * canvas for orientation and handedness, and builds pile and card views from the model's deck.
 * Bind has to come before the layout and counter methods, which use the bound parts unchecked. A
 * new deal goes through LoadUIGamePlay and the CreateDeckView sequence over several frames, while
 * ResumeGame rebuilds the stored position in one call. Layout changes pass through
 * OnOrientationChange, which ends in RecomputePlayZone and its padding event. Input is shut by
 * either of two things, a plain flag and a count of holds.
 */
#include "board/game_play_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/board_access.h"
#include "board/board_text_info.h"
#include "board/card_picture_source.h"
#include "board/card_stock_view.h"
#include "board/card_view.h"
#include "board/foudation_view.h"
#include "board/hud_button.h"
#include "board/pile_view.h"
#include "board/stock_view.h"
#include "config/config_manager.h"
#include "config/localization_manager.h"
#include "engine/canvas.h"
#include "engine/delayed_call.h"
#include "engine/graphics.h"
#include "engine/image.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "services/tracking_log.h"

namespace Morvik::Spider::UI {

using namespace detail;
using engine::SceneObject;
using engine::Vec2;

namespace {

GamePlayUI* g_instance = nullptr;

// Long enough to read a one-line notice such as "Can't load level map : Map_1_7".
constexpr float kControllerNoticeSeconds = 2.5f;

std::string Localized(const char* key) {
    return Config::LocalizationManager::Instance().GetLocalizedValue(key);
}

// Anchors a rectangle to its parent's edges with these insets (left, right, top, bottom).
void Inset(SceneObject& o, float left, float right, float top, float bottom) {
    engine::RectTransform& t = o.Transform();
    t.SetAnchors({0, 0}, {1, 1});
    t.SetPivot({0.5f, 0.5f});
    t.SetOffsetMin({left, bottom});
    // The upper offsets are measured from the parent's top right corner, so insets turn negative
    // here: a right inset of 8 becomes x = -8.
    t.SetOffsetMax({-right, -top});
}

// A band along the top (height h, `top` below the parent's top edge) between x insets.
void TopBand(SceneObject& o, float left, float right, float top, float h) {
    engine::RectTransform& t = o.Transform();
    t.SetAnchors({0, 1}, {1, 1});
    t.SetPivot({0.5f, 1});
    // Both edges hang from the parent's top: with top 0 and h 70 the band runs from y = -70 to y =
    // 0.
    t.SetOffsetMin({left, -top - h});
    t.SetOffsetMax({-right, -top});
}

}  // namespace

GamePlayUI* GamePlayUI::Instance() {
    return g_instance;
}

engine::Event<>& GamePlayUI::ReloadCardPadding() {
    // The event is a function-local static, so it exists from its first use and does not depend on
    // a GamePlayUI being alive. Subscriptions to it survive a change of board.
    static engine::Event<> event;
    return event;
}

void GamePlayUI::OnCreated() {
    g_instance = this;
}

void GamePlayUI::OnFirstFrame() {
    LoadBg(Model().IdThemeSelected);
    RenewThemeNotify();
}

void GamePlayUI::OnDestroyed() {
    // If another GamePlayUI has registered itself meanwhile, destroying this one must not clear
    // the pointer to the newer one.
    if (g_instance == this)
        g_instance = nullptr;
}

void GamePlayUI::Bind(Parts parts, IBoardSound& sound, ICardPictureSource& pictures) {
    parts_ = std::move(parts);
    sound_ = &sound;
    pictures_ = &pictures;
    // The position in parts_.buttons is the action number that OnButton switches on, so the
    // buttons have to be bound in the order hint, play, undo, setting, theme.
    for (std::size_t i = 0; i < parts_.buttons.size(); ++i)
        parts_.buttons[i]->OnPressed = [this, i] { OnButton(static_cast<int>(i)); };
    UpdateInputBlocker();
    // RenewThemeNotify returns at once while no notify object is bound, so it is repeated here,
    // where the parts have just arrived.
    RenewThemeNotify();
}

// Each controller subscription pushes its token, and OnDisabled hands the tokens back by position.
// A subscription added, removed or moved here needs the same change there, including the expected
// count of five. The screen token is kept apart.
void GamePlayUI::OnEnabled() {
    MVC::GameController& c = Controller();
    tokens_.push_back(
        c.OnUpdateResultUser.Subscribe([this](Data::ResultData r) { OnUpdateResultUser(r); }));
    tokens_.push_back(c.OnLeftHandedChange.Subscribe([this](bool) { OnOrientationChange(); }));
    tokens_.push_back(c.OnSelectItemTheme.Subscribe([this](int id) {
        (void)Pictures().SelectTheme(id);
        LoadBg(id);
        for (PileView* pile : listPileView_)
            pile->ReloadBase();
    }));
    tokens_.push_back(c.OnRenewNotifyTheme.Subscribe([this] { RenewThemeNotify(); }));
    // The controller's notices (a deal file it refused, an option not there yet) go on the
    // board's notice strip, so the player learns why the board did not change.
    tokens_.push_back(c.OnShowTextNotify.Subscribe(
        [this](const std::string& text) { TextInfo().ShowInfo(text, kControllerNoticeSeconds); }));
    // The play zone is recomputed 0.3 s after a screen change. The delayed call can outlive this
    // object, so it holds a Ref and does nothing if the view is gone by then.
    screenToken_ = GetScene().GetScreen().OnChanged.Subscribe([this](const engine::ScreenInfo&) {
        engine::Ref<GamePlayUI> self = Handle<GamePlayUI>();
        GetScene().Delayed().Call(
            [self] {
                if (GamePlayUI* ui = self.Get())
                    ui->RecomputePlayZone();
            },
            0.3);
    });
}

void GamePlayUI::OnDisabled() {
    MVC::GameController& c = Controller();
    if (tokens_.size() == 5) {
        c.OnUpdateResultUser.Unsubscribe(tokens_[0]);
        c.OnLeftHandedChange.Unsubscribe(tokens_[1]);
        c.OnSelectItemTheme.Unsubscribe(tokens_[2]);
        c.OnRenewNotifyTheme.Unsubscribe(tokens_[3]);
        c.OnShowTextNotify.Unsubscribe(tokens_[4]);
    }
    // With the list emptied, a second disable finds no five tokens and does not unsubscribe them
    // twice, and the next enable starts again at position 0.
    tokens_.clear();
    GetScene().GetScreen().OnChanged.Unsubscribe(screenToken_);
}

void GamePlayUI::OnFrame() {
    // Play time is summed from frame deltas, so it stands still before the game starts and while a
    // popup is open. TotalPopupOnStack may be unset, which counts as no popup.
    if (!IsGameStarted || (TotalPopupOnStack && TotalPopupOnStack() > 0))
        return;
    Controller().UpdateTimeInteractGame(engine::Time::Delta());
    Model().MyResult.Time += engine::Time::Delta();
    ShowTime(Model().MyResult.Time);
}

// ---- themes ----

void GamePlayUI::RenewThemeNotify() {
    if (parts_.themeNotify == nullptr)
        return;
    // Every configured theme must be in the seen list; counting its entries alone would also
    // count numbers of themes that no longer exist (an older or damaged profile).
    const std::vector<int> seen = Controller().ListThemeSeen();
    const int themes =
        static_cast<int>(Config::ConfigManager::Instance().ThemeConfigv2.ThemeItems.size());
    // Ids run from 0 to themes - 1. With three themes and a seen list of 0, 1 and 7 the sizes
    // match, yet id 2 is not found and the mark is shown.
    bool unseen = false;
    for (int id = 0; id < themes && !unseen; ++id)
        unseen = std::find(seen.begin(), seen.end(), id) == seen.end();
    parts_.themeNotify->SetActive(unseen);
}

bool GamePlayUI::IsThemeNotifyShown() const {
    return parts_.themeNotify != nullptr && parts_.themeNotify->ActiveSelf();
}

// ---- input ----

void GamePlayUI::UpdateInputBlocker() {
    if (parts_.disableInput)
        parts_.disableInput->SetActive(IsInputDisabled());
}

void GamePlayUI::DisableInput(bool isDisable) {
    inputDisabled_ = isDisable;
    UpdateInputBlocker();
}

// Holds are counted so that overlapping users can each shut the input and it opens only after the
// last release. They are independent of DisableInput: clearing that flag does not end a hold, and
// releasing the last hold does not clear the flag.
void GamePlayUI::HoldInput() {
    ++inputHolds_;
    UpdateInputBlocker();
}

void GamePlayUI::ReleaseInput() {
    // The count stops at zero; a surplus release would otherwise go negative and cancel the next
    // hold.
    if (inputHolds_ > 0)
        --inputHolds_;
    UpdateInputBlocker();
}

bool GamePlayUI::IsInputDisabled() const {
    return inputDisabled_ || inputHolds_ > 0;
}

void GamePlayUI::EnableInputPile(int id, bool isEnable) {
    if (PileView* pile = GetPileView(id))
        pile->EnableInput(isEnable);
}

PileView* GamePlayUI::GetPileView(int idPile) const {
    for (PileView* pile : listPileView_) {
        if (pile->Id == idPile)
            return pile;
    }
    return nullptr;
}

std::vector<SceneObject*> GamePlayUI::ListFoundationTrans() const {
    return parts_.foundation->Slots();
}

// Returns the first slot that passes three tests: no card view among its direct children, an empty
// pile in the model, and no reservation. The reservation keeps a second run from choosing a slot
// that the other two tests still show as empty. The answer is -1 when no slot is left.
int GamePlayUI::GetEmptyFoundation() const {
    const auto& slots = parts_.foundation->Slots();
    const auto& model = Model().DeckData.ListFoundation;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        bool hasCard = false;
        for (const auto& child : slots[i]->Children())
            hasCard = hasCard || child->GetComponent<CardView>() != nullptr;
        // A slot beyond the end of the model's list has no model pile and is judged by its
        // children and reservation alone.
        const bool modelFull = i < model.size() && !model[i].IsEmpty();
        if (!hasCard && !modelFull && !parts_.foundation->IsReserved(static_cast<int>(i)))
            return static_cast<int>(i);
    }
    return -1;
}

void GamePlayUI::StopAllHintPileAndStock() {
    for (PileView* pile : listPileView_)
        pile->StopHint();
}

void GamePlayUI::OnShowBoardTextInfo(const std::string& info, float duration) {
    TextInfo().ShowInfo(info, duration);
}

void GamePlayUI::OnCloseBoardTextInfo() {
    TextInfo().ForceHideInfor();
}

float GamePlayUI::CanvasHeight() const {
    return parts_.gameplayCanvas->Object().Transform().Size().y;
}

// ---- counters ----

void GamePlayUI::OnUpdateResultUser(const Data::ResultData& result) {
    parts_.txtMove->SetText(Localized("Gameplay_move") + " " + std::to_string(result.Moves));
    parts_.txtScore->SetText(Localized("Gameplay_score") + " " + std::to_string(result.PlayScore));
}

void GamePlayUI::ResetGamePlay() {
    parts_.txtScore->SetText(Localized("Gameplay_score") + " 0");
    parts_.txtMove->SetText(Localized("Gameplay_move") + " 0");
    parts_.txtTime->SetText(Localized("Gameplay_time") + " 00:00");
}

void GamePlayUI::ShowTime(float seconds) {
    // Negative time is shown as zero and fractions are cut off: 125.9 s becomes 125, shown as
    // "02:05". Minutes are taken modulo 60, so the text starts again at 00:00 after each hour.
    const long total = static_cast<long>(seconds < 0 ? 0 : seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld", (total / 60) % 60, total % 60);
    parts_.txtTime->SetText(Localized("Gameplay_time") + " " + text);
}

void GamePlayUI::SetDealLabel(const std::string& text) {
    if (parts_.txtMapId)
        parts_.txtMapId->SetText(text);
}

void GamePlayUI::OnButton(int index) {
    static const char* kActions[] = {"hint", "play", "undo", "setting", "theme"};
    // The range test protects the kActions lookup below. A press during disabled input is dropped
    // here, before it is tracked or added to the hint and undo counts.
    if (index < 0 || index > 4 || IsInputDisabled())
        return;
    Services::TrackingLog::Instance().SendEvent("ui_action_gameplay",
                                                {"action_gameplay", kActions[index]});
    MVC::GameController& c = Controller();
    switch (index) {
        case 0:
            // The press itself is counted, before the request and whatever comes of it; undo below
            // works the same way.
            ++Model().MyResult.Hint;
            c.RequestHint();
            break;
        case 1:
            c.RequestShowPopupMenu();
            break;
        case 2:
            ++Model().MyResult.Undo;
            c.RequestUndo();
            break;
        case 3:
            c.Popups().ShowPopup(Popup::PopupType::Popup_Setting, {true});
            break;
        case 4: {
            // Locked for 0.2 s so a double press opens the dialog once.
            HudButton* button = parts_.buttons[4];
            button->Interactable = false;
            c.RequestShowPopupTheme(false);
            engine::Ref<HudButton> ref = button->Handle<HudButton>();
            GetScene().Delayed().DelayAction(0.2, [ref] {
                if (HudButton* b = ref.Get())
                    b->Interactable = true;
            });
            break;
        }
        default:
            break;
    }
}

// ---- board ----

void GamePlayUI::DespawnPileViews() {
    // Each pile lets go of its last card before it returns to the pool, so a reused view does not
    // start with a pointer to a card of the previous board. Both callers despawn the cards first.
    for (auto it = listPileView_.rbegin(); it != listPileView_.rend(); ++it) {
        (*it)->SetLastCard(nullptr);
        Pool().DespawnPileView(*it);
    }
    listPileView_.clear();
}

void GamePlayUI::SpawnPileViews(const Data::DeckData& deck) {
    for (const Data::PileData& pile : deck.ListPile) {
        // Views are added in deck order because the callers pair them with the deck's piles by
        // index. A pile that gets no view is skipped, so those loops are bounded by both sizes.
        PileView* view = Pool().SpawnPileView(*parts_.tableauLayout);
        if (!view)
            continue;
        listPileView_.push_back(view);
        view->InitPileView(pile);
    }
    parts_.tableauLayout->MarkLayoutDirty();
}

void GamePlayUI::LoadUIGamePlay() {
    isLeftHanded_ = Model().IsLeftHandedOn();
    OnOrientationChange();
    DisableInput(true);
    Controller().RequestEndCinematic();
    ResetGamePlay();
    IsGameStarted = false;
    Pool().StopFxWinning();
    parts_.foundation->ClearReservations();
    Controller().SetCanUseItem(false);
    // A deal still in progress is stopped before the new one starts; otherwise two sequences would
    // despawn and fill the same piles.
    StopSequence(createDeck_);
    createDeck_ = StartSequence(CreateDeckView());
    if (parts_.buttonGroup) {
        parts_.buttonGroup->SetAlpha(0);
        engine::Tween::Fade(*parts_.buttonGroup, 1, 0.5f).Start();
    }
}

engine::Sequence GamePlayUI::CreateDeckView() {
    MVC::GameModel& model = Model();
    if (model.gameState.isDailyChallenge) {
        const Utils::DateTime date = model.gameState.DateTimeSelected();
        char text[8];
        std::snprintf(text, sizeof text, "%02d/%02d", date.Month(), date.Day());
        Controller().RequestShowBoardTextInfo(std::string("Daily Challenge ") + text, 4);
    }
    co_await engine::Wait::Frame();
    // Cards go back before the piles they lie on, with frames in between. The pile views and
    // ListPileUsing are then rebuilt from the same deck.
    Pool().DespawnAllCardView();
    co_await engine::Wait::Frame();
    const Data::DeckData& deck = model.DeckData;
    co_await engine::Wait::Frame();
    DespawnPileViews();
    model.ListPileUsing.clear();
    for (const Data::PileData& pile : deck.ListPile)
        model.ListPileUsing.push_back({pile.Id, false});
    SpawnPileViews(deck);
    // The first pile sets the number of rows, so no other pile may be longer than it. Cards are
    // created row by row across the piles: with counts of 6 and 5, the last pass, r = 5, fills
    // only the first pile.
    const int rows = deck.ListPile.empty() ? 0 : deck.ListPile.front().Count();
    for (int r = 0; r < rows; ++r) {
        for (std::size_t p = 0; p < deck.ListPile.size() && p < listPileView_.size(); ++p) {
            if (deck.ListPile[p].Count() > r)
                listPileView_[p]->InitCard(r);
        }
    }
    // Counts the two parts that must finish, in either order: the first call lowers it to 1 and
    // returns, the second reaches 0 and opens the board. It is shared because the callbacks are
    // copied and can run after this sequence has ended.
    auto pendingParts = std::make_shared<int>(2);
    engine::Ref<GamePlayUI> self = Handle<GamePlayUI>();
    // The board opens once the stock is laid out and every face-up card has turned over.
    auto partDone = [self, pendingParts] {
        if (--*pendingParts > 0)
            return;
        if (GamePlayUI* ui = self.Get()) {
            Controller().SetCanUseItem(true);
            ui->ReleaseInput();
        }
    };
    // The hold is taken before the spawn call, so a callback that runs immediately still has a
    // hold to release. partDone gives it back exactly when both parts are done.
    HoldInput();
    Pool().SpawnCardViewOnBoard(
        [self, partDone] {
            GamePlayUI* ui = self.Get();
            if (!ui)
                return;
            const MVC::GameModel& m = Model();
            ui->Stock().InitStockCard(m.DeckData.CardStock.Count(), m.GetTotalPile());
            partDone();
        },
        partDone);
}

// Rebuilds the whole board from a deck within one call, without the frame waits and input hold of
// CreateDeckView. Cards are despawned before the piles, then piles, foundations and stock are
// filled in that order.
void GamePlayUI::CreateDeckLastMove(const Data::DeckData& deck) {
    Pool().DespawnAllCardView();
    DespawnPileViews();
    SpawnPileViews(deck);
    for (std::size_t p = 0; p < deck.ListPile.size() && p < listPileView_.size(); ++p) {
        for (int i = 0; i < deck.ListPile[p].Count(); ++i)
            listPileView_[p]->ReloadCard(i);
    }
    const auto& slots = parts_.foundation->Slots();
    for (std::size_t i = 0; i < deck.ListFoundation.size() && i < slots.size(); ++i) {
        const auto& cards = deck.ListFoundation[i].ListCard;
        SceneObject* previous = nullptr;
        // The list is walked from its end, each card becoming the child of the one before. Of 13
        // cards, index 12 goes on the slot and stays visible, while 11 down to 0 are nested under
        // it and switched off. If the pool gives no card, the rest of this foundation is left out.
        for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
            CardView* card = Pool().SpawnCard(previous ? previous : slots[i]);
            if (!card)
                break;
            card->InitCard(*it, false);
            card->MoveCardToFoundation(previous ? *previous : *slots[i]);
            if (previous)
                card->Object().SetActive(false);
            previous = &card->Object();
        }
    }
    Stock().SpawnCardStockOnBoard(deck.CardStock.Count(), static_cast<int>(deck.ListPile.size()));
    Controller().SetCanUseItem(true);
}

void GamePlayUI::ResumeGame() {
    MVC::GameModel& model = Model();
    model.ListPileUsing.clear();
    for (const Data::PileData& pile : model.DeckData.ListPile)
        model.ListPileUsing.push_back({pile.Id, false});
    CreateDeckLastMove(model.DeckData);
    isLeftHanded_ = model.IsLeftHandedOn();
    // The layout comes after the piles are spawned because PortraitLayout marks the current pile
    // views dirty, and views created later would miss that.
    OnOrientationChange();
    OnUpdateResultUser(model.MyResult);
    ShowTime(model.MyResult.Time);
    DisableInput(false);
}

// ---- layout ----

void GamePlayUI::Portrait() {
    // The model has to change first, since OnOrientationChange reads the orientation back from it.
    Model().ChangeOrientation(true);
    OnOrientationChange();
}

void GamePlayUI::Landscape() {
    Model().ChangeOrientation(false);
    OnOrientationChange();
}

void GamePlayUI::OnOrientationChange() {
    const bool portrait = Model().IsPotrait();
    const bool left = Model().IsLeftHandedOn();
    isLeftHanded_ = left;
    // Stock and foundation receive the same number, so their layouts stay in step: portrait
    // right-handed gives 1, landscape left-handed gives 2.
    const int type = portrait ? (left ? 0 : 1) : (left ? 2 : 3);
    Stock().ChangeLayout(type);
    Foundation().ChangeLayout(type);
    if (portrait)
        PortraitLayout();
    else
        landscapeLayout();
    // This has to follow the layout call, which sets the canvas's width or height match; the scale
    // factor used for the safe area depends on it.
    ApplySafeArea();
    FitBackground();
    RecomputePlayZone();
}

void GamePlayUI::PortraitLayout() {
    parts_.gameplayCanvas->SetMatchWidthOrHeight(0);
    Inset(*parts_.board, 0, 0, 0, 0);
    // Inset writes all four edges and would undo the shift, so the position is set after it.
    parts_.board->Transform().SetAnchoredPosition({0, -75});
    TopBand(*parts_.topBar, 0, 0, 0, 70);
    TopBand(*parts_.noticeStrip, 0, 0, 0, 48);
    Inset(*parts_.tableauLayout, 8, 8, 212, 250 - 75);
    engine::RectTransform& bar = parts_.buttonBar->Transform();
    bar.SetAnchors({0, 0}, {1, 0});
    bar.SetPivot({0.5f, 0});
    bar.SetOffsetMin({0, 0});
    bar.SetOffsetMax({0, 160});
    if (auto* grid = parts_.buttonBar->GetComponent<engine::GridLayout>()) {
        grid->SetConstraint(engine::GridConstraint::FixedRowCount, 1);
        grid->SetPadding({});
        grid->SetStartAxis(engine::Axis::Horizontal);
        grid->SetChildAlignment(engine::Alignment::MiddleCenter);
    }
    for (PileView* pile : listPileView_)
        pile->Object().MarkLayoutDirty();
}

void GamePlayUI::landscapeLayout() {
    const bool left = Model().IsLeftHandedOn();
    parts_.gameplayCanvas->SetMatchWidthOrHeight(0.25f);
    Inset(*parts_.board, 0, 0, 0, 0);
    parts_.board->Transform().SetAnchoredPosition({left ? 60.0f : -60.0f, 0});
    TopBand(*parts_.topBar, 0, 0, 0, 56);
    engine::RectTransform& notice = parts_.noticeStrip->Transform();
    notice.SetAnchors({0, 0}, {1, 0});
    notice.SetPivot({0.5f, 0});
    notice.SetOffsetMin({0, 0});
    notice.SetOffsetMax({0, 44});
    if (left)
        Inset(*parts_.tableauLayout, 180, 190, 64, 0);
    else
        Inset(*parts_.tableauLayout, 190, 180, 64, 0);
    engine::RectTransform& bar = parts_.buttonBar->Transform();
    // Handedness mirrors the bar: left-handed puts it on the right edge with x from -124 to 0,
    // right-handed on the left edge from 0 to 124. It is 124 wide either way and ends 60 below the
    // top.
    bar.SetAnchors(left ? Vec2{1, 0} : Vec2{0, 0}, left ? Vec2{1, 1} : Vec2{0, 1});
    bar.SetPivot({left ? 1.0f : 0.0f, 0.5f});
    bar.SetOffsetMin({left ? -124.0f : 0.0f, 0});
    bar.SetOffsetMax({left ? 0.0f : 124.0f, -60});
    if (auto* grid = parts_.buttonBar->GetComponent<engine::GridLayout>()) {
        grid->SetConstraint(engine::GridConstraint::FixedColumnCount, 1);
        grid->SetPadding({0, 0, 16, 0});
        grid->SetStartAxis(engine::Axis::Vertical);
        grid->SetChildAlignment(engine::Alignment::UpperCenter);
    }
}

// Adds up the canvas height that is not available to the piles, stores it and then raises the
// padding event. The order matters: a listener that reads PlayZoneHeightInPixel during the event
// gets the new value. Landscape starts from 0, so only the safe area part counts there.
void GamePlayUI::RecomputePlayZone() {
    const float H = CanvasHeight();
    float z = 0;
    const engine::Screen& screen = GetScene().GetScreen();
    if (Model().IsPotrait()) {
        const float a = GetScene().MainCamera().Aspect();
        // At aspect 0.5625, y is -75 and z becomes 290 + 200 = 490. A wider 0.75 gives y = -56.25
        // and z = 271.25 + 150 = 421.25. Below 0.5625 the second term stays at 200 while y keeps
        // growing in size.
        const float y = -75 * 0.5625f / a;
        z = 215 - y;
        z += a < 0.5625f ? 200 : 200 * 0.5625f / a;
    }
    const engine::ScreenRect safe = screen.SafeArea();
    // The insets are taken as fractions of the screen and applied to the canvas height. A screen
    // 2000 high with a safe area from 100 to 1900 gives 0.05 at each end; with H = 1600 that adds
    // 80 + 80 + 30. The 30 is added even without insets, and the test avoids dividing by zero.
    if (screen.Height() > 0) {
        const float top = static_cast<float>(safe.y) / screen.Height();
        const float bottom =
            static_cast<float>(screen.Height() - safe.y - safe.h) / screen.Height();
        z += top * H;
        z += bottom * H + 30;
    }
    PlayZoneHeightInPixel = z;
    FitBackground();
    ReloadCardPadding().Raise();
}

void GamePlayUI::ApplySafeArea() {
    if (!parts_.safeArea)
        return;
    const engine::Screen& screen = GetScene().GetScreen();
    if (screen.Width() <= 0 || screen.Height() <= 0)
        return;
    // Pixels to canvas units, with the factor the canvas scaler uses for this screen.
    const float k =
        1.0f / parts_.gameplayCanvas->ScaleFactor(
                   {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
    const engine::ScreenRect safe = screen.SafeArea();
    const float left = static_cast<float>(safe.x) * k;
    const float top = static_cast<float>(safe.y) * k;
    // The far insets are what remains after the safe rectangle: width 1000, x 60 and w 900 leave
    // 40 pixels, or 20 units when the scale factor is 2.
    const float right = static_cast<float>(screen.Width() - safe.x - safe.w) * k;
    const float bottom = static_cast<float>(screen.Height() - safe.y - safe.h) * k;
    Inset(*parts_.safeArea, left, right, top, bottom);
}

void GamePlayUI::LoadBg(int idBg) {
    auto* image = parts_.background ? parts_.background->GetComponent<engine::UiImage>() : nullptr;
    if (!image)
        return;
    // The theme's own picture is tried first, then that of theme 0, and at last a plain green fill
    // without a sprite.
    std::optional<engine::ImageData> picture =
        engine::Image::LoadResource("themes/" + std::to_string(idBg) + "/background.png");
    if (!picture && idBg != 0)
        picture = engine::Image::LoadResource("themes/0/background.png");
    if (!picture) {
        engine::Log::Warning("GamePlayUI: no background picture for theme " + std::to_string(idBg));
        image->SetSprite(std::nullopt);
        image->SetColor({0.07f, 0.36f, 0.22f, 1});
        return;
    }
    // The old texture is destroyed only once a new picture has loaded. After the plain fill its
    // handle stays in backgroundTexture_, and the next successful load frees it here.
    if (backgroundTexture_ != engine::kNoTexture)
        engine::TextureStore::Destroy(backgroundTexture_);
    engine::Sprite sprite;
    // The size has to be read before the picture is moved into the texture store on the next line.
    sprite.rect = {0, 0, picture->width, picture->height};
    backgroundTexture_ = engine::TextureStore::Create(std::move(*picture));
    sprite.texture = backgroundTexture_;
    sprite.name = "background";
    image->SetSprite(sprite);
    image->SetColor(engine::Color::White());
    FitBackground();
}

void GamePlayUI::FitBackground() {
    auto* image = parts_.background ? parts_.background->GetComponent<engine::UiImage>() : nullptr;
    if (!image || !image->GetSprite())
        return;
    // The square picture covers the canvas: its side is the canvas's longer side.
    const engine::Vec2 canvas = parts_.gameplayCanvas->Object().Transform().Size();
    // A 1080 by 1920 canvas gives a centred square of 1920, which reaches 420 past the left and
    // right edges.
    const float side = std::max(canvas.x, canvas.y);
    engine::RectTransform& t = parts_.background->Transform();
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.SetSizeDelta({side, side});
    t.SetAnchoredPosition({0, 0});
}

// ---- end of game ----

void GamePlayUI::PlayCinematicWin(std::function<void()> onCompleted) {
    // Clearing this first stops the clock in OnFrame, so the play time does not grow while the
    // delay runs.
    IsGameStarted = false;
    ++cinematicCount_;
    // Stand-in for the win cinematic: the result is asked for when the cinematic would end.
    GetScene().Delayed().DelayAction(kCinematicSeconds, std::move(onCompleted));
}

}  // namespace Morvik::Spider::UI
