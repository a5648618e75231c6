#pragma once
// FilePaths: the files the game keeps in the persistent data folder — the two enciphered
// records and the configuration tables a developer downloads.
//
// Each path is the data folder followed by a fixed name. The folder is read on every call (not
// cached) so a test or a --data-dir option that changes it takes effect at once.
#include <string>

namespace Morvik::Spider::Utils {

class FilePaths {
public:
    // The enciphered records and their backups.
    [[nodiscard]] static std::string Profile();
    [[nodiscard]] static std::string Profile_backup();
    [[nodiscard]] static std::string DailyChallenge();
    // Its own name: a backup that shared the record's file name would be overwritten by the
    // very save it is meant to survive.
    [[nodiscard]] static std::string DailyChallenge_backup();

    // Configuration tables (CSV).
    [[nodiscard]] static std::string LevelUserConfig();
    [[nodiscard]] static std::string ThemeConfig();
    [[nodiscard]] static std::string CardBackConfig();
    [[nodiscard]] static std::string CardFaceConfig();
    [[nodiscard]] static std::string DailyChallengeConfig();
    [[nodiscard]] static std::string NewDealConfigType1_30();
    [[nodiscard]] static std::string NewDealConfigType1_60();
    [[nodiscard]] static std::string NewDealConfigType1_100();
    [[nodiscard]] static std::string NewDealConfigType2_30();
    [[nodiscard]] static std::string NewDealConfigType2_60();
    [[nodiscard]] static std::string NewDealConfigType2_100();

    // The fixed names appended to the data folder.
    static constexpr const char* kProfileName = "/1f0e92198362183612836123873126";
    static constexpr const char* kProfileBackupName = "/1f0e92198362183612836123873126_bk";
    static constexpr const char* kDailyChallengeName = "/5e4a17427414667107784246588880_085802";
    static constexpr const char* kDailyChallengeBackupName =
        "/5e4a17427414667107784246588880_085802_bk";
};

}  // namespace Morvik::Spider::Utils
