// The cinematics' authored content: the figures' targets, the prepared pictures and the layout
// file, and what a broken file does.
#include <cmath>

#include "cinematic/cinematic_config.h"
#include "cinematic/cinematic_fixture.h"
#include "cinematic/cinematic_layout.h"
#include "cinematic/shape_figure.h"

namespace cinematic_test {
namespace {

// atan2 answers between -180 and 180 degrees and grows counter-clockwise with y pointing up. The
// sign therefore jumps on the left side of the circle, which is why angles are compared through
// ClockwiseStep and never subtracted directly.
float AngleOf(engine::Vec3 p, engine::Vec3 centre) {
    return std::atan2(p.y - centre.y, p.x - centre.x) * 180.0f / 3.14159265f;
}

// Degrees from a to b going clockwise, in [0, 360).
float ClockwiseStep(float a, float b) {
    // Clockwise means a falling angle, hence a - b. From -170 to 170 the difference is -340, and
    // one turn added gives the true step of 20.
    float d = a - b;
    while (d < 0)
        d += 360;
    while (d >= 360)
        d -= 360;
    return d;
}

// The name serves twice: as the object looked up under CinematicCanvas and as the suffix of the
// test's name. The step is a full turn divided by the targets, so 12 targets give 30 degrees.
struct FigureCase {
    const char* name;
    int targets;
    float step;
};

class Figures : public CinematicTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(Figures, TargetsRunClockwiseInEqualStepsFromTheStart) {
    const FigureCase c = GetParam();
    engine::SceneObject* object = Scene().FindObject("CinematicCanvas")->Find(c.name);
    ASSERT_NE(object, nullptr);
    auto* figure = object->GetComponent<Cinematic::ShapeFigure>();
    ASSERT_NE(figure, nullptr);
    const auto& list = figure->ListTarget();
    // A wrong count must end the test here, because list[0] and the loop below index up to
    // c.targets - 1.
    ASSERT_EQ(static_cast<int>(list.size()), c.targets);
    // Everything is measured in local positions, so the targets have to share the coordinate space
    // of MidPos and PosStart.
    const engine::Vec3 mid = object->Find("MidPos")->Transform().LocalPosition();
    const engine::Vec3 start = object->Find("PosStart")->Transform().LocalPosition();
    // The start marker sets the radius, and every target must lie on that same circle around the
    // middle.
    const float radius = std::hypot(start.x - mid.x, start.y - mid.y);
    EXPECT_NEAR(list[0]->Transform().LocalPosition().x, start.x, 0.01f);
    EXPECT_NEAR(list[0]->Transform().LocalPosition().y, start.y, 0.01f);
    // Starts at 1 because each target is compared with the one before it. The closing gap needs no
    // check of its own: eleven steps of 30 make 330 and leave 30.
    for (int i = 1; i < c.targets; ++i) {
        const engine::Vec3 p = list[static_cast<std::size_t>(i)]->Transform().LocalPosition();
        const engine::Vec3 q = list[static_cast<std::size_t>(i - 1)]->Transform().LocalPosition();
        EXPECT_NEAR(std::hypot(p.x - mid.x, p.y - mid.y), radius, 0.05f) << i;
        // The earlier target goes first. Targets laid out counter-clockwise would fail: a triangle
        // would measure 240 here instead of 120.
        EXPECT_NEAR(ClockwiseStep(AngleOf(q, mid), AngleOf(p, mid)), c.step, 0.05f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Figures,
                         ::testing::Values(FigureCase{"Clock", 12, 30}, FigureCase{"Square", 4, 90},
                                           FigureCase{"Triangle", 3, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CinematicTest, AFigureWithTargetsAlreadyKeepsThem) {
    engine::SceneObject& o = Scene().CreateObject("Figure");
    engine::SceneObject& start = Scene().CreateObject("S", &o);
    engine::SceneObject& mid = Scene().CreateObject("M", &o);
    auto& figure = o.AddComponent<SquareCinematic>();
    figure.Bind(start, mid, {"marker", [](engine::SceneObject&) {}});
    engine::SceneObject& mine = Scene().CreateObject("Mine", &o);
    // The list has to be set before InitItem, since the test is about what InitItem does when it
    // finds one.
    figure.SetListTarget({&mine});
    figure.InitItem();
    // The count shows that no targets were added beside the given one, and the pointer below shows
    // that it was not replaced.
    ASSERT_EQ(figure.ListTarget().size(), 1u);
    EXPECT_EQ(figure.ListTarget()[0], &mine);
}

TEST(CinematicContent, ThePreparedPicturesAreFiguresOfEnoughFaces) {
    for (const char* name : {"win_anim7", "win_anim13", "win_anim14"}) {
        std::optional<std::string> text =
            engine::Resources::LoadText(std::string("cinematic/") + name);
        ASSERT_TRUE(text) << name;
        std::string error;
        std::optional<Cinematic::WinPicture> picture = Cinematic::WinPicture::Parse(*text, &error);
        ASSERT_TRUE(picture) << name << ": " << error;
        EXPECT_GE(picture->cells.size(), 40u) << name;
        // It fits a portrait phone's cinematic canvas (1080 x 1920 units) with room to breathe.
        for (engine::Vec2 cell : picture->cells) {
            // A cell is taken as the centre of its face, so half a face is added to reach the
            // outer edge. Across, the limit is half of 1080; a face 80 wide must keep its centre
            // within 500.
            EXPECT_LT(std::abs(cell.x) + picture->faceSize.x / 2, 540 * 1.0f) << name;
            // Down the canvas only 80% of the half height may be used: 960 * 0.8 = 768, which
            // leaves 192 units free at the top and at the bottom.
            EXPECT_LT(std::abs(cell.y) + picture->faceSize.y / 2, 960 * 0.8f) << name;
        }
    }
}

struct BrokenPicture {
    const char* name;
    const char* text;
};

class BrokenPictures : public ::testing::TestWithParam<BrokenPicture> {};

TEST_P(BrokenPictures, AreRefusedWithAReason) {
    std::string error;
    // Parse reports failure through an empty result and must also fill in the reason.
    EXPECT_FALSE(Cinematic::WinPicture::Parse(GetParam().text, &error));
    EXPECT_FALSE(error.empty());
}

// After the text that is not JSON, each case breaks one thing only. The last is complete and
// correctly typed, but its single row holds nothing but dots, so there is no face to show and it
// must still be refused.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BrokenPictures,
    ::testing::Values(BrokenPicture{"NotJson", "{rows"},
                      BrokenPicture{"NoRows", R"({"cell":[80,90]})"},
                      BrokenPicture{"NoCell", R"({"rows":["XX"]})"},
                      BrokenPicture{"ZeroCell", R"({"rows":["XX"],"cell":[0,90]})"},
                      BrokenPicture{"RowNotText", R"({"rows":[3],"cell":[80,90]})"},
                      BrokenPicture{"Empty", R"({"rows":["...."],"cell":[80,90]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CinematicTest, ABrokenPicturePlaysNothingButTheResultStillComes) {
    engine::LogCapture log;
    std::vector<engine::Sprite> faces;
    Manager().PreparedView().InitWinAnim(nullptr, 5, "no_such_picture", faces);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no_such_picture"));
    EXPECT_EQ(Manager().PreparedView().ShownFaces(), 0);
    EXPECT_FALSE(Manager().PreparedView().Object().ActiveSelf());
}

TEST(CinematicContent, ABrokenLayoutFallsBackToTheBuiltInOneWithTheReason) {
    std::string error;
    // clockStart is valid and stands before the faulty key, so a parser that stored values as it
    // went would keep the 1. Comparing with a default layout shows that one bad key rejects the
    // whole text.
    const Cinematic::CinematicLayout built =
        Cinematic::CinematicLayout::Parse(R"({"clockStart":[1,2], "lineStartA":"left"})", &error);
    EXPECT_NE(error.find("lineStartA"), std::string::npos) << error;
    const Cinematic::CinematicLayout defaults;
    EXPECT_FLOAT_EQ(built.clockStart.x, defaults.clockStart.x) << "nothing half-applied";
    // Cleared so that the next check cannot pass on the message left by the previous parse.
    error.clear();
    const Cinematic::CinematicLayout scales =
        Cinematic::CinematicLayout::Parse(R"({"cinematicCanvasScale":[0.5, 7]})", &error);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(scales.cinematicCanvasScale, defaults.cinematicCanvasScale);
    // Here the old message would do the opposite harm, since a good load is expected to leave the
    // error empty.
    error.clear();
    const Cinematic::CinematicLayout file =
        Cinematic::CinematicLayout::Load("cinematic/layout", &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(file.cinematicCanvasScale.size(), 10u);
}

TEST(CinematicContent, TheRemoteOrderIsReadOrRefused) {
    EXPECT_EQ(Cinematic::CinematicConfig::Parse(R"({"idCinematic":[0,1,2,3]})")->idCinematic,
              (std::vector<std::int32_t>{0, 1, 2, 3}));
    // The ids must sit under their key in an object; a bare list is refused even though its
    // numbers are fine.
    EXPECT_FALSE(Cinematic::CinematicConfig::Parse("[0,1]"));
    // A fractional id is refused, not cut down to 1.
    EXPECT_FALSE(Cinematic::CinematicConfig::Parse(R"({"idCinematic":[1.5]})"));
    EXPECT_FALSE(Cinematic::CinematicConfig::Parse(""));
}

}  // namespace
}  // namespace cinematic_test
