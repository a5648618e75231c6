/*
 * Exercises the general notice in its different uses: the quit question raised by the back key, a
 * one-button message requested through the controller, and a notice shown with unusable data. The
 * same popup object serves one notice after another, so the tests check its title, its buttons and
 * what remains on the stack after each way of closing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "controller/game_controller.h"
#include "engine/scene_object.h"
#include "ui/popups/popup_notification.h"
#include "ui/popups/popup_test_fixture.h"
#include "ui/x_button.h"

namespace popups_test {

using Morvik::Spider::MVC::GameController;
using Morvik::Spider::Popup::PopupNotification;
using Morvik::Spider::Popup::PopupType;

class NotificationTest : public PopupGameTest {
  protected:
    // Needs an empty popup stack. With a popup open the back key closes that popup instead of
    // asking about quitting.
    PopupNotification* AskToQuit() {
        PressBack();
        Settle();
        return Top<PopupNotification>();
    }
    // The texts are passed as localisation keys, so the popup's title reads "Number of suits"
    // rather than the key. A caller may hand in an action for the yes button; by default there is
    // none and the button just closes the notice.
    void ShowSuitNotice(std::function<void()> yes = nullptr) {
        GameController::Instance().RequestShowPopupNotificaiton(
            true, "Popup_Number_of_suit_title", "Popup_Number_of_suit_text", false,
            "Popup_default_key", "Popup_Number_of_suit_choice", std::move(yes), nullptr);
        Settle();
    }
};

TEST_F(NotificationTest, BackKeyOnAnEmptyStackAsksWithBothButtons) {
    PopupNotification* notice = AskToQuit();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Title(), "Quit game");
    EXPECT_EQ(notice->YesButton()->Text(), "Quit");
    EXPECT_EQ(notice->NoButton()->Text(), "Cancel");
    EXPECT_TRUE(notice->NoButton()->Object().ActiveSelf());
}

TEST_F(NotificationTest, NoClosesTheQuestionAndTheGameGoesOn) {
    PopupNotification* notice = AskToQuit();
    ASSERT_NE(notice, nullptr);
    Tap(notice->NoButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_FALSE(engine_->QuitRequested());
    EXPECT_FALSE(notice->Object().ActiveSelf());
}

TEST_F(NotificationTest, YesSavesThenQuits) {
    const std::string profile = folder.Path() + "/1f0e92198362183612836123873126";
    // Removing the profile first means that the file found at the end can only have been written
    // by the yes button.
    std::filesystem::remove(profile);
    PopupNotification* notice = AskToQuit();
    ASSERT_NE(notice, nullptr);
    Tap(notice->YesButton());
    // Checked without a further wait: both the save and the quit request must be done once the tap
    // has been handled.
    EXPECT_TRUE(engine_->QuitRequested());
    EXPECT_TRUE(std::filesystem::exists(profile));
}

TEST_F(NotificationTest, TheSuitNoticeHasOneButton) {
    ShowSuitNotice();
    PopupNotification* notice = Top<PopupNotification>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Title(), "Number of suits");
    EXPECT_EQ(notice->YesButton()->Text(), "OK");
    EXPECT_FALSE(notice->NoButton()->Object().ActiveSelf());
}

// Each way out of the suit notice closes it, and only it: the menu beneath stays open.
TEST_F(NotificationTest, EveryWayOutOfTheSuitNoticeClosesItAlone) {
    enum class Way { Yes, Back, Background };
    // Each pass puts the menu under the notice, so one popup left afterwards, and that one the
    // menu, proves that a single layer was closed.
    for (Way way : {Way::Yes, Way::Back, Way::Background}) {
        SCOPED_TRACE(static_cast<int>(way));
        GameController::Instance().RequestShowPopupMenu();
        Settle();
        ShowSuitNotice();
        PopupNotification* notice = Top<PopupNotification>();
        ASSERT_NE(notice, nullptr);
        switch (way) {
            case Way::Yes:
                Tap(notice->YesButton());
                break;
            case Way::Back:
                PressBack();
                break;
            // A corner of the screen: the dimmed background, away from the panel.
            case Way::Background:
                TapAt({20, 20});
                break;
        }
        Settle();
        EXPECT_EQ(Popups().TotalPopupOnStack(), 1);
        EXPECT_TRUE(Popups().IsOnStack(PopupType::Popup_Menu));
        // Clears the menu as well, so the next way out starts from an empty stack.
        Popups().HideAllPopup();
        Settle();
    }
}

TEST_F(NotificationTest, AnActionThatOpensAnotherNoticeKeepsItOpen) {
    bool ran = false;
    // Capturing the local flag by reference is fine because the tap that runs the action happens
    // within this test.
    ShowSuitNotice([&ran] {
        ran = true;
        GameController::Instance().RequestShowPopupNotificaiton(
            true, "Popup_Login_fail_title", "Popup_Login_fail_text", false, "Popup_default_key",
            "Popup_Login_fail_yes_text", nullptr, nullptr);
    });
    PopupNotification* notice = Top<PopupNotification>();
    ASSERT_NE(notice, nullptr);
    Tap(notice->YesButton());
    Settle();
    EXPECT_TRUE(ran);
    ASSERT_EQ(Popups().TotalPopupOnStack(), 1);
    // The second notice reuses the object whose button was just pressed. If the closing of the
    // first came after its action, it would take the new notice away, so the stack, the active
    // flag and the new title are all checked.
    ASSERT_EQ(Top<PopupNotification>(), notice);
    EXPECT_TRUE(notice->Object().ActiveSelf());
    EXPECT_EQ(notice->Title(), "Sign-in failed");
}

TEST_F(NotificationTest, MissingOrMistypedDataShowsDefaults) {
    // A string where a flag is expected, then a number, then nothing for the remaining values. The
    // popup must fall back to an empty title, an "OK" button and no second button, and still close
    // normally.
    Popups().ShowPopup(PopupType::Popup_Notifcation, {std::string("not a flag"), 42});
    Settle();
    PopupNotification* notice = Top<PopupNotification>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Title(), "");
    EXPECT_EQ(notice->YesButton()->Text(), "OK");
    EXPECT_FALSE(notice->NoButton()->Object().ActiveSelf());
    Tap(notice->YesButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
}

}  // namespace popups_test
