#pragma once
// DealLoader: turns a deal file into the board the game model installs.
//
//   CreateDeckDataFromListCard   the board a card list deals (six cards on piles 0..3, five on
//                                4..9, only the last face up, fifty in the stock)
//   LoadMapWithNameMap / LoadMapWithPath / LoadMap / LoadMapDailyChallenge
//                                read, check and install a deal; a refused file raises the
//                                notice "Can't load level map : <what was asked for>" and the
//                                board stays as it was
//
// The play controller owns the notice event and hands it in.
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "model/deck_data.h"
#include "model/level_data.h"

namespace Morvik::Spider::MVC {

class GameModel;

class DealLoader {
  public:
    DealLoader(GameModel& model, engine::Event<std::string>& onShowTextNotify)
        : model_(model), onShowTextNotify_(onShowTextNotify) {}

    // Deal positions 0..(pile cards - 1) go round the piles, the rest to the stock in order.
    [[nodiscard]] static Data::DeckData CreateDeckDataFromListCard(
        const std::vector<int>& listCard);

    // Each answers whether the deal was installed.
    bool LoadMapWithNameMap(const std::string& nameMap);  // with the model's suit count
    bool LoadMapWithPath(const std::string& path);        // a full resource path
    bool LoadMap(int idMap);                              // "Map_<suits>_<idMap>"
    bool LoadMapDailyChallenge(const std::string& fileName);

    // The last deal that loaded (the developer tools replay it).
    [[nodiscard]] const std::optional<Data::LevelData>& LastLevelData() const { return lastLevel_; }

    static constexpr const char* kNoticePrefix = "Can't load level map : ";

  private:
    bool Install(const std::string& text, const std::string& asked);

    GameModel& model_;
    engine::Event<std::string>& onShowTextNotify_;
    std::optional<Data::LevelData> lastLevel_;
};

}  // namespace Morvik::Spider::MVC
