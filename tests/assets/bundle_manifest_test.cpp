// Asset bundles through the loader: the manifest and its built-in copy, hash checks, the bundle
// cache and its clean-up, the transport modes and the cached-priority bonus.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "assets/r2_asset_bundle_manifest.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "services/local_http_server.h"

using namespace asset_test;

namespace {

// 32 equal hex digits have the form of a Hash128, so the result passes as the name of a cached
// bundle that no manifest lists.
std::string Hex(char digit) {
    return std::string(32, digit);
}

// Writes themes 0 to 2 for each test but leaves packing to the test, which picks the mode and may
// then swap or damage files. The content root is global and some tests redirect it, so it is
// remembered before the test and put back in TearDown.
class BundleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            MakeTheme(world_.Themes(), i);
    }
    void TearDown() override { engine::Resources::SetContentRoot(savedRoot_); }

    template <typename T>
    R2_Request<T> LoadAndWait(const std::string& id) {
        // The wait is checked with EXPECT because ASSERT cannot be used in a function that returns
        // a value. A request that timed out is therefore still returned, and callers have to check
        // isComplete or isError themselves.
        auto request = world_.Api()->Load_AssetBundle<T>(id);
        EXPECT_TRUE(world_.RunUntil([&] { return request.IsDone(); })) << id;
        return request;
    }
    // Serves the bundles folder over HTTP, counting requests per path.
    void ServeBundles(test_support::LocalHttpServer& server, std::map<std::string, int>& hits) {
        server.Server().Get(R"(/(.*))",
                            [this, &hits](const httplib::Request& req, httplib::Response& res) {
                                // Counted before the file is looked up, so requests answered with
                                // 404 count as well.
                                ++hits[req.path];
                                // The request path begins with a slash and can be appended
                                // directly. The file is read anew for each request, so a change on
                                // disk shows in the next answer.
                                const std::string file = world_.Bundles() + req.path;
                                if (!fs::is_regular_file(file)) {
                                    res.status = 404;
                                    return;
                                }
                                res.set_content(ReadText(file), "application/octet-stream");
                            });
        // Starts from the current configuration so that only the bundle address changes and the
        // retry and timeout values of AssetWorld stay.
        R2_Config config = world_.Api()->Config();
        config.urlConfig.assetBundlePath = server.Url("/");
        world_.Api()->SetConfig(config, true);
    }

    std::string savedRoot_ = engine::Resources::ContentRoot();
    AssetWorld world_;
};

TEST_F(BundleTest, AtlasAndBackgroundComeOutOfTheirBundles) {
    world_.Pack(R2_BundleMode::UNC);
    auto atlas = LoadAndWait<NamedSpriteAtlas>("card/2");
    ASSERT_TRUE(atlas->isComplete()) << atlas->error;
    EXPECT_EQ(atlas->dataT->name, "2");
    EXPECT_EQ(atlas->dataT->atlas.sprites.size(), 57u);
    // The atlas holds only a handle to its texture, so the pixels are fetched from the store.
    // MakeTheme gave sprite k the red value k in a picture one pixel high, so offset 54 * 4 = 216
    // must hold 54.
    const auto* pixels = engine::TextureStore::Get(atlas->dataT->atlas.texture);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->rgba[54 * 4], 54);  // sprite 54 sits at x = 54
    auto bg = LoadAndWait<engine::Sprite>("bg/bg1");
    ASSERT_TRUE(bg->isComplete()) << bg->error;
    EXPECT_EQ(bg->dataT->name, "bg1");
    EXPECT_EQ(bg->dataT->rect.w, 2);
}

