// The theme picture loader: which loads run, what is shown, queued sprite requests, the card
// back variants, doneLoading and the fallback to theme 0.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "assets/load_asset_bundles.h"
#include "assets/scene_object_utils.h"
#include "engine/log.h"

using namespace asset_test;

namespace {

// The red value of a test sprite's pixel: its number in the atlas (see MakeTheme).
int SpriteNumber(const std::optional<engine::Sprite>& sprite) {
    // No sprite and a texture that is gone from the store both give -1, which no pixel can hold,
    // as a colour byte lies between 0 and 255.
    if (!sprite)
        return -1;
    const auto* image = engine::TextureStore::Get(sprite->texture);
    // Pixels take four bytes each, so rect.x * 4 is the red byte of that column in the image's
    // first row: a sprite at x = 7 is read from byte 28. rect.y plays no part.
    return image == nullptr ? -1 : image->rgba[static_cast<std::size_t>(sprite->rect.x) * 4];
}
// The green value: the theme the atlas belongs to.
int SpriteTheme(const std::optional<engine::Sprite>& sprite) {
    if (!sprite)
        return -1;
    const auto* image = engine::TextureStore::Get(sprite->texture);
    return image == nullptr ? -1 : image->rgba[static_cast<std::size_t>(sprite->rect.x) * 4 + 1];
}

// Tests steer the loader through selected_ and cardBackVariant_ and read what it showed from
// shown_ and shownNames_. The callbacks set in SetUp capture this fixture, so they are valid only
// as long as the running test.
class LoadAssetBundlesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Themes 0 to 5 have to be made before Pack, which builds the bundles from them.
        for (int i = 0; i < 6; ++i)
            MakeTheme(world_.Themes(), i, i == 4 ? 56 : 57);
        world_.Pack(R2_BundleMode::UNC);
        loader_ = LoadAssetBundles::Instance();
        // Read at the time of each call, not copied: a test switches theme by assigning selected_
        // before its next request.
        loader_->selectedTheme = [this] { return selected_; };
        loader_->theme0CardBack = [this] { return cardBackVariant_; };
        // The index is the theme that was asked for, even when the picture is another's: with bg3
        // removed, shown_ still holds 3.
        loader_->OnChangeBg.Subscribe([this](const engine::Sprite& sprite, int index) {
            shown_.push_back(index);
            shownNames_.push_back(sprite.name);
        });
    }
    bool Settle() {
        // Waits for both kinds of load, so it also covers a load that starts when another ends.
        // The result is asserted because expectations on a half-finished load would mean nothing.
        return world_.RunUntil(
            [&] { return !loader_->BgLoadUnderWay() && !loader_->AtlasLoadUnderWay(); });
    }
    void RemoveBundle(const std::string& name) {
        // The name is the path below the platform folder, such as card/3. fs::remove only returns
        // false for a file that does not exist, so the name must match the packed one exactly.
        fs::remove(world_.Bundles() + "/unc/Linux/" + name);
    }

    AssetWorld world_;
    LoadAssetBundles* loader_ = nullptr;
    int selected_ = 0;
    int cardBackVariant_ = 0;
    std::vector<int> shown_;
    std::vector<std::string> shownNames_;
};

TEST_F(LoadAssetBundlesTest, ABurstOfBackgroundRequestsLoadsTheFirstAndTheLatestOnly) {
    // No frame runs between the three calls, so 1 is still loading when 2 and 3 arrive. Request 3
    // replaces the waiting 2, which leaves two loads: bg1, then bg3.
    loader_->LoadBgAsset(1);
    loader_->LoadBgAsset(2);
    loader_->LoadBgAsset(3);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(loader_->BundleLoads(), 2);
    ASSERT_EQ(loader_->BgSprite.size(), 2u);
    EXPECT_EQ(loader_->BgSprite[0].name, "bg1");
    EXPECT_EQ(loader_->BgSprite[1].name, "bg3");
    // bg1 was loaded and kept in BgSprite, but a newer request had overtaken it by then, so it is
    // never shown.
    EXPECT_EQ(shown_, std::vector<int>{3});
}

