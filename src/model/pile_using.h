#pragma once
// PileUsing: whether the presentation draws a pile compressed.
#include "model/json_fields.h"

namespace Morvik::Spider::Data {

struct PileUsing {
    int Index = 0;  // the pile's Id
    bool IsScaled = false;
};

inline void to_json(Json& json, const PileUsing& pile) {
    json = Json{{"Index", pile.Index}, {"IsScaled", pile.IsScaled}};
}
inline void from_json(const Json& json, PileUsing& pile) {
    ReadField(json, "Index", pile.Index);
    ReadField(json, "IsScaled", pile.IsScaled);
}

}  // namespace Morvik::Spider::Data
