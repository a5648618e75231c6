#pragma once
// ToolsGameplay: the developer's hooks into a running game, present only in a run started with
// --developer (the game's normal start never creates it, nor the panels it opens).
//
//   ShowToolsAdmin()          opens the admin popup (PopupToolsAdmin)
//   ShowCheat()               shows or hides the cheat panel (CheatUI)
//   CheatOnlyOneMoreStep()    installs the near-win board of the resource "EndData" and lays
//                             it out: one move is left before the win
//   WriteData()               writes the live board to "EndData.txt" in the data folder, the
//                             way the "EndData" resource is made
//
// The desktop keys call these: F9, F10 and W.
#include <string>

#include "engine/component.h"
#include "model/deck_data.h"

namespace Morvik::Spider::Tools {

class ToolsGameplay final : public engine::Component {
  public:
    static constexpr const char* kEndDataResource = "EndData";
    static constexpr const char* kEndDataFile = "EndData.txt";

    [[nodiscard]] static ToolsGameplay* Instance();

    void ShowToolsAdmin();
    void ShowCheat();
    // False (with a log line and nothing changed) when the resource is missing or unreadable.
    bool CheatOnlyOneMoreStep();
    bool WriteData();

    Data::DeckData MainDeck;

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace Morvik::Spider::Tools
