/*
 * Turns HTTP requests into ServicesDatabase calls and the results into JSON answers. The
 * constructor configures http_ and registers the routes; Bind must then succeed before Listen
 * serves. Apart from the health check and sign-in, a handler first calls Authenticate, then checks
 * its input, and touches the stored data last. Helpers that return an empty optional have already
 * written the refusal, so the handler just returns. Request threads share the database and
 * limiter_, which counts failed sign-ins by client address.
 */
#include "tools/services_server/services_server.h"

#include <sys/socket.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "persistence/cloud/user_profile.h"
#include "tools/services_server/token_hasher.h"

namespace Morvik::Spider::Tools {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kGuestName = "Guest";
constexpr int kIdBytes = 16;
constexpr int kTokenBytes = 32;
constexpr int kSaltBytes = 16;
// Counted in bytes, not characters: a letter that takes two bytes in UTF-8 fits 16 times.
constexpr std::size_t kMaxNameBytes = 32;
constexpr int kMaxTopEntries = 100;

void Reply(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& response, int status, const std::string& message) {
    Reply(response, status, Json{{"error", message}});
}

// The request body as a JSON object, or a 400 already written.
std::optional<Json> BodyObject(const httplib::Request& request, httplib::Response& response) {
    // An empty body counts as {}, so a bare POST to /v1/signin is a first sign-in. With exceptions
    // switched off, bad JSON comes back as a discarded value.
    Json body =
        Json::parse(request.body.empty() ? std::string("{}") : request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        Refuse(response, 400, "the request body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

// Wall-clock time, because the value is stored and compared with times from earlier runs and other
// server processes.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Printable UTF-8 without control characters; the name is shown to other players.
bool IsAcceptableName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes)
        return false;
    // Read as unsigned, since bytes of multi-byte characters are 0x80 and above and would be
    // negative in a signed char, falling below 0x20.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    Json probe = name;
    try {
        (void)probe.dump();  // throws on invalid UTF-8
    } catch (const Json::exception&) {
        return false;
    }
    return true;
}

Json EntryJson(const LeaderboardEntry& entry) {
    return Json{
        {"rank", entry.rank}, {"id", entry.id}, {"name", entry.name}, {"level", entry.level}};
}

}  // namespace

// The database is held by reference and must outlive the server.
ServicesServer::ServicesServer(ServicesDatabase& database, Options options)
    : database_(database),
      options_(options),
      limiter_(options.maxFailedSignIns, options.failureWindow) {
    int threads = options_.threads;
    // The library calls this when it starts listening and takes ownership of the pool.
    http_.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    http_.set_payload_max_length(options_.maxBodyBytes);
    // Seconds. An open connection occupies a request thread, so an idle one has to give it back
    // soon.
    http_.set_keep_alive_timeout(2);
    // A game keeps its connection for a few requests in a row; closing after every fifth (the
    // library's default) would only churn sockets.
    http_.set_keep_alive_max_count(10000);
    // Answers are small and written in pieces; without this, Nagle's algorithm and delayed
    // acknowledgements add tens of milliseconds to every answer on a kept-alive connection.
    http_.set_tcp_nodelay(true);
    http_.set_read_timeout(5, 0);
    http_.set_write_timeout(5, 0);
    // The library listens with a backlog of five; a crowd of players connecting at once would
    // see dropped handshakes. The socket is remembered here and listened on again, with the
    // system's backlog, once it is bound (Linux updates the backlog of a listening socket).
    http_.set_socket_options([this](socket_t sock) {
        // This callback replaces the library's own socket options, so address reuse is requested
        // here. It lets a restarted server bind while old connections on the port are still
        // winding down.
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = sock;
    });
    http_.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // A refusal written by a handler keeps its own message; only errors raised by the library
        // itself arrive without a body.
        if (!response.body.empty())
            return;
        std::string message = response.status == 413   ? "the request body is too large"
                              : response.status == 404 ? "no such resource"
                                                       : "the request was refused";
        Refuse(response, response.status, message);
    });
    Routes();
}

bool ServicesServer::Bind(const std::string& host, int port) {
    // The library reports the port it picked, or a negative number on failure, which the check
    // below catches.
    if (port == 0) {
        port_ = http_.bind_to_any_port(host);
    } else if (http_.bind_to_port(host, port)) {
        port_ = port;
    } else {
        return false;
    }
    if (port_ <= 0)
        return false;
    // Needs the socket remembered by the callback during binding. The result is ignored because
    // the socket is already listening, only with the shorter backlog.
    if (listenSocket_ >= 0)
        (void)::listen(listenSocket_, SOMAXCONN);
    return true;
}

void ServicesServer::Listen() {
    http_.listen_after_bind();
}

