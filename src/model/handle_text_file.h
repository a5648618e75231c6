#pragma once
// HandleTextFile: reading deal files from the built-in resources.
//
//   "Data/Type1/", "Data/Type2/", "Data/Type4/"  random deals by suit count (any count other
//                                                 than 1 or 2 reads the four-suit folder)
//   "Data/DailyChallenge/"                        daily deals
#include <optional>
#include <string>

#include "model/game_state.h"

namespace Morvik::Spider::MVC {

class HandleTextFile {
  public:
    [[nodiscard]] static std::string FolderOf(int typeMap);
    // Reads folder + nameMap, first recording that path as the game state's replay path (it is
    // recorded even when the file then fails to load). Empty text when there is no such file.
    [[nodiscard]] static std::string ReadString(int typeMap, const std::string& nameMap,
                                                GameState& state);
    // The same for the process-wide model's game state.
    [[nodiscard]] static std::string ReadString(int typeMap, const std::string& nameMap);
    // Reads folder + "Map_<typeMap>_" + idMap ("Map_4_" for four suits).
    [[nodiscard]] static std::string ReadString(int typeMap, int idMap);
    // Reads the resource at a full path; nothing (and an error line) when it does not exist.
    [[nodiscard]] static std::optional<std::string> ReadStringWithSource(const std::string& path);
    // Reads "Data/DailyChallenge/" + fileName.
    [[nodiscard]] static std::string ReadString(const std::string& fileName);
};

}  // namespace Morvik::Spider::MVC