TEST_F(LoadAssetBundlesTest, SwitchingBackToASeenThemeNeedsNoLoadAndAnswersEveryRequest) {
    // Visits theme 2, then 5, then 2 again. The expected answers are face 7, theme 5's back (52),
    // then theme 2's pile (54) and back (52); the exact list also proves that no request is
    // dropped or answered twice.
    selected_ = 2;
    std::vector<int> answers;
    loader_->GetSpriteCardFace(7, [&](const auto& s) { answers.push_back(SpriteNumber(s)); });
    ASSERT_TRUE(Settle());
    selected_ = 5;
    loader_->GetSpriteCardBack([&](const auto& s) { answers.push_back(SpriteNumber(s)); });
    ASSERT_TRUE(Settle());
    const int loadsBefore = loader_->BundleLoads();
    selected_ = 2;
    loader_->GetSpritePile([&](const auto& s) { answers.push_back(SpriteNumber(s)); });
    loader_->GetSpriteCardBack([&](const auto& s) { answers.push_back(SpriteNumber(s)); });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(loader_->BundleLoads(), loadsBefore);  // theme 2 came from memory
    EXPECT_EQ(answers, (std::vector<int>{7, 52, 54, 52}));
    EXPECT_EQ(loader_->_CurrentListCardSpriteId, 2);
}

TEST_F(LoadAssetBundlesTest, Theme0BackFollowsTheRemoteVariantBoundedToTheAtlas) {
    struct Case {
        int variant;
        int expected;
    };
    // Theme 0's back is sprite 55 plus the variant, held to 56 at most: 0 gives 55, 1 gives 56,
    // and 40 gives 56 instead of 95.
    for (const Case& c : {Case{0, 55}, Case{1, 56}, Case{40, 56}}) {
        cardBackVariant_ = c.variant;
        // SpriteNumber never returns -2, so a callback that did not run can be told from one that
        // got no sprite (-1).
        int got = -2;
        loader_->GetSpriteCardBack([&](const auto& s) { got = SpriteNumber(s); });
        ASSERT_TRUE(Settle());
        EXPECT_EQ(got, c.expected) << "variant " << c.variant;
    }
}

TEST_F(LoadAssetBundlesTest, FaceRequestsBeforeTheAtlasAreAnsweredInRequestOrder) {
    selected_ = 3;
    std::vector<int> answers;
    // Two packs' worth of requests, each face twice, made without a frame in between so that all
    // of them must queue behind a single atlas load.
    for (int card = 0; card < 104; ++card)
        loader_->GetSpriteCardFace(card % 52,
                                   [&](const auto& s) { answers.push_back(SpriteNumber(s)); });
    EXPECT_EQ(loader_->loadCFAction.size(), 104u);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(answers.size(), 104u);
    for (int card = 0; card < 104; ++card)
        EXPECT_EQ(answers[card], card % 52);
    EXPECT_TRUE(loader_->loadCFAction.empty());
    EXPECT_EQ(loader_->BundleLoads(), 1);
}

TEST_F(LoadAssetBundlesTest, DoneLoadingAfterTheSecondSuccessfulLoad) {
    selected_ = 1;
    loader_->LoadBgAsset(1);
    // Only the background has been asked for here, so one success is counted and doneLoading has
    // to stay false until the atlas arrives as well.
    world_.RunUntil([&] { return !loader_->BgLoadUnderWay(); });
    EXPECT_FALSE(loader_->doneLoading);
    loader_->GetSpriteCardBack([](const auto&) {});
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(loader_->doneLoading);
    EXPECT_FALSE(loader_->picturesMissing);
    EXPECT_EQ(loader_->currentProcess, 2);
}

TEST_F(LoadAssetBundlesTest, AMissingThemeFallsBackToTheme0WithALogLine) {
    // Both bundles go before the first request, while theme 0's stay in place to serve as the
    // fallback.
    RemoveBundle("card/3");
    RemoveBundle("bg/bg3");
    selected_ = 3;
    // The capture has to exist before the loads start, or their error lines would be missed.
    engine::LogCapture log;
    std::optional<engine::Sprite> face;
    loader_->LoadBgAsset(3);
    loader_->GetSpriteCardFace(12, [&](const auto& s) { face = s; });
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "loadCFAssetIEnumerator error "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadBgAssetIEnumerator error "));
    EXPECT_TRUE(log.Contains("using theme 0's"));
    // The card is still number 12, but its green value is 0: the fallback changes the atlas, not
    // the sprite asked for.
    EXPECT_EQ(SpriteNumber(face), 12);
    EXPECT_EQ(SpriteTheme(face), 0);
    EXPECT_EQ(shown_, std::vector<int>{3});
    EXPECT_TRUE(loader_->doneLoading);
    EXPECT_FALSE(loader_->picturesMissing);
}

