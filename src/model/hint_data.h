#pragma once
// HintData: one shown hint: move this card (with the cards above it) to that pile.
namespace Morvik::Spider::Data {

struct HintData {
    int IdCard = 0;
    int IdPileTarget = 0;
    friend bool operator==(const HintData&, const HintData&) = default;
};

}  // namespace Morvik::Spider::Data
