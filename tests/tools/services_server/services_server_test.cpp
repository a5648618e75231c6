// spider-services over HTTP, against SQLite and against a private PostgreSQL server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "tools/services_server/test_services_server.h"
#include "tools/services_server/token_hasher.h"

namespace {

using Json = nlohmann::json;
using test_support::TestDatabase;
using test_support::TestServicesServer;

// The credentials a first sign-in hands out; Send turns them into the two request headers.
struct Player {
    std::string id;
    std::string token;
};

// Status 0 means that no HTTP response came back at all, so it cannot match an expected code.
struct Answer {
    int status = 0;
    Json body;
};

// Each TEST_P below runs once per database kind, with its own database and its own server, so
// players, scores and failed sign-ins of one test do not reach the next.
class ServicesServerTest : public ::testing::TestWithParam<std::string> {
  protected:
    // GTEST_SKIP returns from here and keeps the test body from running, so server_ stays null
    // only where nothing uses it.
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam());
        if (!database_->Skip().empty())
            GTEST_SKIP() << "PostgreSQL case skipped: " << database_->Skip();
        server_ = std::make_unique<TestServicesServer>(database_->Uri());
    }

    // Sends one request over a fresh connection. With a player given, it adds the id and a bearer
    // token, and a non-empty token replaces the player's own, which is how a wrong token is tried
    // under a real id. The body is ignored for GET.
    Answer Send(const std::string& method, const std::string& path, const std::string& body,
                const Player* as = nullptr, const std::string& token = {}) {
        httplib::Client client("127.0.0.1", server_->Port());
        httplib::Headers headers;
        if (as != nullptr) {
            headers.emplace("X-Player-Id", as->id);
            headers.emplace("Authorization", "Bearer " + (token.empty() ? as->token : token));
        }
        auto result = method == "GET" ? client.Get(path, headers)
                                      : client.Post(path, headers, body, "application/json");
        if (!result)
            return {};
        // Parsing without exceptions turns a body that is not JSON into a discarded value, which
        // fails the callers' comparisons instead of throwing here.
        return {result->status, Json::parse(result->body, nullptr, false)};
    }

    // Signing in with an empty object, without id and token, is what creates a player; 201 tells
    // this apart from the 200 of a returning one.
    Player NewPlayer() {
        auto answer = Send("POST", "/v1/signin", "{}");
        EXPECT_EQ(answer.status, 201);
        return {answer.body.value("id", ""), answer.body.value("token", "")};
    }

    // Declared before server_ so that it is destroyed after it: the server must stop before its
    // SQLite folder is removed or its PostgreSQL instance shut down.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TestServicesServer> server_;
};

TEST_P(ServicesServerTest, FirstSignInCreatesAGuestAndTheTokenSignsInAgain) {
    EXPECT_EQ(Send("GET", "/health", "").body["status"], "ok");
    auto created = Send("POST", "/v1/signin", "{}");
    ASSERT_EQ(created.status, 201);
    EXPECT_EQ(created.body["name"], "Guest");
    Player player{created.body["id"], created.body["token"]};
    EXPECT_EQ(player.id.size(), 32u);
    EXPECT_EQ(player.token.size(), 64u);

    // The credentials travel in the body here, not in the headers, since this request is the
    // sign-in itself.
    auto again =
        Send("POST", "/v1/signin", Json{{"id", player.id}, {"token", player.token}}.dump());
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["id"], player.id);
    EXPECT_FALSE(again.body.contains("token")) << "the token is returned once only";

    EXPECT_EQ(Send("POST", "/v1/name", R"({"name":"Ada"})", &player).status, 200);
    EXPECT_EQ(Send("POST", "/v1/signin", Json{{"id", player.id}, {"token", player.token}}.dump())
                  .body["name"],
              "Ada");

    // Only a salted hash is kept: the stored value is not the token, and two players' salts
    // differ so equal tokens would not give equal hashes.
    auto row = server_->Database().FindPlayer(player.id);
    // Stops the test before row is dereferenced if the player was not stored.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->tokenHash.find(player.token), std::string::npos);
    EXPECT_EQ(row->tokenHash, Morvik::Spider::Tools::TokenHasher::Hash(row->salt, player.token));
    auto other = server_->Database().FindPlayer(NewPlayer().id);
    EXPECT_NE(row->salt, other->salt);
}

