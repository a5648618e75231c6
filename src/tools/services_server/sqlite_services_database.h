#pragma once
// SqliteServicesDatabase: the embedded store, one SQLite file in WAL mode. One connection
// guarded by a mutex: SQLite serialises writers anyway, and WAL lets other processes that open
// the same file read while one writes (busy waits are bounded by a five-second timeout).
#include <mutex>

#include "tools/services_server/services_database.h"

struct sqlite3;

namespace Morvik::Spider::Tools {

class SqliteServicesDatabase final : public ServicesDatabase {
  public:
    explicit SqliteServicesDatabase(const std::string& path);
    ~SqliteServicesDatabase() override;
    SqliteServicesDatabase(const SqliteServicesDatabase&) = delete;
    SqliteServicesDatabase& operator=(const SqliteServicesDatabase&) = delete;

    bool CreatePlayer(const PlayerRow& row) override;
    std::optional<PlayerRow> FindPlayer(const std::string& id) override;
    void SetName(const std::string& id, const std::string& name) override;
    void PostLevel(const std::string& id, int level, long long nowMs) override;
    std::vector<LeaderboardEntry> Top(int count) override;
    std::optional<LeaderboardEntry> RankOf(const std::string& id) override;
    std::optional<std::string> ReadNode(const std::string& id) override;
    void WriteNode(const std::string& id, const std::string& data) override;

  private:
    void Exec(const char* sql);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace Morvik::Spider::Tools
