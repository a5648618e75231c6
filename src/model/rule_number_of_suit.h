#pragma once
// RuleNumberOfSuit: the suit counts the player has won with, kept for a rating prompt.
#include <algorithm>
#include <vector>

#include "model/json_fields.h"

namespace Morvik::Spider::Data {

struct RuleNumberOfSuit {
    bool IsUsed = false;
    std::vector<int> ListNumberSuit;

    void AddSuit(int value) {
        if (std::find(ListNumberSuit.begin(), ListNumberSuit.end(), value) == ListNumberSuit.end())
            ListNumberSuit.push_back(value);
    }
    // True once the player has won with all three suit counts and was not asked yet.
    [[nodiscard]] bool CanRateNow() const { return !IsUsed && ListNumberSuit.size() > 2; }
};

inline void to_json(Json& json, const RuleNumberOfSuit& rule) {
    json = Json{{"IsUsed", rule.IsUsed}, {"ListNumberSuit", rule.ListNumberSuit}};
}
inline void from_json(const Json& json, RuleNumberOfSuit& rule) {
    ReadField(json, "IsUsed", rule.IsUsed);
    ReadIntList(json, "ListNumberSuit", rule.ListNumberSuit);
}

}  // namespace Morvik::Spider::Data
