// The request life of the resource loader: queue order, limits, shared loads, the MRU cache,
// configuration freezing, refused ids and web loads from a local server.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "assets/r2_cache.h"
#include "assets/r2_file_io_loader.h"
#include "engine/log.h"
#include "services/local_http_server.h"

using namespace asset_test;

namespace {

// Each test gets its own AssetWorld with five small text files in the local folder, so
// configuration changes made through SetConfig start afresh from the world's own.
class Resources2Test : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c", "d", "e"})
            WriteText(world_.LocalFolder() + name + ".txt", std::string("text of ") + name);
    }
    // A local text request that records when it started.
    R2_Request<std::string> Local(const std::string& name, std::vector<std::string>* started) {
        // The request only starts on a later frame, which leaves the caller time to set a priority
        // or global id. The start callback keeps the bare pointer, so the list must outlive the
        // request.
        auto request = world_.Api()->Load_Local<std::string>(name + ".txt");
        if (started != nullptr)
            request->AddOnStart([started, name] { started->push_back(name); });
        return request;
    }
    AssetWorld world_;
};

TEST_F(Resources2Test, LocalTextLoadsAndWaitsAcrossFrames) {
    auto request = Local("a", nullptr);
    // Even a small local file is not ready when the call returns; the caller has to let frames
    // run.
    EXPECT_FALSE(request.IsDone());
    ASSERT_TRUE(world_.RunUntil([&] { return request.IsDone(); }, 10));
    ASSERT_TRUE(request->isComplete()) << request->error;
    EXPECT_EQ(*request->dataT, "text of a");
    EXPECT_EQ(request->loaderName, "FileIO");
    EXPECT_FLOAT_EQ(request->progress(), 1);
}

TEST_F(Resources2Test, HigherPriorityStartsFirstAndEqualPrioritiesKeepRequestOrder) {
    R2_Config config = world_.Api()->Config();
    // With a single loader the requests start strictly one after another, so the recorded order is
    // the queue's order.
    config.maxLoaders = 1;
    world_.Api()->SetConfig(config, false);
    std::vector<std::string> started;
    auto a = Local("a", &started);
    auto b = Local("b", &started);
    // The priority is set after b has joined the queue behind a, and must still move it ahead.
    b->Set_Priority(5);
    auto c = Local("c", &started);
    auto d = Local("d", &started);
    d->Set_Priority(5);
    auto e = Local("e", &started);
    e->Set_Priority(-1);
    // e has the lowest priority and so starts last; once it is done, the other four have started
    // too.
    ASSERT_TRUE(world_.RunUntil([&] { return e.IsDone(); }, 100));
    // b and d (5) come first, then a and c (priority untouched), then e (-1). Within each pair the
    // earlier request leads.
    EXPECT_EQ(started, (std::vector<std::string>{"b", "d", "a", "c", "e"}));
}

TEST_F(Resources2Test, NoMoreThanMaxLoadersRunAtOnce) {
    R2_Config config = world_.Api()->Config();
    config.maxLoaders = 2;
    world_.Api()->SetConfig(config, false);
    std::vector<R2_Request<std::string>> requests;
    for (const char* name : {"a", "b", "c", "d", "e"})
        requests.push_back(Local(name, nullptr));
    std::size_t most = 0;
    world_.RunUntil(
        [&] {
            // Sampled whenever the condition is evaluated, so the peak is caught while loads are
            // running and not after they have finished.
            most = std::max(most, world_.Api()->LoadingCount());
            return std::all_of(requests.begin(), requests.end(),
                               [](auto& r) { return r.IsDone(); });
        },
        100);
    // Equality checks both sides: the limit is not passed, and two loads really do run side by
    // side.
    EXPECT_EQ(most, 2u);
    for (auto& r : requests)
        EXPECT_TRUE(r->isComplete());
}

TEST_F(Resources2Test, SameGlobalIdSharesOneLoad) {
    auto first = Local("a", nullptr);
    first->Set_GlobalId("shared-a");
    auto second = Local("a", nullptr);
    second->Set_GlobalId("shared-a");
    ASSERT_TRUE(world_.RunUntil([&] { return first.IsDone() && second.IsDone(); }, 20));
    ASSERT_TRUE(second->isComplete()) << second->error;
    EXPECT_EQ(first->dataT, second->dataT);  // the very same object
    // Exactly one of them was loaded; the other only waited for it.
    EXPECT_EQ(first->loaderName + second->loaderName, "FileIO");
    EXPECT_EQ(world_.Api()->GetLoadedData<std::string>("shared-a"), first->dataT);
    // A later request with the id is answered from the registered one at once.
    auto third = Local("a", nullptr);
    third->Set_GlobalId("shared-a");
    // One frame is enough, as nothing has to be read from disk again.
    world_.Frames(1);
    EXPECT_TRUE(third->isComplete());
    EXPECT_EQ(third->dataT, first->dataT);
}

