// Runs before main (linked with --pre-js): mounts the browser's IndexedDB-backed storage on the
// persistent data folder and reads it in, so the game finds last session's records and settings
// where it looks on every platform. main waits for the read (a run dependency).
//
// The folder is chosen through the same environment variables the desktop build honours
// (SPIDER_DATA_DIR, SPIDER_CONTENT_DIR); the content is the packed /content.
Module["preRun"] = Module["preRun"] || [];
if (typeof Module["preRun"] == "function") Module["preRun"] = [Module["preRun"]];
Module["preRun"].push(function () {
  var root = "/persistent";
  var sync = { mounted: false, busy: false, again: false, done: 0, failures: 0 };
  Module.spiderDataSync = sync;
  ENV.SPIDER_DATA_DIR = root + "/spider";
  ENV.SPIDER_CONTENT_DIR = "/content";
  FS.mkdir(root);
  try {
    FS.mount(IDBFS, {}, root);
  } catch (error) {
    // No IndexedDB (a private window in some browsers): the game runs, nothing persists.
    console.warn("Spider: browser storage is not available (" + error + "); progress will not be kept");
    return;
  }
  addRunDependency("spider-data-folder");
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn("Spider: could not read the saved data (" + error + "); starting without it");
    } else {
      sync.mounted = true;
    }
    removeRunDependency("spider-data-folder");
  });
});
