#pragma once
// JsonService: the record store's only access to JSON.
//
//   ToJson(obj, isPrettyPrint)    a record's JSON text (compact unless asked), keys in field order
//   ToObject<T>(text)             a new record from JSON text, or nothing
//   FromJsonOverwrite(text, obj)  reads JSON into an existing record: keys present replace
//                                 fields, keys absent keep them
//
// A record type takes part through to_json / from_json overloads for nlohmann::ordered_json,
// which keeps keys in the order the record declares its fields. Parsing never throws: text that
// is not JSON, or JSON whose values do not fit the record, gives nothing (and a reason).
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ZUserData {

class JsonService {
  public:
    using Json = nlohmann::ordered_json;

    template <typename T>
    [[nodiscard]] static std::string ToJson(const T& obj, bool isPrettyPrint = false) {
        const Json json = obj;
        // Replace rather than throw on a text that is not valid UTF-8 (a name typed on a
        // device with a broken keyboard layout must not stop a save).
        return json.dump(isPrettyPrint ? 2 : -1, ' ', false, Json::error_handler_t::replace);
    }

    // Parses text as a JSON object. Nothing (and the reason in *error) when it is not JSON or
    // not an object: every record of the store is an object, and "null" or a bare number is
    // not a record.
    [[nodiscard]] static std::optional<Json> ParseObject(const std::string& text,
                                                         std::string* error = nullptr) {
        Json json = Json::parse(text, nullptr, false);
        if (json.is_discarded()) {
            if (error != nullptr)
                *error = "not valid JSON";
            return std::nullopt;
        }
        if (!json.is_object()) {
            if (error != nullptr)
                *error = std::string("a JSON ") + json.type_name() + ", not an object";
            return std::nullopt;
        }
        return json;
    }

    template <typename T>
    [[nodiscard]] static std::optional<T> ToObject(const std::string& text,
                                                   std::string* error = nullptr) {
        std::optional<Json> json = ParseObject(text, error);
        if (!json)
            return std::nullopt;
        T obj{};
        if (!ReadInto(*json, obj, error))
            return std::nullopt;
        return obj;
    }

    // Empty text changes nothing and succeeds. On failure obj is left exactly as it was.
    template <typename T>
    [[nodiscard]] static bool FromJsonOverwrite(const std::string& text, T& obj,
                                                std::string* error = nullptr) {
        if (text.empty())
            return true;
        std::optional<T> result = Overwritten(text, obj, error);
        if (!result)
            return false;
        obj = std::move(*result);
        return true;
    }

    // What FromJsonOverwrite would make of obj, as a new record, leaving obj alone (so the
    // result can be checked before it replaces obj). Empty text gives obj's own values.
    template <typename T>
    [[nodiscard]] static std::optional<T> Overwritten(const std::string& text, const T& obj,
                                                      std::string* error = nullptr) {
        // Start from the record's own JSON so the keys absent from text keep their values,
        // then read the merged object into a fresh record.
        Json merged = obj;
        if (!text.empty()) {
            std::optional<Json> json = ParseObject(text, error);
            if (!json)
                return std::nullopt;
            for (auto& [key, value] : json->items())
                merged[key] = value;
        }
        T result{};
        if (!ReadInto(merged, result, error))
            return std::nullopt;
        return result;
    }

  private:
    template <typename T>
    static bool ReadInto(const Json& json, T& obj, std::string* error) {
        try {
            json.get_to(obj);
            return true;
        } catch (const std::exception& failure) {
            // nlohmann's own errors and the records' refusals of a value of the wrong kind.
            if (error != nullptr)
                *error = failure.what();
            return false;
        }
    }
};

}  // namespace ZUserData
