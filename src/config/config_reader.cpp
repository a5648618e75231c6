/*
 * Copies checked values out of one JSON object and remembers the first fault. A read that fails
 * leaves its target field unchanged, so callers can read all their fields in a row and ask for the
 * outcome once at the end. Rows and Object hand nested values to child readers, whose faults
 * travel up to the file's own reader. Parse comes before all this and guarantees an object at the
 * top level.
 */
#include "config/config_reader.h"

#include <limits>

namespace Morvik::Spider::Config {

void ConfigReader::Fail(const std::string& key, const std::string& problem) {
    if (!ok_)
        return;  // the first fault is the one reported
    ok_ = false;
    // The prefix gives the full path to the fault, as in `config/avatars.json: key
    // "item[2].numberTrophy" is missing`.
    message_ = file_ + ": key \"" + prefix_ + key + "\" " + problem;
    // Faults of rows and nested objects fail every reader up to the file's own.
    for (ConfigReader* parent = parent_; parent != nullptr && parent->ok_;
         parent = parent->parent_) {
        // A parent that had already failed ends the walk, because its own ancestors were marked at
        // that time.
        parent->ok_ = false;
        parent->message_ = message_;
    }
}

// Null means the key is absent or the value is not an object at all. A key holding JSON null is
// found, and then fails the caller's type check.
const Json* ConfigReader::Find(const char* key) {
    if (!object_.is_object())
        return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

void ConfigReader::Int(const char* key, int& field, int minimum, int maximum) {
    const Json* value = Find(key);
    if (value == nullptr)
        return Fail(key, "is missing");
    if (!value->is_number_integer())
        return Fail(key, "must be an integer");
    // Read as 64 bits so that 3000000000 fails the range check instead of wrapping when narrowed
    // to int. Both bounds are allowed values.
    auto number = value->get<std::int64_t>();
    if (number < minimum || number > maximum)
        return Fail(
            key, "must be between " + std::to_string(minimum) + " and " + std::to_string(maximum));
    field = static_cast<int>(number);
}

void ConfigReader::Float(const char* key, float& field, float minimum, float maximum) {
    const Json* value = Find(key);
    if (value == nullptr)
        return Fail(key, "is missing");
    // Whole numbers pass as well, so 2 is as good as 2.0. The range is checked in double before
    // narrowing.
    if (!value->is_number())
        return Fail(key, "must be a number");
    auto number = value->get<double>();
    if (number < minimum || number > maximum)
        return Fail(
            key, "must be between " + std::to_string(minimum) + " and " + std::to_string(maximum));
    field = static_cast<float>(number);
}

void ConfigReader::Text(const char* key, std::string& field, bool allowEmpty) {
    const Json* value = Find(key);
    if (value == nullptr)
        return Fail(key, "is missing");
    if (!value->is_string())
        return Fail(key, "must be a text");
    if (!allowEmpty && value->get_ref<const std::string&>().empty())
        return Fail(key, "must not be empty");
    field = value->get<std::string>();
}

void ConfigReader::IntList(const char* key, std::vector<int>& field, int minimum, int maximum) {
    const Json* value = Find(key);
    if (value == nullptr)
        return Fail(key, "is missing");
    if (!value->is_array())
        return Fail(key, "must be a list of integers");
    // Collected apart from the field, so a bad element halfway through does not leave it partly
    // filled. An empty list is accepted.
    std::vector<int> list;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const Json& element = (*value)[i];
        std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!element.is_number_integer())
            return Fail(where, "must be an integer");
        auto number = element.get<std::int64_t>();
        if (number < minimum || number > maximum)
            return Fail(where, "must be between " + std::to_string(minimum) + " and " +
                                   std::to_string(maximum));
        list.push_back(static_cast<int>(number));
    }
    field = std::move(list);
}

void ConfigReader::FloatList(const char* key, std::vector<float>& field) {
    const Json* value = Find(key);
    if (value == nullptr)
        return Fail(key, "is missing");
    if (!value->is_array())
        return Fail(key, "must be a list of numbers");
    // As in IntList, the field changes only when the whole list is good, but no range is checked
    // here.
    std::vector<float> list;
    for (std::size_t i = 0; i < value->size(); ++i) {
        if (!(*value)[i].is_number())
            return Fail(std::string(key) + "[" + std::to_string(i) + "]", "must be a number");
        list.push_back((*value)[i].get<float>());
    }
    field = std::move(list);
}

void ConfigReader::Rows(const char* key, const std::function<void(ConfigReader&)>& readRow,
                        bool allowEmpty) {
    const Json* value = Find(key);
    if (value == nullptr)
        return Fail(key, "is missing");
    if (!value->is_array())
        return Fail(key, "must be a list");
    if (!allowEmpty && value->empty())
        return Fail(key, "must not be empty");
    // A fault in a row also fails this reader, which ends the loop. Rows before it have already
    // reached the callback, so callers should collect them locally and keep them only if Ok()
    // holds.
    for (std::size_t i = 0; i < value->size() && ok_; ++i) {
        std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        const Json& element = (*value)[i];
        if (!element.is_object())
            return Fail(where, "must be an object");
        ConfigReader row(file_, element, this);
        // Prefixes add up with depth: an object "a" inside row 2 of "item" reports its keys under
        // "item[2].a.".
        row.prefix_ = prefix_ + where + ".";
        readRow(row);
    }
}

void ConfigReader::Object(const char* key, const std::function<void(ConfigReader&)>& readObject) {
    const Json* value = Find(key);
    if (value == nullptr)
        return Fail(key, "is missing");
    if (!value->is_object())
        return Fail(key, "must be an object");
    // The inner reader lives only for this call, so the callback must not keep a reference to it.
    ConfigReader inner(file_, *value, this);
    inner.prefix_ = prefix_ + key + ".";
    readObject(inner);
}

ConfigLoadResult ConfigReader::Parse(const std::string& fileName, const std::string& text,
                                     Json& out) {
    // The last argument turns exceptions off, so bad text gives a discarded value. `out` is
    // overwritten even when the result is a failure.
    out = Json::parse(text, nullptr, false);
    if (out.is_discarded())
        return ConfigLoadResult::Failure(fileName + ": not valid JSON");
    if (!out.is_object())
        return ConfigLoadResult::Failure(fileName + ": must hold one JSON object");
    return ConfigLoadResult::Success();
}

}  // namespace Morvik::Spider::Config
