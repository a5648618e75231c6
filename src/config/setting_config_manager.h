#pragma once
// SettingConfigManager: the play settings: board size, scores, timings, pile spacing, card tints
// and the sizes of the numbered deal folders. Read from content/config/settings.json.
#include <functional>

#include "config/config_reader.h"
#include "engine/draw_list.h"

namespace Morvik::Spider::Config {

// A uniform random integer from `minimum` up to, not including, `maximumExclusive`.
using RandomRange = std::function<int(int minimum, int maximumExclusive)>;
// The process's default random source (a seeded Mersenne twister).
[[nodiscard]] RandomRange DefaultRandomRange();

class SettingConfigManager {
  public:
    static constexpr const char* kFileName = "config/settings.json";

    // Board: the deal layout needs ten piles and 54 cards dealt into them.
    int TotalPile = 10;
    int TotalCardInPile = 54;

    // Score: points for turning up a face-down card, and for a completed run.
    int AmountAddScorePlay = 0;
    int AmountScorePack = 0;

    // Pile spacing in canvas units (vertical distance from a card's top to the next card's top).
    int PaddingTopCardCloseNormal = 0;
    int PaddingTopCardCloseScaled = 0;
    int PaddingTopCardCantMoveNormal = 0;
    int PaddingTopCardCantMoveScaled = 0;
    int PaddingTopCardCanMoveNormal = 0;
    int PaddingTopCardCloseNormalLandscape = 0;
    int PaddingTopCardCloseScaledLandscape = 0;
    int PaddingTopCardCantMoveNormalLandscape = 0;
    int PaddingTopCardCantMoveScaledLandscape = 0;
    int PaddingTopCardCanMoveNormalLandscape = 0;
    int TotalCardCanScale = 0;  // the fewest cards a pile needs before it may be compressed
    // Face-up cards a pile may show before its face-down cards are squeezed, per screen shape.
    int MaxCardAutoScale_4x3 = 0;
    int MaxCardAutoScale_3x2 = 0;
    int MaxCardAutoScale_2x1 = 0;

    // Timings in seconds.
    float TimeInteractGame = 0;        // idleness before the player counts as away
    float TimeMoveCard = 0;            // a card's glide after a move
    float SpeedStockCardMove = 0;      // a dealt card's glide from the stock
    float TimeMovePerCardOnStock = 0;  // the pause between two dealt cards

    // Card tints: movable or face-down cards, and face-up cards that cannot be moved.
    engine::Color activeCardColor = engine::Color::White();
    engine::Color blockCardColor = engine::Color::White();

    // Sizes of the numbered deal folders (Map_1_0 .. Map_1_<MaxMapType1 - 1> and so on).
    int MaxMapType1 = 0;
    int MaxMapType2 = 0;
    int MaxMapType4 = 0;

    [[nodiscard]] ConfigLoadResult Load(const Json& json, const std::string& fileName = kFileName);

    [[nodiscard]] int GetRandomMapType1() const { return random_(0, MaxMapType1); }
    [[nodiscard]] int GetRandomMapType2() const { return random_(0, MaxMapType2); }
    [[nodiscard]] int GetRandomMapType4() const { return random_(0, MaxMapType4); }
    // The face-up count before squeezing for a screen of this aspect (width over height).
    [[nodiscard]] int GetMaxCardAutoScale(float aspect) const;

    void SetRandomSource(RandomRange random) { random_ = std::move(random); }

  private:
    RandomRange random_ = DefaultRandomRange();
};

}  // namespace Morvik::Spider::Config
