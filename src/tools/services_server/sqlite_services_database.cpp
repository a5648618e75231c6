/*
 * Keeps players, their scores and one data text per player in SQLite, over a single connection.
 * The constructor opens it, sets it up and applies the schema; each public operation then takes
 * the mutex, prepares a Statement, binds its parameters and steps it. The mutex is not recursive,
 * so these operations must not call one another. The lock is declared before the statement, so the
 * statement is finalised while the lock is still held.
 */
#include "tools/services_server/sqlite_services_database.h"

#include <sqlite3.h>

#include <cassert>

namespace Morvik::Spider::Tools {
namespace {

// One prepared statement, finalised on every path.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so the
        // caller's string need not outlive the call.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, long long value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // True while a row is available.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // Kept apart from DatabaseError so that CreatePlayer can answer false instead of failing.
        if (rc == SQLITE_CONSTRAINT)
            throw ConstraintError();
        throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    // Columns count from 0. The bytes are copied out because SQLite's pointer is good only until
    // the next step or finalise. The length is asked for after the text, so that it is the length
    // of that text, and it keeps embedded zero bytes. NULL reads as an empty string.
    std::string Text(int column) {
        auto* text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    long long Int(int column) { return sqlite3_column_int64(stmt_, column); }

    struct ConstraintError {};

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

SqliteServicesDatabase::SqliteServicesDatabase(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    // SQLite usually hands back a connection even when opening fails, so the message is read from
    // it before it is closed; a null handle means that not even that could be allocated.
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open the SQLite database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    // A constructor that throws gets no destructor call, so the connection is closed here.
    try {
        Exec("PRAGMA journal_mode=WAL;");
        // FULL: an answered write survives a power cut, not only a crash of the process.
        Exec("PRAGMA synchronous=FULL;");
        // SQLite keeps this setting per connection, so it is made at each opening.
        Exec("PRAGMA foreign_keys=ON;");
        // Runs at each opening, so the schema must also succeed on a file that already has its
        // tables.
        Exec(ServicesDatabase::kSchema);
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteServicesDatabase::~SqliteServicesDatabase() {
    sqlite3_close(db_);
}

void SqliteServicesDatabase::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("sqlite: " + message);
    }
}

bool SqliteServicesDatabase::CreatePlayer(const PlayerRow& row) {
    std::lock_guard lock(mutex_);
    Statement insert(db_, "INSERT INTO players(id, salt, token_hash, name) VALUES (?1,?2,?3,?4)");
    insert.Bind(1, row.id).Bind(2, row.salt).Bind(3, row.tokenHash).Bind(4, row.name);
    try {
        insert.Step();
    } catch (const Statement::ConstraintError&) {
        return false;
    }
    return true;
}

std::optional<PlayerRow> SqliteServicesDatabase::FindPlayer(const std::string& id) {
    std::lock_guard lock(mutex_);
    Statement find(db_, "SELECT id, salt, token_hash, name FROM players WHERE id = ?1");
    find.Bind(1, id);
    if (!find.Step())
        return std::nullopt;
    return PlayerRow{find.Text(0), find.Text(1), find.Text(2), find.Text(3)};
}

void SqliteServicesDatabase::SetName(const std::string& id, const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement update(db_, "UPDATE players SET name = ?2 WHERE id = ?1");
    update.Bind(1, id).Bind(2, name).Step();
}

// A lower level replaces a higher one too. With level 5 stored at 1000, posting 5 at 2000 keeps
// 1000; posting 6 at 3000 stores 3000. The CASE sees the old level because SQLite evaluates the
// SET expressions against the row as it was before the update.
void SqliteServicesDatabase::PostLevel(const std::string& id, int level, long long nowMs) {
    std::lock_guard lock(mutex_);
    // The time a level was reached changes only when the level does, so re-posting the same
    // level does not push a player down among equals.
    Statement upsert(db_,
                     "INSERT INTO scores(player_id, level, reached_at) VALUES (?1,?2,?3) "
                     "ON CONFLICT(player_id) DO UPDATE SET level = excluded.level, "
                     "reached_at = CASE WHEN scores.level = excluded.level THEN scores.reached_at "
                     "ELSE excluded.reached_at END");
    upsert.Bind(1, id).Bind(2, static_cast<long long>(level)).Bind(3, nowMs).Step();
}

std::vector<LeaderboardEntry> SqliteServicesDatabase::Top(int count) {
    std::lock_guard lock(mutex_);
    Statement top(db_,
                  "SELECT s.player_id, p.name, s.level FROM scores s JOIN players p ON p.id = "
                  "s.player_id ORDER BY s.level DESC, s.reached_at ASC, s.player_id ASC LIMIT ?1");
    top.Bind(1, static_cast<long long>(count));
    std::vector<LeaderboardEntry> entries;
    while (top.Step()) {
        // The rank follows from the row order: with no entries yet the first gets 0 + 1 = 1. Equal
        // levels still get distinct ranks.
        entries.push_back({static_cast<long long>(entries.size()) + 1, top.Text(0), top.Text(1),
                           static_cast<int>(top.Int(2))});
    }
    return entries;
}

std::optional<LeaderboardEntry> SqliteServicesDatabase::RankOf(const std::string& id) {
    std::lock_guard lock(mutex_);
    Statement mine(db_,
                   "SELECT s.level, s.reached_at, p.name FROM scores s JOIN players p ON p.id = "
                   "s.player_id WHERE s.player_id = ?1");
    mine.Bind(1, id);
    if (!mine.Step())
        return std::nullopt;
    long long level = mine.Int(0);
    long long reachedAt = mine.Int(1);
    LeaderboardEntry entry{0, id, mine.Text(2), static_cast<int>(level)};
    // Counts the scores that come before this one in Top's order, so this condition and that ORDER
    // BY must change together. If C has level 12, and A and B have level 10 reached at 100 and
    // 200, B has C and A ahead and gets rank 3.
    Statement ahead(db_,
                    "SELECT COUNT(*) FROM scores WHERE level > ?1 OR (level = ?1 AND "
                    "(reached_at < ?2 OR (reached_at = ?2 AND player_id < ?3)))");
    ahead.Bind(1, level).Bind(2, reachedAt).Bind(3, id);
    ahead.Step();
    entry.rank = ahead.Int(0) + 1;
    return entry;
}

std::optional<std::string> SqliteServicesDatabase::ReadNode(const std::string& id) {
    std::lock_guard lock(mutex_);
    Statement read(db_, "SELECT data FROM nodes WHERE player_id = ?1");
    read.Bind(1, id);
    if (!read.Step())
        return std::nullopt;
    return read.Text(0);
}

void SqliteServicesDatabase::WriteNode(const std::string& id, const std::string& data) {
    std::lock_guard lock(mutex_);
    Statement upsert(db_,
                     "INSERT INTO nodes(player_id, data) VALUES (?1,?2) "
                     "ON CONFLICT(player_id) DO UPDATE SET data = excluded.data");
    upsert.Bind(1, id).Bind(2, data).Step();
}

}  // namespace Morvik::Spider::Tools
