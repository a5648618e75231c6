/*
 * Turns the raw table text into one map from key to display text for the current language and
 * answers lookups from that map. The raw text stays in dataAsset_, so changing the language or the
 * table parses it again from the start. Every load ends by raising ChangeLanguageAction, even when
 * the table is unusable.
 */
#include "config/localization_manager.h"

#include "config/localization_table.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace Morvik::Spider::Config {

LocalizationManager& LocalizationManager::Instance() {
    static LocalizationManager instance;
    return instance;
}

LocalizationManager::LocalizationManager() {
    dataAsset_ = engine::Resources::LoadText(kBuiltInTable);
    if (!dataAsset_) {
        engine::Log::Error("LocalizationManager: the translation table \"" +
                           std::string(kBuiltInTable) + "\" is missing");
    }
    // Runs without a table too: the empty text has no columns, so a second error is logged and the
    // map stays empty.
    LoadLocalizedText(Language::English);
}

const char* LocalizationManager::LanguageCode(Language language) {
    return language == Language::Vietnamese ? "VN" : "EN";
}

void LocalizationManager::SetDataAsset(std::string tableText) {
    dataAsset_ = std::move(tableText);
    LoadLocalizedText(language_);
}

void LocalizationManager::Unload() {
    localizedText_.clear();
}

void LocalizationManager::LoadLocalizedText(Language language) {
    localizedText_.clear();
    language_ = language;
    LocalizationTable::Parsed table = LocalizationTable::Parse(dataAsset_.value_or(""));
    int keyColumn = LocalizationTable::ColumnIndex(table, "Key");
    int englishColumn = LocalizationTable::ColumnIndex(table, "EN");
    int column = LocalizationTable::ColumnIndex(table, LanguageCode(language));
    // Only these two columns are required; a missing language column is bridged by the English
    // text.
    if (keyColumn < 0 || englishColumn < 0) {
        engine::Log::Error("LocalizationManager: the table has no \"Key\" or \"EN\" column");
    } else {
        if (column < 0) {
            engine::Log::Warning(std::string("LocalizationManager: no \"") +
                                 LanguageCode(language) + "\" column; English is shown");
        }
        // Null stands for both an absent column (index -1) and a row shorter than the header, so
        // the fallback below needs no special case for either.
        auto cellAt = [](const std::vector<std::string>& row, int index) -> const std::string* {
            if (index < 0 || static_cast<std::size_t>(index) >= row.size())
                return nullptr;
            return &row[static_cast<std::size_t>(index)];
        };
        for (const std::vector<std::string>& row : table.rows) {
            const std::string* key = cellAt(row, keyColumn);
            if (key == nullptr || key->empty())
                continue;
            // A key enters the map only when a row gave it text, so a first row without text does
            // not block a later row of the same key.
            if (localizedText_.contains(*key)) {
                engine::Log::Warning("LocalizationManager: key \"" + *key +
                                     "\" appears again; the first row is kept");
                continue;
            }
            const std::string* text = cellAt(row, column);
            if (text == nullptr || text->empty())
                text = cellAt(row, englishColumn);
            if (text == nullptr || text->empty()) {
                engine::Log::Warning("LocalizationManager: key \"" + *key + "\" has no text");
                continue;
            }
            localizedText_.emplace(*key, *text);
        }
    }
    // Raised after the map is filled, because a listener that looks up its text from the handler
    // must find the new language.
    ChangeLanguageAction.Raise();
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
    if (auto it = localizedText_.find(key); it != localizedText_.end())
        return it->second;
    return missingTextString + key;
}

bool LocalizationManager::ContainsKeyLocalized(const std::string& key) const {
    return localizedText_.contains(key);
}

}  // namespace Morvik::Spider::Config