TEST_F(Resources2Test, RequestsWaitingOnAFailedSharedLoadEndWithItsError) {
    // Neither request can succeed, so the second must be released by the first one's failure;
    // otherwise it would wait for good.
    auto first = world_.Api()->Load_Local<std::string>("missing.txt");
    first->Set_GlobalId("shared-missing");
    auto second = world_.Api()->Load_Local<std::string>("missing.txt");
    second->Set_GlobalId("shared-missing");
    ASSERT_TRUE(world_.RunUntil([&] { return first.IsDone() && second.IsDone(); }, 20));
    EXPECT_TRUE(first->isError());
    ASSERT_TRUE(second->isError());
    EXPECT_EQ(second->error, first->error);
    EXPECT_NE(second->error.find("File not found"), std::string::npos) << second->error;
}

TEST_F(Resources2Test, ConfigurationIsFrozenOnceTheRequestLeavesTheQueue) {
    auto request = Local("a", nullptr);
    request->Set_Priority(3);
    // One frame takes the request out of the queue, and from then on its settings are fixed: the
    // call below logs a warning and the priority stays 3.
    world_.Frames(1);
    engine::LogCapture log;
    request->Set_Priority(9);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Loader already started, can not change configuration!"));
    EXPECT_EQ(request->Priority(), 3);
}

TEST_F(Resources2Test, EmptyIdIsRefusedWithAWarning) {
    engine::LogCapture log;
    auto request = world_.Api()->Load_Local<std::string>("");
    // A refused id yields an empty handle, which must not be dereferenced. It still counts as
    // done, so code that waits on IsDone does not hang.
    EXPECT_FALSE(request);
    EXPECT_TRUE(request.IsDone());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "id to load should not be null or empty !"));
}

TEST_F(Resources2Test, AnObjectOfAnotherTypeFailsWithTypeMismatch) {
    // Drives a request by hand through BeginLoad and CompleteLoad, without the queue, so that a
    // byte vector can be handed to a request for text.
    R2_AssetT<std::string> request("x", R2_AssetLocation::Local);
    request.BeginLoad();
    request.CompleteLoad(R2_Object::Make(std::vector<std::uint8_t>{1, 2}));
    ASSERT_TRUE(request.isError());
    // rfind with start position 0 can match only at the very beginning, which makes this a prefix
    // check.
    EXPECT_EQ(request.error.rfind("Type missmatch! ", 0), 0u) << request.error;
    EXPECT_EQ(request.dataT, nullptr);
}

TEST_F(Resources2Test, IdsThatWouldLeaveTheBaseFolderAreRefused) {
    WriteText(world_.Root() + "/data/secret.txt", "secret");
    // The forms are a leading parent step, one hidden behind a folder (a/../../ ends one level
    // up), an absolute path, and backslashes. The last would come back to b inside the folder and
    // is refused all the same.
    for (const char* id : {"../secret.txt", "a/../../secret.txt", "/etc/hostname", "a\\..\\b"}) {
        // Checks the path rule directly, then sends the same id through a real request, which must
        // end in an error without data.
        EXPECT_FALSE(R2_FileIOLoader::ResolvePath(world_.LocalFolder(), id)) << id;
        auto request = world_.Api()->Load_Local<std::string>(id);
        ASSERT_TRUE(world_.RunUntil([&] { return request.IsDone(); }, 10)) << id;
        EXPECT_TRUE(request->isError()) << id;
        EXPECT_EQ(request->dataT, nullptr) << id;
    }
    // A web address is turned into folders below the base: the :// becomes a single slash, so the
    // scheme and host are folder names.
    EXPECT_EQ(R2_FileIOLoader::ResolvePath("/base/", "http://host/x.txt"), "/base/http/host/x.txt");
}

TEST_F(Resources2Test, BuiltInResourcesLoadByPathWithoutExtension) {
    auto request = world_.Api()->Load_Resources<std::string>("config/remote.json");
    ASSERT_TRUE(world_.RunUntil([&] { return request.IsDone(); }, 10));
    ASSERT_TRUE(request->isComplete()) << request->error;
    // Looks only for a brace, so the table's contents can change without breaking this test.
    EXPECT_NE(request->dataT->find('{'), std::string::npos);
    auto missing = world_.Api()->Load_Resources<std::string>("config/no_such_table");
    ASSERT_TRUE(world_.RunUntil([&] { return missing.IsDone(); }, 10));
    EXPECT_NE(missing->error.find("does not exist or not of requested type <Text>"),
              std::string::npos);
}

TEST_F(Resources2Test, ALoadedObjectStillInMemoryIsServedFromTheCache) {
    auto first = Local("a", nullptr);
    ASSERT_TRUE(world_.RunUntil([&] { return first.IsDone(); }, 10));
    // No global id is set, so this goes through the cache and not through a shared load. first
    // still holds the object, which keeps it alive to be found.
    auto again = Local("a", nullptr);
    world_.Frames(1);
    ASSERT_TRUE(again->isComplete());
    EXPECT_EQ(again->loaderName, "R2.Cache");
    EXPECT_EQ(again->dataT, first->dataT);
}

