#pragma once
// PostgresServicesDatabase: the same tables on a PostgreSQL server through libpq, with a small
// pool of connections so request threads do not queue behind one another. Nothing is kept in
// the process, so several server processes can share one database (behind a load balancer),
// and the SQL is plain enough for PostgreSQL-compatible distributed engines.
#include <condition_variable>
#include <mutex>
#include <vector>

#include "tools/services_server/services_database.h"

struct pg_conn;

namespace Morvik::Spider::Tools {

class PostgresServicesDatabase final : public ServicesDatabase {
  public:
    explicit PostgresServicesDatabase(const std::string& uri, int connections = 8);
    ~PostgresServicesDatabase() override;
    PostgresServicesDatabase(const PostgresServicesDatabase&) = delete;
    PostgresServicesDatabase& operator=(const PostgresServicesDatabase&) = delete;

    bool CreatePlayer(const PlayerRow& row) override;
    std::optional<PlayerRow> FindPlayer(const std::string& id) override;
    void SetName(const std::string& id, const std::string& name) override;
    void PostLevel(const std::string& id, int level, long long nowMs) override;
    std::vector<LeaderboardEntry> Top(int count) override;
    std::optional<LeaderboardEntry> RankOf(const std::string& id) override;
    std::optional<std::string> ReadNode(const std::string& id) override;
    void WriteNode(const std::string& id, const std::string& data) override;

  private:
    class Lease;
    struct Rows;
    Rows Query(const char* sql, const std::vector<std::string>& params);

    std::string uri_;
    std::vector<pg_conn*> idle_;
    std::vector<pg_conn*> all_;
    std::mutex mutex_;
    std::condition_variable available_;
};

}  // namespace Morvik::Spider::Tools
