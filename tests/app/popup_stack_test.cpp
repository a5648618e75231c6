/*
 * Checks the popup stack of a running game: what a repeated request, a hide by kind, the back key
 * or a screen turn does to the entries, the sounds and the input. Requests go through the
 * controller, the platform's input or the manager itself, and the outcome is read mostly from
 * PopupManager. Stack entries change within the call while fades need frames, so a count can be
 * checked straight after a request, but whatever depends on a fade comes after RunSeconds.
 */
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/h_event_system.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "ui/placeholder_popup.h"
#include "ui/popups/popup_menu.h"
#include "ui/popups/popup_notification.h"
#include "ui/popup_base.h"
#include "ui/popup_manager.h"
#include "ui/sound_manager.h"
#include "ui/x_button.h"

namespace app_test {

using Morvik::Spider::Popup::PlaceholderPopup;
using Morvik::Spider::Popup::PopupManager;
using Morvik::Spider::Popup::PopupType;
using Morvik::Spider::Sound::SoundManager;
using Morvik::Spider::Sound::TypeSound;

class PopupStackTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        ASSERT_TRUE(Playable());
    }
    PopupManager& Popups() { return *PopupManager::Instance(); }
    // A count rather than a yes or no, so that a sound asked for twice fails a test.
    int Count(TypeSound type) const {
        int n = 0;
        for (TypeSound t : SoundManager::Instance()->Requested())
            n += t == type ? 1 : 0;
        return n;
    }
    // The centre of an object on the screen, in pixels.
    engine::Vec2 ScreenCentre(engine::SceneObject& object) {
        const engine::Rect bounds = object.Transform().WorldBounds();
        return engine_->GetScene().MainCamera().WorldToScreen({bounds.Center(), 0});
    }
    void TapAt(engine::Vec2 at) {
        platform.Tap(platform.Frame(), at);
        RunSeconds(0.1);
    }
    template <typename T>
    T* Top() {
        // Null when the popup on top is of another kind, so a null check on the result also checks
        // the kind.
        return dynamic_cast<T*>(Popups().GetPopupOnTopStack());
    }
};

TEST_F(PopupStackTest, ADoubleRequestLeavesOneEntryAndOneInstance) {
    auto& controller = Morvik::Spider::MVC::GameController::Instance();
    controller.RequestShowPopupMenu();
    // No frame runs between the two requests, so the second is turned away while the first popup
    // has yet to fade in.
    controller.RequestShowPopupMenu();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 1);
    EXPECT_EQ(Popups().InstanceCount(), 1);
    EXPECT_EQ(Count(TypeSound::open_popup), 1);
}

TEST_F(PopupStackTest, HidingByKindClosesThatKindEvenUnderAnother) {
    auto& controller = Morvik::Spider::MVC::GameController::Instance();
    controller.RequestShowPopupMenu();
    controller.RequestShowPopupTheme(true);
    ASSERT_EQ(Popups().TotalPopupOnStack(), 2);
    EXPECT_TRUE(Popups().HidePopup(PopupType::Popup_Menu, true));
    EXPECT_EQ(Popups().TotalPopupOnStack(), 1);
    EXPECT_FALSE(Popups().IsOnStack(PopupType::Popup_Menu));
    EXPECT_TRUE(Popups().IsOnStack(PopupType::Popup_Theme));
    // The menu has left the stack, so a second hide finds nothing to close and answers false.
    EXPECT_FALSE(Popups().HidePopup(PopupType::Popup_Menu, true));
}

TEST_F(PopupStackTest, BackKeyClosesTheTopPopupWithItsSound) {
    Morvik::Spider::MVC::GameController::Instance().RequestShowPopupMenu();
    // Lets the opening fade end, so the key meets a popup that takes input.
    RunSeconds(0.3);
    platform.PressKey(platform.Frame(), engine::Key::Back);
    RunSeconds(0.4);
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_EQ(Count(TypeSound::close_popup), 1);
}

