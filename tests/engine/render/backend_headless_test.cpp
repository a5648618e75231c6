/*
 * Drives the headless platform directly, without an engine, and checks its clock, scripted input,
 * screen and state reports, offscreen drawing and recorded sound. Most tests script events or
 * change state first, then call Step, which polls, presents an empty frame and waits, and inspect
 * what the poll returned. Frames count from 0, so the n-th Step sees the events of frame n - 1.
 * The sound test goes through the shared Audio::Effects and has to leave it unmuted.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/log.h"
#include "engine/render/render_quads.h"
#include "test_support/temp_folder.h"

namespace engine::backend {
namespace {

using test::PixelAt;
using test::Quad;
using test::Rgba;

// Runs one frame the way the engine's loop does and returns what Poll delivered.
PlatformEvents Step(HeadlessPlatform& platform) {
    // Poll comes first, so the returned events belong to the frame that the wait then ends.
    PlatformEvents events;
    platform.Poll(events);
    platform.Present(DrawList{});
    platform.WaitForNextFrame();
    return events;
}

TEST(HeadlessPlatform, TheClockAdvancesByTheTimeStepEachFrame) {
    HeadlessPlatform platform;
    EXPECT_DOUBLE_EQ(platform.Now(), 0);
    for (int i = 0; i < 30; ++i)
        (void)Step(platform);
    EXPECT_EQ(platform.Frame(), 30);
    // 30 frames of 1/60 s make 0.5 s.
    EXPECT_DOUBLE_EQ(platform.Now(), 0.5);
    platform.SetTimeStep(0.1);
    (void)Step(platform);
    // Time is the frame count times the current step, 31 * 0.1 = 3.1, and not 0.5 + 0.1. Changing
    // the step mid-run therefore rescales the time already passed.
    EXPECT_NEAR(platform.Now(), 3.1, 1e-9) << "the step applies to the whole frame count";
}

TEST(HeadlessPlatform, ALoopThatNeverWaitsStillMovesTheClockOncePerFrame) {
    HeadlessPlatform platform;
    // The first poll is frame 0, so the key on frame 2 shows up in the third poll, and four polls
    // leave the counter at 3.
    platform.AtFrame(2, KeyEvent{Key::Hint, true});
    std::vector<std::size_t> keys;
    for (int i = 0; i < 4; ++i) {
        PlatformEvents events;
        platform.Poll(events);
        keys.push_back(events.keys.size());
        platform.Present(DrawList{});
    }
    EXPECT_EQ(platform.Frame(), 3);
    EXPECT_EQ(keys, (std::vector<std::size_t>{0, 0, 1, 0}));
    platform.WaitForNextFrame();
    PlatformEvents events;
    platform.Poll(events);
    EXPECT_EQ(platform.Frame(), 4) << "a wait and the next poll are one frame, not two";
}

TEST(HeadlessPlatform, ScriptedEventsArriveOnTheirFrameInScriptOrder) {
    HeadlessPlatform platform;
    // Pointer and key events come back in separate lists, so script order can be checked among the
    // two pointer events but not between them and the key.
    platform.AtFrame(2, PointerEvent{PointerEvent::Kind::Down, {10, 20}});
    platform.AtFrame(2, KeyEvent{Key::Hint, true});
    platform.AtFrame(2, PointerEvent{PointerEvent::Kind::Move, {11, 21}});
    platform.AtTime(0.05, KeyEvent{Key::Back, true});  // 0.05 s is during frame 3 (3/60 = 0.05)
    platform.Tap(5, {7, 8});

    // Step polls once per frame from 0, so the index here is the frame number.
    std::vector<PlatformEvents> frames;
    for (int i = 0; i < 8; ++i)
        frames.push_back(Step(platform));

    EXPECT_TRUE(frames[0].pointer.empty() && frames[1].pointer.empty());
    ASSERT_EQ(frames[2].pointer.size(), 2u);
    EXPECT_EQ(frames[2].pointer[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(frames[2].pointer[1].position, (Vec2{11, 21}));
    ASSERT_EQ(frames[2].keys.size(), 1u);
    EXPECT_EQ(frames[2].keys[0].key, Key::Hint);
    ASSERT_EQ(frames[3].keys.size(), 1u);
    EXPECT_EQ(frames[3].keys[0].key, Key::Back);
    ASSERT_EQ(frames[5].pointer.size(), 1u);
    EXPECT_EQ(frames[5].pointer[0].kind, PointerEvent::Kind::Down);
    ASSERT_EQ(frames[6].pointer.size(), 1u);
    EXPECT_EQ(frames[6].pointer[0].kind, PointerEvent::Kind::Up);
    EXPECT_TRUE(platform.ScriptFinished());
}

TEST(HeadlessPlatform, ADragMovesEvenlyAndReleasesAtTheEnd) {
    HeadlessPlatform platform;
    // The press is at (0, 0), the four moves advance by (25, 12.5) each to end at (100, 50), and
    // the release repeats that point: six events in all.
    platform.Drag(1, {0, 0}, {100, 50}, 4);
    std::vector<PointerEvent> all;
    for (int i = 0; i < 8; ++i) {
        PlatformEvents events = Step(platform);
        EXPECT_LE(events.pointer.size(), 1u) << "one pointer event a frame";
        all.insert(all.end(), events.pointer.begin(), events.pointer.end());
    }
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all.front().kind, PointerEvent::Kind::Down);
    EXPECT_EQ(all[2].position, (Vec2{50, 25}));
    EXPECT_EQ(all.back().kind, PointerEvent::Kind::Up);
    EXPECT_EQ(all.back().position, (Vec2{100, 50}));
}

TEST(HeadlessPlatform, ScreenChangesAreReportedOnceByTheNextPoll) {
    HeadlessOptions options;
    // The safe area leaves 80 px free at the top and 80 at the bottom (80 + 1760 + 80 = 1920).
    // After the turn these become the left and right margins, giving {80, 0, 1760, 1080}.
    options.screen = {1080, 1920, {0, 80, 1080, 1760}, 320};
    HeadlessPlatform platform(options);

    platform.Rotate(false);
    PlatformEvents rotated = Step(platform);
    ASSERT_TRUE(rotated.screenChanged);
    EXPECT_EQ(rotated.screenChanged->width, 1920);
    EXPECT_EQ(rotated.screenChanged->height, 1080);
    EXPECT_EQ(rotated.screenChanged->safeArea, (ScreenRect{80, 0, 1760, 1080}));
    EXPECT_EQ(platform.Screen(), *rotated.screenChanged);
    EXPECT_FALSE(Step(platform).screenChanged) << "reported once";

    // The screen is already landscape, and setting the current screen again changes nothing
    // either, so neither call may produce a report.
    platform.Rotate(false);
    platform.SetScreen(platform.Screen());
    EXPECT_FALSE(Step(platform).screenChanged) << "no change, no report";

    platform.RequestWindowSize(600, 800);
    PlatformEvents resized = Step(platform);
    ASSERT_TRUE(resized.screenChanged);
    // A window has no margins: the old insets are dropped and the safe area becomes the full
    // 600x800.
    EXPECT_EQ(resized.screenChanged->safeArea, (ScreenRect{0, 0, 600, 800}));
}

TEST(HeadlessPlatform, PauseFocusAndQuitAreDelivered) {
    HeadlessPlatform platform;
    platform.SetPaused(true);
    platform.SetFocused(false);
    // Both changes were made before this poll and arrive together in it.
    PlatformEvents first = Step(platform);
    EXPECT_EQ(first.paused, std::optional<bool>(true));
    EXPECT_EQ(first.focused, std::optional<bool>(false));
    // An empty optional means no change since the last poll, which differs from a reported false.
    EXPECT_FALSE(Step(platform).paused);
    platform.RequestQuit();
    EXPECT_TRUE(Step(platform).quitRequested);
}

TEST(HeadlessPlatform, TexturesAreUploadedAgainWhenTheirPictureChanges) {
    HeadlessOptions options;
    options.screen = {16, 16, {0, 0, 16, 16}, 160};
    options.draw = true;
    HeadlessPlatform platform(options);
    TextureId texture = TextureStore::Create(test::Solid(2, 2, 255, 0, 0));
    DrawList frame;
    // The quad covers the whole 16x16 screen, so the pixel at (8, 8) shows the texture's colour.
    frame.quads.push_back(Quad(0, 0, 16, 16, Color::White(), texture));

    platform.Present(frame);
    EXPECT_EQ(PixelAt(*platform.Screenshot(), 8, 8), (Rgba{255, 0, 0, 255}));
    // The id stays the same while the pixels change. A platform that cached its upload by id alone
    // would still draw red.
    TextureStore::Update(texture, test::Solid(2, 2, 0, 0, 255));
    platform.Present(frame);
    EXPECT_EQ(PixelAt(*platform.Screenshot(), 8, 8), (Rgba{0, 0, 255, 255}));

    // The draw list still holds the destroyed id. Presenting it must not fail; the pixel falls
    // back to the black background.
    TextureStore::Destroy(texture);
    platform.Present(frame);
    EXPECT_EQ(PixelAt(*platform.Screenshot(), 8, 8), (Rgba{0, 0, 0, 255}))
        << "a quad whose picture is gone is skipped";
}

TEST(HeadlessPlatform, TheOffscreenPictureFollowsTheScreenSize) {
    HeadlessOptions options;
    options.screen = {40, 30, {0, 0, 40, 30}, 160};
    options.draw = true;
    HeadlessPlatform platform(options);
    platform.Present(DrawList{});
    EXPECT_EQ(platform.Screenshot()->width, 40);
    // Passing true asks for portrait, so 40x30 becomes 30x40. The picture is examined after
    // another Present, which draws at the new size.
    platform.Rotate(true);
    platform.Present(DrawList{});
    EXPECT_EQ(platform.Screenshot()->width, 30);
    EXPECT_EQ(platform.Screenshot()->height, 40);
}

TEST(HeadlessPlatform, AScreenshotWithoutDrawingIsLoggedAndRefused) {
    test_support::TempFolder folder;
    // Drawing is off in the default options, so Present leaves no picture to save.
    HeadlessPlatform platform;
    platform.Present(DrawList{});
    LogCapture log;
    EXPECT_FALSE(platform.SaveScreenshot(folder.Path() + "/shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "screenshot"));
}

TEST(HeadlessPlatform, TheRecordingDeviceHearsOverlappingEffectsAndNothingWhenMuted) {
    HeadlessPlatform platform;
    RecordingAudioDevice& device = platform.AudioDevice();
    device.SetRecording(true);
    // Samples are interleaved stereo: 2400 frames of two channels, 50 ms at 48 kHz. At 800 frames
    // per step, the clip lasts exactly three steps.
    auto clip = AudioClip::FromSamples("beep", 48000, std::vector<float>(2 * 2400, 0.25f));
    Audio::Effects().PlayOneShot(clip);
    Audio::Effects().PlayOneShot(clip);
    (void)Step(platform);
    EXPECT_EQ(device.Recorded().size(), 2u * 800) << "one frame at 48 kHz is 800 frames";
    // The two clips add up: 0.25 + 0.25 = 0.5, which is 16384 in 16-bit samples. A second play
    // that replaced the first would give about 8192.
    EXPECT_NEAR(device.Recorded()[0], 16384, 2) << "both clips sound together";
    EXPECT_TRUE(Audio::Effects().IsPlaying());

    Audio::Effects().SetMute(true);
    // The first step was audible, so its recording and peak are discarded before the muted step is
    // measured.
    device.ClearRecording();
    (void)device.TakePeak();
    (void)Step(platform);
    EXPECT_EQ(device.TakePeak(), 0);
    // With these, four steps have run since the clips began, one more than their length. Muting
    // silences the output but does not stop playback time.
    for (int i = 0; i < 2; ++i)
        (void)Step(platform);
    EXPECT_FALSE(Audio::Effects().IsPlaying())
        << "50 ms clips end after three frames, muted or not";
    // Effects is shared by the whole process, so a mute left on would silence later tests.
    Audio::Effects().SetMute(false);
}

}  // namespace
}  // namespace engine::backend
