// spider-cli play DEAL_FILE [MOVES_FILE] [--data-dir DIR]: plays a deal through the real
// controller. Each line of MOVES_FILE (or of standard input) is a command: "m CARD PILE",
// "t CARD", "d", "u", "h", "b"; after each one status line. At the end the board as JSON. A line
// that is not a command is reported on its status line and makes the exit status 2 once the
// game has been printed.
//
// With --data-dir the game is kept in DIR as the game keeps it (profile, daily record, settings):
// a stored game that still holds cards is resumed and DEAL_FILE is not used (a first status line
// says so); the game is saved after every command line and at the end. A save that fails is
// reported on standard error and makes the exit status 1. Without it nothing is stored.
#include <iostream>
#include <memory>

#include "cli_game_setup.h"
#include "controller/play_session.h"
#include "controller/session_store.h"
#include "engine/log.h"
#include "model/game_model.h"

namespace Morvik::Spider::Tools::Cli {
namespace {

constexpr const char* kUsage = "usage: spider-cli play DEAL_FILE [MOVES_FILE] [--data-dir DIR]";

// While the game is kept in a folder, what the game logs about that folder's records (a damaged
// profile, a board that fails its checks) reaches the terminal.
class StoreWarnings {
  public:
    StoreWarnings() {
        token_ = engine::Log::AddListener([](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info)
                std::cerr << "spider-cli: " << line << '\n';
        });
    }
    ~StoreWarnings() { engine::Log::RemoveListener(token_); }
    StoreWarnings(const StoreWarnings&) = delete;
    StoreWarnings& operator=(const StoreWarnings&) = delete;

  private:
    int token_ = 0;
};

int RunPlay(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::optional<std::string> dataDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size() || dataDir)
                return Fail(kUsage);
            dataDir = args[++i];
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty() || files.size() > 2)
        return Fail(kUsage);
    if (auto problem = PrepareGameTool())
        return Fail(*problem);
    std::unique_ptr<StoreWarnings> warnings;
    std::optional<MVC::SessionStore> store;
    if (dataDir) {
        warnings = std::make_unique<StoreWarnings>();
        store.emplace(*dataDir);
        if (auto problem = store->Open())
            return Fail(*problem);
    }
    std::ifstream movesFile;
    if (files.size() == 2) {
        movesFile.open(files[1]);
        if (!movesFile)
            return Fail("cannot read " + files[1]);
    }
    std::istream& moves = files.size() == 2 ? static_cast<std::istream&>(movesFile) : std::cin;

    MVC::PlaySession session(
        std::cout, store ? MVC::SessionStore::Services() : MVC::GameController::Dependencies{});
    bool resumed = false;
    if (store) {
        MVC::SessionStore::LoadProfile();
        resumed = MVC::SessionStore::ResumeIfStored(session);
    }
    if (resumed) {
        std::cout << session.StatusLine() << " | resumed the stored game from " << store->Folder()
                  << "; " << files[0] << " is not used\n";
    } else {
        const std::optional<std::string> deal = ReadWholeFile(files[0]);
        if (!deal)
            return Fail("cannot read " + files[0]);
        std::string error;
        if (!session.StartDeal(*deal, error))
            return Fail(files[0] + ": not a deal file: " + error);
        // A finished stored game may have been a daily challenge; this deal is not one.
        MVC::GameState& state = MVC::GameModel::Instance().gameState;
        state.isDailyChallenge = false;
        state.NameMap = files[0];
        state.TrackingGameMode = "random";
        state.Winrate = "-1";
    }
    bool allKnown = true;
    bool allSaved = true;
    auto save = [&store, &allSaved] {
        if (store && !MVC::SessionStore::Save() && allSaved) {
            allSaved = false;
            std::cerr << "spider-cli: the game could not be saved in " << store->Folder() << '\n';
        }
    };
    save();
    std::string line;
    while (std::getline(moves, line)) {
        allKnown = session.Execute(line) && allKnown;
        save();
    }
    session.PrintBoardJson();
    save();
    if (!allSaved)
        return 1;
    return allKnown ? 0 : 2;
}

}  // namespace

SPIDER_CLI_COMMAND("play", "play DEAL_FILE [MOVES_FILE] [--data-dir DIR]", RunPlay);

}  // namespace Morvik::Spider::Tools::Cli
