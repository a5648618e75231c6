#pragma once
// ServicesDatabase: what the services server keeps, behind one interface with a SQLite and a
// PostgreSQL implementation. Every query is parameterised; no text from a request is ever
// spliced into SQL.
//
//   CreatePlayer / FindPlayer / SetName     the players and their salted token hashes
//   PostLevel / Top / RankOf                the one leaderboard
//   ReadNode / WriteNode                    the text of the child "data" of node "up1/<id>"
//   Open                                    "sqlite:PATH" or "postgresql://..."
//
// Methods throw DatabaseError when the database cannot answer; the server turns that into a
// 503 and a log line. Implementations are safe to call from several request threads.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Morvik::Spider::Tools {

class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct PlayerRow {
    std::string id;
    std::string salt;       // hex
    std::string tokenHash;  // hex SHA-256 of salt bytes + token
    std::string name;
};

struct LeaderboardEntry {
    long long rank = 0;  // 1 for the first place
    std::string id;
    std::string name;
    int level = 0;
};

class ServicesDatabase {
  public:
    virtual ~ServicesDatabase() = default;

    // False when the id is already taken.
    [[nodiscard]] virtual bool CreatePlayer(const PlayerRow& row) = 0;
    [[nodiscard]] virtual std::optional<PlayerRow> FindPlayer(const std::string& id) = 0;
    virtual void SetName(const std::string& id, const std::string& name) = 0;

    // Keeps `level` as the player's entry. Players on the same level are ordered by when they
    // reached it (`nowMs`, milliseconds), earlier first, then by id.
    virtual void PostLevel(const std::string& id, int level, long long nowMs) = 0;
    [[nodiscard]] virtual std::vector<LeaderboardEntry> Top(int count) = 0;
    // Nothing when the player has posted no level.
    [[nodiscard]] virtual std::optional<LeaderboardEntry> RankOf(const std::string& id) = 0;

    // Nothing when the node has no child yet.
    [[nodiscard]] virtual std::optional<std::string> ReadNode(const std::string& id) = 0;
    virtual void WriteNode(const std::string& id, const std::string& data) = 0;

    // The tables, the same for both stores (SQLite reads BIGINT as its 64-bit INTEGER).
    // reached_at orders players on one level.
    static const char* const kSchema;

    // Opens (and on first use creates) the database that `uri` names. Throws DatabaseError
    // with a clear message when the uri has another form or the database cannot be opened.
    [[nodiscard]] static std::unique_ptr<ServicesDatabase> Open(const std::string& uri);
};

}  // namespace Morvik::Spider::Tools