// Plain UNC is covered by the fixture's tests. A new world is built in each round because its
// constructor sets the loader's mode and its destructor sets it back to UNC; Pack must be given
// the same mode, or the loader would look for other file names.
TEST(BundleModes, EveryTransportModeRoundTrips) {
    for (auto mode : {R2_BundleMode::UNC_ENCRYPT, R2_BundleMode::UNC_RECOMPRESS,
                      R2_BundleMode::UNC_ENCRYPT_RECOMPRESS}) {
        AssetWorld world(mode);
        for (int i = 0; i < 2; ++i)
            MakeTheme(world.Themes(), i);
        world.Pack(mode);
        auto atlas = world.Api()->Load_AssetBundle<NamedSpriteAtlas>("card/1");
        ASSERT_TRUE(world.RunUntil([&] { return atlas.IsDone(); }));
        ASSERT_TRUE(atlas->isComplete()) << static_cast<int>(mode) << ": " << atlas->error;
        EXPECT_EQ(atlas->dataT->atlas.sprites.size(), 57u);
    }
}

TEST_F(BundleTest, ManifestFallsBackToTheBuiltInCopy) {
    world_.Pack(R2_BundleMode::UNC);
    // The built-in copy lives in the content folder; the download address has no manifest.
    const std::string content = world_.Root() + "/content";
    fs::create_directories(content + "/bundles/ab");
    fs::copy_file(world_.Bundles() + "/ab/Linux", content + "/bundles/ab/Linux");
    engine::Resources::SetContentRoot(content);
    // Only the manifest is removed. The bundle for card/0 stays in the download folder, so the
    // load can still complete once the built-in manifest has told the loader about it.
    fs::remove(world_.Bundles() + "/unc/Linux/Linux");
    engine::LogCapture log;
    auto atlas = LoadAndWait<NamedSpriteAtlas>("card/0");
    EXPECT_TRUE(log.Contains("OnManifestLocalError"));
    ASSERT_TRUE(atlas->isComplete()) << atlas->error;
    EXPECT_TRUE(R2_AssetBundleManifest::Find("")->localManifest);
}

TEST_F(BundleTest, DamagedManifestWithoutBuiltInCopyEndsRequestsWithAnError) {
    world_.Pack(R2_BundleMode::UNC);
    // Points at a folder that was never created, which takes away the built-in copy; with one
    // present, the load could recover as in the test above.
    engine::Resources::SetContentRoot(world_.Root() + "/empty-content");
    WriteText(world_.Bundles() + "/unc/Linux/Linux", "garbage");
    engine::LogCapture log;
    auto atlas = LoadAndWait<NamedSpriteAtlas>("card/0");
    // The request has to end by itself: if it stayed pending on the missing manifest, the wait in
    // LoadAndWait would run out instead.
    ASSERT_TRUE(atlas->isError());
    EXPECT_NE(atlas->error.find("Manifest error"), std::string::npos) << atlas->error;
    EXPECT_TRUE(log.Contains("ManifestError"));
}

TEST_F(BundleTest, ABundleWhoseHashDiffersFromTheManifestIsRefused) {
    world_.Pack(R2_BundleMode::UNC);
    // Another theme's bundle in place of card/1: a whole, valid container, but not the one the
    // manifest names.
    fs::copy_file(world_.Bundles() + "/unc/Linux/card/2", world_.Bundles() + "/unc/Linux/card/1",
                  fs::copy_options::overwrite_existing);
    engine::LogCapture log;
    auto atlas = LoadAndWait<NamedSpriteAtlas>("card/1");
    ASSERT_TRUE(atlas->isError());
    EXPECT_NE(atlas->error.find("hash mismatch"), std::string::npos) << atlas->error;
    // The log names the bundle that was asked for, card/1, although the bytes came from card/2.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bundle error:: card/1:"));
}