// Has to come from another thread, as Listen blocks its own.
void ServicesServer::Stop() {
    http_.stop();
}

void ServicesServer::Routes() {
    // Every handler runs inside this guard: a database that cannot answer gives a 503 and one
    // log line, never a dropped connection.
    auto guarded =
        [this](void (ServicesServer::*handler)(const httplib::Request&, httplib::Response&)) {
            return [this, handler](const httplib::Request& request, httplib::Response& response) {
                try {
                    (this->*handler)(request, response);
                } catch (const std::exception& error) {
                    // The log gets the method, path and error, but not the headers or body, which
                    // can carry a token. The client sees only a general message.
                    std::cerr << "spider-services: " << request.method << ' ' << request.path
                              << ": " << error.what() << '\n';
                    Refuse(response, 503, "the service cannot answer now");
                }
            };
        };
    // Does not touch the database, so an ok here says only that the HTTP side answers.
    http_.Get("/health", [](const httplib::Request&, httplib::Response& response) {
        Reply(response, 200, Json{{"status", "ok"}});
    });
    http_.Post("/v1/signin", guarded(&ServicesServer::SignIn));
    http_.Post("/v1/name", guarded(&ServicesServer::SetName));
    http_.Post("/v1/leaderboard", guarded(&ServicesServer::PostLevel));
    http_.Get("/v1/leaderboard", guarded(&ServicesServer::ReadLeaderboard));
    // The group captures a single path segment, which the handlers read as matches[1]:
    // /v1/up1/ab12 gives "ab12".
    http_.Get(R"(/v1/up1/([^/]+))", guarded(&ServicesServer::ReadNode));
    http_.Post(R"(/v1/up1/([^/]+))", guarded(&ServicesServer::UpdateNode));
}

// Returns the stored row of the player who sent the request. Handlers take the id from this row
// and not from the request body.
std::optional<PlayerRow> ServicesServer::Authenticate(const httplib::Request& request,
                                                      httplib::Response& response) {
    const std::string& address = request.remote_addr;
    auto now = SignInLimiter::Clock::now();
    // Checked before the token, so an address over the limit is refused even with a correct one
    // until its window ends.
    if (!limiter_.Allows(address, now)) {
        Refuse(response, 429, "too many failed sign-ins; try again later");
        return std::nullopt;
    }
    std::string id = request.get_header_value("X-Player-Id");
    std::string authorization = request.get_header_value("Authorization");
    const std::string bearer = "Bearer ";
    // Missing headers are refused without counting as a failed sign-in, since no token was tested.
    if (id.empty() || authorization.rfind(bearer, 0) != 0) {
        Refuse(response, 401, "the request needs X-Player-Id and Authorization: Bearer <token>");
        return std::nullopt;
    }
    std::string token = authorization.substr(bearer.size());
    auto player = database_.FindPlayer(id);
    // An unknown id and a wrong token give the same answer, so the reply does not reveal which ids
    // exist. The null test must come first.
    if (!player || !TokenHasher::Matches(player->salt, token, player->tokenHash)) {
        limiter_.RecordFailure(address, now);
        Refuse(response, 401, "unknown player or wrong token");
        return std::nullopt;
    }
    return player;
}

void ServicesServer::SignIn(const httplib::Request& request, httplib::Response& response) {
    auto body = BodyObject(request, response);
    if (!body)
        return;
    // Only a body with neither field creates a player. With just one of them the request goes on
    // to the 400 below.
    if (!body->contains("id") && !body->contains("token")) {
        // First sign-in: the token leaves the server once, here, and only its hash stays.
        PlayerRow row;
        std::string token = TokenHasher::RandomHex(kTokenBytes);
        row.salt = TokenHasher::RandomHex(kSaltBytes);
        row.tokenHash = TokenHasher::Hash(row.salt, token);
        row.name = kGuestName;
        // CreatePlayer returns false for a taken id, and then only the id is drawn again. A
        // database error throws and leaves the loop.
        do {
            row.id = TokenHasher::RandomHex(kIdBytes);
        } while (!database_.CreatePlayer(row));
        Reply(response, 201, Json{{"id", row.id}, {"token", token}, {"name", row.name}});
        return;
    }
    auto id = body->find("id");
    auto token = body->find("token");
    // The end checks must come before is_string, which needs an existing element.
    if (id == body->end() || token == body->end() || !id->is_string() || !token->is_string()) {
        Refuse(response, 400, "a repeated sign-in needs \"id\" and \"token\" as texts");
        return;
    }
    const std::string& address = request.remote_addr;
    auto now = SignInLimiter::Clock::now();
    if (!limiter_.Allows(address, now)) {
        Refuse(response, 429, "too many failed sign-ins; try again later");
        return;
    }
    auto player = database_.FindPlayer(id->get<std::string>());
    if (!player ||
        !TokenHasher::Matches(player->salt, token->get<std::string>(), player->tokenHash)) {
        // Uses the same count as Authenticate, so failures on both paths add up for one address.
        limiter_.RecordFailure(address, now);
        Refuse(response, 401, "unknown player or wrong token");
        return;
    }
    Reply(response, 200, Json{{"id", player->id}, {"name", player->name}});
}

