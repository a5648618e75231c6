/*
 * Collects the card views lying in the foundations and starts the win with them, through the
 * cinematic manager if there is one and through the wrapped board otherwise.
 */
#include "cinematic/cinematic_presentation.h"

#include "board/card_view.h"
#include "board/game_play_ui.h"
#include "cinematic/cinematic_manager.h"
#include "engine/delayed_call.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace Morvik::Spider::Cinematic {

// Follows the NextCard links from each slot child that carries a CardView, so a king linked to a
// queen and a jack adds three entries in that order; without a HUD the list is empty.
std::vector<UI::CardView*> CinematicPresentation::FoundationCards() {
    std::vector<UI::CardView*> cards;
    UI::GamePlayUI* hud = UI::GamePlayUI::Instance();
    if (!hud)
        return cards;
    for (engine::SceneObject* slot : hud->ListFoundationTrans()) {
        for (const auto& child : slot->Children()) {
            for (UI::CardView* card = child->GetComponent<UI::CardView>(); card;
                 card = card->NextCard())
                cards.push_back(card);
        }
    }
    return cards;
}

void CinematicPresentation::PlayCinematicWin(Done onDone) {
    // Counted before the manager is looked up, so wins without a cinematic count too.
    ++winCount_;
    UI::GamePlayUI* hud = UI::GamePlayUI::Instance();
    CinematicManager* manager = CinematicManager::Instance();
    if (hud)
        hud->IsGameStarted = false;
    if (!manager) {
        // No cinematic in this scene: the result still comes, after the usual time.
        engine::Log::Warning(
            "cinematic: no CinematicManager in the scene; the result opens "
            "without a cinematic");
        board_->PlayCinematicWin(std::move(onDone));
        return;
    }
    manager->Play(FoundationCards(), std::move(onDone));
}

}  // namespace Morvik::Spider::Cinematic
