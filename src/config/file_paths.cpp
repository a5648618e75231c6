/*
 * Builds the location of each persistent file by joining the current data folder and a fixed name.
 * The record names come from constants in the class, while the table names are written here.
 * Changing a name means that files already stored under the old one are no longer found.
 */
#include "config/file_paths.h"

#include "engine/data_folder.h"

namespace Morvik::Spider::Utils {
namespace {
// Nothing is inserted between the two parts, so each name must bring its own leading slash: a
// folder "data" with "/CardBack.csv" gives "data/CardBack.csv".
std::string InDataFolder(const char* name) { return engine::DataFolder::Path() + name; }
}  // namespace

// The record and its backup differ by the "_bk" ending alone, which keeps them side by side in one
// folder.
std::string FilePaths::Profile() { return InDataFolder(kProfileName); }
std::string FilePaths::Profile_backup() { return InDataFolder(kProfileBackupName); }
std::string FilePaths::DailyChallenge() { return InDataFolder(kDailyChallengeName); }
std::string FilePaths::DailyChallenge_backup() { return InDataFolder(kDailyChallengeBackupName); }

std::string FilePaths::LevelUserConfig() { return InDataFolder("/LevelUserConfig.csv"); }
std::string FilePaths::ThemeConfig() { return InDataFolder("/ThemeConfig.csv"); }
std::string FilePaths::CardBackConfig() { return InDataFolder("/CardBack.csv"); }
std::string FilePaths::CardFaceConfig() { return InDataFolder("/CardFace.csv"); }
std::string FilePaths::DailyChallengeConfig() { return InDataFolder("/DailyChallengeConfig.csv"); }
std::string FilePaths::NewDealConfigType1_30() { return InDataFolder("/NewDealConfigType1_30.csv"); }
std::string FilePaths::NewDealConfigType1_60() { return InDataFolder("/NewDealConfigType1_60.csv"); }
std::string FilePaths::NewDealConfigType1_100() {
    return InDataFolder("/NewDealConfigType1_100.csv");
}
std::string FilePaths::NewDealConfigType2_30() { return InDataFolder("/NewDealConfigType2_30.csv"); }
std::string FilePaths::NewDealConfigType2_60() { return InDataFolder("/NewDealConfigType2_60.csv"); }
std::string FilePaths::NewDealConfigType2_100() {
    return InDataFolder("/NewDealConfigType2_100.csv");
}

}  // namespace Morvik::Spider::Utils