// Expected order is b (9), a (5), c (5): the level decides first, and the tie between a and c goes
// to the earlier one. The player idle posts nothing and so must have no rank.
TEST_P(ServicesServerTest, LeaderboardOrdersByLevelThenByWhoReachedItFirst) {
    Player a = NewPlayer(), b = NewPlayer(), c = NewPlayer(), idle = NewPlayer();
    EXPECT_EQ(Send("POST", "/v1/leaderboard", R"({"level":5})", &a).status, 200);
    EXPECT_EQ(Send("POST", "/v1/leaderboard", R"({"level":9})", &b).status, 200);
    // Puts a measurable gap between the moments at which a and c reach level 5, because the tie is
    // decided by time.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Send("POST", "/v1/leaderboard", R"({"level":5})", &c).status, 200);
    // Posting the same level again keeps a's earlier place among the fives.
    EXPECT_EQ(Send("POST", "/v1/leaderboard", R"({"level":5})", &a).status, 200);

    // Asked as c, so the separate player part must agree with c's place in the list, rank 3
    // counted from 1.
    auto board = Send("GET", "/v1/leaderboard?top=10", "", &c);
    ASSERT_EQ(board.status, 200);
    auto& entries = board.body["entries"];
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]["id"], b.id);
    EXPECT_EQ(entries[1]["id"], a.id);
    EXPECT_EQ(entries[2]["id"], c.id);
    EXPECT_EQ(entries[2]["rank"], 3);
    EXPECT_EQ(board.body["player"]["rank"], 3);
    EXPECT_EQ(board.body["player"]["level"], 5);

    // The player's own rank does not depend on the length of the list: a is second even though
    // top=1 returns only b.
    EXPECT_EQ(Send("GET", "/v1/leaderboard?top=1", "", &a).body["player"]["rank"], 2);
    EXPECT_EQ(Send("GET", "/v1/leaderboard?top=1", "", &a).body["entries"].size(), 1u);
    EXPECT_TRUE(Send("GET", "/v1/leaderboard", "", &idle).body["player"].is_null());
}

// The record is JSON text carried as a string inside data, and it must come back character for
// character. Parsing and dumping it again would fail here, since Json sorts its keys and would put
// exp before trophy.
TEST_P(ServicesServerTest, NodeHoldsTheRecordItWasGiven) {
    Player player = NewPlayer();
    std::string path = "/v1/up1/" + player.id;
    auto empty = Send("GET", path, "", &player);
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.body, Json::object()) << "a node without children";
    std::string record = R"({"trophy":4,"lv":7,"exp":30})";
    EXPECT_EQ(Send("POST", path, Json{{"data", record}}.dump(), &player).status, 200);
    EXPECT_EQ(Send("GET", path, "", &player).body["data"], record);
}

// One row of the table below: a request sent as the player self, and the status that must refuse
// it.
struct Refusal {
    const char* name;
    const char* method;
    const char* path;  // "{self}" and "{other}" stand for the players' ids
    std::string body;
    // Sends a token of the right length but the wrong value, so the refusal cannot come from its
    // length.
    bool wrongToken;
    int status;
};

TEST_P(ServicesServerTest, RefusesWhatIsNotAllowed) {
    Player self = NewPlayer();
    Player other = NewPlayer();
    // Wraps the text as the data string, letting dump() escape the inner quotes, so a case can
    // hold a broken record inside a well-formed body.
    auto record = [](const std::string& text) { return Json{{"data", text}}.dump(); };
    const std::vector<Refusal> cases = {
        {"wrong token", "GET", "/v1/up1/{self}", "", true, 401},
        {"wrong token on the leaderboard", "POST", "/v1/leaderboard", R"({"level":3})", true, 401},
        {"another player's node, read", "GET", "/v1/up1/{other}", "", false, 403},
        {"another player's node, write", "POST", "/v1/up1/{other}",
         record(R"({"trophy":1,"lv":1,"exp":0})"), false, 403},
        {"level 0", "POST", "/v1/leaderboard", R"({"level":0})", false, 400},
        {"level above the maximum", "POST", "/v1/leaderboard", R"({"level":101})", false, 400},
        {"level as text", "POST", "/v1/leaderboard", R"({"level":"5"})", false, 400},
        {"level with a fraction", "POST", "/v1/leaderboard", R"({"level":2.5})", false, 400},
        {"body not JSON", "POST", "/v1/leaderboard", "level=5", false, 400},
        {"record not JSON", "POST", "/v1/up1/{self}", record("trophy=1"), false, 400},
        {"record without lv", "POST", "/v1/up1/{self}", record(R"({"trophy":1,"exp":0})"), false,
         400},
        {"record with another field", "POST", "/v1/up1/{self}",
         record(R"({"trophy":1,"lv":1,"exp":0,"admin":true})"), false, 400},
        {"record with lv 0", "POST", "/v1/up1/{self}", record(R"({"trophy":1,"lv":0,"exp":0})"),
         false, 400},
        {"record above the maximum level", "POST", "/v1/up1/{self}",
         record(R"({"trophy":1,"lv":101,"exp":0})"), false, 400},
        {"record with negative experience", "POST", "/v1/up1/{self}",
         record(R"({"trophy":1,"lv":2,"exp":-4})"), false, 400},
        {"data not a text", "POST", "/v1/up1/{self}", R"({"data":{"trophy":1,"lv":1,"exp":0}})",
         false, 400},
        {"a second child", "POST", "/v1/up1/{self}",
         R"({"data":"{\"trophy\":1,\"lv\":1,\"exp\":0}","more":"x"})", false, 400},
        {"oversized body", "POST", "/v1/up1/{self}", std::string(64 * 1024, ' '), false, 413},
    };
    for (const auto& refusal : cases) {
        std::string path = refusal.path;
        // The ids exist only once the players have signed in, so the paths carry placeholders; 6
        // and 7 are the lengths of "{self}" and "{other}".
        if (auto at = path.find("{self}"); at != std::string::npos)
            path.replace(at, 6, self.id);
        if (auto at = path.find("{other}"); at != std::string::npos)
            path.replace(at, 7, other.id);
        // An empty token makes Send fall back to the player's own.
        auto answer = Send(refusal.method, path, refusal.body, &self,
                           refusal.wrongToken ? std::string(64, '0') : std::string());
        EXPECT_EQ(answer.status, refusal.status) << refusal.name;
        // The type and the key are tested first, because get() would throw on a body without an
        // error text.
        EXPECT_TRUE(answer.body.is_object() && answer.body.contains("error") &&
                    !answer.body["error"].get<std::string>().empty())
            << refusal.name << ": a refusal says why";
    }
    // Nothing refused reached the nodes or the leaderboard.
    EXPECT_EQ(Send("GET", "/v1/up1/" + self.id, "", &self).body, Json::object());
    EXPECT_EQ(Send("GET", "/v1/up1/" + other.id, "", &other).body, Json::object());
    EXPECT_TRUE(Send("GET", "/v1/leaderboard", "", &self).body["entries"].empty());
}

