#pragma once
// ILocalPersistentService: one record kept in one file of the persistent data folder.
#include <string>

namespace ZUserData {

// Where Load found the record.
enum class LoadSource {
    InMemory,  // a record was in memory already; nothing was read
    MainFile,  // the record file
    Backup,    // the record file was missing or unusable; its backup was sound
    Fresh,     // neither file held a record: a fresh one was made
};

template <typename T>
class ILocalPersistentService {
  public:
    virtual ~ILocalPersistentService() = default;

    // Brings the record into memory: from the file, its backup, or a fresh record.
    virtual LoadSource Load() = 0;
    // Writes the record in memory. False when it could not be written (logged); the record in
    // memory and the file on disk are then both unchanged.
    [[nodiscard]] virtual bool Save() = 0;
    // Writes the record in memory to another file, in the same format.
    [[nodiscard]] virtual bool SaveBackup(const std::string& filePath) = 0;
    // Replaces the record in memory by a fresh one and saves it; the result is that save's.
    virtual bool Renew() = 0;
    // The record in memory, the same object every time. Precondition: a record is in memory.
    [[nodiscard]] virtual T& Get() = 0;
    // The compact JSON of the record in memory (not enciphered); empty when there is none.
    [[nodiscard]] virtual std::string ToRaw() const = 0;
    // Replaces the record by the one in the JSON text and saves it. False when the text is not
    // a record (the record in memory is kept) or the save failed.
    [[nodiscard]] virtual bool SetRaw(const std::string& content) = 0;
};

}  // namespace ZUserData
