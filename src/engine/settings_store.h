#pragma once
// The key-value settings store: integer, float and text values by key, defaults on read.
//
//   SettingsStore            the interface game code reads and writes
//   MemorySettingsStore      an in-memory store for tests and tools
//   SqliteSettingsStore      one SQLite file (WAL), every write committed at once
//   Settings()               the store the game uses; InstallSettings() replaces it
//
// A key holds one kind of value; reading it as another kind gives the default, and writing it
// as another kind replaces the old value.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    [[nodiscard]] virtual int GetInt(const std::string& key, int defaultValue = 0) const;
    [[nodiscard]] virtual float GetFloat(const std::string& key, float defaultValue = 0) const;
    [[nodiscard]] virtual std::string GetString(const std::string& key,
                                                const std::string& defaultValue = "") const;
    virtual void SetInt(const std::string& key, int value);
    virtual void SetFloat(const std::string& key, float value);
    virtual void SetString(const std::string& key, const std::string& value);
    [[nodiscard]] virtual bool HasKey(const std::string& key) const;
    virtual void DeleteKey(const std::string& key);
    virtual void DeleteAll();

protected:
    using Value = std::variant<std::int64_t, double, std::string>;
    // Persists one change; the base class keeps the values in memory only.
    virtual void Store(const std::string& /*key*/, const Value& /*value*/) {}
    virtual void Erase(const std::string& /*key*/) {}
    virtual void EraseAll() {}

    std::map<std::string, Value, std::less<>> values_;
};

class MemorySettingsStore final : public SettingsStore {};

class SqliteSettingsStore final : public SettingsStore {
public:
    // Opens (or creates) the database. A damaged file is moved aside as
    // "<path>.damaged-<time>" with a log line and a fresh store is started.
    explicit SqliteSettingsStore(std::string path);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }
    [[nodiscard]] const std::string& FilePath() const { return path_; }

    static constexpr const char* kFileName = "settings.sqlite";

private:
    bool Open();
    bool LoadAll();
    void MoveDamagedFileAside();
    void Store(const std::string& key, const Value& value) override;
    void Erase(const std::string& key) override;
    void EraseAll() override;
    void Close();

    std::string path_;
    sqlite3* db_ = nullptr;
};

// The store used by game code. Until one is installed it is an in-memory store.
[[nodiscard]] SettingsStore& Settings();
void InstallSettings(std::unique_ptr<SettingsStore> store);
// Opens the SQLite store in the persistent data folder and installs it.
void InstallSettingsInDataFolder();

}  // namespace engine
