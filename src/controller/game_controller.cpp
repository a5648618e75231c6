/*
 * Runs the game between the shared model and the board on screen: it checks and carries out moves,
 * deals, finished runs and the win. A move or deal changes the model's piles first, then raises
 * events or calls its continuation. A finished run waits for its animation: RequestCheckPackCard
 * starts the flight, whose continuation scores, removes the thirteen cards, opens the card beneath
 * and checks for a win. Locks on input and buttons cover the time in between, so a change to one
 * of these paths must keep the step that lifts them.
 */
#include "controller/game_controller.h"

#include <algorithm>
#include <cassert>

#include "config/config_manager.h"
#include "controller/headless_board_presentation.h"
#include "controller/headless_scheduler.h"
#include "engine/log.h"
#include "model/game_model.h"
#include "services/tracking_log.h"

namespace Morvik::Spider::MVC {
namespace {

// A static inside the function is built on first use, so other static objects can ask for the
// controller during start-up whatever the initialisation order.
std::unique_ptr<GameController>& InstanceSlot() {
    static std::unique_ptr<GameController> instance;
    return instance;
}

const Config::SettingConfigManager& Settings() {
    return Config::ConfigManager::Instance().SettingConfig;
}

}  // namespace

// Builds a controller with default dependencies on first use. A caller that wants its own
// scheduler, clock or presentation passes them to ResetInstance; references taken from here before
// such a reset no longer point at a live object.
GameController& GameController::Instance() {
    if (!InstanceSlot())
        ResetInstance();
    return *InstanceSlot();
}

void GameController::ResetInstance(Dependencies dependencies) {
    // The old instance goes first: a headless presentation made for it must not outlive it
    // holding its scheduler.
    InstanceSlot().reset();
    InstanceSlot() = std::make_unique<GameController>(std::move(dependencies));
}

GameController::GameController(Dependencies dependencies)
    : deps_(std::move(dependencies)), loader_(GameModel::Instance(), OnShowTextNotify) {
    if (!deps_.scheduler)
        deps_.scheduler = std::make_shared<HeadlessScheduler>();
    if (!deps_.clock)
        deps_.clock = std::make_shared<SystemClock>();
    if (!deps_.popups)
        deps_.popups = std::make_shared<Popup::RecordingPopupManager>();
    if (!deps_.yearStore)
        deps_.yearStore = std::make_shared<MemoryDailyYearStore>();
    if (!deps_.presentation)
        deps_.presentation = std::make_shared<HeadlessBoardPresentation>(*deps_.scheduler);
    // Read only after the clock has been filled in above. This is a snapshot of the moment of
    // construction; it does not advance by itself.
    CurrentTime = deps_.clock->Now();
}

// The model is a singleton of its own and not a member, so a const method can still change it
// through this reference, and replacing the controller does not replace the model.
GameModel& GameController::Model() const {
    return GameModel::Instance();
}

// ---- Events -------------------------------------------------------------------------------------

void GameController::NotifyOnUpdateResultUser() {
    if (OnUpdateResultUser.SubscriberCount() > 0)
        OnUpdateResultUser.Raise(Model().MyResult);
}
void GameController::NotifyOnStatusCardChange(int id, Data::CardStatus status, bool flipped) {
    if (OnStatusCardChange.SubscriberCount() > 0)
        OnStatusCardChange.Raise(id, status, flipped);
}
void GameController::NotifyOnScaleCardChange(int id, bool scaled, int openCount) {
    if (OnScaleCardChange.SubscriberCount() > 0)
        OnScaleCardChange.Raise(id, scaled, openCount);
}
void GameController::NotifyOnReloadCardData(int id) {
    if (OnReloadCardData.SubscriberCount() > 0)
        OnReloadCardData.Raise(id);
}
void GameController::NotifyOnHintCard(const Data::StepData& step) {
    if (OnHintCard.SubscriberCount() > 0)
        OnHintCard.Raise(step);
}
void GameController::NotifyOnUnlockedTheme(int id, int type) {
    if (OnUnlockedTheme.SubscriberCount() > 0)
        OnUnlockedTheme.Raise(id, type);
}
void GameController::NotifyOnSelectItemTheme(int id) {
    if (OnSelectItemTheme.SubscriberCount() > 0)
        OnSelectItemTheme.Raise(id);
}
void GameController::NotifyOnEndCinematic() {
    if (OnEndCinematic.SubscriberCount() > 0)
        OnEndCinematic.Raise();
}
void GameController::NotifyOnRenewNotifyTheme() {
    if (OnRenewNotifyTheme.SubscriberCount() > 0)
        OnRenewNotifyTheme.Raise();
}
void GameController::NotifyOnUnlockDailyChallenge(const Utils::DateTime& date) {
    if (OnUnlockDailyChallenge.SubscriberCount() > 0)
        OnUnlockDailyChallenge.Raise(date);
}

// ---- Rules and moves
// ------------------------------------------------------------------------------

bool GameController::IsCanDragCard(int cardId) const {
    // Two conditions: the card lies in a pile, not in the stock or a foundation, and that pile
    // allows a move starting at this card.
    const Data::CardRef card = Model().FindCard(cardId);
    if (!card || card->Location != Data::CardLocation::InPile)
        return false;
    const Data::PileData* pile = Model().GetPileDataOnDeck(card->CurrentPileStay);
    return pile && pile->IsCanMoveAt(cardId);
}

bool GameController::RequestCheckCardCanMove(const Data::CardData& card) const {
    return IsCanDragCard(card.ID);
}

// Moves a card and everything on top of it to another pile. A player's move must pass the rank
// rule and is recorded for undo; with isFromStock both are skipped. Exactly one of onCompleted and
// onFail is called, if given, before the method returns, and the return value says which case it
// was.
bool GameController::RequestMoveCardToNewPile(int id, int nextPile, bool isFromStock,
                                              const std::function<void()>& onCompleted,
                                              const std::function<void()>& onFail) {
    GameModel& model = Model();
    const Data::CardRef card = model.FindCard(id);
    Data::PileData* target = model.GetPileDataOnDeck(nextPile);
    const bool inStock = card && card->Location == Data::CardLocation::InStock;
    // Null for a stock card, which has no source pile; the later steps use this to tell the two
    // kinds of move apart.
    Data::PileData* source =
        card && !inStock ? model.GetPileDataOnDeck(card->CurrentPileStay) : nullptr;
    // A card that is nowhere it could be picked up from, or a pile that does not exist, is a
    // refused move, not a crash: the request can come from a script or a stale view.
    if (!card || !target || (inStock && !isFromStock) ||
        (!inStock && (!source || source->IndexOfCard(id) < 0))) {
        engine::Log::Warning("GameController: refused move of card " + std::to_string(id) +
                             " to pile " + std::to_string(nextPile));
        if (onFail)
            onFail();
        return false;
    }
    if (source == target && isFromStock) {
        // A dealt card's view settling on the pile the deal already put it in.
        if (onCompleted)
            onCompleted();
        return true;
    }
    const Data::CardRef top = target->GetLastCardRealTime();
    // Onto its own pile the rank rule always refuses: the pile's top is the card or lower.
    if (source == target || (top && !isFromStock && card->GetRank() + 1 != top->GetRank())) {
        if (onFail)
            onFail();
        return false;
    }
    // Saved before any card is added, while it is still the card the run will land on.
    // RequestGetLastCardInPile hands out its ID afterwards, or -1 when the pile was empty.
    model.LastCardInPileSelected = top;

    if (source) {
        const int index = source->IndexOfCard(id);
        // The run is copied out first, because RemoveCard changes the list it comes from. In a
        // pile of five with the card at index 3, the cards at 3 and 4 move, in that order.
        std::vector<Data::CardRef> moving(source->ListCardInPile.begin() + index,
                                          source->ListCardInPile.end());
        for (const Data::CardRef& moved : moving) {
            source->RemoveCard(moved);
            target->AddCard(moved);
        }
    } else {
        // Only a request with isFromStock gets this far with a stock card; the guard above refuses
        // the others.
        model.GetStockData().RemoveCard(card);
        target->AddCard(card);
    }

    if (!isFromStock && source) {
        const Data::CardRef exposed = source->GetLastCardRealTime();
        // The status is taken before the exposed card is turned up, so undo can tell whether to
        // close it again. An emptied pile counts as Open, which means undo has no opening score to
        // take back.
        const Data::CardStatus parentStatus = exposed ? exposed->Status : Data::CardStatus::Open;
        model.AddStepMove(id, source->Id, false, parentStatus);
        if (source->Count() <= 6)
            RequestAutoChangeNormalPadding(source->Id);
        RequestReloadPaddingPile(target->Id);
        RequestReloadPaddingPile(source->Id);
    }
    if (onCompleted)
        onCompleted();
    return true;
}

// Moves cards back for undo, with no rank check and no new history step. It returns true and calls
// onCompleted even when the step cannot be applied, so a caller waiting on the continuation still
// gets to finish.
bool GameController::RequestMoveCardToNewPileNoCondition(int id, int nextPile, bool isFromStock,
                                                         Data::CardStatus parentStatus,
                                                         const std::function<void()>& onCompleted) {
    (void)isFromStock;
    GameModel& model = Model();
    const Data::CardRef card = model.FindCard(id);
    Data::PileData* target = model.GetPileDataOnDeck(nextPile);
    Data::PileData* source = card ? model.GetPileDataOnDeck(card->CurrentPileStay) : nullptr;
    if (!card || !target || !source || source->IndexOfCard(id) < 0) {
        // Only a damaged history can point at a card that is not on a pile.
        engine::Log::Error("GameController: the undo step names card " + std::to_string(id) +
                           ", which is not on a pile");
        if (onCompleted)
            onCompleted();
        return true;
    }
    const Data::CardRef top = target->GetLastCardRealTime();
    model.LastCardInPileSelected = top;
    // Mirrors RecheckToOpenLastCardInPile: turning the card up earned this amount, so closing it
    // again takes the same amount off.
    if (parentStatus == Data::CardStatus::Close) {
        model.AddPlayScore(-Settings().AmountAddScorePlay);
        NotifyOnUpdateResultUser();
    }
    // top was fetched before the cards return, so this restores the card under the run. Fetching
    // it after the loop would give the last card of the run instead.
    if (top)
        top->ChangeStatusCard(parentStatus);
    const int index = source->IndexOfCard(id);
    std::vector<Data::CardRef> moving(source->ListCardInPile.begin() + index,
                                      source->ListCardInPile.end());
    for (const Data::CardRef& moved : moving) {
        source->RemoveCard(moved);
        target->AddCard(moved);
    }
    RequestReloadPaddingPile(source->Id);
    RequestReloadPaddingPile(target->Id);
    if (onCompleted)
        onCompleted();
    return true;
}

// Turns up the last card of a pile. The score is added only when the card was closed, so a
// repeated call scores nothing more. isNotify governs just the status event; the reload events go
// out for the whole pile either way.
void GameController::RecheckToOpenLastCardInPile(int indexPile, bool isNotify) {
    Data::PileData* pile = Model().GetPileDataOnDeck(indexPile);
    if (!pile || pile->IsEmpty())
        return;
    const Data::CardRef exposed = pile->GetLastCardRealTime();
    // Must be read before the status changes, or the card would look open already and the score
    // would be lost.
    const bool wasClosed = exposed->Status == Data::CardStatus::Close;
    exposed->ChangeStatusCard(Data::CardStatus::Open);
    if (wasClosed) {
        Model().AddPlayScore(Settings().AmountAddScorePlay);
        NotifyOnUpdateResultUser();
    }
    for (const Data::CardRef& card : pile->ListCardInPile)
        NotifyOnReloadCardData(card->ID);
    if (isNotify)
        NotifyOnStatusCardChange(exposed->ID, Data::CardStatus::Open, wasClosed);
}

// When the run is complete, the blocker stays up and onFail is not called; the flight's
// continuation lowers the blocker. Otherwise the input is freed here at once.
void GameController::RequestCheckPackCard(int idPile, const std::function<void()>& onFail) {
    Data::PileData* pile = Model().GetPileDataOnDeck(idPile);
    if (pile && pile->IsPackList()) {
        RequestMoveCardKToFoundation(idPile);
        return;
    }
    Presentation().DisableInput(false);
    if (onFail)
        onFail();
}

// The pile must hold a complete run. The model is left alone until the flight ends, so the cards
// still belong to the pile while their views travel; the raised blocker and the locked undo cover
// that time.
void GameController::RequestMoveCardKToFoundation(int idPile) {
    Presentation().DisableInput(true);
    SetIsCanRedo(false);
    const Data::PileData* pile = Model().GetPileDataOnDeck(idPile);
    assert(pile && pile->IsPackList());
    const int kingId = pile->GetCardKData()->ID;
    const int slot = Presentation().GetEmptyFoundation();
    Presentation().MoveChildCardToFoundation(kingId, slot, [this, idPile] {
        // The order matters: the run has to leave before the last card is opened, or that card
        // would still be one of the run, and the win check must see the board without it. The
        // check also sets winHandled_, which decides below whether the buttons unlock.
        AddPlayScoreInGame(Settings().AmountScorePack);
        RequestRemovePackCardOnBoard(idPile);
        RecheckToOpenLastCardInPile(idPile, true);
        RequestReloadPaddingPile(idPile);
        RequestCheckCompletedGame();
        Presentation().DisableInput(false);
        // After the winning run the buttons stay locked: unlocking here would let an undo pull
        // the run back onto a won board while the win cinematic plays.
        if (!winHandled_)
            SetCanUseItem(true);
    });
}

void GameController::RequestRemovePackCardOnBoard(int idPile) {
    GameModel& model = Model();
    Data::PileData* pile = model.GetPileDataOnDeck(idPile);
    if (!pile || !pile->IsPackList()) {
        // The flight ended on a pile that no longer holds the run (a second request for the
        // same run): taking thirteen cards now would tear a pile apart.
        engine::Log::Error("GameController: no complete run to remove from pile " +
                           std::to_string(idPile));
        return;
    }
    std::vector<Data::CardRef> run;
    // Taking from the end collects the run from its lowest card upwards, so the King comes last
    // and run.back() is the card whose ID goes into the history step.
    for (int i = 0; i < 13; ++i) {
        const Data::CardRef card = pile->GetLastCardRealTime();
        card->SetInFoundation();
        run.push_back(card);
        pile->RemoveCard(card);
    }
    model.LastCardViewK = nullptr;  // the King's view is addressed by its ID in this seam
    // Looked up after the run has gone but before RecheckToOpenLastCardInPile, so the step keeps
    // the status the card had under the run.
    const Data::CardRef exposed = pile->GetLastCardRealTime();
    model.AddStepMove(run.back()->ID, idPile, true,
                      exposed ? exposed->Status : Data::CardStatus::Open);
    model.AddCardsToFoundation(run);
}

void GameController::RequestCheckCompletedGame() {
    DoComplete(Model().IsWinGame());
}

// Ends a check of the board. An unfinished game only gets undo back; a won one is counted, scored,
// saved and celebrated, with undo left locked.
void GameController::DoComplete(bool isComplete) {
    GameModel& model = Model();
    if (!isComplete) {
        SetIsCanRedo(true);
        return;
    }
    // One win per laid-out game: a second check of the same empty board (a late continuation)
    // must not count, score or celebrate again.
    if (winHandled_)
        return;
    winHandled_ = true;
    ++model.TotalDealWinSession;
    model.SetTotalDealWin(model.TotalDealWin() + 1);
    model.RuleNumberOfSuit.AddSuit(model.TypeMap());
    model.SaveRuleNumberOfSuit();
    RequestBlockInteract(true);
    SetIsCanRedo(false);
    model.CaculateFinalScore();
    // Copied into a local so that the result popup matches the game just won, even if gameState
    // has changed by the time the cinematic ends.
    const bool isDaily = model.gameState.isDailyChallenge;
    if (isDaily)
        RequestUnlockDataDailyChallenge(model.gameState.DateTimeSelected());
    else
        model.WinNewGame();
    // The experience of the win is the win's own: granted and saved here, so it is kept even
    // when the result popup never shows (the player quits during the cinematic).
    GrantWinExperience();
    Presentation().PlayFxWinning();
    Presentation().PlaySound(TypeSound::cinematic_win);
    Presentation().SetGameStarted(false);
    Presentation().PlayCinematicWin([this, isDaily] { RequestShowPopupResult(isDaily); });
    Services::TrackingLog::Instance().SendEvent("gamplay_win", GameResultParameters());
}

// Deals one card from the stock to each pile in turn. On success the blocker and the buttons are
// still locked on return, because the cards have yet to be animated; whoever handles onCompleted
// has to release them.
void GameController::RequestClickOnStockCard(
    const std::function<void(std::vector<Data::CardRef>)>& onCompleted,
    const std::function<void()>& onFail, bool isCheckEmpty) {
    GameModel& model = Model();
    if (isCheckEmpty && model.IsHasPileEmpty()) {
        RequestShowBoardTextInfo(kFillEmptyBeforeDeal, 2);
        SetCanUseItem(true);
        Presentation().DisableInput(false);
        if (onFail)
            onFail();
        return;
    }
    Presentation().DisableInput(true);
    SetCanUseItem(false);
    // With no deal left, both locks are lifted again and neither callback runs.
    if (!model.ReduceTotalStock(1)) {
        SetCanUseItem(true);
        Presentation().DisableInput(false);
        return;
    }
    model.IsCanHint = false;
    model.ListLastCardStock = {};
    std::vector<Data::CardRef> dealt;
    for (Data::PileData& pile : model.GetListPile()) {
        Data::StockData& stock = model.GetStockData();
        if (stock.Count() == 0)
            break;
        // Held by value: a reference to the front of the list would no longer name this card after
        // RemoveCard.
        const Data::CardRef card = stock.ListCardInStock.front();
        stock.RemoveCard(card);
        card->SetInPile();
        pile.AddCard(card);
        dealt.push_back(card);
    }
    // A full deal is recorded with OldPile 0. A short last deal (a stock that was not a whole
    // number of rounds) records how many piles it reached, so its undo takes back only those.
    const int reached = static_cast<int>(dealt.size());
    // With ten piles and four cards left, reached is 4 and 4 is stored; a full round of ten is not
    // below ten, so 0 is stored.
    const int oldPile = reached < model.GetTotalPile() ? reached : 0;
    // Written straight to the history with kDealFromStock where a card ID would stand, so a whole
    // deal is one step to undo. RequestUpdateStepMove then counts it as one move.
    model.gameState.moveHistory.push_back(
        {Data::StepUserMove::kDealFromStock, oldPile, false, Data::CardStatus::Open});
    RequestUpdateStepMove();
    if (onCompleted)
        onCompleted(dealt);
}

void GameController::RequestUpdateStepMove() {
    Model().IncreaseStepMove();
    NotifyOnUpdateResultUser();
}

// ---- Pile spacing -------------------------------------------------------------------------------

void GameController::ApplyPileSpacing(const Data::PileData& pile, bool scaled) {
    // ListPileUsing keeps one entry per pile: a known pile is updated in place and a new one
    // appended. Each card is then told the spacing together with the pile's number of open cards.
    auto& using_ = Model().ListPileUsing;
    auto it = std::find_if(using_.begin(), using_.end(), [&pile](const Data::PileUsing& entry) {
        return entry.Index == pile.Id;
    });
    if (it == using_.end())
        using_.push_back({pile.Id, scaled});
    else
        it->IsScaled = scaled;
    const int open = pile.GetTotalCardOpen();
    for (const Data::CardRef& card : pile.ListCardInPile)
        NotifyOnScaleCardChange(card->ID, scaled, open);
}

void GameController::RequestChangePaddingPile(int idPile) {
    Data::PileData* pile = Model().GetPileDataOnDeck(idPile);
    // A pile with exactly TotalCardCanScale cards may already be compressed; one card fewer and
    // the request is ignored.
    if (!pile || pile->Count() < Settings().TotalCardCanScale)
        return;
    // The presentation does the toggling and answers with the new state, which is then recorded,
    // so the model follows the view.
    const bool scaled = Presentation().ChangeSpaceCard(idPile);
    ApplyPileSpacing(*pile, scaled);
}

// Applies the current spacing again after the pile's cards have changed, without toggling it. Once
// the pile is below the limit its cards go to normal spacing instead.
void GameController::RequestReloadPaddingPile(int idPile) {
    Data::PileData* pile = Model().GetPileDataOnDeck(idPile);
    if (!pile)
        return;
    if (pile->Count() < Settings().TotalCardCanScale) {
        RequestAutoChangeNormalPadding(idPile);
        return;
    }
    const bool scaled = Presentation().IsPileScaled(idPile);
    ApplyPileSpacing(*pile, scaled);
}

// Tells the cards to use normal spacing, and nothing more: the entry in ListPileUsing and the
// presentation's own state stay as they were.
void GameController::RequestAutoChangeNormalPadding(int idPile) {
    Data::PileData* pile = Model().GetPileDataOnDeck(idPile);
    if (!pile)
        return;
    const int open = pile->GetTotalCardOpen();
    for (const Data::CardRef& card : pile->ListCardInPile)
        NotifyOnScaleCardChange(card->ID, false, open);
}

// ---- Services -----------------------------------------------------------------------------------

void GameController::SetCanUseItem(bool canUse) {
    // Sets the three flags together, which overrides an earlier SetIsCanRedo. A caller that wants
    // undo to stay locked must lock it after this call.
    Model().IsCanHint = canUse;
    Model().IsCanRedo = canUse;
    Model().IsCanPause = canUse;
}
bool GameController::IsCanHint() const {
    return Model().IsCanHint;
}
bool GameController::IsCanRedo() const {
    return Model().IsCanRedo;
}
bool GameController::IsCanPause() const {
    return Model().IsCanPause;
}
void GameController::SetIsCanHint(bool value) {
    Model().IsCanHint = value;
}
void GameController::SetIsCanRedo(bool value) {
    Model().IsCanRedo = value;
}
void GameController::SetIsCanPause(bool value) {
    Model().IsCanPause = value;
}

void GameController::RequestGetLastCardInPile(int id, const std::function<void(int)>& onCompleted) {
    (void)id;
    // The pile number is ignored: the answer is the card saved by the latest accepted move, so ask
    // before another move replaces it.
    const Data::CardRef card = Model().LastCardInPileSelected;
    if (onCompleted)
        onCompleted(card ? card->ID : -1);
}

void GameController::RequestGetLastCardInPileFromStock(
    int id, const std::function<void(int)>& onCompleted) {
    // Here the ID does name a pile. A missing pile and a pile without such a card both give -1.
    const Data::PileData* pile = Model().GetPileDataOnDeck(id);
    const Data::CardRef card = pile ? pile->GetLastCardStock() : nullptr;
    if (onCompleted)
        onCompleted(card ? card->ID : -1);
}

void GameController::RequestGetDeckData(const std::function<void(Data::DeckData&)>& onCompleted) {
    // The callback receives the live deck by reference, so changes it makes are changes to the
    // model.
    if (onCompleted)
        onCompleted(Model().DeckData);
}

void GameController::RequestShowBoardTextInfo(const std::string& info, float duration) {
    Presentation().ShowBoardTextInfo(info, duration);
}
void GameController::RequestCloseBoardTextInfo() {
    Presentation().CloseBoardTextInfo();
}
void GameController::RequestShowNotify(const std::string& info) {
    if (OnShowTextNotify.SubscriberCount() > 0)
        OnShowTextNotify.Raise(info);
}
void GameController::RequestDelayAction(double time, std::function<void()> onCompleted) {
    // An empty function is dropped here, so the scheduler never has to call one.
    if (onCompleted)
        Scheduler().Schedule(time, std::move(onCompleted));
}
void GameController::RequestBlockInteract(bool isBlock) {
    if (OnBlockPannel.SubscriberCount() > 0)
        OnBlockPannel.Raise(isBlock);
}
void GameController::AddPlayScoreInGame(int value) {
    Model().AddPlayScore(value);
    NotifyOnUpdateResultUser();
}
void GameController::RequestGetScoreUser(const std::function<void(int)>& callback) {
    if (callback)
        callback(Model().MyResult.PlayScore);
}
void GameController::RequestGetMoveUser(const std::function<void(int)>& callback) {
    if (callback)
        callback(Model().MyResult.Moves);
}
int GameController::GetLevelUser() const {
    return Model().LevelUser;
}
int GameController::GetExpUser() const {
    return Model().ExpUser;
}
std::string GameController::UserName() const {
    return Model().UserName();
}
std::string GameController::UserId() const {
    return Model().IdUser;
}
Data::ResultData GameController::HighestResult() const {
    return Model().HighestResult;
}
int GameController::IdThemeSelected() const {
    return Model().IdThemeSelected;
}
std::vector<int> GameController::ListThemeSeen() const {
    return Model().ListThemeSeen;
}

// Starts the idle count afresh and clears the flag, without which UpdateTimeInteractGame would
// stay stopped.
void GameController::ResetTimeInteractGame() {
    Model().TimeInteractGame = 0;
    IsShowedHintAfk = false;
}

// Adds up the time without interaction until the limit raises the flag, then stops until the next
// reset. With a limit of 10 and steps of 4, the third call reaches 12 and raises it. A won board
// keeps the count at zero.
void GameController::UpdateTimeInteractGame(float deltaSeconds) {
    GameModel& model = Model();
    if (model.IsWinGame()) {
        ResetTimeInteractGame();
        return;
    }
    if (IsShowedHintAfk)
        return;
    model.TimeInteractGame += deltaSeconds;
    if (model.TimeInteractGame >= Settings().TimeInteractGame)
        IsShowedHintAfk = true;
}

void GameController::UpdateTimePlayGame(float seconds) {
    // Expects the time since the last call, not a running total, because it is added to the sum.
    Model().TotalSecondsPlayed += seconds;
}

}  // namespace Morvik::Spider::MVC
