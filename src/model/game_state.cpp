/*
 * Converts the game in progress to and from its JSON record. Both directions use the same key
 * texts, so a key renamed in one must be renamed in the other or that field is no longer restored.
 */
#include "model/game_state.h"

namespace Morvik::Spider::MVC {

using Data::Json;
using Data::ReadField;

void to_json(Json& json, const GameState& state) {
    Json history = Json::array();
    for (const Data::StepUserMove& step : state.moveHistory)
        history.push_back(Json(step));
    json = Json{{"isDailyChallenge", state.isDailyChallenge},
                {"NameMap", state.NameMap},
                {"Winrate", state.Winrate},
                {"TrackingGameMode", state.TrackingGameMode},
                {"ReplayMapString", state.ReplayMapString},
                {"moveHistory", std::move(history)},
                {"_DateTimeSelected", state._DateTimeSelected}};
}

void from_json(const Json& json, GameState& state) {
    ReadField(json, "isDailyChallenge", state.isDailyChallenge);
    ReadField(json, "NameMap", state.NameMap);
    ReadField(json, "Winrate", state.Winrate);
    ReadField(json, "TrackingGameMode", state.TrackingGameMode);
    ReadField(json, "ReplayMapString", state.ReplayMapString);
    if (const Json* history = Data::FindKey(json, "moveHistory");
        history != nullptr && history->is_array()) {
        // Collected aside and then moved in, so a saved history replaces the current steps instead
        // of being appended to them. Without a list under the key the current history stays.
        std::vector<Data::StepUserMove> steps;
        for (const Json& element : *history) {
            if (!element.is_object())
                continue;
            // A fresh step for each element keeps values of the previous one from filling its
            // absent fields.
            Data::StepUserMove step;
            Data::from_json(element, step);
            steps.push_back(step);
        }
        state.moveHistory = std::move(steps);
    }
    ReadField(json, "_DateTimeSelected", state._DateTimeSelected);
}

}  // namespace Morvik::Spider::MVC
