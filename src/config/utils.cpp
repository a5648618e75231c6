/*
 * Builds the localisation keys for month names and holds the one generator behind the shuffles
 * that bring none of their own.
 */
#include "config/utils.h"

#include "config/localization_manager.h"

namespace Morvik::Spider::Utils {

std::string Utils::GetNameMonth(const std::chrono::year_month_day& date) {
    return GetNameMonth(static_cast<unsigned>(date.month()));
}

// The number goes in unpadded: 3 gives "Daily_month_3".
std::string Utils::GetNameMonth(unsigned month) {
    return Config::LocalizationManager::Instance().GetLocalizedValue("Daily_month_" +
                                                                     std::to_string(month));
}

std::mt19937& Utils::SharedRandom() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

}  // namespace Morvik::Spider::Utils
