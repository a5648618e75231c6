// The theme viewer's board: drawn from the committed pictures with every quad inside its
// texture, and a theme folder with a missing picture is reported rather than drawn.
#include "test_support/content_dir.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "test_support/temp_folder.h"
#include "tools/theme_generator/theme_board_view.h"

namespace Morvik::Spider::Tools::Themes {
namespace {

std::string ContentDir() {
    const char* dir = std::getenv("SPIDER_CONTENT_DIR");
    return dir != nullptr ? std::string(dir) : test_support::ContentDir();
}

TEST(ThemeBoardViewTest, DrawsTheBackgroundEveryCardAndTheStockInsideTheirTextures) {
    const auto view = ThemeBoardView::Load(ContentDir() + "/themes/0");
    ASSERT_TRUE(view.has_value());
    const engine::DrawList list = view->Draw();
    // Background, 44 face-down and 55 face-up pile cards, the empty pile and five stock packs.
    EXPECT_EQ(list.quads.size(), 1u + 44 + 55 + 1 + 5);
    for (const engine::DrawQuad& quad : list.quads) {
        EXPECT_NE(quad.texture, engine::kNoTexture);
        for (const engine::DrawVertex& corner : quad.corners) {
            EXPECT_GE(corner.uv.x, 0.0f);
            EXPECT_LE(corner.uv.x, 1.0f);
            EXPECT_GE(corner.uv.y, 0.0f);
            EXPECT_LE(corner.uv.y, 1.0f);
        }
    }
}

TEST(ThemeBoardViewTest, FolderWithoutPicturesIsReported) {
    test_support::TempFolder empty;
    engine::LogCapture log;
    EXPECT_FALSE(ThemeBoardView::Load(empty.Path()).has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cards.json"));
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Themes