TEST_F(LoadAssetBundlesTest, WhenTheme0FailsTooStartUpStillEndsWithPicturesMissing) {
    // Takes away the wanted theme and its fallback, so neither load can succeed by either route.
    for (const char* name : {"card/3", "bg/bg3", "card/0", "bg/bg0"})
        RemoveBundle(name);
    selected_ = 3;
    int answered = 0;
    // Starts out holding a sprite, so the empty value checked below can only have come from the
    // callback.
    std::optional<engine::Sprite> face = engine::Sprite{};
    loader_->LoadBgAsset(3);
    loader_->GetSpriteCardFace(5, [&](const auto& s) {
        ++answered;
        face = s;
    });
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(loader_->doneLoading);
    EXPECT_TRUE(loader_->picturesMissing);
    // currentProcess counts successful loads only, so it stays 0 here although doneLoading is set.
    // Start-up ends on failure too, with picturesMissing telling the two outcomes apart.
    EXPECT_EQ(loader_->currentProcess, 0);
    // The request fails once for theme 3 and once for theme 0, yet its caller hears of it a single
    // time, after the last attempt.
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(face.has_value());
    EXPECT_TRUE(shown_.empty());
}

TEST_F(LoadAssetBundlesTest, ALoadThatNeverEndsIsCutOffByTheDeadline) {
    // The load must be under way before the loader's step is switched off, since the deadline is
    // measured on a load that has begun.
    loader_->LoadBgAsset(1);
    // The loader's frame step is stopped, so no load can end.
    world_.Api()->SetEnabled(false);
    // At 60 frames a second this stops 10 frames short of the deadline; the 20 frames that follow
    // end 10 past it. The margins keep the test from depending on the exact frame.
    world_.Frames(static_cast<int>(LoadAssetBundles::kLoadDeadlineSeconds * 60) - 10);
    EXPECT_FALSE(loader_->doneLoading);
    world_.Frames(20);
    EXPECT_TRUE(loader_->doneLoading);
    EXPECT_TRUE(loader_->picturesMissing);
}

}  // namespace

namespace {

TEST(SceneObjectUtilsTest, ScreenSizeAndAspectAreTakenOnceShortSideFirst) {
    engine::backend::HeadlessOptions options;
    // A landscape screen of 1920 by 1080, so a result of 1080 by 1920 shows that the sides were
    // put in order and not merely copied. The aspect is then 0.5625.
    options.screen = {1920, 1080, {0, 0, 1920, 1080}, 160};
    engine::backend::HeadlessPlatform platform(options);
    engine::Engine engine(platform);
    engine.RunFrame();
    // The size is kept between calls, so values from an earlier test must be dropped before the
    // first read; the Reset at the end does the same for later tests.
    SceneObjectUtils::Reset();
    EXPECT_EQ(SceneObjectUtils::ScreenSize().x, 1080);
    EXPECT_EQ(SceneObjectUtils::ScreenSize().y, 1920);
    EXPECT_NEAR(SceneObjectUtils::CameraAspect(), 1080.0f / 1920.0f, 1e-5);
    platform.Rotate(true);
    engine.RunFrame();
    EXPECT_EQ(SceneObjectUtils::ScreenSize().x, 1080);  // kept whatever the orientation
    SceneObjectUtils::Reset();
}

}  // namespace

namespace {

TEST_F(LoadAssetBundlesTest, ThemeInMemoryAndANewerRequestNeverRunTwoAtlasLoadsAtOnce) {
    selected_ = 2;
    loader_->GetSpriteCardFace(0, [](const auto&) {});
    ASSERT_TRUE(Settle());
    // Theme 2 is in memory; asking for it while theme 5 is the latest request ends at once and
    // goes straight on to theme 5, which must count as the load under way.
    selected_ = 5;
    int answered = 0;
    loader_->GetSpriteCardFace(1, [&](const auto&) { ++answered; });  // lastIndexCf = 5
    EXPECT_TRUE(loader_->AtlasLoadUnderWay());
    const int loads = loader_->BundleLoads();
    // Theme 5 is already loading, so this request has to join that load. The final total of 2 is
    // one load for theme 2 and one for theme 5.
    loader_->LoadCFAsset(5);
    EXPECT_EQ(loader_->BundleLoads(), loads);  // no second load of theme 5
    ASSERT_TRUE(Settle());
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(loader_->BundleLoads(), 2);
}

}  // namespace
