#pragma once
// The data folder in the browser's storage: web_data_folder.js mounts IndexedDB-backed storage
// (IDBFS) on the data folder and reads it in before main runs; these write it back.
//
//   InstallDataFolderSync   makes DataFolder::NotifyChanged write the folder back, and writes it
//                           back when the page is hidden or closed
//   SyncDataFolderNow       writes it back now (coalesced: one write at a time, and one more if
//                           something changed meanwhile)
namespace engine::backend::web {

void InstallDataFolderSync();
void SyncDataFolderNow();

}  // namespace engine::backend::web
