/*
 * Puts picture encoding and decoding, the texture store and sprite atlas loading through their
 * paces with real bytes and temporary files. Gradient supplies most of the pixels, and the failure
 * cases pair a refused result with a LogCapture lookup, so a silent rejection fails as well. The
 * atlas fixture saves an 8x8 picture before each test; the test then writes its JSON table beside
 * it, and only after that calls the loader. A loaded atlas holds a texture id in the shared store,
 * so the tests that get one destroy that texture at their end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stb_image_write.h>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/sprite_atlas.h"
#include "engine/texture_store.h"
#include "test_support/temp_folder.h"

namespace engine {
namespace {

// A small picture whose every pixel differs, with transparent and half-transparent texels,
// so a channel swap, a flipped row order or a lost alpha shows up.
ImageData Gradient(int width, int height) {
    ImageData image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The cast keeps the low eight bits: at width 8 the last column's 7 * 40 = 280 is
            // stored as 24. Red and green do not wrap up to width 7 and height 5.
            image.rgba.push_back(static_cast<std::uint8_t>(x * 40));
            image.rgba.push_back(static_cast<std::uint8_t>(y * 60));
            image.rgba.push_back(static_cast<std::uint8_t>(200 - x * 10));
            // Alpha cycles through 0, 127 and 254. The texel at (0, 0) has alpha 0 but blue 200,
            // so a codec that drops the colour under transparent texels is caught too.
            image.rgba.push_back(static_cast<std::uint8_t>((x + y) % 3 * 127));
        }
    }
    return image;
}

// Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
// statement, so the file is complete before a loader opens it.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Image, PngRoundTripKeepsEveryChannelAndRowOrder) {
    // Width and height differ, so swapping them cannot go unnoticed.
    ImageData original = Gradient(5, 3);
    std::vector<std::uint8_t> png = Image::EncodePng(original);
    std::optional<ImageData> decoded = Image::Decode(png, "round trip");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(Image, DecodesJpeg) {
    // A flat 16x8 orange, written by stb's JPEG encoder: lossy, so colours are compared loosely.
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 16 * 8; ++i)
        rgb.insert(rgb.end(), {240, 140, 20});
    std::vector<std::uint8_t> jpeg;
    // The encoder may hand over its output in several chunks, so the callback appends to the
    // vector passed as context instead of assigning to it.
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data),
                        static_cast<std::uint8_t*>(data) + size);
        },
        &jpeg, 16, 8, 3, rgb.data(), 90);
    std::optional<ImageData> decoded = Image::Decode(jpeg, "orange.jpg");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 16);
    EXPECT_EQ(decoded->height, 8);
    EXPECT_NEAR(decoded->rgba[0], 240, 6);
    EXPECT_NEAR(decoded->rgba[1], 140, 6);
    EXPECT_NEAR(decoded->rgba[2], 20, 6);
    EXPECT_EQ(decoded->rgba[3], 255) << "a picture without alpha is opaque";
}

TEST(Image, EncodingTheSamePixelsTwiceGivesTheSameBytes) {
    // Each side builds its own picture, so equal bytes mean the output depends on the pixels
    // alone.
    EXPECT_EQ(Image::EncodePng(Gradient(7, 4)), Image::EncodePng(Gradient(7, 4)));
}

TEST(Image, SavedFileLoadsBack) {
    test_support::TempFolder folder;
    std::string path = folder.Path() + "/picture.png";
    ASSERT_TRUE(Image::SavePng(path, Gradient(4, 4)));
    std::optional<ImageData> loaded = Image::LoadFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rgba, Gradient(4, 4).rgba);
}

TEST(Image, DamagedOrMissingPicturesAreLoggedAndGiveNothing) {
    test_support::TempFolder folder;
    std::vector<std::uint8_t> png = Image::EncodePng(Gradient(4, 4));
    // Half of the file still begins with the PNG signature, so this case fails later in decoding
    // than the garbage, which is wrong from its first byte.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};

    // One capture serves all the cases below because each uses its own label, so an earlier
    // message cannot satisfy a later lookup.
    LogCapture log;
    EXPECT_FALSE(Image::Decode(truncated, "truncated.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "truncated.png"));
    EXPECT_FALSE(Image::Decode(garbage, "garbage.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "garbage.png"));
    // A header that claims a 40000 x 40000 picture: refused before anything is allocated.
    std::vector<std::uint8_t> huge = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0, 0,
                                      13,   'I',  'H', 'D', 'R',  0,    0,    0x9C, 0x40, 0, 0,
                                      0x9C, 0x40, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    // At four bytes a pixel the claimed size would need 6.4 billion bytes.
    EXPECT_FALSE(Image::Decode(huge, "huge.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "huge.png"));
    EXPECT_FALSE(Image::Decode({}, "empty.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "empty.png"));
    EXPECT_FALSE(Image::LoadFile(folder.Path() + "/absent.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "absent.png"));
    // The parent folders do not exist: saving has to report that, not create them.
    EXPECT_FALSE(Image::SavePng(folder.Path() + "/no/such/folder/x.png", Gradient(2, 2)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "x.png"));
}

TEST(TextureStore, VersionGrowsWithEveryChangeAndDestroyForgets) {
    TextureId id = TextureStore::Create(Gradient(2, 2));
    std::uint64_t first = TextureStore::Version(id);
    // Zero is kept for ids the store does not know, as the check after Destroy shows, so a live
    // texture starts above it.
    EXPECT_GT(first, 0u);
    // The new picture has another shape, 3x1 instead of 2x2, under the same id.
    TextureStore::Update(id, Gradient(3, 1));
    EXPECT_GT(TextureStore::Version(id), first);
    ASSERT_NE(TextureStore::Get(id), nullptr);
    EXPECT_EQ(TextureStore::Get(id)->width, 3);

    const std::uint64_t beforeEdit = TextureStore::Version(id);
    // Edit gives a pointer into the stored picture, not to a copy: the 7 written through it is
    // read back with Get.
    ImageData* pixels = TextureStore::Edit(id);
    ASSERT_NE(pixels, nullptr);
    pixels->rgba[0] = 7;
    EXPECT_GT(TextureStore::Version(id), beforeEdit) << "an edit must reach the backends";
    EXPECT_EQ(TextureStore::Get(id)->rgba[0], 7);

    TextureStore::Destroy(id);
    EXPECT_EQ(TextureStore::Get(id), nullptr);
    EXPECT_EQ(TextureStore::Edit(id), nullptr);
    EXPECT_EQ(TextureStore::Version(id), 0u);
    // A new texture made right after the destruction is where a recycled id would show up, and a
    // stale id would then name the wrong picture.
    TextureId next = TextureStore::Create(Gradient(2, 2));
    EXPECT_NE(next, id) << "ids are never reused";
    TextureStore::Destroy(next);
}

// GoogleTest builds a fresh fixture for each test, so each has its own folder_. Only the picture
// is saved in SetUp; a test must write Json() itself before loading. A failed assertion in SetUp
// skips the test body.
class SpriteAtlasFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Image::SavePng(Png(), Gradient(8, 8))); }
    std::string Png() const { return folder_.Path() + "/atlas.png"; }
    std::string Json() const { return folder_.Path() + "/atlas.json"; }
    test_support::TempFolder folder_;
};

TEST_F(SpriteAtlasFiles, NamedRectanglesShareTheAtlasTexture) {
    WriteText(Json(), R"({"sprites":[
        {"name":"0","x":0,"y":0,"w":4,"h":8},
        {"name":"panel","x":4,"y":2,"w":4,"h":6,"border":[1,2,1,2]}]})");
    std::optional<SpriteAtlas> atlas = LoadSpriteAtlasFiles(Png(), Json());
    ASSERT_TRUE(atlas);
    ASSERT_NE(TextureStore::Get(atlas->texture), nullptr);
    EXPECT_EQ(TextureStore::Get(atlas->texture)->width, 8);
    std::optional<Sprite> panel = atlas->Find("panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->texture, atlas->texture);
    // The panel touches the picture's edges exactly, 4 + 4 = 8 and 2 + 6 = 8, so the bounds check
    // must accept an edge equal to the size.
    EXPECT_EQ(panel->rect, (ScreenRect{4, 2, 4, 6}));
    EXPECT_EQ(panel->border[1], 2);
    EXPECT_EQ(panel->name, "panel");
    EXPECT_FALSE(atlas->Find("1"));
    TextureStore::Destroy(atlas->texture);
}

struct BadTable {
    const char* what;
    const char* json;
};
// Found by argument-dependent lookup, so it must stay in the namespace of BadTable; otherwise
// GoogleTest falls back to its generic printing of the value.
void PrintTo(const BadTable& table, std::ostream* out) {
    *out << table.what;
}

class SpriteAtlasBadTable : public SpriteAtlasFiles,
                            public ::testing::WithParamInterface<BadTable> {};

TEST_P(SpriteAtlasBadTable, IsLoggedAndGivesNoAtlas) {
    // The picture from SetUp is good, so only the table can be the cause of the failure.
    WriteText(Json(), GetParam().json);
    LogCapture log;
    EXPECT_FALSE(LoadSpriteAtlasFiles(Png(), Json()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "atlas.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SpriteAtlasBadTable,
    ::testing::Values(BadTable{"truncated", R"({"sprites":[{"name":"0","x":0)"},
                      BadTable{"not json", "sprites: 0 0 4 8"},
                      BadTable{"no list", R"({"frames":[]})"},
                      BadTable{"list is not a list", R"({"sprites":{"name":"0"}})"},
                      BadTable{"empty file", ""}),
    [](const auto& info) {
        // Test names may not contain spaces: "not json" becomes "not_json". The results must also
        // stay unique within the suite.
        std::string name = info.param.what;
        for (char& c : name) {
            if (c == ' ')
                c = '_';
        }
        return name;
    });

TEST_F(SpriteAtlasFiles, BadEntriesAreSkippedWithAWarningAndTheRestLoad) {
    WriteText(Json(), R"({"sprites":[
        {"name":"good","x":0,"y":0,"w":2,"h":2},
        {"name":"outside","x":6,"y":6,"w":4,"h":4},
        {"name":"nosize","x":0,"y":0},
        {"x":0,"y":0,"w":1,"h":1},
        {"name":"badborder","x":0,"y":0,"w":2,"h":2,"border":[2,0,2,0]},
        {"name":"good","x":1,"y":1,"w":1,"h":1}]})");
    LogCapture log;
    std::optional<SpriteAtlas> atlas = LoadSpriteAtlasFiles(Png(), Json());
    ASSERT_TRUE(atlas);
    // Only the first entry survives. "outside" reaches 6 + 4 = 10 in an 8-pixel picture, and the
    // borders of "badborder" need 2 + 2 = 4 of a 2-pixel side.
    EXPECT_EQ(atlas->sprites.size(), 1u);
    EXPECT_EQ(atlas->Find("good")->rect, (ScreenRect{0, 0, 2, 2})) << "the first duplicate wins";
    // The entry without a name is reported by its zero-based position, 3; "duplicate" is looked
    // for as a word of the message, not as a sprite name.
    for (const char* name : {"outside", "nosize", "#3", "badborder", "duplicate"}) {
        EXPECT_TRUE(log.Contains(LogLevel::Warning, name)) << name;
    }
    TextureStore::Destroy(atlas->texture);
}

TEST_F(SpriteAtlasFiles, MissingPictureIsLogged) {
    // The table is valid though empty, which leaves the picture as the only thing to complain
    // about.
    WriteText(Json(), R"({"sprites":[]})");
    LogCapture log;
    EXPECT_FALSE(LoadSpriteAtlasFiles(folder_.Path() + "/none.png", Json()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "none.png"));
}

}  // namespace
}  // namespace engine
