#pragma once
// LocalPersistentService<T>: keeps one record of type T in an enciphered JSON file.
//
// The file is one Base64 line of a random 16-byte IV followed by the AES-256-CBC ciphertext of
// the record's compact JSON (see EncryptionUtil); with encryption off it is the JSON itself.
// A save never destroys the last good copy: it goes through RecordFile::WriteAtomically, which
// keeps the replaced file as the backup. On load a record file that is empty, undecipherable,
// "null" or not JSON of the record is moved aside for inspection and the backup is tried before
// a fresh record is made.
//
// T must be default-constructible and have to_json / from_json for nlohmann::ordered_json.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/log.h"
#include "persistence/encryption_util.h"
#include "persistence/i_local_persistent_service.h"
#include "persistence/json_service.h"
#include "persistence/record_file.h"

namespace ZUserData {

template <typename T>
class LocalPersistentService : public ILocalPersistentService<T> {
  public:
    LocalPersistentService(std::string fullPath, bool useEncrypt, std::string pathBackup)
        : _fullPath(std::move(fullPath)),
          _pathBackup(std::move(pathBackup)),
          _useEncrypt(useEncrypt) {}

    LoadSource Load() override {
        if (_obj)
            return LoadSource::InMemory;
        if (_useEncrypt && !EncryptionUtil::EnsureKey()) {
            // Without the pass phrase every file looks damaged; moving them aside would lose
            // them. Work on a fresh record in memory and never write this run.
            engine::Log::Error("LocalPersistentService: no pass phrase; " + _fullPath +
                               " is left untouched and nothing will be saved");
            _readOnly = true;
            _obj.emplace();
            return LoadSource::Fresh;
        }
        RecordFile::RemoveLeftoverTemp(_fullPath);
        if (HasDistinctBackup())
            RecordFile::RemoveLeftoverTemp(_pathBackup);
        if (std::optional<T> record = ReadRecordFrom(_fullPath, "record")) {
            _obj = std::move(record);
            return LoadSource::MainFile;
        }
        return LoadBackupOrRenew();
    }

    // The record from the backup file, or a fresh one when the backup is missing or unusable.
    LoadSource LoadBackup() {
        if (HasDistinctBackup()) {
            if (std::optional<T> record = ReadRecordFrom(_pathBackup, "backup")) {
                engine::Log::Warning("LocalPersistentService: " + _fullPath +
                                     " restored from its backup " + _pathBackup);
                _obj = std::move(record);
                // Put the record file back at once so the backup is not the only copy.
                (void)Save();
                return LoadSource::Backup;
            }
        }
        (void)Renew();
        return LoadSource::Fresh;
    }

    LoadSource LoadBackupOrRenew() { return LoadBackup(); }

    [[nodiscard]] bool Save() override { return WriteTo(_fullPath, _pathBackup); }

    [[nodiscard]] bool SaveBackup(const std::string& filePathBackup) override {
        return WriteTo(filePathBackup, {});
    }

    bool Renew() override {
        _obj.emplace();
        if (OnInitDefaultValue)
            OnInitDefaultValue(*_obj);
        return Save();
    }

    [[nodiscard]] T& Get() override {
        if (!_obj) {
            throw std::logic_error("LocalPersistentService::Get before Load: " + _fullPath);
        }
        return *_obj;
    }

    [[nodiscard]] std::string ToRaw() const override {
        return _obj ? JsonService::ToJson(*_obj, false) : std::string();
    }

    [[nodiscard]] bool SetRaw(const std::string& content) override {
        std::string why;
        std::optional<T> record = JsonService::ToObject<T>(content, &why);
        if (!record) {
            engine::Log::Error("LocalPersistentService: SetRaw refused (" + why + ")");
            return false;
        }
        _obj = std::move(record);
        return Save();
    }

    [[nodiscard]] bool HasRecord() const { return _obj.has_value(); }
    [[nodiscard]] const std::string& FullPath() const { return _fullPath; }
    [[nodiscard]] const std::string& PathBackup() const { return _pathBackup; }

    // Applied to a fresh record before its first save.
    std::function<void(T&)> OnInitDefaultValue;

  private:
    [[nodiscard]] bool HasDistinctBackup() const {
        return !_pathBackup.empty() && _pathBackup != _fullPath;
    }

    // The record held in path, or nothing. A file that exists but holds no usable record is
    // moved aside (kept for inspection) with a log line saying why.
    std::optional<T> ReadRecordFrom(const std::string& path, const char* role) {
        RecordFile::ReadResult file = RecordFile::Read(path);
        if (!file.exists)
            return std::nullopt;
        std::string why;
        std::optional<T> record;
        if (!file.error.empty()) {
            why = file.error;
        } else if (file.text.empty()) {
            why = "the file is empty";
        } else {
            std::optional<std::string> json =
                _useEncrypt ? EncryptionUtil::Decrypt(file.text) : std::optional(file.text);
            if (!json) {
                why = "it cannot be deciphered";
            } else if (json->empty() || *json == "null") {
                why = "it holds no record";
            } else {
                std::string parseError;
                record = JsonService::ToObject<T>(*json, &parseError);
                if (!record)
                    why = "it is not a valid record (" + parseError + ")";
            }
        }
        if (record)
            return record;
        std::optional<std::string> aside = RecordFile::MoveAside(path);
        engine::Log::Error("LocalPersistentService: the " + std::string(role) + " file " + path +
                           " is unusable: " + why + "; " +
                           (aside ? "kept as " + *aside : std::string("it could not be moved")));
        return std::nullopt;
    }

    bool WriteTo(const std::string& path, const std::string& backupPath) {
        if (!_obj)
            return false;
        if (_readOnly) {
            engine::Log::Error("LocalPersistentService: not saving " + path +
                               " without a pass phrase");
            return false;
        }
        std::string text = JsonService::ToJson(*_obj, false);
        if (_useEncrypt) {
            text = EncryptionUtil::Encrypt(text);
            if (text.empty()) {
                engine::Log::Error("LocalPersistentService: could not encipher " + path);
                return false;
            }
        }
        std::string error;
        if (!RecordFile::WriteAtomically(path, text, backupPath, &error)) {
            engine::Log::Error("LocalPersistentService: save failed, the previous file is kept: " +
                               error);
            return false;
        }
        return true;
    }

    std::optional<T> _obj;
    std::string _fullPath;
    std::string _pathBackup;
    bool _useEncrypt;
    bool _readOnly = false;
};

}  // namespace ZUserData
