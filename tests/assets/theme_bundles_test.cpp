// The game's own bundles, as the build packs them from the committed theme pictures.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "assets/load_asset_bundles.h"

using namespace asset_test;

namespace {

TEST(ThemeBundles, EveryThemeLoadsFullAtlasAndBackground) {
    AssetWorld world;
    R2_Config config = world.Api()->Config();
    config.urlConfig.assetBundlePath = std::string(SPIDER_TEST_BUNDLE_DIR) + "/";
    world.Api()->SetConfig(config, true);
    for (int theme = 0; fs::is_directory(std::string(SPIDER_CONTENT_DIR_FOR_TESTS) + "/themes/" +
                                         std::to_string(theme));
         ++theme) {
        auto atlas =
            world.Api()->Load_AssetBundle<NamedSpriteAtlas>("card/" + std::to_string(theme));
        auto bg = world.Api()->Load_AssetBundle<engine::Sprite>("bg/bg" + std::to_string(theme));
        ASSERT_TRUE(world.RunUntil([&] { return atlas.IsDone() && bg.IsDone(); }));
        ASSERT_TRUE(atlas->isComplete()) << theme << ": " << atlas->error;
        ASSERT_TRUE(bg->isComplete()) << theme << ": " << bg->error;
        EXPECT_EQ(atlas->dataT->name, std::to_string(theme));
        EXPECT_EQ(bg->dataT->name, "bg" + std::to_string(theme));
        for (int k = 0; k <= 54; ++k)
            EXPECT_TRUE(atlas->dataT->atlas.Find(std::to_string(k))) << theme << " sprite " << k;
        engine::TextureStore::Destroy(atlas->dataT->atlas.texture);
        engine::TextureStore::Destroy(bg->dataT->texture);
    }
}

TEST(ThemeBundles, TheCommittedBuiltInManifestMatchesTheBuiltBundles) {
    // The built-in copy is what the game falls back to without a manifest download; a theme
    // regenerated without scripts/make-bundles.sh would leave it naming old hashes.
    const std::string built = ReadText(std::string(SPIDER_TEST_BUNDLE_DIR) + "/ab/Linux");
    const std::string committed =
        ReadText(std::string(SPIDER_CONTENT_DIR_FOR_TESTS) + "/bundles/ab/Linux");
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built, committed) << "run scripts/make-bundles.sh and commit content/bundles/ab";
}

}  // namespace