TEST_F(BundleTest, WebBundlesAreCheckedCachedAndThenServedFromTheCache) {
    world_.Pack(R2_BundleMode::UNC);
    test_support::LocalHttpServer server;
    std::map<std::string, int> hits;
    ServeBundles(server, hits);
    auto atlas = LoadAndWait<NamedSpriteAtlas>("card/1");
    ASSERT_TRUE(atlas->isComplete()) << atlas->error;
    // The manifest supplies the hash under which the bundle is cached, so looking it up here also
    // shows that the checked download was stored under the expected name.
    const auto hash = *R2_AssetBundleManifest::Find("")->GetHash128("card/1");
    EXPECT_TRUE(R2_AssetBundle::HasCache(hash));
    EXPECT_EQ(hits["/unc/Linux/card/1"], 1);
    // The next run takes the bundle from the cache: the manifest is fetched again, the bundle
    // is not.
    world_.Restart();
    auto again = LoadAndWait<NamedSpriteAtlas>("card/1");
    ASSERT_TRUE(again->isComplete()) << again->error;
    EXPECT_EQ(hits["/unc/Linux/card/1"], 1);
    // The map belongs to the test and lives through Restart, so it adds up both runs: 1 + 1
    // requests for the manifest against 1 + 0 for the bundle.
    EXPECT_EQ(hits["/unc/Linux/Linux"], 2);
}

TEST_F(BundleTest, ADamagedCacheFileIsDroppedAndTheBundleFetchedAgain) {
    world_.Pack(R2_BundleMode::UNC);
    test_support::LocalHttpServer server;
    std::map<std::string, int> hits;
    ServeBundles(server, hits);
    ASSERT_TRUE(LoadAndWait<NamedSpriteAtlas>("card/1")->isComplete());
    const auto cacheFile =
        R2_AssetBundle::CachePath(*R2_AssetBundleManifest::Find("")->GetHash128("card/1"));
    std::string bytes = ReadText(cacheFile);
    // Changes one byte in the middle and keeps the file size, so the damage can be noticed only by
    // checking the content.
    bytes[bytes.size() / 2] ^= 0x5a;
    WriteText(cacheFile, bytes);
    world_.Restart();
    engine::LogCapture log;
    auto again = LoadAndWait<NamedSpriteAtlas>("card/1");
    ASSERT_TRUE(again->isComplete()) << again->error;
    // Logged as a warning and not an error, because the load recovers by downloading the bundle
    // again.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is damaged, fetching again"));
    // One request from the first run and one after the damaged file was dropped. The comparison
    // below shows that the new download also replaced the cache file; in UNC mode the two are
    // equal byte for byte.
    EXPECT_EQ(hits["/unc/Linux/card/1"], 2);
    EXPECT_EQ(ReadText(cacheFile), ReadText(world_.Bundles() + "/unc/Linux/card/1"));
}

TEST_F(BundleTest, TamperedWebDownloadIsRefusedAndNotCached) {
    // Packing comes first, so the manifest keeps the hash of the real card/1 when the file is
    // replaced afterwards. The other theme's bundle is a valid container, and only the hash gives
    // it away.
    world_.Pack(R2_BundleMode::UNC);
    fs::copy_file(world_.Bundles() + "/unc/Linux/card/2", world_.Bundles() + "/unc/Linux/card/1",
                  fs::copy_options::overwrite_existing);
    test_support::LocalHttpServer server;
    std::map<std::string, int> hits;
    ServeBundles(server, hits);
    auto atlas = LoadAndWait<NamedSpriteAtlas>("card/1");
    ASSERT_TRUE(atlas->isError());
    EXPECT_NE(atlas->error.find("hash mismatch"), std::string::npos) << atlas->error;
    const auto hash = *R2_AssetBundleManifest::Find("")->GetHash128("card/1");
    // A refused download must leave nothing under the expected hash, where a later run would look
    // for the real bundle.
    EXPECT_FALSE(R2_AssetBundle::HasCache(hash));
}

TEST_F(BundleTest, OversizedWebDownloadIsRefused) {
    world_.Pack(R2_BundleMode::UNC);
    // The server answers card/1 with far more bytes than the manifest allows.
    WriteText(world_.Bundles() + "/unc/Linux/card/1", std::string(5 << 20, 'x'));
    test_support::LocalHttpServer server;
    std::map<std::string, int> hits;
    ServeBundles(server, hits);
    auto atlas = LoadAndWait<NamedSpriteAtlas>("card/1");
    ASSERT_TRUE(atlas->isError());
    EXPECT_FALSE(R2_AssetBundle::HasCache(*R2_AssetBundleManifest::Find("")->GetHash128("card/1")));
}

