/*
 * Turns deal types, names and numbers into resource paths and loads their text. The ReadString
 * overloads give empty text for a missing file, which ParseLevelData then refuses, while
 * ReadStringWithSource keeps a missing file distinct from an empty one.
 */
#include "model/handle_text_file.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "model/game_model.h"

namespace Morvik::Spider::MVC {
namespace {
// Has to branch the same way as FolderOf, or the prefix would not belong to the folder it is
// joined to.
std::string NumberedPrefix(int typeMap) {
    if (typeMap == 1)
        return "Map_1_";
    if (typeMap == 2)
        return "Map_2_";
    return "Map_4_";
}
}  // namespace

std::string HandleTextFile::FolderOf(int typeMap) {
    if (typeMap == 1)
        return "Data/Type1/";
    if (typeMap == 2)
        return "Data/Type2/";
    return "Data/Type4/";
}

std::string HandleTextFile::ReadString(int typeMap, const std::string& nameMap, GameState& state) {
    std::string path = FolderOf(typeMap) + nameMap;
    state.ReplayMapString = path;
    return engine::Resources::LoadText(path).value_or(std::string());
}

std::string HandleTextFile::ReadString(int typeMap, const std::string& nameMap) {
    return ReadString(typeMap, nameMap, GameModel::Instance().gameState);
}

// Type 2 with id 17 reads "Data/Type2/Map_2_17". Unlike the overloads taking a type and a name,
// this one leaves the replay path alone.
std::string HandleTextFile::ReadString(int typeMap, int idMap) {
    std::string path = FolderOf(typeMap) + NumberedPrefix(typeMap) + std::to_string(idMap);
    return engine::Resources::LoadText(path).value_or(std::string());
}

std::optional<std::string> HandleTextFile::ReadStringWithSource(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    if (!text)
        engine::Log::Error("file null " + path);
    return text;
}

std::string HandleTextFile::ReadString(const std::string& fileName) {
    return engine::Resources::LoadText("Data/DailyChallenge/" + fileName).value_or(std::string());
}

}  // namespace Morvik::Spider::MVC
