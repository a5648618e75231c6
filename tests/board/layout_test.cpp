// The orientation helpers: the sliding tool bars and the landscape watchdog.
#include "board/board_fixture.h"
#include "board/recheck_rotation.h"
#include "board/show_hide_bar.h"

namespace board_test {
namespace {

class ToolBarTest : public BoardTest {
  protected:
    UI::ShowHideBar& MakeBars() {
        engine::SceneObject& holder = Scene().CreateObject("Bars");
        // The holder is switched off while the bars are added and bound, so the component is first
        // enabled with both bars in place. Enabled earlier, it would have no bars to set.
        holder.SetActive(false);
        top = &Scene().CreateObject("Top", &holder);
        bottom = &Scene().CreateObject("Bottom", &holder);
        // The bottom bar needs a child, because the landscape layout scales what is inside the
        // bar.
        Scene().CreateObject("Icons", bottom);
        auto& bars = holder.AddComponent<UI::ShowHideBar>();
        bars.Bind(*top, *bottom);
        holder.SetActive(true);
        return bars;
    }
    float TopY() const { return top->Transform().LocalPosition().y; }
    float BottomY() const { return bottom->Transform().LocalPosition().y; }
    // Both belong to the scene and stay null until MakeBars has run, so TopY and BottomY may only
    // be called after it.
    engine::SceneObject* top = nullptr;
    engine::SceneObject* bottom = nullptr;
};

TEST_F(ToolBarTest, EnabledInLandscapeTheBarsTakeTheLandscapePlacesAndTheFirstPressSlides) {
    // The orientation must be set before MakeBars, since the bars take their places when the
    // holder is enabled.
    Model().ChangeOrientation(false);
    UI::ShowHideBar& bars = MakeBars();
    EXPECT_EQ(TopY(), UI::ShowHideBar::kHiddenY);
    EXPECT_EQ(BottomY(), 0);
    EXPECT_FLOAT_EQ(bottom->Child(0)->Transform().LocalScale().x, 0.8f);
    bars.OnShowBarClick();
    RunSeconds(0.3);
    // The comparison is exact, so the slide must finish on its target within 0.3 s and not merely
    // come close.
    EXPECT_EQ(TopY(), 0) << "the first press already swaps the bars";
    EXPECT_EQ(BottomY(), UI::ShowHideBar::kHiddenY);
    bars.OnShowBarClick();
    RunSeconds(0.3);
    EXPECT_EQ(TopY(), UI::ShowHideBar::kHiddenY);
    EXPECT_EQ(BottomY(), 0);
}

TEST_F(ToolBarTest, EnabledInPortraitTheBarsStayPut) {
    Model().ChangeOrientation(true);
    MakeBars();
    EXPECT_EQ(TopY(), 0);
    EXPECT_EQ(BottomY(), 0);
    // The icons keep their full size here, against 0.8 in landscape.
    EXPECT_FLOAT_EQ(bottom->Child(0)->Transform().LocalScale().x, 1.0f);
}

class WatchdogTest : public BoardTest {
  protected:
    UI::RecheckRotation& MakeWatchdog() {
        engine::SceneObject& o = Scene().CreateObject("Watchdog");
        auto& dog = o.AddComponent<UI::RecheckRotation>();
        // Absences are measured on this hand-set clock, while the check itself runs on frame time.
        // Running frames does not move the clock, so a test can skip 700 seconds at no cost.
        dog.Now = [this] { return clock; };
        return dog;
    }
    double clock = 1000;
};

TEST_F(WatchdogTest, APortraitScreenIsTurnedToLandscapeAndTheCheckEnds) {
    UI::RecheckRotation& dog = MakeWatchdog();
    RunFrames(2);
    EXPECT_TRUE(dog.IsChecking());
    // Six seconds cover the turn to landscape and the five seconds of landscape that end the
    // check.
    RunSeconds(6);
    EXPECT_FALSE(Scene().GetScreen().IsPortrait());
    EXPECT_FALSE(dog.IsChecking());
}

TEST_F(WatchdogTest, OneCheckRunsAtATimeAndALongAbsenceChecksAgain) {
    platform->Rotate(false);
    RunFrames(2);
    UI::RecheckRotation& dog = MakeWatchdog();
    RunFrames(2);
    // A long absence while the check still runs does not start a second one beside it.
    platform->SetFocused(false);
    // The frame lets the watchdog see the loss of focus before the clock jumps. Without it, the
    // start of the absence could be read from the later time.
    RunFrame();
    clock += 700;
    platform->SetFocused(true);
    RunFrame();
    EXPECT_EQ(dog.ChecksStarted(), 1);
    RunSeconds(6);
    EXPECT_FALSE(dog.IsChecking()) << "five seconds of landscape end the check";
    platform->SetFocused(false);
    RunFrame();
    // The limit lies between the 30 seconds here and the 601 below: the first leaves the count at
    // 1, the second brings it to 2. The 700 seconds earlier did not count because a check was
    // still running.
    clock += 30;
    platform->SetFocused(true);
    RunFrame();
    EXPECT_EQ(dog.ChecksStarted(), 1) << "a short absence does not check";
    platform->SetFocused(false);
    RunFrame();
    clock += 601;
    platform->SetFocused(true);
    RunFrame();
    EXPECT_EQ(dog.ChecksStarted(), 2);
}

}  // namespace
}  // namespace board_test
