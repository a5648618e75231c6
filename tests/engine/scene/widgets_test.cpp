/*
 * Drives the UI widgets with simulated taps, drags and typed text, then reads back their values,
 * positions and recorded callbacks. The text field and pager fixtures build on the common one: the
 * first keeps its labels in creation order, the second builds a three-page pager and records the
 * pages it settles on. Animated movement advances while frames run, so the tests run a number of
 * frames between starting a movement and checking where it ended.
 */
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/log.h"
#include "engine/scene/engine_fixture.h"
#include "engine/text_field.h"

namespace engine {
namespace {

class WidgetsTest : public ::testing::Test, public testing::EngineFixture {};

TEST_F(WidgetsTest, AToggleFlipsOnClickAndShowsItsStateObject) {
    SceneObject& box = Box("toggle", {200, 200}, {100, 50});
    SceneObject& onMark = scene().CreateObject("on", &box);
    SceneObject& offMark = scene().CreateObject("off", &box);
    auto& toggle = box.AddComponent<Toggle>();
    toggle.SetStateObjects(&onMark, &offMark);
    std::vector<bool> changes;
    toggle.OnValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    // Handing over the two state objects applies the current off state at once: the on mark is
    // already inactive before a tap.
    EXPECT_FALSE(onMark.ActiveSelf());
    Tap({200, 200});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(onMark.ActiveSelf());
    EXPECT_FALSE(offMark.ActiveSelf());
    // The second argument suppresses the event. The final list therefore holds just the true from
    // the first tap, neither this change nor the tap on the disabled toggle.
    toggle.SetIsOn(false, false);
    toggle.SetInteractable(false);
    Tap({200, 200});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

class TextFieldTest : public WidgetsTest {
  protected:
    // The label is a child of the box, and its pointer is appended to labels, so the order of the
    // Field() calls decides which index belongs to which field.
    TextField& Field(const std::string& name, Vec2 at) {
        SceneObject& box = Box(name, at, {200, 60});
        auto& label = scene().CreateObject(name + "Label", &box).AddComponent<Text>();
        auto& field = box.AddComponent<TextField>();
        field.SetLabel(label);
        field.SetPlaceholder("type here");
        labels.push_back(&label);
        return field;
    }
    // Queues the text, and a Backspace press if asked for, as platform input and then runs one
    // frame to deliver it. Keyboard focus must be set beforehand or the text goes nowhere.
    void Type(const std::string& text, bool backspace = false) {
        platform.next.text = text;
        if (backspace)
            platform.next.keys.push_back({Key::Backspace, true});
        engine->RunFrame();
    }
    std::vector<Text*> labels;
};

TEST_F(TextFieldTest, TypingGoesToTheFocusedFieldOnlyAndBackspaceErasesWholeCharacters) {
    TextField& first = Field("first", {200, 100});
    TextField& second = Field("second", {200, 300});
    std::vector<std::string> changes;
    first.OnValueChanged.Subscribe([&](const std::string& v) { changes.push_back(v); });

    Type("ignored");  // nothing focused yet
    EXPECT_EQ(first.Value(), "");
    // An empty field without focus shows its placeholder in the label while Value() stays empty.
    EXPECT_EQ(labels[0]->GetText(), "type here");
    EXPECT_FALSE(scene().GetInput().TextEntryActive());

    Tap({200, 100});
    EXPECT_TRUE(first.Focused());
    EXPECT_TRUE(scene().GetInput().TextEntryActive());
    Type("1\t2\xC3\xA9");  // a tab has no place in one line; é is two bytes
    EXPECT_EQ(first.Value(), "12\xC3\xA9");
    // The bar at the end is the caret. It is part of the label while the field has focus and never
    // part of Value(); once the second field is tapped the label reads plain "12".
    EXPECT_EQ(labels[0]->GetText(), "12\xC3\xA9|");
    // One Backspace must take both bytes of the last character, leaving two bytes of four.
    // Removing a single byte would leave broken UTF-8.
    Type("", true);
    EXPECT_EQ(first.Value(), "12");
    // A frame of typing reports once, however many characters it brought, and the text typed
    // before the focus reported nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"12\xC3\xA9", "12"}));

    Tap({200, 300});
    EXPECT_FALSE(first.Focused());
    EXPECT_TRUE(second.Focused());
    Type("9");
    EXPECT_EQ(first.Value(), "12");
    EXPECT_EQ(second.Value(), "9");
    EXPECT_EQ(labels[0]->GetText(), "12");

    // A field that goes away hands the keyboard back.
    second.Object().SetActive(false);
    EXPECT_EQ(TextField::Current(), nullptr);
    EXPECT_FALSE(scene().GetInput().TextEntryActive());
}

TEST_F(TextFieldTest, TypingStopsAtTheLongestValue) {
    TextField& field = Field("field", {200, 100});
    field.SetMaxLength(3);
    field.Focus();
    // With a limit of 3 the excess is dropped and the start kept: "abc". Backspace leaves "ab", so
    // there is room for just the x of "xyz".
    Type("abcdef");
    EXPECT_EQ(field.Value(), "abc");
    Type("", true);
    Type("xyz");
    EXPECT_EQ(field.Value(), "abx");
}

class PagerTest : public WidgetsTest {
  protected:
    // Subscribes before the first frame. The tests compare the whole settled list, so that first
    // layout must not report a page.
    PagerTest() {
        viewport = &Box("pager", {200, 200}, {300, 200});
        content = &scene().CreateObject("content", viewport);
        pager = &viewport->AddComponent<PagedScroller>();
        pager->SetContent(*content);
        for (int i = 0; i < 3; ++i)
            AddPage();
        pager->OnPageSettled.Subscribe([this](int p) { settled.push_back(p); });
        engine->RunFrame();
    }
    // The page is created without a parent; the pager places it under content, where the resize
    // test finds it as a child.
    SceneObject& AddPage() {
        SceneObject& page = scene().CreateObject("page");
        page.AddComponent<UiImage>();
        pager->AddPage(page);
        return page;
    }
    // Thirty frames must outlast a page turn. With fewer, ContentX() would be read in the middle
    // of the slide.
    void Settle() { engine->RunFrames(30); }
    // The content moves left as the page number grows, to minus page times viewport width: page 2
    // at width 300 gives -600.
    float ContentX() const { return content->Transform().AnchoredPosition().x; }

    SceneObject* viewport;
    SceneObject* content;
    PagedScroller* pager;
    std::vector<int> settled;
};

TEST_F(PagerTest, GoingToThePageItIsOnStillReportsTheSettledPage) {
    pager->GoToPage(0);
    Settle();
    EXPECT_EQ(settled, (std::vector<int>{0}));
    pager->GoToPage(2);
    Settle();
    EXPECT_EQ(settled, (std::vector<int>{0, 2}));
    EXPECT_FLOAT_EQ(ContentX(), -600);
    // The last of three pages has index 2, so 7 becomes 2. Passing false skips the animation,
    // which is why no Settle() follows.
    pager->GoToPage(7, false);  // clamped, at once
    EXPECT_EQ(settled.back(), 2);
    EXPECT_EQ(pager->CurrentPage(), 2);
}

TEST_F(PagerTest, ASwipeTurnsOnePageAndAShortDragSnapsBack) {
    // 120 pixels over 20 frames is 6 a frame, so the distance, 40% of the width, has to turn the
    // page rather than the speed.
    Drag({300, 200}, {180, 200}, 20);  // 120 of 300 pixels, slowly
    Settle();
    EXPECT_EQ(pager->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(ContentX(), -300);
    Drag({200, 200}, {230, 200}, 20);  // 30 pixels back: not enough
    Settle();
    EXPECT_EQ(pager->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(ContentX(), -300);
    // The second 1 comes from the snap back: returning to the same page counts as settling too.
    EXPECT_EQ(settled, (std::vector<int>{1, 1}));
}

TEST_F(PagerTest, AWiderViewportRePlacesThePagesAndKeepsThePage) {
    pager->GoToPage(1, false);
    viewport->Transform().SetSizeDelta({400, 200});
    // The new width is picked up while frames run. Page 1 then needs -1 * 400, and the third page
    // sits at 2 * 400 = 800.
    engine->RunFrames(2);
    EXPECT_FLOAT_EQ(ContentX(), -400);
    EXPECT_FLOAT_EQ(content->Child(2)->Transform().AnchoredPosition().x, 800);
}

TEST_F(PagerTest, WithScrollingOffADragMovesNothing) {
    pager->SetScrollingEnabled(false);
    // 200 pixels is more than the 120 that turn a page in the swipe test, so only the disabled
    // scrolling can hold the page at 0.
    Drag({300, 200}, {100, 200}, 10);
    Settle();
    EXPECT_EQ(pager->CurrentPage(), 0);
    EXPECT_FLOAT_EQ(ContentX(), 0);
}

TEST_F(PagerTest, PagesAddedAtRunTimeAndArrowsHiddenAtTheEnds) {
    Clickable& prev = Button("prev", {30, 380}, {40, 40});
    Clickable& next = Button("next", {370, 380}, {40, 40});
    pager->SetArrows(&prev, &next);
    // The arrows are updated as soon as they are set: on page 0 there is nothing before, so prev
    // is hidden without running a frame.
    EXPECT_FALSE(prev.Object().ActiveSelf());
    AddPage();
    EXPECT_EQ(pager->PageCount(), 4);
    // Three taps lead from page 0 to page 3, which exists only because of the page added above.
    // Settling after each tap lets one turn finish before the next begins.
    for (int i = 0; i < 3; ++i) {
        Tap({370, 380});
        Settle();
    }
    EXPECT_EQ(pager->CurrentPage(), 3);
    EXPECT_FALSE(next.Object().ActiveSelf());
    EXPECT_TRUE(prev.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(ContentX(), -900);
}

TEST_F(WidgetsTest, AScrollViewDragsItsContentWithinBounds) {
    SceneObject& view = Box("list", {200, 200}, {200, 200});
    SceneObject& content = scene().CreateObject("content", &view);
    // Anchors and pivot at the top edge make the anchored y equal to the distance scrolled, 0 at
    // the start.
    content.Transform().SetAnchors({0, 1}, {1, 1});
    content.Transform().SetPivot({0.5f, 1});
    content.Transform().SetSizeDelta({0, 600});
    content.AddComponent<UiImage>();
    auto& scroll = view.AddComponent<ScrollView>();
    scroll.SetContent(content);
    // Without inertia the content stays where the drag leaves it, so exact positions can be
    // checked.
    scroll.SetInertia(false);
    engine->RunFrame();
    Drag({200, 250}, {200, 150}, 10);  // pull up by 100 pixels
    EXPECT_NEAR(content.Transform().AnchoredPosition().y, 100, 1e-3);
    // The range is content height minus view height, 600 - 200 = 400, and 100 / 400 = 0.25.
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0.25f, 1e-3);
    // 600 more pixels would give 700, which is clamped to 400. The next drag of 590 back would
    // give -190 and is clamped to 0.
    Drag({200, 250}, {200, -350}, 10);  // far past the end
    EXPECT_NEAR(content.Transform().AnchoredPosition().y, 400, 1e-3);
    Drag({200, 110}, {200, 700}, 10);  // and back past the start
    EXPECT_NEAR(content.Transform().AnchoredPosition().y, 0, 1e-3);
    EXPECT_EQ(view.GetComponent<RectMask>() != nullptr, true) << "the viewport clips";
}

TEST_F(WidgetsTest, AFlickedScrollViewGlidesOnSlowsDownAndStopsAtTheEnd) {
    SceneObject& view = Box("list", {200, 200}, {200, 200});
    SceneObject& content = scene().CreateObject("content", &view);
    content.Transform().SetAnchors({0, 1}, {1, 1});
    content.Transform().SetPivot({0.5f, 1});
    content.Transform().SetSizeDelta({0, 3000});
    content.AddComponent<UiImage>();
    auto& scroll = view.AddComponent<ScrollView>();
    scroll.SetContent(content);
    engine->RunFrame();
    Drag({200, 280}, {200, 160}, 4);  // 30 pixels a frame: 1800 per second
    const float released = content.Transform().AnchoredPosition().y;
    engine->RunFrames(10);
    const float afterTen = content.Transform().AnchoredPosition().y;
    // At an unchanged 1800 per second, ten frames would cover about 300 pixels. Asking for 50
    // leaves the rate of slowing down open.
    EXPECT_GT(afterTen, released + 50) << "it glides on after the release";
    engine->RunFrames(10);
    EXPECT_LT(content.Transform().AnchoredPosition().y - afterTen, afterTen - released)
        << "and slows down";
    // Long enough for the glide to end. The velocity must become exactly zero, and the content may
    // go no further than 3000 - 200 = 2800.
    engine->RunFrames(600);
    EXPECT_EQ(scroll.Velocity(), (Vec2{0, 0}));
    EXPECT_LE(content.Transform().AnchoredPosition().y, 2800 + 1e-3);
}

TEST_F(WidgetsTest, AnAnimatorStatePicksItsClipAndAnotherStateReplacesIt) {
    SceneObject& spider = scene().CreateObject("spider");
    auto& animator = spider.AddComponent<Animator>();
    // This clip loops without end, so it can stop only because the state changes.
    animator.AddState("State", 1, [](SceneObject& o) {
        return Tween::Scale(o, 2, 1).SetLoops(-1, LoopType::Yoyo);
    });
    animator.AddState("State", 2, [](SceneObject& o) { return Tween::LocalRotateZ(o, 90, 0.5f); });
    animator.SetInteger("State", 1);
    engine->RunFrames(20);
    EXPECT_GT(spider.Transform().LocalScale().x, 1.1f);
    animator.SetInteger("State", 2);
    // Read before another frame runs. If the first clip were still alive, the scale would have
    // moved on after the next 40 frames.
    const float scaleWhenSwitched = spider.Transform().LocalScale().x;
    engine->RunFrames(40);
    EXPECT_FLOAT_EQ(spider.Transform().LocalScale().x, scaleWhenSwitched) << "clip 1 stopped";
    EXPECT_NEAR(spider.Transform().LocalRotationZ(), 90, 1e-3);
    EXPECT_FALSE(animator.IsPlaying());
    animator.SetInteger("State", 0);  // a state without a clip: nothing plays
    EXPECT_EQ(animator.GetInteger("State"), 0);
}

TEST_F(WidgetsTest, AClipPlayerPlaysByNameAndLogsAnUnknownClip) {
    SceneObject& view = scene().CreateObject("slt");
    auto& player = view.AddComponent<ClipPlayer>();
    player.AddClip("win", [](SceneObject& o) { return Tween::MoveY(o, 50, 0.5f); });
    // The capture must exist before Play() is called, or the warning about the unknown name would
    // be missed.
    LogCapture capture;
    EXPECT_FALSE(player.Play("lose"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "lose"));
    EXPECT_TRUE(player.Play("win"));
    EXPECT_TRUE(player.IsPlaying("win"));
    // No frame runs between this and the check: deactivating the object itself has to stop the
    // clip.
    view.SetActive(false);
    EXPECT_FALSE(player.IsPlaying()) << "a clip stops with its view";
}

}  // namespace
}  // namespace engine
