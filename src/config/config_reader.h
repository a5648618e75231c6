#pragma once
// ConfigReader: strict reading of one configuration file. Unlike saved records, configuration is
// authored data: a missing key or a value of the wrong kind is a fault of the build, so the first
// such fault is kept (with the file and key) and start-up stops on it.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/config_load_result.h"

namespace Morvik::Spider::Config {

using Json = nlohmann::ordered_json;

class ConfigReader {
  public:
    ConfigReader(std::string fileName, const Json& object)
        : file_(std::move(fileName)), object_(object) {}

    // Each reads a required key; on a fault the field keeps its value and the reader fails.
    void Int(const char* key, int& field, int minimum, int maximum);
    void Float(const char* key, float& field, float minimum, float maximum);
    void Text(const char* key, std::string& field, bool allowEmpty = false);
    void IntList(const char* key, std::vector<int>& field, int minimum, int maximum);
    void FloatList(const char* key, std::vector<float>& field);
    // An array of objects; `readRow` gets a reader named "file: key[i]" for each element.
    void Rows(const char* key, const std::function<void(ConfigReader&)>& readRow,
              bool allowEmpty = false);
    // A reader of the object under `key`.
    void Object(const char* key, const std::function<void(ConfigReader&)>& readObject);

    // Records a fault of the value under `key` ("must be ..." text).
    void Fail(const std::string& key, const std::string& problem);
    [[nodiscard]] bool Ok() const { return ok_; }
    [[nodiscard]] ConfigLoadResult Result() const {
        return ok_ ? ConfigLoadResult::Success() : ConfigLoadResult::Failure(message_);
    }
    [[nodiscard]] const Json* Find(const char* key);

    // Parses `text` as a JSON object; a failure names the file.
    [[nodiscard]] static ConfigLoadResult Parse(const std::string& fileName,
                                                const std::string& text, Json& out);

  private:
    ConfigReader(std::string fileName, const Json& object, ConfigReader* parent)
        : file_(std::move(fileName)), object_(object), parent_(parent) {}

    std::string file_;
    std::string prefix_;  // the path of a row or nested object inside the file ("rows[3].")
    const Json& object_;
    ConfigReader* parent_ = nullptr;
    bool ok_ = true;
    std::string message_;
};

}  // namespace Morvik::Spider::Config
