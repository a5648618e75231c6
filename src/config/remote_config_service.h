#pragma once
// The remote configuration service: text values by key, the activated remote value when there
// is one, else the built-in default registered by RemoteConfig. Readers parse the text.
#include <map>
#include <optional>
#include <string>

namespace Morvik::Spider::Config {

class RemoteConfigService {
  public:
    static RemoteConfigService& Instance();

    void SetDefaults(const std::map<std::string, std::string>& defaults);
    // Makes these values the activated remote values (replacing earlier ones).
    void Activate(const std::map<std::string, std::string>& values);
    // The activated value, else the default, else the empty text.
    [[nodiscard]] std::string GetString(const std::string& key) const;
    [[nodiscard]] std::optional<int> GetInt(const std::string& key) const;
    // Back to the built-in defaults and no remote values (for tests).
    void Reset();

    // The built-in defaults of the eight keys.
    [[nodiscard]] static const std::map<std::string, std::string>& BuiltInDefaults();

  private:
    RemoteConfigService();
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> activated_;
};

}  // namespace Morvik::Spider::Config
