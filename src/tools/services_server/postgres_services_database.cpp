/*
 * Runs each database operation as one parameterised statement on a pooled libpq connection. The
 * constructor opens the connections, creates the tables through the first one and only then fills
 * idle_. The public methods go through Query, which borrows a connection with Lease, turns the
 * result into Rows of text and throws DatabaseError on failure. Only the idle list is shared
 * between request threads, guarded by mutex_ and available_; all_ owns the connections and stays
 * unchanged after construction.
 */
#include "tools/services_server/postgres_services_database.h"

#include <libpq-fe.h>

#include <cstring>

namespace Morvik::Spider::Tools {
namespace {

// Server processes started together would race on CREATE TABLE IF NOT EXISTS; an advisory lock
// lets one of them create the tables while the others wait.
constexpr const char* kSchemaLock = "SELECT pg_advisory_lock(7160413)";
// The key must equal the one in kSchemaLock. The lock belongs to the database session, so both
// statements have to run on the same connection.
constexpr const char* kSchemaUnlock = "SELECT pg_advisory_unlock(7160413)";

constexpr const char* kUniqueViolation = "23505";

pg_conn* Connect(const std::string& uri) {
    pg_conn* conn = PQconnectdb(uri.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        // libpq returns an object even for a failed attempt, so it must be finished here. The
        // message lives inside that object and is copied first.
        std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        // The message names host and database, never the password.
        throw DatabaseError("cannot connect to PostgreSQL: " + message);
    }
    return conn;
}

// PQexec accepts several statements in one string, which kSchema needs; PQexecParams in Query
// takes just one.
void ExecOrThrow(pg_conn* conn, const char* sql) {
    PGresult* result = PQexec(conn, sql);
    auto status = PQresultStatus(result);
    std::string message = PQresultErrorMessage(result);
    PQclear(result);
    // The advisory lock calls are SELECTs and return a row, so PGRES_TUPLES_OK is success too.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw DatabaseError("postgresql: " + message);
}

}  // namespace

// Values are texts in the column order of the SELECT. A taken key is reported as a flag, so that
// callers can treat it as an answer and not as an error.
struct PostgresServicesDatabase::Rows {
    std::vector<std::vector<std::string>> values;
    bool uniqueViolation = false;
};

// A connection taken from the pool for one query and given back on every path.
class PostgresServicesDatabase::Lease {
  public:
    explicit Lease(PostgresServicesDatabase& owner) : owner_(owner) {
        std::unique_lock lock(owner_.mutex_);
        // Blocks while all connections are lent out. The mutex is held only to change the list,
        // not while the query runs.
        owner_.available_.wait(lock, [this] { return !owner_.idle_.empty(); });
        conn_ = owner_.idle_.back();
        owner_.idle_.pop_back();
    }
    ~Lease() {
        {
            std::lock_guard lock(owner_.mutex_);
            owner_.idle_.push_back(conn_);
        }
        // One connection came back, so waking one waiter is enough.
        owner_.available_.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    [[nodiscard]] pg_conn* Get() const { return conn_; }

  private:
    PostgresServicesDatabase& owner_;
    pg_conn* conn_ = nullptr;
};

PostgresServicesDatabase::PostgresServicesDatabase(const std::string& uri, int connections)
    : uri_(uri) {
    try {
        for (int i = 0; i < connections; ++i) {
            all_.push_back(Connect(uri));
        }
        pg_conn* first = all_.front();
        // Keeps the server from sending a notice for each table that already exists.
        ExecOrThrow(first, "SET client_min_messages = warning");
        ExecOrThrow(first, kSchemaLock);
        try {
            ExecOrThrow(first, ServicesDatabase::kSchema);
        } catch (...) {
            // Lets waiting processes go on before the error travels further.
            ExecOrThrow(first, kSchemaUnlock);
            throw;
        }
        ExecOrThrow(first, kSchemaUnlock);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connections opened so far
        // are closed here.
        for (auto* conn : all_)
            PQfinish(conn);
        throw;
    }
    idle_ = all_;
}

// Closes lent connections as well as idle ones, so no query may still be running.
PostgresServicesDatabase::~PostgresServicesDatabase() {
    for (auto* conn : all_)
        PQfinish(conn);
}

PostgresServicesDatabase::Rows PostgresServicesDatabase::Query(
    const char* sql, const std::vector<std::string>& params) {
    Lease lease(*this);
    std::vector<const char*> values;
    values.reserve(params.size());
    // The pointers borrow from params, which outlives both possible runs of the statement.
    for (const auto& param : params)
        values.push_back(param.c_str());
    auto run = [&] {
        return PQexecParams(lease.Get(), sql, static_cast<int>(params.size()), nullptr,
                            values.data(), nullptr, nullptr, 0);
    };
    PGresult* result = run();
    // A connection that dropped (the database restarted) is re-opened once.
    if (PQstatus(lease.Get()) == CONNECTION_BAD) {
        PQclear(result);
        // Reconnects with the original parameters. If that fails too, the second run yields an
        // error result and ends in the throw below.
        PQreset(lease.Get());
        result = run();
    }
    Rows rows;
    auto status = PQresultStatus(result);
    if (status == PGRES_TUPLES_OK) {
        int columns = PQnfields(result);
        for (int r = 0; r < PQntuples(result); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < columns; ++c)
                row.emplace_back(PQgetvalue(result, r, c));
            rows.values.push_back(std::move(row));
        }
    } else if (status != PGRES_COMMAND_OK) {
        // The field can be null, for instance when the connection failed before the server
        // answered.
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        if (state != nullptr && std::strcmp(state, kUniqueViolation) == 0) {
            rows.uniqueViolation = true;
        } else {
            std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw DatabaseError("postgresql: " + message);
        }
    }
    PQclear(result);
    return rows;
}

bool PostgresServicesDatabase::CreatePlayer(const PlayerRow& row) {
    auto rows = Query("INSERT INTO players(id, salt, token_hash, name) VALUES ($1,$2,$3,$4)",
                      {row.id, row.salt, row.tokenHash, row.name});
    return !rows.uniqueViolation;
}

std::optional<PlayerRow> PostgresServicesDatabase::FindPlayer(const std::string& id) {
    auto rows = Query("SELECT id, salt, token_hash, name FROM players WHERE id = $1", {id});
    if (rows.values.empty())
        return std::nullopt;
    auto& row = rows.values.front();
    // The SELECT lists its columns in the member order of PlayerRow; change both together.
    return PlayerRow{row[0], row[1], row[2], row[3]};
}

void PostgresServicesDatabase::SetName(const std::string& id, const std::string& name) {
    (void)Query("UPDATE players SET name = $2 WHERE id = $1", {id, name});
}

// The new level replaces the old one even when it is lower. Repeating a level keeps its time:
// level 5 at 1000 posted again at 2000 stays at 1000, while level 6 at 3000 stores 3000.
void PostgresServicesDatabase::PostLevel(const std::string& id, int level, long long nowMs) {
    (void)Query(
        "INSERT INTO scores(player_id, level, reached_at) VALUES ($1,$2,$3) "
        "ON CONFLICT(player_id) DO UPDATE SET level = excluded.level, "
        "reached_at = CASE WHEN scores.level = excluded.level THEN scores.reached_at "
        "ELSE excluded.reached_at END",
        {id, std::to_string(level), std::to_string(nowMs)});
}

std::vector<LeaderboardEntry> PostgresServicesDatabase::Top(int count) {
    auto rows = Query(
        "SELECT s.player_id, p.name, s.level FROM scores s JOIN players p ON p.id = "
        "s.player_id ORDER BY s.level DESC, s.reached_at ASC, s.player_id ASC "
        "LIMIT $1",
        {std::to_string(count)});
    std::vector<LeaderboardEntry> entries;
    // The rank is the position in the sorted result: the first row sees an empty list and gets 0 +
    // 1 = 1.
    for (auto& row : rows.values) {
        entries.push_back(
            {static_cast<long long>(entries.size()) + 1, row[0], row[1], std::stoi(row[2])});
    }
    return entries;
}

// Counts the entries ahead under the same ordering as Top, then adds one. With levels 7, 5 and 5,
// the later of the two fives has two entries ahead and gets rank 3.
std::optional<LeaderboardEntry> PostgresServicesDatabase::RankOf(const std::string& id) {
    // One statement, so the rank is computed from the same snapshot as the player's entry.
    auto rows = Query(
        "SELECT m.level, p.name, (SELECT COUNT(*) FROM scores o WHERE o.level > "
        "m.level OR (o.level = m.level AND (o.reached_at < m.reached_at OR "
        "(o.reached_at = m.reached_at AND o.player_id < m.player_id)))) "
        "FROM scores m JOIN players p ON p.id = m.player_id WHERE m.player_id = $1",
        {id});
    if (rows.values.empty())
        return std::nullopt;
    auto& row = rows.values.front();
    return LeaderboardEntry{std::stoll(row[2]) + 1, id, row[1], std::stoi(row[0])};
}

std::optional<std::string> PostgresServicesDatabase::ReadNode(const std::string& id) {
    auto rows = Query("SELECT data FROM nodes WHERE player_id = $1", {id});
    if (rows.values.empty())
        return std::nullopt;
    return rows.values.front()[0];
}

// The player must exist already, because the foreign key makes the insert fail otherwise.
void PostgresServicesDatabase::WriteNode(const std::string& id, const std::string& data) {
    (void)Query(
        "INSERT INTO nodes(player_id, data) VALUES ($1,$2) "
        "ON CONFLICT(player_id) DO UPDATE SET data = excluded.data",
        {id, data});
}

}  // namespace Morvik::Spider::Tools