TEST_F(BundleTest, DependenciesLoadFirstAndAFailedOneFailsTheAsset) {
    world_.Pack(R2_BundleMode::UNC);
    // Rewrite the manifest so that card/1 depends on bg/bg1 (and names itself, which is skipped).
    const std::string manifestPath = world_.Bundles() + "/unc/Linux/Linux";
    // The manifest is itself a bundle with one text asset, so changing it means unpacking the
    // container, parsing the table, editing it and packing it again. The hashes in the table are
    // kept, so the untouched bundles still match.
    const std::string bytes = ReadText(manifestPath);
    std::string error;
    auto manifest = BundleFile::Parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
    ASSERT_TRUE(manifest) << error;
    // Points into the parsed manifest, which therefore has to stay alive until the text has been
    // copied out.
    const auto* text = manifest->Find("assetbundlemanifest", BundleAssetKind::Text);
    auto table = R2_AssetBundleManifest::ParseTable(
        std::string(text->data.begin(), text->data.end()), error);
    ASSERT_TRUE(table) << error;
    (*table)["card/1"].dependencies = {"bg/bg1", "card/1", ""};
    BundleFile rewritten;
    const std::string described = R2_AssetBundleManifest::Describe(*table);
    rewritten.Add("assetbundlemanifest", BundleAssetKind::Text,
                  std::vector<std::uint8_t>(described.begin(), described.end()));
    const auto out = rewritten.Serialise();
    WriteText(manifestPath, std::string(out.begin(), out.end()));

    auto atlas = LoadAndWait<NamedSpriteAtlas>("card/1");
    ASSERT_TRUE(atlas->isComplete()) << atlas->error;
    // The test never asks for bg/bg1 itself, so its data being present shows that it was loaded on
    // behalf of card/1.
    const auto dependency = R2_AssetBundleManifest::Find("")->GetBundle("bg/bg1");
    ASSERT_NE(dependency, nullptr);
    EXPECT_TRUE(dependency->Data());

    // A fresh loader is needed here: the old one already holds bg/bg1 and would not notice that
    // its file is gone.
    world_.Restart();
    fs::remove(world_.Bundles() + "/unc/Linux/bg/bg1");
    auto broken = LoadAndWait<NamedSpriteAtlas>("card/1");
    ASSERT_TRUE(broken->isError());
    // The error passed up to card/1 names the dependency that failed, so the cause can be seen
    // from the asset that was requested.
    EXPECT_NE(broken->error.find("Bundle error:: bg/bg1"), std::string::npos) << broken->error;
}

TEST_F(BundleTest, ManifestLoadDeletesStaleCacheFilesOnly) {
    world_.Pack(R2_BundleMode::UNC_ENCRYPT);
    // Pack hands its mode to the packer only. The loader has its own, still UNC from the world's
    // constructor, so it has to be switched as well.
    R2_AssetBundle::SetMode(R2_BundleMode::UNC_ENCRYPT);  // cache files carry ".c"
    const std::string cache = world_.CacheFolder();
    // Only this file meets each condition for deletion: the extension of the current mode, a name
    // that is a hash, and a hash the manifest does not list. The other three fail on the extension
    // or on the name and must survive.
    WriteText(cache + Hex('a') + ".c", "old bundle");
    WriteText(cache + Hex('b') + ".txt", "other extension");
    WriteText(cache + "notes.c", "not a hash");
    WriteText(cache + "Linux.c", "the manifest's own cache file");
    // Loading any bundle brings in the manifest first, and that is what sets off the clean-up
    // checked below.
    auto atlas = LoadAndWait<NamedSpriteAtlas>("card/0");
    ASSERT_TRUE(atlas->isComplete()) << atlas->error;
    EXPECT_FALSE(fs::exists(cache + Hex('a') + ".c"));
    EXPECT_TRUE(fs::exists(cache + Hex('b') + ".txt"));
    EXPECT_TRUE(fs::exists(cache + "notes.c"));
    EXPECT_TRUE(fs::exists(cache + "Linux.c"));
}

