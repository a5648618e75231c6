#pragma once
// LevelData: the record of a deal file: "ListCard", the 104 NumberIDs in deal order (element i
// is the face value of the card whose ID is i).
//
// ParseLevelData refuses anything that is not a whole deal of one, two or four suits, so that a
// damaged or hand-edited file can never reach the board.
#include <optional>
#include <string>
#include <vector>

#include "model/json_fields.h"

namespace Morvik::Spider::Data {

class LevelData {
  public:
    static constexpr int kCardCount = 104;
    std::vector<int> ListCard;
};

void to_json(Json& json, const LevelData& level);

// The deal in `text`, or nothing; `problem` (when given) gets a short reason on refusal.
[[nodiscard]] std::optional<LevelData> ParseLevelData(const std::string& text,
                                                      std::string* problem = nullptr);
// Nothing when the list is a full deal: 104 values 0..51 whose suits are one, two or all four,
// each value of those suits appearing 8, 4 or 2 times. Otherwise the reason.
[[nodiscard]] std::optional<std::string> CheckDealCards(const std::vector<int>& listCard);
// The number of suits of a valid deal (1, 2 or 4).
[[nodiscard]] int CountSuits(const std::vector<int>& listCard);

}  // namespace Morvik::Spider::Data
