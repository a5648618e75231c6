/*
 * Converts one challenge day to and from JSON, passing its date through ISO text.
 */
#include "model/data_challenge.h"

#include "engine/log.h"

namespace Morvik::Spider::Data {

void to_json(Json& json, const DataChallenge& day) {
    json =
        Json{{"CurrentDateTime", day.CurrentDateTime.ToIsoText()}, {"IsUnlocked", day.IsUnlocked}};
}

void from_json(const Json& json, DataChallenge& day) {
    std::string text;
    // A missing date leaves the day's date alone without a warning; only text that fails to parse
    // is logged.
    if (ReadField(json, "CurrentDateTime", text)) {
        if (auto parsed = Utils::DateTime::ParseIso(text)) {
            day.CurrentDateTime = *parsed;
        } else {
            engine::Log::Warning("DataChallenge: unreadable date \"" + text + "\" kept as before");
        }
    }
    ReadField(json, "IsUnlocked", day.IsUnlocked);
}

}  // namespace Morvik::Spider::Data
