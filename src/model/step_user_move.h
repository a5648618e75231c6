#pragma once
// StepUserMove: one step of the undo history: a move between piles, a deal from the stock
// (IdCard kDealFromStock) or a completed run sent to a foundation (IsPack).
#include "model/card_data.h"

namespace Morvik::Spider::Data {

struct StepUserMove {
    static constexpr int kDealFromStock = -99;

    int IdCard = 0;       // the card picked up; the run's King; kDealFromStock for a deal
    int OldPile = 0;      // the pile the card came from (0 for a deal)
    bool IsPack = false;  // a completed run sent to a foundation
    // Status of the card the step exposed in OldPile, before it was turned up; Open when the
    // step left the pile empty, and for a deal.
    CardStatus ParentStatus = CardStatus::Open;

    friend bool operator==(const StepUserMove&, const StepUserMove&) = default;
};

inline void to_json(Json& json, const StepUserMove& step) {
    json = Json{{"IdCard", step.IdCard},
                {"OldPile", step.OldPile},
                {"IsPack", step.IsPack},
                {"ParentStatus", static_cast<int>(step.ParentStatus)}};
}

inline void from_json(const Json& json, StepUserMove& step) {
    ReadField(json, "IdCard", step.IdCard);
    ReadField(json, "OldPile", step.OldPile);
    ReadField(json, "IsPack", step.IsPack);
    ReadField(json, "ParentStatus", step.ParentStatus);
}

}  // namespace Morvik::Spider::Data
