/*
 * Exercises the HTTP client's GET and POST against handlers on a loopback server. Each handler
 * gives one kind of answer: success, a server error, a redirect to a web or a file address, an
 * oversized body, a late reply, or an echo of what was posted. The tests compare the ok flag,
 * status, body and error text, and time the calls that have to end early. Handlers are registered
 * during set-up, before the first request is made.
 */
#include "services/http_client.h"

#include <gtest/gtest.h>

#include "services/local_http_server.h"

namespace Morvik::Spider::Services {
namespace {

using namespace std::chrono_literals;

class HttpClientTest : public testing::Test {
  protected:
    void SetUp() override {
        httplib::Server& server = server_.Server();
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server.Get("/to-ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the 1200 ms the timing checks allow, so a client that simply waited for
            // this answer would fail them.
            std::this_thread::sleep_for(1500ms);
            res.set_content("late", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Type and body are joined into one string so that a single comparison covers both.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        ASSERT_TRUE(server_.IsRunning());
    }
    test_support::LocalHttpServer server_;
};

struct GetCase {
    const char* path;
    bool ok;
    long status;
    const char* body;
    const char* error;  // fragment, "" for none
};

TEST_F(HttpClientTest, AnswersAreBoundedAndOnlyWebAddressesAreFollowed) {
    HttpRequestOptions options;
    options.maxBodyBytes = 1024;
    // A followed redirect reports the final page's 200, while the file redirect stops at its own
    // 302. The 4096-byte body exceeds the 1024-byte limit: its status stays 200, but ok is false
    // and no partial body is handed out. Callers therefore have to test ok, not the status.
    for (const GetCase& c :
         {GetCase{"/ok", true, 200, "hello", ""}, GetCase{"/fail", false, 500, "oops", "HTTP 500"},
          GetCase{"/to-ok", true, 200, "hello", ""}, GetCase{"/to-file", false, 302, "", ""},
          GetCase{"/big", false, 200, "", "larger than 1024 bytes"}}) {
        HttpResponse response = HttpClient::Get(server_.Url(c.path), options);
        EXPECT_EQ(response.ok, c.ok) << c.path;
        EXPECT_EQ(response.status, c.status) << c.path;
        EXPECT_EQ(response.body, c.body) << c.path;
        EXPECT_NE(response.error.find(c.error), std::string::npos)
            << c.path << ": " << response.error;
    }
}

TEST_F(HttpClientTest, OtherSchemesAreRefusedBeforeAnyRequest) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "127.0.0.1/ok"}) {
        HttpResponse response = HttpClient::Get(url);
        EXPECT_FALSE(response.ok) << url;
        // Status 0 means that no server answered, which is how a refusal before sending differs
        // from an HTTP error.
        EXPECT_EQ(response.status, 0) << url;
        EXPECT_NE(response.error.find("unsupported address"), std::string::npos) << url;
    }
    // The scheme is compared without regard to case.
    EXPECT_TRUE(HttpClient::IsSupportedUrl("HTTPS://example.test/"));
}

TEST_F(HttpClientTest, ASlowAnswerEndsAtTheTimeLimitOrWhenAborted) {
    HttpRequestOptions options;
    // The limit is a fraction of a second. The reply takes 1.5 s, so the 1200 ms bound leaves room
    // for a slow machine and still proves the client did not wait for it.
    options.timeoutSeconds = 0.3;
    auto start = std::chrono::steady_clock::now();
    HttpResponse timedOut = HttpClient::Get(server_.Url("/slow"), options);
    EXPECT_FALSE(timedOut.ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1200ms);

    // The flag is already set when the call begins, and the time limit is raised to 10 s, so only
    // the flag can end this request within the bound. It is passed by pointer and has to outlive
    // the call.
    std::atomic<bool> abort{true};
    options.timeoutSeconds = 10;
    options.abort = &abort;
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(HttpClient::Get(server_.Url("/slow"), options).ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1200ms);
}

TEST_F(HttpClientTest, PostSendsTheBodyWithItsType) {
    HttpResponse response =
        HttpClient::Post(server_.Url("/echo"), R"({"a":1})", "application/json");
    ASSERT_TRUE(response.ok) << response.error;
    // The type arrives exactly as given, with no charset added.
    EXPECT_EQ(response.body, R"(application/json|{"a":1})");
}

}  // namespace
}  // namespace Morvik::Spider::Services
