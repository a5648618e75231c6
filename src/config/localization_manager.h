#pragma once
// LocalizationManager: every text the player reads, looked up by key in the translation table
// (content/localization.csv: columns "Key", "EN", "VN").
//
//   LoadLocalizedText     (re)loads the texts of a language and raises ChangeLanguageAction
//   GetLocalizedValue     the text of a key, or "Localized text not found: " + key
//   ContainsKeyLocalized  whether the loaded language has the key
//   ChangeLanguageAction  labels refresh their texts when it is raised
//
// The first row of a key wins. A Vietnamese cell that is empty or missing falls back to the
// row's English text, so a half-translated table never shows the player an empty label.
#include <map>
#include <optional>
#include <string>

#include "engine/event.h"

namespace Morvik::Spider::Config {

enum class Language { English = 0, Vietnamese = 1 };

class LocalizationManager {
  public:
    // The process-wide manager; it loads English from the built-in table when first used.
    static LocalizationManager& Instance();

    void LoadLocalizedText(Language language);
    [[nodiscard]] std::string GetLocalizedValue(const std::string& key) const;
    [[nodiscard]] bool ContainsKeyLocalized(const std::string& key) const;
    [[nodiscard]] Language CurrentLanguage() const { return language_; }

    // Replaces the table text (the scene's text asset) and reloads the current language. Tests
    // and tools use it; the game keeps the built-in table.
    void SetDataAsset(std::string tableText);
    // Forgets the loaded texts (lookups answer "not found" until the next load).
    void Unload();

    // The column that holds a language's texts: "VN" for Vietnamese, "EN" for everything else.
    [[nodiscard]] static const char* LanguageCode(Language language);

    engine::Event<> ChangeLanguageAction;

    static constexpr const char* missingTextString = "Localized text not found: ";
    static constexpr const char* kBuiltInTable = "localization";

  private:
    LocalizationManager();
    std::optional<std::string> dataAsset_;
    std::map<std::string, std::string> localizedText_;
    Language language_ = Language::English;
};

}  // namespace Morvik::Spider::Config
