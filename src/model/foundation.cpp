/*
 * Copies a foundation by cloning its cards, so two boards never share them, and stores it as JSON
 * under "ListCard".
 */
#include "model/foundation.h"

#include "model/pile_data.h"

namespace Morvik::Spider::Data {

Foundation::Foundation(const Foundation& other) : ListCard(DeepCopyCards(other.ListCard)) {}

Foundation& Foundation::operator=(const Foundation& other) {
    // Self-assignment would only replace the cards with clones and detach outside handles.
    if (this != &other)
        ListCard = DeepCopyCards(other.ListCard);
    return *this;
}

void to_json(Json& json, const Foundation& foundation) {
    json = Json{{"ListCard", CardListToJson(foundation.ListCard)}};
}

void from_json(const Json& json, Foundation& foundation) {
    ReadCardList(json, "ListCard", foundation.ListCard);
}

}  // namespace Morvik::Spider::Data