TEST_F(BundleTest, ACachedBundleStartsBeforeAnUncachedOneOfEqualPriority) {
    world_.Pack(R2_BundleMode::UNC);
    // Whether card/2 is cached can be told only from its hash, which the manifest supplies.
    // Loading it up front makes the bonus visible as soon as the request is made.
    auto warm = LoadAndWait<NamedSpriteAtlas>("card/0");  // the manifest is loaded now
    ASSERT_TRUE(warm->isComplete());
    const auto manifest = R2_AssetBundleManifest::Find("");
    // Put card/2 into the cache by hand, as a download would have left it.
    fs::copy_file(world_.Bundles() + "/unc/Linux/card/2",
                  R2_AssetBundle::CachePath(*manifest->GetHash128("card/2")));
    R2_Config config = world_.Api()->Config();
    // With a single loader the requests have to start one after the other, so the order of
    // starting shows which one was preferred.
    config.maxLoaders = 1;
    world_.Api()->SetConfig(config, false);
    std::vector<std::string> started;
    auto one = world_.Api()->Load_AssetBundle<engine::Sprite>("bg/bg1");
    // Loads do not start inside Load_AssetBundle but when frames run, so a callback added right
    // after the call still sees the start.
    one->AddOnStart([&] { started.push_back("bg/bg1"); });
    auto two = world_.Api()->Load_AssetBundle<NamedSpriteAtlas>("card/2");
    two->AddOnStart([&] { started.push_back("card/2"); });
    // Both requests have the same base priority of 0; being in the cache adds 1000 to card/2,
    // which puts it ahead of bg/bg1 although that was requested first.
    EXPECT_EQ(two->EffectivePriority(), 1000);
    EXPECT_EQ(one->EffectivePriority(), 0);
    ASSERT_TRUE(world_.RunUntil([&] { return one.IsDone() && two.IsDone(); }));
    EXPECT_EQ(started, (std::vector<std::string>{"card/2", "bg/bg1"}));
}

TEST(BundleModes, TwoManifestsNeedingDecompressionUseDifferentFrames) {
    AssetWorld world(R2_BundleMode::UNC_RECOMPRESS);
    MakeTheme(world.Themes(), 0);
    world.Pack(R2_BundleMode::UNC_RECOMPRESS);
    // A second bundle group: its manifest "extra" sits next to the platform's.
    fs::copy_file(world.Bundles() + "/unc/Linux/Linux.r", world.Bundles() + "/unc/Linux/extra.r");
    // The frames are collected from the " Decompress : " log lines, so the loader's logging has to
    // be on. The flag is static and is switched off again below.
    Resources2::LOG_ENABLE = true;
    std::vector<long long> frames;
    const int token = engine::Log::AddListener([&](engine::LogLevel, std::string_view line) {
        if (line.find(" Decompress : ") != std::string_view::npos)
            frames.push_back(engine::Time::Frame());
    });
    auto first = world.Api()->Load_AssetBundle<NamedSpriteAtlas>("card/0");
    // The part before the colon selects the manifest, so this request needs "extra" and not the
    // platform's own manifest.
    auto second = world.Api()->Load_AssetBundle<engine::Sprite>("extra:bg/bg0");
    // Asserted only after the clean-up: the listener refers to the local vector, and leaving the
    // test early would keep it registered, and logging on, after the vector is gone.
    const bool done = world.RunUntil([&] { return first.IsDone() && second.IsDone(); });
    engine::Log::RemoveListener(token);
    Resources2::LOG_ENABLE = false;
    ASSERT_TRUE(done);
    EXPECT_TRUE(first->isComplete()) << first->error;
    EXPECT_TRUE(second->isComplete()) << second->error;
    // Two manifests and two bundles, each decompressed in a frame of its own.
    ASSERT_EQ(frames.size(), 4u);
    // Frame numbers never go down, so comparing neighbours is enough to show that the four frames
    // are distinct.
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i], frames[i - 1]);
}

}  // namespace