void ServicesServer::SetName(const httplib::Request& request, httplib::Response& response) {
    auto player = Authenticate(request, response);
    if (!player)
        return;
    auto body = BodyObject(request, response);
    if (!body)
        return;
    auto name = body->find("name");
    if (name == body->end() || !name->is_string() || !IsAcceptableName(name->get<std::string>())) {
        Refuse(response, 400,
               "\"name\" must be a text of 1 to " + std::to_string(kMaxNameBytes) +
                   " bytes without control characters");
        return;
    }
    database_.SetName(player->id, name->get<std::string>());
    Reply(response, 200, Json{{"id", player->id}, {"name", name->get<std::string>()}});
}

void ServicesServer::PostLevel(const httplib::Request& request, httplib::Response& response) {
    auto player = Authenticate(request, response);
    if (!player)
        return;
    auto body = BodyObject(request, response);
    if (!body)
        return;
    auto level = body->find("level");
    // Compared as long long before the narrowing to int. With a maximum of 50, 4294967297 is
    // refused, though its low 32 bits alone would read as 1. Fractions and texts are not integers
    // and are refused as well.
    if (level == body->end() || !level->is_number_integer() || level->get<long long>() < 1 ||
        level->get<long long>() > options_.maxLevel) {
        Refuse(response, 400,
               "\"level\" must be a whole number in 1.." + std::to_string(options_.maxLevel));
        return;
    }
    // The time is the server's, so a client cannot choose its place among equal levels.
    database_.PostLevel(player->id, level->get<int>(), NowMs());
    Reply(response, 200, Json{{"level", level->get<int>()}});
}

void ServicesServer::ReadLeaderboard(const httplib::Request& request, httplib::Response& response) {
    auto player = Authenticate(request, response);
    if (!player)
        return;
    int top = 10;
    if (request.has_param("top")) {
        try {
            top = std::stoi(request.get_param_value("top"));
        } catch (const std::exception&) {
            // Text that is no number, or one too large for int, becomes 0 and so fails the range
            // check below.
            top = 0;
        }
        if (top < 1 || top > kMaxTopEntries) {
            Refuse(response, 400, "\"top\" must lie in 1.." + std::to_string(kMaxTopEntries));
            return;
        }
    }
    Json entries = Json::array();
    for (const auto& entry : database_.Top(top))
        entries.push_back(EntryJson(entry));
    // Looked up separately, so players outside the first entries still see their rank. It is null
    // for those who have posted no level.
    auto mine = database_.RankOf(player->id);
    Reply(response, 200,
          Json{{"entries", entries}, {"player", mine ? EntryJson(*mine) : Json(nullptr)}});
}

void ServicesServer::ReadNode(const httplib::Request& request, httplib::Response& response) {
    auto player = Authenticate(request, response);
    if (!player)
        return;
    // Compared with the authenticated id before the node is read.
    if (request.matches[1] != player->id) {
        Refuse(response, 403, "a player reads only their own node");
        return;
    }
    auto data = database_.ReadNode(player->id);
    // A node without data is not an error: the answer is 200 with {}.
    Reply(response, 200, data ? Json{{"data", *data}} : Json::object());
}

void ServicesServer::UpdateNode(const httplib::Request& request, httplib::Response& response) {
    auto player = Authenticate(request, response);
    if (!player)
        return;
    if (request.matches[1] != player->id) {
        Refuse(response, 403, "a player writes only their own node");
        return;
    }
    auto body = BodyObject(request, response);
    if (!body)
        return;
    auto data = body->find("data");
    // Other keys are refused rather than silently dropped.
    if (body->size() != 1 || data == body->end() || !data->is_string()) {
        Refuse(response, 400, "the node holds one child, \"data\", a text");
        return;
    }
    std::string error;
    // The text must parse as a player record within the level limit; error receives the reason
    // when it does not.
    auto record =
        Data::UserProfile::ParseStrict(data->get<std::string>(), options_.maxLevel, error);
    if (!record) {
        Refuse(response, 400, "\"data\" is not a player record: " + error);
        return;
    }
    // Kept in the writer's own form so a later read gives back what was written.
    database_.WriteNode(player->id, record->ToJson());
    // Returns the stored form, whose text can differ from what the client sent.
    Reply(response, 200, Json{{"data", record->ToJson()}});
}

}  // namespace Morvik::Spider::Tools