// Ten wrong tokens are each answered 401, and the eleventh attempt gets 429 although its token is
// right. The limit is therefore checked before the token can let the player in.
TEST_P(ServicesServerTest, RepeatedFailedSignInsAreHeldOff) {
    Player player = NewPlayer();
    std::string wrong = Json{{"id", player.id}, {"token", std::string(64, 'f')}}.dump();
    std::string right = Json{{"id", player.id}, {"token", player.token}}.dump();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Send("POST", "/v1/signin", wrong).status, 401);
    // Even the right token waits out the window: the limit is on the address that guessed.
    auto held = Send("POST", "/v1/signin", right);
    EXPECT_EQ(held.status, 429);
    EXPECT_FALSE(held.body.value("error", "").empty());
}

TEST_P(ServicesServerTest, RestartLosesNothingWritten) {
    Player player = NewPlayer();
    std::string record = R"({"trophy":12,"lv":6,"exp":10})";
    ASSERT_EQ(Send("POST", "/v1/up1/" + player.id, Json{{"data", record}}.dump(), &player).status,
              200);
    ASSERT_EQ(Send("POST", "/v1/leaderboard", R"({"level":6})", &player).status, 200);
    ASSERT_EQ(Send("POST", "/v1/name", R"({"name":"Mara"})", &player).status, 200);

    // Closes the server and its database object and opens both again from the same uri, on the
    // same port, so only what reached the database can be found afterwards. In the PostgreSQL case
    // the database server itself keeps running.
    server_->Restart();

    auto again =
        Send("POST", "/v1/signin", Json{{"id", player.id}, {"token", player.token}}.dump());
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["name"], "Mara");
    EXPECT_EQ(Send("GET", "/v1/up1/" + player.id, "", &player).body["data"], record);
    auto board = Send("GET", "/v1/leaderboard", "", &player);
    EXPECT_EQ(board.body["player"]["level"], 6);
    EXPECT_EQ(board.body["player"]["rank"], 1);
}

// The kind becomes the test name's suffix as well as the parameter, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, ServicesServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Covers another scheme, sqlite without a path, and a path without a scheme. Each message must
// mention sqlite, and an exception of another type is not caught here and fails the test.
TEST(ServicesDatabaseTest, OpenNamesWhatIsWrongWithTheUri) {
    for (const std::string uri : {"mysql://x", "sqlite:", "/tmp/x.db"}) {
        try {
            (void)Morvik::Spider::Tools::ServicesDatabase::Open(uri);
            ADD_FAILURE() << uri << " was accepted";
        } catch (const Morvik::Spider::Tools::DatabaseError& error) {
            EXPECT_NE(std::string(error.what()).find("sqlite"), std::string::npos) << uri;
        }
    }
}

}  // namespace
