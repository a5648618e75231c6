/*
 * Holds the table definitions and picks the store from the start of the uri: SQLite receives only
 * the path after the prefix, PostgreSQL the whole uri.
 */
#include "tools/services_server/services_database.h"

#include "tools/services_server/postgres_services_database.h"
#include "tools/services_server/sqlite_services_database.h"

namespace Morvik::Spider::Tools {

// players comes first because the other tables refer to it. The index follows the leaderboard's
// sort order. Tables that already exist are left as they are, so editing a column here does not
// change an existing database.
const char* const ServicesDatabase::kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY,
  salt TEXT NOT NULL,
  token_hash TEXT NOT NULL,
  name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS scores (
  player_id TEXT PRIMARY KEY REFERENCES players(id),
  level INTEGER NOT NULL,
  reached_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS scores_order ON scores(level DESC, reached_at, player_id);
CREATE TABLE IF NOT EXISTS nodes (
  player_id TEXT PRIMARY KEY REFERENCES players(id),
  data TEXT NOT NULL);
)sql";

std::unique_ptr<ServicesDatabase> ServicesDatabase::Open(const std::string& uri) {
    const std::string sqlitePrefix = "sqlite:";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (uri.rfind(sqlitePrefix, 0) == 0) {
        std::string path = uri.substr(sqlitePrefix.size());
        if (path.empty())
            throw DatabaseError("--db sqlite: needs a file path, e.g. sqlite:/var/lib/spider.db");
        return std::make_unique<SqliteServicesDatabase>(path);
    }
    if (uri.rfind("postgresql://", 0) == 0 || uri.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresServicesDatabase>(uri);
    throw DatabaseError("--db must be sqlite:PATH or postgresql://...");
}

}  // namespace Morvik::Spider::Tools
