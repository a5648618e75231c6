#pragma once
// Foundation: one of the eight slots that take a completed run. Empty, or the thirteen cards of
// one run in the order they left the pile: Ace first, King last.
#include <vector>

#include "model/card_data.h"

namespace Morvik::Spider::Data {

class Foundation {
  public:
    std::vector<CardRef> ListCard;

    Foundation() = default;
    Foundation(const Foundation& other);
    Foundation& operator=(const Foundation& other);
    Foundation(Foundation&&) noexcept = default;
    Foundation& operator=(Foundation&&) noexcept = default;

    [[nodiscard]] bool IsEmpty() const { return ListCard.empty(); }
};

void to_json(Json& json, const Foundation& foundation);
void from_json(const Json& json, Foundation& foundation);

}  // namespace Morvik::Spider::Data
