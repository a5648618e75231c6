// A picture of each cinematic at a moment that shows it well (portrait 1080x1920 and
// landscape 1920x1080), compared with
// the committed reference within a small tolerance (set SPIDER_UPDATE_REFERENCE=1 to write the
// references instead; SPIDER_SCREENSHOT_DIR=dir keeps a copy of each picture taken).
#include <cstdlib>

#include "cinematic/cinematic_fixture.h"
#include "engine/image.h"

namespace cinematic_test {
namespace {

struct ShotCase {
    int id;
    double at;  // seconds after the win
    const char* file;
    bool landscape = false;
};
void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.file;
}

class CinematicPicture : public CinematicTest, public ::testing::WithParamInterface<ShotCase> {};

// Mean absolute difference per channel, 0..255; 255 when the sizes differ.
double Difference(const engine::ImageData& a, const engine::ImageData& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size())
        return 255;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        sum += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
    return sum / static_cast<double>(a.rgba.size());
}

TEST_P(CinematicPicture, MatchesItsReference) {
    const ShotCase c = GetParam();
    if (c.landscape)
        StartWith(1920, 1080, false);
    Manager().SetTestIndex(c.id);
    WinByPointer();
    RunUntil(c.at - 2.0 / 60);
    platform->SetDrawing(true);
    RunFrames(2);
    std::optional<engine::ImageData> shot = platform->Screenshot();
    ASSERT_TRUE(shot);
    const std::string reference = std::string(SPIDER_CINEMATIC_REFERENCE_DIR) + "/" + c.file;
    if (const char* out = std::getenv("SPIDER_SCREENSHOT_DIR"))
        (void)engine::Image::SavePng(std::string(out) + "/" + c.file, *shot);
    if (std::getenv("SPIDER_UPDATE_REFERENCE")) {
        ASSERT_TRUE(engine::Image::SavePng(reference, *shot));
        return;
    }
    std::optional<engine::ImageData> expected = engine::Image::LoadFile(reference);
    ASSERT_TRUE(expected) << "no reference " << reference;
    // A little room for the board's own look to change; a cinematic drawn elsewhere, or not at
    // all, is far beyond it.
    EXPECT_LT(Difference(*shot, *expected), 4.0) << c.file << " differs from its reference";
}

INSTANTIATE_TEST_SUITE_P(
    Cinematics, CinematicPicture,
    ::testing::Values(
        ShotCase{0, 3.0, "spider_1080x1920.png"}, ShotCase{1, 3.0, "lines_1080x1920.png"},
        ShotCase{2, 3.2, "rotating_star_1080x1920.png"}, ShotCase{3, 3.0, "clock_1080x1920.png"},
        ShotCase{4, 2.4, "square_1080x1920.png"}, ShotCase{5, 2.4, "triangle_1080x1920.png"},
        ShotCase{6, 2.0, "circle_1080x1920.png"}, ShotCase{7, 2.5, "thumbs_up_1080x1920.png"},
        ShotCase{8, 2.5, "star_1080x1920.png"}, ShotCase{9, 2.5, "face_1080x1920.png"},
        ShotCase{0, 3.0, "spider_1920x1080.png", true},
        ShotCase{1, 3.0, "lines_1920x1080.png", true},
        ShotCase{2, 3.2, "rotating_star_1920x1080.png", true},
        ShotCase{3, 3.0, "clock_1920x1080.png", true},
        ShotCase{4, 2.4, "square_1920x1080.png", true},
        ShotCase{5, 2.4, "triangle_1920x1080.png", true},
        ShotCase{6, 2.0, "circle_1920x1080.png", true},
        ShotCase{7, 2.5, "thumbs_up_1920x1080.png", true},
        ShotCase{8, 2.5, "star_1920x1080.png", true}, ShotCase{9, 2.5, "face_1920x1080.png", true}),
    [](const auto& info) {
        std::string name = info.param.file;
        const bool landscape = info.param.landscape;
        name = name.substr(0, name.find(landscape ? "_1920" : "_1080"));
        std::erase(name, '_');
        return landscape ? name + "Landscape" : name;
    });

}  // namespace
}  // namespace cinematic_test
