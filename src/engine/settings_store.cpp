/*
 * Keeps settings in the values_ map and answers reads from it alone. Each change goes into the map
 * first and then through the virtual Store, Erase or EraseAll hook, which does nothing in the base
 * class and writes to SQLite in the derived one. The database is read back only during
 * construction, which fills the map or moves a damaged file aside and tries again. When no
 * database can be opened, the hooks return early and the store works from memory. Settings() hands
 * out the one installed store.
 */
#include "engine/settings_store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/data_folder.h"
#include "engine/log.h"

namespace engine {

// The variant's current alternative decides the match, with no conversion: a key set to 3 by
// SetFloat holds a double, so GetInt returns the default.
int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* value = std::get_if<std::int64_t>(&it->second)) return static_cast<int>(*value);
    return defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* value = std::get_if<double>(&it->second)) return static_cast<float>(*value);
    return defaultValue;
}

std::string SettingsStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    return defaultValue;
}

// The map changes whether or not the hook manages to write, so the new value holds for the rest of
// the run even if saving fails.
void SettingsStore::SetInt(const std::string& key, int value) {
    Value stored = static_cast<std::int64_t>(value);
    values_[key] = stored;
    Store(key, stored);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    // Widening a float to double is exact, so GetFloat returns the very same float.
    Value stored = static_cast<double>(value);
    values_[key] = stored;
    Store(key, stored);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    Value stored = value;
    values_[key] = stored;
    Store(key, stored);
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.contains(key); }

void SettingsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    Erase(key);
}

void SettingsStore::DeleteAll() {
    values_.clear();
    EraseAll();
}

// --- SQLite ---------------------------------------------------------------------------------

namespace {

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    // With a null callback, rows such as the answer of journal_mode are dropped. SQLite allocates
    // the message, hence sqlite3_free below; if it stays null, the text for rc is logged.
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Log::Error(std::string("Settings store: ") + (message ? message : sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::string path) : path_(std::move(path)) {
    if (Open() && LoadAll()) return;
    // The file exists but cannot be read as a settings store: keep it for inspection and
    // start again, so a damaged file never stops the game.
    Close();
    // Needs the connection closed first, so that the file and its side files are no longer held
    // open.
    MoveDamagedFileAside();
    // The first LoadAll may have stopped halfway, leaving some rows of the damaged file in the
    // map.
    values_.clear();
    if (!Open() || !LoadAll()) {
        Log::Error("Settings store: cannot open " + path_ + "; settings are kept in memory only");
        Close();
    }
}

SqliteSettingsStore::~SqliteSettingsStore() { Close(); }

// A false result can leave db_ set, since SQLite usually hands back a handle even on failure, so
// the caller must still call Close. A file that is no database is typically refused only by the
// first statement that reads it, not by the open call.
bool SqliteSettingsStore::Open() {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("Settings store: cannot open " + path_ + ": " + sqlite3_errstr(rc));
        return false;
    }
    // Lets a statement wait up to 2000 ms for another connection's lock before it fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full sync: each write is its own committed transaction and survives a crash.
    return Exec(db_, "PRAGMA journal_mode=WAL;") && Exec(db_, "PRAGMA synchronous=FULL;") &&
           Exec(db_,
                "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value);");
}

bool SqliteSettingsStore::LoadAll() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    // On a sound file quick_check gives one row reading "ok"; otherwise its rows describe the
    // problems found.
    bool healthy = sqlite3_step(statement) == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) ==
                       "ok";
    sqlite3_finalize(statement);
    if (!healthy) return false;

    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings;", -1, &statement, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // The value column has no declared type, so SQLite keeps the type that was bound: 3.0
        // stays a float and the text "12" stays text, and a key's kind survives a restart.
        switch (sqlite3_column_type(statement, 1)) {
            case SQLITE_INTEGER:
                values_[key] = static_cast<std::int64_t>(sqlite3_column_int64(statement, 1));
                break;
            case SQLITE_FLOAT:
                values_[key] = sqlite3_column_double(statement, 1);
                break;
            case SQLITE_TEXT:
                values_[key] =
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
                break;
            default:
                Log::Warning("Settings store: key " + key + " holds no usable value; ignored");
                break;
        }
    }
    sqlite3_finalize(statement);
    // The loop also ends on a read error, and only SQLITE_DONE means the table was read to its
    // end. If row 41 fails, the constructor discards the 40 already loaded.
    return rc == SQLITE_DONE;
}

void SqliteSettingsStore::MoveDamagedFileAside() {
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) return;
    std::string aside = path_ + ".damaged-" + std::to_string(std::time(nullptr));
    std::filesystem::rename(path_, aside, error);
    // A write-ahead log left beside the path could be taken as belonging to the fresh database of
    // the same name.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::remove(path_ + suffix, error);
    }
    Log::Error("Settings store: " + path_ + " is damaged; kept as " + aside +
               " and a fresh store was started");
}

void SqliteSettingsStore::Store(const std::string& key, const Value& value) {
    if (db_ == nullptr) return;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2);",
                           -1, &statement, nullptr) != SQLITE_OK) {
        Log::Error(std::string("Settings store: ") + sqlite3_errmsg(db_));
        return;
    }
    sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(statement, 2, *integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        sqlite3_bind_double(statement, 2, *real);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text(statement, 2, text.c_str(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::Error("Settings store: cannot write " + key + ": " + sqlite3_errmsg(db_));
    }
    sqlite3_finalize(statement);
    DataFolder::NotifyChanged();
}

void SqliteSettingsStore::Erase(const std::string& key) {
    if (db_ == nullptr) return;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1;", -1, &statement,
                           nullptr) != SQLITE_OK) {
        return;
    }
    sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::Error("Settings store: cannot delete " + key + ": " + sqlite3_errmsg(db_));
    }
    sqlite3_finalize(statement);
    DataFolder::NotifyChanged();
}

void SqliteSettingsStore::EraseAll() {
    if (db_ != nullptr && Exec(db_, "DELETE FROM settings;")) DataFolder::NotifyChanged();
}

void SqliteSettingsStore::Close() {
    // SQLite refuses to close while a statement is open, which is why the methods above finalize
    // theirs before returning. Clearing db_ makes a second call harmless.
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

// --- The installed store --------------------------------------------------------------------

namespace {
std::unique_ptr<SettingsStore>& Installed() {
    // Created on first use, so Settings() also works during static initialisation, before anything
    // was installed.
    static std::unique_ptr<SettingsStore> store = std::make_unique<MemorySettingsStore>();
    return store;
}
}  // namespace

SettingsStore& Settings() { return *Installed(); }

// Replacing the store destroys the former one, so references obtained from Settings() earlier must
// not be kept across this call. Its values are not carried over, and a null pointer installs an
// empty memory store.
void InstallSettings(std::unique_ptr<SettingsStore> store) {
    Installed() = store ? std::move(store) : std::make_unique<MemorySettingsStore>();
}

void InstallSettingsInDataFolder() {
    InstallSettings(std::make_unique<SqliteSettingsStore>(DataFolder::Path() + "/" +
                                                          SqliteSettingsStore::kFileName));
}

}  // namespace engine
