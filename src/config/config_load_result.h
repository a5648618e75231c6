#pragma once
// ConfigLoadResult: the outcome of reading one configuration file. A failure carries one line
// naming the file and the key, e.g. `config/settings.json: key "TotalPile" must be 10`.
#include <string>

namespace Morvik::Spider::Config {

struct [[nodiscard]] ConfigLoadResult {
    bool ok = true;
    std::string message;

    [[nodiscard]] static ConfigLoadResult Success() { return {}; }
    [[nodiscard]] static ConfigLoadResult Failure(std::string text) {
        return {false, std::move(text)};
    }
    explicit operator bool() const { return ok; }
};

}  // namespace Morvik::Spider::Config
