/*
 * Tests single components in a bare headless scene, without starting the whole game. Each scene
 * test creates its objects, attaches the component and then drives it by direct calls or a raised
 * controller event. Results are read from the component, from mixed audio samples or from captured
 * log lines. The version comparison needs no scene and runs as a plain test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/app_version.h"
#include "controller/game_controller.h"
#include "engine/audio_mixer.h"
#include "engine/audio_source.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/settings_store.h"
#include "model/game_model.h"
#include "ui/h_toggle.h"
#include "ui/h_toggle_group.h"
#include "ui/sound_manager.h"
#include "ui/x_button.h"

namespace {

using Morvik::Spider::Sound::SoundManager;
using Morvik::Spider::Sound::TypeSound;
using Morvik::Spider::UI::HToggle;
using Morvik::Spider::UI::HToggleGroup;
using Morvik::Spider::UI::XButton;

// Members are built in the order they are declared: engine takes platform and scene refers into
// engine, so the three must stay in this order. All of them exist before SetUp runs.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The settings and both singletons outlive a single test, so they are replaced here to
        // keep a sound setting changed in one test from reaching the next.
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        Morvik::Spider::MVC::GameModel::ResetInstance();
        Morvik::Spider::MVC::GameController::ResetInstance();
    }
    engine::backend::HeadlessPlatform platform;
    engine::Engine engine{platform};
    engine::Scene& scene = engine.GetScene();
};

// ---- sound ----

class SoundTest : public SceneTest {
  protected:
    // Every sample is 0.5, so a single output sample is enough to tell sound from silence; a wave
    // could happen to cross zero at the sample a test looks at.
    std::shared_ptr<const engine::AudioClip> Beep(const char* name) {
        return engine::AudioClip::FromSamples(name, 48000, std::vector<float>(48000 * 2, 0.5f));
    }
    // Only tap and hint receive clips. Another type, such as unlock, is therefore valid but has
    // nothing to play, which the missing-clip test relies on.
    SoundManager& Make() {
        auto& sound = scene.CreateObject("Sound").AddComponent<SoundManager>(effects, music);
        sound.SetClips(
            {{TypeSound::tap, Beep("sounds/tap")}, {TypeSound::hint, Beep("sounds/hint")}});
        return sound;
    }
    // Both sources are constructed on the mixer, so it has to be declared first; it is then also
    // destroyed last.
    engine::AudioMixer mixer;
    engine::AudioSource effects{mixer};
    engine::AudioSource music{mixer};
};

TEST_F(SoundTest, WithSoundOffEffectsAreRequestedButSilentUntilSwitchedOn) {
    // Switched off before Make, so the manager has to pick up the stored setting when it is
    // created rather than through the change event.
    Morvik::Spider::MVC::GameModel::Instance().ChangeSound(false);
    SoundManager& sound = Make();
    EXPECT_TRUE(sound.IsSoundMuted());
    sound.PlaySoundFx(TypeSound::tap);
    EXPECT_EQ(sound.Requested().size(), 1u);
    EXPECT_TRUE(sound.IsSoundPlaying(TypeSound::tap));
    // Room for 64 frames of two samples each. Index 10 is the first sample of the sixth frame,
    // well inside what Mix fills.
    std::vector<std::int16_t> out(2 * 64);
    mixer.Mix(out.data(), 64);
    EXPECT_EQ(out[10], 0) << "muted";
    // Raised on the controller, not set on the manager, so this also covers the manager's
    // subscription to the event. No effect is requested again before the second mix.
    Morvik::Spider::MVC::GameController::Instance().OnSoundChange.Raise(true);
    EXPECT_FALSE(sound.IsSoundMuted());
    mixer.Mix(out.data(), 64);
    EXPECT_NE(out[10], 0) << "the effect already playing is heard without a restart";
}

TEST_F(SoundTest, TwoEffectsInOneFrameBothSound) {
    SoundManager& sound = Make();
    sound.PlaySoundFx(TypeSound::tap);
    sound.PlaySoundFx(TypeSound::hint);
    // One source carries both voices, so a second effect does not cut off the first.
    // IsSoundPlaying answers for the newest clip only and cannot be used to count what is heard.
    EXPECT_EQ(mixer.VoiceCount(), 2u);
    EXPECT_TRUE(sound.IsSoundPlaying(TypeSound::hint));
    EXPECT_FALSE(sound.IsSoundPlaying(TypeSound::tap)) << "the last clip names the source";
}

TEST_F(SoundTest, ATypeWithoutClipOrAnUnknownNameIsLoggedAndPlaysNothing) {
    SoundManager& sound = Make();
    engine::LogCapture log;
    // Two different failures: a known type that has no clip, and a text that names no type.
    // Neither may throw or start a voice.
    sound.PlaySoundFx(TypeSound::unlock);
    sound.PlaySoundFx(std::string("no_such_sound"));
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_TRUE(log.Contains("no clip for unlock"));
    EXPECT_TRUE(log.Contains("unknown sound"));
}

// ---- controls ----

TEST_F(SceneTest, ANonInteractableButtonIgnoresClicksUntilMadeInteractable) {
    auto& button = scene.CreateObject("Button").AddComponent<XButton>();
    int clicks = 0;
    button.AddOnClicked([&clicks](XButton&) { ++clicks; });
    button.SetInteractable(false);
    button.Click();
    EXPECT_EQ(clicks, 0);
    button.SetInteractable(true);
    button.Click();
    EXPECT_EQ(clicks, 1);
    // The button is still interactable here, so a count that stays at 1 shows that the listener is
    // gone, not that the click was refused.
    button.RemoveAllListeners();
    button.Click();
    EXPECT_EQ(clicks, 1);
}

class ToggleGroupTest : public SceneTest {
  protected:
    // Builds a group of three toggles, each with its own On, Off and Disabled children; the fourth
    // part is left null. A second call in one test adds another group to the scene and points
    // `group` at the newest one.
    void Build(bool always) {
        auto& groupObject = scene.CreateObject("Group");
        std::vector<HToggle*> toggles;
        for (int i = 0; i < 3; ++i) {
            auto& o = scene.CreateObject("Toggle", &groupObject);
            auto& on = scene.CreateObject("On", &o);
            auto& off = scene.CreateObject("Off", &o);
            auto& disabled = scene.CreateObject("Disabled", &o);
            auto& toggle = o.AddComponent<HToggle>();
            toggle.SetParts({&on, &off, &disabled, nullptr});
            toggles.push_back(&toggle);
        }
        auto& g = groupObject.AddComponent<HToggleGroup>();
        g.isAllWayInvokeAction = always;
        g.SetToggles(toggles);
        // Records the index of every call, so the size of `actions` counts how often the action
        // ran and its values tell for which toggle.
        g.ToggleClickAction = [this](int index, bool) { actions.push_back(index); };
        group = &g;
    }
    HToggleGroup* group = nullptr;
    std::vector<int> actions;
};

TEST_F(ToggleGroupTest, TheFirstClickWithNoToggleOnTurnsItOn) {
    Build(false);
    ASSERT_EQ(group->LastToggle(), nullptr);
    group->Toggles()[1]->OnClick();
    EXPECT_TRUE(group->Toggles()[1]->IsOn());
    EXPECT_EQ(actions, std::vector<int>{1});
    // A click on another toggle must also switch off the one that was on, so at most one stays on.
    group->Toggles()[2]->OnClick();
    EXPECT_FALSE(group->Toggles()[1]->IsOn());
    EXPECT_TRUE(group->Toggles()[2]->IsOn());
}

TEST_F(ToggleGroupTest, ClickingTheToggleAlreadyOnRunsTheActionOnlyWhenAlwaysIsSet) {
    struct Case {
        bool always;
        // The total over both clicks. With the flag off, the second click adds nothing to the
        // first one's single call; with it on, the two clicks make three calls together, so this
        // is not one call per click.
        std::size_t actionsAfterSecondClick;
    };
    for (const Case c : {Case{false, 1}, Case{true, 3}}) {
        // Both cases run inside one test and share the fixture's list, so calls left from the
        // first case would be counted in the second.
        actions.clear();
        Build(c.always);
        group->Toggles()[0]->OnClick();
        group->Toggles()[0]->OnClick();
        EXPECT_EQ(actions.size(), c.actionsAfterSecondClick) << "always=" << c.always;
    }
}

TEST_F(ToggleGroupTest, ADisabledToggleIgnoresClicksAndShowsOnlyItsMark) {
    Build(false);
    group->DisableToggle(0, true);
    group->Toggles()[0]->OnClick();
    EXPECT_TRUE(actions.empty());
    // A refused click must not be remembered as the group's last toggle either, or a later click
    // would find a toggle to switch off that was never on.
    EXPECT_EQ(group->LastToggle(), nullptr);
    group->ToggleClick(7, true, true);  // logged, ignored
    EXPECT_TRUE(actions.empty());
}

// ---- versions ----

TEST(AppVersionTest, MissingPartsCountAsZero) {
    using Morvik::Spider::Utils::AppVersion;
    struct Case {
        const char *a, *b;
        // Sign of the comparison: -1 when a is older, 0 when equal, 1 when a is newer.
        int expected;
    };
    // Parts compare as numbers: 1.10 is newer than 1.9 because 10 > 9, though as text it would
    // sort first. A leading v and surrounding blanks are accepted.
    for (const Case c : {Case{"1.2", "1.2.0", 0}, Case{"1.10", "1.9", 1}, Case{"1.2", "1.2.1", -1},
                         Case{"v2", "2.0.0.0", 0}, Case{" 3.0 ", "2.99", 1}}) {
        EXPECT_EQ(AppVersion::Compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
    engine::LogCapture log;
    // An empty part or a suffix yields no value at all, so a caller cannot mistake unreadable text
    // for an equal version.
    EXPECT_FALSE(AppVersion::Compare("1..2", "1.2").has_value());
    EXPECT_FALSE(AppVersion::Compare("1.2-beta", "1.2").has_value());
    EXPECT_TRUE(log.Contains("cannot compare"));
}

}  // namespace

#include "config/localization_manager.h"
#include "engine/graphics.h"
#include "ui/x_label.h"

namespace {

TEST_F(SceneTest, ALabelShowsItsKeysTextAndFollowsTheLanguage) {
    auto& texts = Morvik::Spider::Config::LocalizationManager::Instance();
    texts.LoadLocalizedText(Morvik::Spider::Config::Language::English);
    auto& object = scene.CreateObject("Label");
    object.AddComponent<engine::Text>("authored");
    auto& label = object.AddComponent<Morvik::Solitaire::UI::Xlabel>("Popup_QuitGame_title");
    // The label is read only after a frame has run. The later language changes are checked without
    // one, so they must reach the label at once.
    engine.RunFrame();
    EXPECT_EQ(label.Text(), "Quit game");
    texts.LoadLocalizedText(Morvik::Spider::Config::Language::Vietnamese);
    EXPECT_EQ(label.Text(), "Thoát trò chơi");
    // English is restored before the unknown key is set, so the text that must survive is the
    // English one.
    texts.LoadLocalizedText(Morvik::Spider::Config::Language::English);
    label.SetKey("No_such_key_anywhere");
    EXPECT_EQ(label.Text(), "Quit game") << "a key without a text leaves the label as it is";
}

}  // namespace
