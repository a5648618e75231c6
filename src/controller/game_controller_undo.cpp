// GameController: taking steps back from the move history.
#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "engine/log.h"

namespace Morvik::Spider::MVC {
namespace {

constexpr float kDealUndoGlideSeconds = 0.35f;

const Config::SettingConfigManager& Settings() {
    return Config::ConfigManager::Instance().SettingConfig;
}

}  // namespace

void GameController::RequestUndo() {
    ResetTimeInteractGame();
    GameModel& model = Model();
    if (!model.IsCanRedo || !model.IsCanHint)
        return;
    SetCanUseItem(false);
    Presentation().RecheckHintFxShow();
    Presentation().PlaySound(TypeSound::undo);
    if (model.gameState.moveHistory.empty()) {
        RequestShowBoardTextInfo(kNoMoreMove, 2);
        SetCanUseItem(true);
        return;
    }
    Presentation().SetGameStarted(true);
    const Data::StepUserMove step = model.gameState.moveHistory.back();
    model.gameState.moveHistory.pop_back();

    if (step.IsPack) {
        UndoPack(step);
        return;
    }
    if (step.IdCard != Data::StepUserMove::kDealFromStock) {
        const Data::CardRef card = model.FindCard(step.IdCard);
        if (!card || card->Location != Data::CardLocation::InPile ||
            !model.GetPileDataOnDeck(step.OldPile) || card->CurrentPileStay == step.OldPile) {
            // Only a damaged saved history names a card that cannot go back; skip the step.
            engine::Log::Error("GameController: undo step of card " + std::to_string(step.IdCard) +
                               " to pile " + std::to_string(step.OldPile) +
                               " does not fit the board; skipped");
            SetCanUseItem(true);
            return;
        }
        NotifyOnUpdateResultUser();
        Presentation().MoveToPileWithNoCondition(step.IdCard, step);
        return;
    }
    UndoDeal(step.OldPile);
}

void GameController::UndoPack(const Data::StepUserMove& step) {
    GameModel& model = Model();
    engine::Log::Info("vo day ma");
    Data::PileData* pile = model.GetPileDataOnDeck(step.OldPile);
    // The foundation holding the step's King: normally the highest filled one, but a saved
    // board may have gaps, and taking another run back would put the wrong cards on the pile.
    std::vector<Data::CardRef>* run = model.DeckData.GetListCardPackInFoundation(step.IdCard);
    if (!pile || !run || run->size() != 13 || run->back()->ID != step.IdCard) {
        // Only a damaged history can get here; the board stays as it is and play goes on.
        engine::Log::Error("GameController: the run step of pile " + std::to_string(step.OldPile) +
                           " has no run to bring back");
        SetCanUseItem(true);
        return;
    }
    if (step.ParentStatus == Data::CardStatus::Close)
        model.AddPlayScore(-Settings().AmountAddScorePlay);
    const Data::CardRef exposed = pile->GetLastCardRealTime();
    if (exposed)
        exposed->ChangeStatusCard(step.ParentStatus);
    const int anchor = exposed ? exposed->ID : -1;
    int kingId = -1;
    while (!run->empty()) {
        const Data::CardRef card = run->back();
        run->pop_back();
        if (kingId < 0)
            kingId = card->ID;
        card->SetInPile();
        pile->AddCard(card);
    }
    Presentation().MoveCardKToPile(kingId, step.OldPile, anchor, [this, anchor] {
        AddPlayScoreInGame(-Settings().AmountScorePack);
        if (anchor >= 0)
            Presentation().ReloadCardView(anchor);
        SetCanUseItem(true);
        // The move or deal that completed the run goes back in the same press.
        RequestUndo();
    });
}

void GameController::UndoDeal(int reachedPiles) {
    GameModel& model = Model();
    engine::Log::Info("back to stock");
    model.IncreaseTotalCardStock();
    std::vector<Data::PileData>& piles = model.GetListPile();
    struct Returned {
        int cardId;
        int pileId;
    };
    std::vector<Returned> returned;
    // OldPile 0: a full deal, one card on every pile; otherwise the number of piles it reached.
    const int reached = reachedPiles > 0 && reachedPiles < static_cast<int>(piles.size())
                            ? reachedPiles
                            : static_cast<int>(piles.size());
    for (auto it = piles.rbegin() + (static_cast<int>(piles.size()) - reached); it != piles.rend();
         ++it) {
        if (it->IsEmpty())
            continue;
        const Data::CardRef card = it->GetLastCardRealTime();
        it->RemoveCard(card);
        card->ChangeStatusCard(Data::CardStatus::Open);
        model.InsertCardToStock(card);
        // Back in the stock the card carries the pile fields of an undealt card, so an undone
        // deal leaves the board exactly as it was before the deal.
        card->CurrentPileStay = -1;
        card->LastPileStay = 0;
        // The card it lay on may be movable again: its view's tint follows.
        if (const Data::CardRef under = it->GetLastCardRealTime())
            Presentation().ReloadCardView(under->ID);
        returned.push_back({card->ID, it->Id});
    }
    for (const Returned& back : returned) {
        const bool isLast = back.pileId == piles.front().Id;
        Presentation().GlideCardToStock(back.cardId, kDealUndoGlideSeconds, [this, back, isLast] {
            RequestReloadPaddingPile(back.pileId);
            Presentation().DespawnCard(back.cardId);
            if (isLast && !Presentation().GetStockCardSpawned()) {
                Presentation().SpawnCardStockView();
                SetCanUseItem(true);
            }
        });
    }
    if (Presentation().GetStockCardSpawned()) {
        Presentation().MoveRevert([this] {
            Presentation().SpawnCardStockView();
            SetCanUseItem(true);
        });
    }
    if (returned.empty() && !Presentation().GetStockCardSpawned()) {
        // A deal step with nothing to take back (a damaged history): unlock the buttons.
        Presentation().SpawnCardStockView();
        SetCanUseItem(true);
    }
}

}  // namespace Morvik::Spider::MVC