TEST_F(PopupStackTest, BackKeyWithNothingOpenAsksAndYesSavesAndQuits) {
    platform.PressKey(platform.Frame(), engine::Key::Back);
    RunSeconds(0.4);
    auto* popup = Top<Morvik::Spider::Popup::PopupNotification>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popupType, PopupType::Popup_Notifcation);
    EXPECT_EQ(popup->Title(), "Quit game");
    ASSERT_NE(popup->YesButton(), nullptr);
    TapAt(ScreenCentre(popup->YesButton()->Object()));
    // The wait inside TapAt ends as soon as quitting is requested, so no further frames run before
    // this check.
    EXPECT_TRUE(engine_->QuitRequested());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/1f0e92198362183612836123873126"));
}

TEST_F(PopupStackTest, APopupTakesNoInputUntilItsOpeningFadeEnds) {
    Morvik::Spider::MVC::GameController::Instance().RequestShowPopupMenu();
    auto* popup = Top<Morvik::Spider::Popup::PopupMenu>();
    ASSERT_NE(popup, nullptr);
    // The fade must end between 0.1 s and 0.3 s after the request: the first wait lands inside it,
    // the second, 0.2 s more, past it. A change of the fade's length must keep to that range or
    // move these waits.
    RunSeconds(0.1);
    ASSERT_NE(popup->CanvasGroup(), nullptr);
    EXPECT_FALSE(popup->CanvasGroup()->Interactable()) << "the fade-in still runs";
    EXPECT_TRUE(popup->CanvasGroup()->BlocksInput()) << "the board beneath stays covered";
    RunSeconds(0.2);
    EXPECT_TRUE(popup->CanvasGroup()->Interactable());
    TapAt(ScreenCentre(popup->CloseButton()->Object()));
    RunSeconds(0.3);
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
}

TEST_F(PopupStackTest, AShowRequestDuringItsClosingFadeIsIgnored) {
    auto& controller = Morvik::Spider::MVC::GameController::Instance();
    controller.RequestShowPopupMenu();
    RunSeconds(0.3);
    controller.RequestHidePopupMenu();
    // Hiding takes the entry off the stack at once, but the popup is still fading out; a show
    // accepted now would bring back a popup that is closing. After 0.3 s the fade is over and the
    // same request works.
    controller.RequestShowPopupMenu();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    RunSeconds(0.3);
    controller.RequestShowPopupMenu();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 1);
}

TEST_F(PopupStackTest, AKindWithoutTemplateIsLoggedAndNothingIsPushed) {
    engine::LogCapture log;
    PopupManager* fresh = nullptr;
    // The game's manager knows every kind; a bare manager knows none.
    auto& object = engine_->GetScene().CreateObject("Other");
    (void)object;
    fresh = &Popups();
    const int before = fresh->TotalPopupOnStack();
    EXPECT_EQ(fresh->ShowPopup(static_cast<PopupType>(0x8020), {}), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not exists!"));
    EXPECT_EQ(fresh->TotalPopupOnStack(), before);
}

TEST_F(PopupStackTest, HidingAnEmptyStackIsHarmless) {
    engine::LogCapture log;
    Popups().HidePopup(true);
    EXPECT_TRUE(log.Contains("QueuePopupBase does have not element!"));
    EXPECT_FALSE(Popups().IsHidingPopup());
}

TEST_F(PopupStackTest, TheBlockerFollowsTheController) {
    auto& controller = Morvik::Spider::MVC::GameController::Instance();
    // Raise runs the subscribers before it returns, so the panel's state can be read without
    // running a frame.
    controller.OnBlockPannel.Raise(true);
    EXPECT_TRUE(Popups().BlockPanel()->ActiveSelf());
    controller.OnBlockPannel.Raise(false);
    EXPECT_FALSE(Popups().BlockPanel()->ActiveSelf());
}

TEST_F(PopupStackTest, TurningTheScreenSwitchesTheCanvasShape) {
    int raised = 0;
    auto* events = Morvik::Spider::HEventSystem::Instance();
    ASSERT_NE(events, nullptr);
    events->OnResolutionChange.Subscribe([&raised] { ++raised; });
    platform.Rotate(false);
    // The turn is noticed while frames run; one turn must raise the event once, however many
    // frames follow.
    RunSeconds(0.1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Popups().Resolution().x, static_cast<float>(platform.Screen().width));
}

}  // namespace app_test
