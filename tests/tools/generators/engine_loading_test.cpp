// The committed theme pictures and sound clips, read the way the game reads them: through the
// engine's atlas, picture and sound decoders, without a single warning.
#include "test_support/content_dir.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/sprite_atlas.h"
#include "engine/texture_store.h"
#include "tools/sound_generator/sound_library.h"

namespace {

namespace fs = std::filesystem;

// The environment variable wins; without it the shared helper searches upwards from the
// executable, so the tests also run outside CTest.
std::string ContentDir() {
    const char* dir = std::getenv("SPIDER_CONTENT_DIR");
    return dir != nullptr ? std::string(dir) : test_support::ContentDir();
}

// Theme folders are numbered from 0 without gaps: the loop stops at the first missing number, so a
// folder after a gap would not be seen.
std::vector<std::string> ThemeFolders() {
    std::vector<std::string> folders;
    for (int theme = 0; fs::exists(ContentDir() + "/themes/" + std::to_string(theme)); ++theme) {
        folders.push_back(ContentDir() + "/themes/" + std::to_string(theme));
    }
    return folders;
}

TEST(CommittedThemesTest, EveryAtlasLoadsWithConsecutiveSpritesAndNoWarning) {
    const auto folders = ThemeFolders();
    // Without a minimum, a wrong content folder would give an empty list and the loop below would
    // check nothing.
    ASSERT_GE(folders.size(), 6u);
    for (const std::string& folder : folders) {
        engine::LogCapture log;
        const auto atlas =
            engine::LoadSpriteAtlasFiles(folder + "/cards.png", folder + "/cards.json");
        ASSERT_TRUE(atlas.has_value()) << folder;
        // GoogleTest evaluates the message only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.Lines().empty()) << folder << ": " << log.Lines().front().text;
        ASSERT_GE(atlas->sprites.size(), 55u) << folder;
        // The theme loader takes sprites by number, 0 up to the count minus one.
        for (std::size_t i = 0; i < atlas->sprites.size(); ++i) {
            // Looked up by number as text, so a gap in the names fails even when the count is
            // right.
            const auto sprite = atlas->Find(std::to_string(i));
            ASSERT_TRUE(sprite.has_value()) << folder << " sprite " << i;
            EXPECT_EQ(sprite->rect.w, 200);
            EXPECT_EQ(sprite->rect.h, 280);
        }
        // Frees this theme's texture before the next atlas is loaded, so they do not pile up over
        // the loop.
        engine::TextureStore::Destroy(atlas->texture);
    }
    // Theme 0 offers several backs from sprite 55 on.
    const auto first =
        engine::LoadSpriteAtlasFiles(folders[0] + "/cards.png", folders[0] + "/cards.json");
    ASSERT_TRUE(first.has_value());
    // Sprite 56 together with 55 makes at least two backs.
    EXPECT_TRUE(first->Find("56").has_value());
}

TEST(CommittedThemesTest, EveryBackgroundAndPreviewIsAPicture) {
    for (const std::string& folder : ThemeFolders()) {
        const auto background = engine::Image::LoadFile(folder + "/background.png");
        ASSERT_TRUE(background.has_value()) << folder;
        // One square picture serves both orientations: a 9:16 and a 16:9 crop of its middle.
        EXPECT_EQ(background->width, background->height);
        // With a side of 1920 or more, a 1920 by 1080 crop, or the same upright, needs no
        // enlarging.
        EXPECT_GE(background->width, 1920);
        const auto preview = engine::Image::LoadFile(folder + "/preview.png");
        ASSERT_TRUE(preview.has_value()) << folder;
        // Previews are upright, taller than they are wide.
        EXPECT_LT(preview->width, preview->height);
    }
}

TEST(CommittedSoundsTest, EveryClipDecodesWithTheEngine) {
    // The recipes supply the file names, so a recipe without its committed clip fails here.
    for (const auto& recipe : Morvik::Spider::Tools::Sounds::SoundLibrary::Recipes()) {
        const std::string file = ContentDir() + "/sounds/" + recipe.name + ".wav";
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration. A file that
        // cannot be opened gives an empty vector, which the null check on the clip then has to
        // catch.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        engine::LogCapture log;
        const auto clip = engine::AudioClip::FromWav(bytes, recipe.name);
        ASSERT_NE(clip, nullptr) << file;
        EXPECT_TRUE(log.Lines().empty()) << file;
        EXPECT_EQ(clip->SampleRate(), 44100);
        // At 44100 samples a second, 0.03 seconds is 1323 samples, so an empty or cut-off clip
        // fails.
        EXPECT_GT(clip->Seconds(), 0.03) << file;
    }
}

}  // namespace
