// storage-probe: the player's storage in a browser, without the game around it. Each page load
// counts itself in the settings store and in an enciphered record (with its backup) in the data
// folder, then reports one line the Chromium check reads:
//
//   storage-probe: runs=N record=M source=Fresh|MainFile|Backup
//
// A reload must see the previous load's values (the folder lives in IndexedDB), and a damaged
// record or settings file must be reported, set aside and recovered from, not abort the page.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/backend/web/web_data_folder_sync.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "model/level_data.h"
#include "persistence/local_persistent_service.h"

namespace {

struct ProbeRecord {
    int Counter = 0;
};

void to_json(nlohmann::ordered_json& json, const ProbeRecord& record) {
    json = nlohmann::ordered_json{{"Counter", record.Counter}};
}

void from_json(const nlohmann::ordered_json& json, ProbeRecord& record) {
    json.at("Counter").get_to(record.Counter);
}

const char* SourceName(ZUserData::LoadSource source) {
    switch (source) {
        case ZUserData::LoadSource::MainFile:
            return "MainFile";
        case ZUserData::LoadSource::Backup:
            return "Backup";
        default:
            return "Fresh";
    }
}

// Broken deal texts are refused with a reason and a sound one (one suit: values 0, 4, ... 48,
// eight of each) is read, in the browser as on the desktop, without taking the page down.
void CheckDeals() {
    std::string sound = "{\"ListCard\":[";
    for (int i = 0; i < Morvik::Spider::Data::LevelData::kCardCount; ++i)
        sound += (i ? "," : "") + std::to_string(i % 13 * 4);
    sound += "]}";
    const std::string broken[] = {
        sound.substr(0, sound.size() / 2),  // cut off
        "{\"ListCard\": \"not a list\"}",   // wrong type
        "{\"ListCard\":[1,2,3]}",           // too few cards
        "\xff\xfe not even text",           // not JSON at all
    };
    int refused = 0;
    for (const std::string& text : broken) {
        std::string problem;
        if (!Morvik::Spider::Data::ParseLevelData(text, &problem)) {
            ++refused;
            engine::Log::Warning("storage-probe: deal refused: " + problem);
        }
    }
    const bool soundRead = Morvik::Spider::Data::ParseLevelData(sound).has_value();
    engine::Log::Info("storage-probe: deals refused=" + std::to_string(refused) + "/" +
                      std::to_string(std::size(broken)) +
                      " sound=" + (soundRead ? "read" : "refused"));
}

}  // namespace

int main() {
    CheckDeals();
    engine::backend::web::InstallDataFolderSync();
    engine::InstallSettingsInDataFolder();
    const int runs = engine::Settings().GetInt("KEY_WEB_RUNS", 0) + 1;
    engine::Settings().SetInt("KEY_WEB_RUNS", runs);

    const std::string path = engine::DataFolder::Path() + "/probe_record";
    ZUserData::LocalPersistentService<ProbeRecord> store(path, true, path + "_bk");
    const ZUserData::LoadSource source = store.Load();
    store.Get().Counter += 1;
    if (!store.Save())
        engine::Log::Error("storage-probe: the record could not be saved");
    engine::Log::Info("storage-probe: runs=" + std::to_string(runs) + " record=" +
                      std::to_string(store.Get().Counter) + " source=" + SourceName(source));
    return 0;
}
