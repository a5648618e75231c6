/*
 * Turns a ProfileData into JSON and back. Writing is one flat table of keys; reading goes key by
 * key through small helpers that find the key, check the kind of its value and then assign the
 * field, or end in WrongKind. An absent key leaves its field as it was, so the result also depends
 * on what the caller's object held beforehand. Fields are assigned one after another, so a throw
 * leaves those already read in place.
 */
#include "persistence/profile_data.h"

#include <stdexcept>

namespace Morvik::Spider::Data {
namespace {

// Does not return, and callers rely on that: they go on to use the value right after the check,
// with no return of their own.
[[noreturn]] void WrongKind(const std::string& key, const char* expected) {
    throw std::invalid_argument("ProfileData: \"" + key + "\" is not " + expected);
}

void ReadInt(const Json& json, const char* key, int& field) {
    if (FindKey(json, key) != nullptr && !ReadField(json, key, field))
        WrongKind(key, "a whole number");
}

void ReadBool(const Json& json, const char* key, bool& field) {
    if (FindKey(json, key) != nullptr && !ReadField(json, key, field))
        WrongKind(key, "true or false");
}

// Text fields may hold null: a text that was never set.
void ReadText(const Json& json, const char* key, std::optional<std::string>& field) {
    const Json* value = FindKey(json, key);
    if (value == nullptr)
        return;
    if (value->is_null()) {
        field.reset();
    } else if (value->is_string()) {
        field = value->get<std::string>();
    } else {
        WrongKind(key, "a text");
    }
}

void ReadThemeList(const Json& json, std::vector<int>& field) {
    const Json* value = FindKey(json, "ListThemeSeen");
    if (value == nullptr)
        return;
    if (value->is_null()) {
        // Null empties the list, whereas an absent key keeps it.
        field = {};
        return;
    }
    if (!value->is_array())
        WrongKind("ListThemeSeen", "a list");
    // Collected apart from the field, so a bad element in the middle throws with the old list
    // still intact.
    std::vector<int> list;
    for (const Json& element : *value) {
        int id = 0;
        // Wrapping the element in a one-key object lets ReadField judge it, so list entries pass
        // the same test as the whole-number fields.
        if (!ReadField(Json{{"id", element}}, "id", id))
            WrongKind("ListThemeSeen", "a list of whole numbers");
        list.push_back(id);
    }
    field = std::move(list);
}

void ReadResult(const Json& json, ResultData& field) {
    const Json* value = FindKey(json, "HighestResult");
    if (value == nullptr)
        return;
    if (value->is_null()) {
        field = ResultData{};
        return;
    }
    if (!value->is_object())
        WrongKind("HighestResult", "an object");
    // Checked before get_to so that a wrong member is reported by its name, such as
    // "HighestResult.Time". A missing member passes; a null one does not, although null for the
    // whole object resets it.
    for (const char* key : {"PlayScore", "Time", "Moves", "Undo", "Hint"}) {
        const Json* number = FindKey(*value, key);
        if (number != nullptr && !number->is_number())
            WrongKind(std::string("HighestResult.") + key, "a number");
    }
    value->get_to(field);
}

}  // namespace

void ProfileData::RenewProfile() {
    ScoreLeaderboard = 0;
    // A default-constructed ProfileData has Level 0, so it does not compare equal to a renewed
    // one.
    Level = 1;
    Exp = 0;
    IdThemeSelected = 0;
    IdTitleSelected = 0;
    IdAvataSelected = 0;
    IsNewNotiTitle = false;
    ListThemeSeen = {};
    HighestResult = ResultData{};
    // Empty texts, not unset ones: to_json writes these as "" and keeps null for an optional
    // without a value.
    DeskDataJson = "";
    MyResultJson = "";
    GamestateJson = "";
}

void to_json(Json& json, const ProfileData& profile) {
    auto text = [](const std::optional<std::string>& value) {
        return value ? Json(*value) : Json(nullptr);
    };
    json = Json{{"TotalTrophy", profile.TotalTrophy},
                {"ScoreLeaderboard", profile.ScoreLeaderboard},
                {"Level", profile.Level},
                {"Exp", profile.Exp},
                {"IdThemeSelected", profile.IdThemeSelected},
                {"IdTitleSelected", profile.IdTitleSelected},
                {"IdAvataSelected", profile.IdAvataSelected},
                {"IsNewNotiTitle", profile.IsNewNotiTitle},
                {"ListThemeSeen", profile.ListThemeSeen},
                {"HighestResult", profile.HighestResult},
                {"DeskDataJson", text(profile.DeskDataJson)},
                {"MyResultJson", text(profile.MyResultJson)},
                {"GamestateJson", text(profile.GamestateJson)}};
}

void from_json(const Json& json, ProfileData& profile) {
    if (!json.is_object())
        WrongKind("the profile", "an object");
    ReadInt(json, "TotalTrophy", profile.TotalTrophy);
    ReadInt(json, "ScoreLeaderboard", profile.ScoreLeaderboard);
    ReadInt(json, "Level", profile.Level);
    ReadInt(json, "Exp", profile.Exp);
    ReadInt(json, "IdThemeSelected", profile.IdThemeSelected);
    ReadInt(json, "IdTitleSelected", profile.IdTitleSelected);
    ReadInt(json, "IdAvataSelected", profile.IdAvataSelected);
    ReadBool(json, "IsNewNotiTitle", profile.IsNewNotiTitle);
    ReadThemeList(json, profile.ListThemeSeen);
    ReadResult(json, profile.HighestResult);
    ReadText(json, "DeskDataJson", profile.DeskDataJson);
    ReadText(json, "MyResultJson", profile.MyResultJson);
    ReadText(json, "GamestateJson", profile.GamestateJson);
}

}  // namespace Morvik::Spider::Data
