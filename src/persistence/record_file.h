#pragma once
// RecordFile: the file operations of the record store, made safe against crashes.
//
//   Read              the whole file, or why it could not be read
//   WriteAtomically   temp file in the same folder, flush + fsync, keep the old file as the
//                     backup, rename over; the old file stays whole when anything fails
//   MoveAside         renames a damaged file to "<name>.damaged-<time>" so it can be inspected
//
// One writer per record file: the temporary file has a fixed name next to the record, so a
// temporary left by a killed process is simply overwritten by the next save.
#include <optional>
#include <string>

namespace ZUserData {

class RecordFile {
  public:
    // No record comes near this; a larger file is damage (or not ours) and is not read in.
    static constexpr long long kMaxRecordBytes = 32LL * 1024 * 1024;

    struct ReadResult {
        bool exists = false;
        std::string text;   // the file's bytes when it exists and could be read
        std::string error;  // set when it exists but could not be read (or is far too large)
    };
    [[nodiscard]] static ReadResult Read(const std::string& path);

    // Writes text as the new content of path with mode 0600. When backupPath is not empty and
    // differs from path, the file being replaced becomes the backup first. False (and the
    // reason in *error) when the new content could not be made durable; path is then untouched.
    [[nodiscard]] static bool WriteAtomically(const std::string& path, const std::string& text,
                                              const std::string& backupPath,
                                              std::string* error = nullptr);

    // The new name of the file, or nothing when it could not be renamed.
    [[nodiscard]] static std::optional<std::string> MoveAside(const std::string& path);

    // The temporary file a save writes before renaming it over path.
    [[nodiscard]] static std::string TempPathFor(const std::string& path);
    static void RemoveLeftoverTemp(const std::string& path);

    // Called after each step of WriteAtomically ("temp-written", "backup-kept", "replaced"),
    // so a test can stop a process there and check what a crash at that moment leaves.
    using StepHook = void (*)(const char* step);
    static void SetStepHookForTests(StepHook hook);
};

}  // namespace ZUserData
