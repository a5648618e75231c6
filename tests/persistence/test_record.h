#pragma once
// A small record for the store's tests: a number, a text and a list, read strictly so that a
// value of the wrong type is refused the way a game record refuses it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace persistence_test {

struct TestRecord {
    int Counter = 0;
    std::string Name = "fresh";
    std::vector<int> Values;

    bool operator==(const TestRecord&) const = default;
};

inline void to_json(nlohmann::ordered_json& json, const TestRecord& record) {
    json = nlohmann::ordered_json{
        {"Counter", record.Counter}, {"Name", record.Name}, {"Values", record.Values}};
}

inline void from_json(const nlohmann::ordered_json& json, TestRecord& record) {
    if (auto it = json.find("Counter"); it != json.end())
        it->get_to(record.Counter);
    if (auto it = json.find("Name"); it != json.end())
        it->get_to(record.Name);
    if (auto it = json.find("Values"); it != json.end())
        it->get_to(record.Values);
}

}  // namespace persistence_test
