#pragma once
// Tolerant JSON reading for the saved records.
//
// Records are read the way the engine's JSON reader fills an existing object: a key that is
// absent, or whose value has the wrong kind, leaves the field as it was. Nothing here throws, so
// a damaged save can never take the game down; the callers check the board afterwards.
//
//   Json            the ordered JSON type every record writes (keys in declaration order)
//   ReadField       reads one scalar field (bool, integers, floating point, text, enumerations)
//   ReadIntList     reads a list of integers (elements of another kind are skipped)
//   ToCompactText   the one-line text of a record, safe for any text field
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Morvik::Spider::Data {

using Json = nlohmann::ordered_json;

// The value under `key` when `object` is an object that has it, else nullptr.
inline const Json* FindKey(const Json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

namespace detail {
template <typename T>
bool ReadScalar(const Json& value, T& field) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            return false;
        field = value.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        using Underlying = std::underlying_type_t<T>;
        Underlying raw{};
        if (!ReadScalar(value, raw))
            return false;
        field = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // Integers only, and only when they fit: a value that would wrap is damage, not data.
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return false;
            field = static_cast<T>(v);
            return true;
        }
        if (value.is_number_integer()) {
            auto v = value.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return false;
            field = static_cast<T>(v);
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number())
            return false;
        field = value.get<T>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string())
            return false;
        field = value.get<std::string>();
        return true;
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}
}  // namespace detail

// Reads `object[key]` into `field` when present and of the right kind; true when it did.
template <typename T>
bool ReadField(const Json& object, std::string_view key, T& field) {
    const Json* value = FindKey(object, key);
    return value != nullptr && detail::ReadScalar(*value, field);
}

// Replaces `field` with the integers of the array under `key`; absent or not an array keeps it.
inline bool ReadIntList(const Json& object, std::string_view key, std::vector<int>& field) {
    const Json* value = FindKey(object, key);
    if (value == nullptr || !value->is_array())
        return false;
    std::vector<int> list;
    list.reserve(value->size());
    for (const Json& element : *value) {
        int number = 0;
        if (detail::ReadScalar(element, number))
            list.push_back(number);
    }
    field = std::move(list);
    return true;
}

// One line, no spaces. Text that is not valid UTF-8 (a damaged name) is written with
// replacement characters instead of making the writer throw.
[[nodiscard]] inline std::string ToCompactText(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Morvik::Spider::Data
