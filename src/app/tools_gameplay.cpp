/*
 * Opens developer panels, installs a prepared board and saves the live one. An install passes from
 * resource text through the JSON parser and the board check into GameModel, and from there to the
 * HUD, so a step that fails leaves both untouched. A static handle, filled on creation and cleared
 * on destruction, gives callers the current component.
 */
#include "app/tools_gameplay.h"

#include <nlohmann/json.hpp>

#include "app/cheat_ui.h"
#include "board/game_play_ui.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "model/board_check.h"
#include "model/game_model.h"
#include "services/atomic_file.h"
#include "ui/popup_manager.h"

namespace Morvik::Spider::Tools {

namespace {
engine::Ref<ToolsGameplay>& Current() {
    static engine::Ref<ToolsGameplay> current;
    return current;
}
}  // namespace

ToolsGameplay* ToolsGameplay::Instance() {
    return Current().Get();
}

void ToolsGameplay::OnCreated() {
    Current() = Handle<ToolsGameplay>();
}

void ToolsGameplay::OnDestroyed() {
    // Another instance may have taken the handle since; clearing it then would hide a component
    // that still lives.
    if (Current().Is(this))
        Current().Reset();
}

void ToolsGameplay::ShowToolsAdmin() {
    if (Popup::PopupManager* popups = Popup::PopupManager::Instance())
        (void)popups->ShowPopup(Popup::PopupType::ToolsAdmin, {});
}

void ToolsGameplay::ShowCheat() {
    if (CheatUI* cheat = CheatUI::Instance())
        cheat->ShowCheat();
}

bool ToolsGameplay::CheatOnlyOneMoreStep() {
    std::optional<std::string> text = engine::Resources::LoadText(kEndDataResource);
    if (!text) {
        engine::Log::Error(std::string("Tools: the near-win board \"") + kEndDataResource +
                           "\" is missing; the board stays");
        return false;
    }
    Data::DeckData deck;
    // The parser throws on malformed text, so parsing and conversion share one handler and deck
    // stays a local that is dropped.
    try {
        Data::from_json(Data::Json::parse(*text), deck);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Tools: the near-win board \"") + kEndDataResource +
                           "\" cannot be read (" + error.what() + "); the board stays");
        return false;
    }
    if (std::optional<std::string> fault = Data::CheckBoard(deck)) {
        engine::Log::Error(std::string("Tools: the near-win board \"") + kEndDataResource +
                           "\" is not a playable board (" + *fault + "); the board stays");
        return false;
    }
    // Copied before the next call, which moves deck away.
    MainDeck = Data::DeckData(deck);
    MVC::GameModel::Instance().ReplaceDeckData(std::move(deck), true);
    // The layout reads the model because deck has been moved from. Without a HUD the new board
    // still stands and the result is true.
    if (UI::GamePlayUI* hud = UI::GamePlayUI::Instance())
        hud->CreateDeckLastMove(MVC::GameModel::Instance().DeckData);
    engine::Log::Info("Tools: the near-win board is installed");
    return true;
}

bool ToolsGameplay::WriteData() {
    const std::string path = engine::DataFolder::Path() + "/" + kEndDataFile;
    Data::Json board;
    Data::to_json(board, MVC::GameModel::Instance().DeckData);
    if (!Services::AtomicFile::Write(path, board.dump())) {
        engine::Log::Error("Tools: cannot write " + path);
        return false;
    }
    engine::Log::Info("Tools: the board is written to " + path);
    return true;
}

}  // namespace Morvik::Spider::Tools
