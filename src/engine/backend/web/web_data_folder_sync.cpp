#include "engine/backend/web/web_data_folder_sync.h"

#include <emscripten.h>

#include "engine/data_folder.h"

namespace engine::backend::web {
namespace {

// IDBFS writes back asynchronously. While one write is running another would race it, so a
// change made meanwhile is remembered and written once the running one ends. A failed write
// is an error in the console: the player's progress would not survive a reload.
EM_JS(void, WebSyncDataFolder, (), {
    var sync = Module.spiderDataSync;
    if (!sync || !sync.mounted)
        return;
    if (sync.busy) {
        sync.again = true;
        return;
    }
    sync.busy = true;
    var run = function() {
        FS.syncfs(
            false, function(error) {
                if (error) {
                    sync.failures++;
                    console.error("Spider: could not store the saved data in the browser (" +
                                  error + ")");
                } else {
                    sync.done++;
                }
                if (sync.again) {
                    sync.again = false;
                    run();
                } else {
                    sync.busy = false;
                }
            });
    };
    run();
});

EM_JS(void, WebSyncDataFolderOnHide, (), {
    if (Module.spiderDataSync && !Module.spiderDataSync.onHide) {
        Module.spiderDataSync.onHide = true;
        window.addEventListener(
            "pagehide", function() { _spider_web_sync_data_folder(); });
    }
});

}  // namespace

void SyncDataFolderNow() {
    WebSyncDataFolder();
}

void InstallDataFolderSync() {
    DataFolder::SetChangeListener([] { SyncDataFolderNow(); });
    WebSyncDataFolderOnHide();
}

}  // namespace engine::backend::web

// Called from the page's "pagehide" handler.
extern "C" EMSCRIPTEN_KEEPALIVE void spider_web_sync_data_folder() {
    engine::backend::web::SyncDataFolderNow();
}