TEST(R2CacheTest, KeepsTheMostRecentAndForgetsDeadEntries) {
    // With room for two, the order from most to least recent is b, a after the adds, then a, b
    // after the Get, so adding c pushes out b.
    R2_Cache cache("test", 2);
    auto a = std::make_shared<const int>(1);
    auto b = std::make_shared<const int>(2);
    cache.Add("a", a);
    cache.Add("b", b);
    EXPECT_EQ(cache.Get("a"), a);  // a is now the most recent
    std::weak_ptr<const int> weakB = b;
    // Drops the test's own reference, leaving the cache as the only holder; weakB then shows
    // whether the cache has really let go.
    b.reset();
    cache.Add("c", std::make_shared<const int>(3));  // pushes out b, the least recent
    EXPECT_TRUE(weakB.expired());
    EXPECT_EQ(cache.Get("b"), nullptr);
    EXPECT_FALSE(cache.Contains("b"));  // the dead entry is gone
    EXPECT_NE(cache.Get("c"), nullptr);
    EXPECT_EQ(cache.HeldCount(), 2u);
    engine::LogCapture log;
    EXPECT_EQ(cache.Get(""), nullptr);
    EXPECT_TRUE(log.Contains("key should not be null or empty"));
}

TEST_F(Resources2Test, WebLoadsComeFromTheServerAndErrorsEndTheRequest) {
    test_support::LocalHttpServer server;
    server.Server().Get("/hello.txt", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello from the web", "text/plain");
    });
    auto hello = world_.Api()->Load_Web<std::string>(server.Url("/hello.txt"));
    // No handler is registered for this path, so the server answers 404, and that has to surface
    // in the request's error.
    auto missing = world_.Api()->Load_Web<std::string>(server.Url("/missing.txt"));
    ASSERT_TRUE(world_.RunUntil([&] { return hello.IsDone() && missing.IsDone(); }));
    ASSERT_TRUE(hello->isComplete()) << hello->error;
    EXPECT_EQ(*hello->dataT, "hello from the web");
    EXPECT_EQ(hello->loaderName, "Web");
    ASSERT_TRUE(missing->isError());
    EXPECT_NE(missing->error.find("404"), std::string::npos) << missing->error;
}

TEST_F(Resources2Test, AFailedDownloadIsRetriedAfterTheDelayUpToMaxRetry) {
    test_support::LocalHttpServer server;
    // Atomic because the handler counts on the server's thread while the test reads and resets the
    // value on its own.
    std::atomic<int> calls{0};
    server.Server().Get("/flaky.txt", [&](const httplib::Request&, httplib::Response& res) {
        // Calls 1 and 2 get a 503 and the third succeeds, so exactly two retries are needed.
        if (++calls < 3) {
            res.status = 503;
            return;
        }
        res.set_content("third time lucky", "text/plain");
    });
    R2_Config config = world_.Api()->Config();
    config.maxRetry = 2;
    config.retryDelay = 0.1f;
    world_.Api()->SetConfig(config, false);
    auto flaky = world_.Api()->Load_Web<std::string>(server.Url("/flaky.txt"));
    ASSERT_TRUE(world_.RunUntil([&] { return flaky.IsDone(); }));
    ASSERT_TRUE(flaky->isComplete()) << flaky->error;
    EXPECT_EQ(*flaky->dataT, "third time lucky");
    // retry counts the repeats and not the first try: three calls in all make 2.
    EXPECT_EQ(flaky->retry, 2);
    // One retry fewer than needed: the request ends with the server's error.
    calls = 0;
    config.maxRetry = 1;
    world_.Api()->SetConfig(config, false);
    // The query makes this a new address for the loader, so the text already loaded cannot answer
    // it, while the server still picks the same handler.
    auto gaveUp = world_.Api()->Load_Web<std::string>(server.Url("/flaky.txt?again"));
    ASSERT_TRUE(world_.RunUntil([&] { return gaveUp.IsDone(); }));
    EXPECT_TRUE(gaveUp->isError());
    // One try and one retry, both below the third call that would have succeeded.
    EXPECT_EQ(calls.load(), 2);
}

TEST_F(Resources2Test, WebCacheTriesTheLocalFileFirstThenTheWeb) {
    test_support::LocalHttpServer server;
    server.Server().Get("/only-web.txt", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("from the web", "text/plain");
    });
    R2_Config config = world_.Api()->Config();
    config.urlConfig.webPath = server.Url("/");
    world_.Api()->SetConfig(config, true);
    // a.txt exists only in the local folder and only-web.txt only on the server, so each request
    // can be met by just one of the two sources; loaderName shows which one answered.
    auto local = world_.Api()->Load_WebCache<std::string>("a.txt");
    auto web = world_.Api()->Load_WebCache<std::string>("only-web.txt");
    ASSERT_TRUE(world_.RunUntil([&] { return local.IsDone() && web.IsDone(); }));
    ASSERT_TRUE(local->isComplete() && web->isComplete()) << local->error << web->error;
    EXPECT_EQ(local->loaderName, "FileIO");
    EXPECT_EQ(*web->dataT, "from the web");
    EXPECT_EQ(web->loaderName, "Web");
}

}  // namespace
