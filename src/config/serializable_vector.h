#pragma once
// SerializableVector2 / SerializableVector3: plain x, y (, z) records that configuration assets
// store positions in. They convert to and from the engine's vectors and to JSON objects
// {"x": .., "y": ..}; their text form is "[x, y]" and "[x, y, z]".
#include <string>

#include <nlohmann/json.hpp>

#include "engine/draw_list.h"

namespace Morvik::Spider::Config {

struct SerializableVector2 {
    float x = 0;
    float y = 0;

    SerializableVector2() = default;
    SerializableVector2(float x_, float y_) : x(x_), y(y_) {}
    explicit SerializableVector2(engine::Vec2 v) : x(v.x), y(v.y) {}
    [[nodiscard]] engine::Vec2 ToVec2() const { return {x, y}; }
    [[nodiscard]] std::string ToString() const;
    friend bool operator==(const SerializableVector2&, const SerializableVector2&) = default;
};

struct SerializableVector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    SerializableVector3() = default;
    SerializableVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // The engine draws in two dimensions; z is kept for the records that carry a depth.
    explicit SerializableVector3(engine::Vec2 v) : x(v.x), y(v.y) {}
    [[nodiscard]] engine::Vec2 ToVec2() const { return {x, y}; }
    [[nodiscard]] std::string ToString() const;
    friend bool operator==(const SerializableVector3&, const SerializableVector3&) = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SerializableVector2, x, y)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SerializableVector3, x, y, z)

}  // namespace Morvik::Spider::Config
