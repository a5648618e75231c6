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

}  // namespace

int main() {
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
    engine::Log::Info("storage-probe: runs=" + std::to_string(runs) +
                      " record=" + std::to_string(store.Get().Counter) +
                      " source=" + SourceName(source));
    return 0;
}
