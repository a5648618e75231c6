/*
 * Loads the play settings from JSON with a range check on each value, and supplies the random
 * numbers and screen-shape limits derived from them. Load reads into a separate object and
 * replaces the current settings only when every read succeeded, so a bad file leaves the old ones
 * in force. Before a successful Load the deal folder sizes are 0, and the default random source
 * then answers 0.
 */
#include "config/setting_config_manager.h"

#include <random>

namespace Morvik::Spider::Config {

RandomRange DefaultRandomRange() {
    return [](int minimum, int maximumExclusive) {
        // The generator is static, so it is seeded once, on the first call, and shared by every
        // function returned from here. It has no lock, so calls must not overlap on different
        // threads.
        static std::mt19937 generator{std::random_device{}()};
        // An empty range answers its lower end, as the platform's range function does.
        if (maximumExclusive <= minimum)
            return minimum;
        // This distribution includes both ends, hence the minus one: for 0 and 3 it yields 0, 1 or
        // 2. The early return above also keeps its bounds in order.
        std::uniform_int_distribution<int> range(minimum, maximumExclusive - 1);
        return range(generator);
    };
}

namespace {
// Changes the color only after all four parts have passed, so a failure never leaves it half set.
void ReadColor(ConfigReader& reader, const char* key, engine::Color& color) {
    std::vector<float> parts;
    reader.FloatList(key, parts);
    // If the reader has already failed, stop here, so the size test does not report on a list that
    // was not read properly.
    if (!reader.Ok())
        return;
    if (parts.size() != 4)
        return reader.Fail(key, "must be four numbers [r, g, b, a]");
    for (float part : parts) {
        if (part < 0 || part > 1)
            return reader.Fail(key, "must hold numbers from 0 to 1");
    }
    color = {parts[0], parts[1], parts[2], parts[3]};
}
}  // namespace

ConfigLoadResult SettingConfigManager::Load(const Json& json, const std::string& fileName) {
    SettingConfigManager read;  // filled completely before anything is replaced
    ConfigReader reader(fileName, json);
    reader.Int("TotalPile", read.TotalPile, 10, 10);
    reader.Int("TotalCardInPile", read.TotalCardInPile, 54, 54);
    reader.Int("AmountAddScorePlay", read.AmountAddScorePlay, 0, 100000);
    reader.Int("AmountScorePack", read.AmountScorePack, 0, 100000);
    constexpr int kMaxPadding = 1000;
    reader.Int("PaddingTopCardCloseNormal", read.PaddingTopCardCloseNormal, 0, kMaxPadding);
    reader.Int("PaddingTopCardCloseScaled", read.PaddingTopCardCloseScaled, 0, kMaxPadding);
    reader.Int("PaddingTopCardCantMoveNormal", read.PaddingTopCardCantMoveNormal, 0, kMaxPadding);
    reader.Int("PaddingTopCardCantMoveScaled", read.PaddingTopCardCantMoveScaled, 0, kMaxPadding);
    reader.Int("PaddingTopCardCanMoveNormal", read.PaddingTopCardCanMoveNormal, 0, kMaxPadding);
    reader.Int("PaddingTopCardCloseNormalLandscape", read.PaddingTopCardCloseNormalLandscape, 0,
               kMaxPadding);
    reader.Int("PaddingTopCardCloseScaledLandscape", read.PaddingTopCardCloseScaledLandscape, 0,
               kMaxPadding);
    reader.Int("PaddingTopCardCantMoveNormalLandscape", read.PaddingTopCardCantMoveNormalLandscape,
               0, kMaxPadding);
    reader.Int("PaddingTopCardCantMoveScaledLandscape", read.PaddingTopCardCantMoveScaledLandscape,
               0, kMaxPadding);
    reader.Int("PaddingTopCardCanMoveNormalLandscape", read.PaddingTopCardCanMoveNormalLandscape, 0,
               kMaxPadding);
    reader.Int("TotalCardCanScale", read.TotalCardCanScale, 1, 104);
    reader.Int("MaxCardAutoScale_4x3", read.MaxCardAutoScale_4x3, 1, 104);
    reader.Int("MaxCardAutoScale_3x2", read.MaxCardAutoScale_3x2, 1, 104);
    reader.Int("MaxCardAutoScale_2x1", read.MaxCardAutoScale_2x1, 1, 104);
    reader.Float("TimeInteractGame", read.TimeInteractGame, 0.1f, 3600);
    reader.Float("TimeMoveCard", read.TimeMoveCard, 0, 10);
    reader.Float("SpeedStockCardMove", read.SpeedStockCardMove, 0, 10);
    reader.Float("TimeMovePerCardOnStock", read.TimeMovePerCardOnStock, 0, 10);
    ReadColor(reader, "activeCardColor", read.activeCardColor);
    ReadColor(reader, "blockCardColor", read.blockCardColor);
    reader.Int("MaxMapType1", read.MaxMapType1, 1, 1000000);
    reader.Int("MaxMapType2", read.MaxMapType2, 1, 1000000);
    reader.Int("MaxMapType4", read.MaxMapType4, 1, 1000000);
    // The reads above do not stop at a failure; this one test decides for all of them, so it must
    // stay after the last read and before anything is replaced.
    if (!reader.Ok())
        return reader.Result();
    // The new object carries a default random source. Moving the current one into it keeps a
    // source set through SetRandomSource across a reload. This must come after the failure return,
    // or a failed load would lose that source.
    read.random_ = std::move(random_);
    *this = std::move(read);
    return ConfigLoadResult::Success();
}

// A 4:3 screen (1.33) takes the first limit, 3:2 (1.5) the second and 16:9 (1.78) the last.
// Upright screens, with an aspect below 1, also take the first.
int SettingConfigManager::GetMaxCardAutoScale(float aspect) const {
    if (aspect <= 1.35f)
        return MaxCardAutoScale_4x3;
    if (aspect <= 1.6f)
        return MaxCardAutoScale_3x2;
    return MaxCardAutoScale_2x1;
}

}  // namespace Morvik::Spider::Config
