/*
 * Drives the settings popup through its own buttons in the running game and checks that each
 * choice reaches the model and the analytics events. Every test opens the popup afresh through the
 * fixture, taps controls and reads the model back. Some controls act in place, while others put a
 * second popup on top, and those tests also check that closing it leaves the settings popup where
 * it was.
 */
#include <gtest/gtest.h>

#include "model/game_model.h"
#include "ui/popups/popup_notification.h"
#include "ui/popups/popup_setting.h"
#include "ui/popups/popup_test_fixture.h"
#include "ui/x_button.h"

namespace popups_test {

using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::Popup::PopupNotification;
using Morvik::Spider::Popup::PopupSetting;
using Morvik::Spider::Popup::PopupType;

class SettingTest : public PopupGameTest {
  protected:
    // Waits for the opening fade before returning, so that callers can tap at once. The result is
    // null if something else is on top.
    PopupSetting* Open() {
        Popups().ShowPopup(PopupType::Popup_Setting, {});
        Settle();
        return Top<PopupSetting>();
    }
};

// Each switch, pressed through the view, stores the opposite value and reports the new one.
TEST_F(SettingTest, SwitchesStoreTheirValues) {
    // Member pointers let one loop drive all the switches: one fetches the button from the popup,
    // the other reads the stored value from the model.
    struct Case {
        const char* name;
        Morvik::Spider::UI::XButton* (PopupSetting::*button)() const;
        bool (GameModel::*value)() const;
        const char* eventKey;
    };
    const Case cases[] = {
        {"sound", &PopupSetting::SoundButton, &GameModel::IsSoundOn, "action_sound"},
        {"left", &PopupSetting::LeftHandedButton, &GameModel::IsLeftHandedOn, "action_left"},
        {"deal", &PopupSetting::DealButton, &GameModel::IsUnrestrictedDeal, "action_restrict"},
    };
    PopupSetting* popup = Open();
    ASSERT_NE(popup, nullptr);
    GameModel& model = GameModel::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = (model.*c.value)();
        // If sound was on, this tap must store false, report "off" once and change the label to
        // "Off".
        Tap((popup->*c.button)());
        EXPECT_EQ((model.*c.value)(), !before);
        EXPECT_EQ(EventCount("ui_action_option", c.eventKey, before ? "off" : "on"), 1);
        EXPECT_EQ((popup->*c.button)()->Text(), before ? "Off" : "On");
        // The second tap shows that the switch works both ways and puts the stored value back.
        Tap((popup->*c.button)());
        EXPECT_EQ((model.*c.value)(), before);
    }
    EXPECT_EQ(Popups().TotalPopupOnStack(), 1);
}

TEST_F(SettingTest, ASuitCountIsStoredAndItsNoticeClosesAlone) {
    PopupSetting* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The argument is the number of suits and not a position in the row: the model stores 4 and
    // the event reports "4".
    Tap(popup->SuitButton(4));
    Settle();
    EXPECT_EQ(GameModel::Instance().TypeMap(), 4);
    EXPECT_EQ(popup->SelectedSuits(), 4);
    EXPECT_EQ(EventCount("ui_action_option", "action_suit", "4"), 1);
    auto* notice = Top<PopupNotification>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Title(), "Number of suits");
    // Answering the notice must remove only the notice; the same settings popup, compared by
    // pointer, is on top again.
    Tap(notice->YesButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 1);
    EXPECT_EQ(Top<PopupSetting>(), popup);
}

TEST_F(SettingTest, OrientationChoiceIsStored) {
    PopupSetting* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Choice 1 is landscape, so the portrait event reports "off". Choice 2 is automatic and
    // changes only the stored choice here.
    Tap(popup->OrientationButton(1));
    EXPECT_EQ(GameModel::Instance().OriID, 1);
    EXPECT_FALSE(GameModel::Instance().IsPotrait());
    EXPECT_EQ(EventCount("ui_action_Orientation", "action_portrait", "off"), 1);
    Tap(popup->OrientationButton(2));
    EXPECT_EQ(GameModel::Instance().OriID, 2);
    EXPECT_FALSE(GameModel::Instance().IsPotrait()) << "automatic keeps the last shape";
}

TEST_F(SettingTest, CloseAndGuide) {
    PopupSetting* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(popup->GuideButton());
    Settle();
    EXPECT_EQ(Popups().GetPopupOnTopStack()->popupType, PopupType::Popup_HowToPlay);
    // The back key closes just the top popup, the guide, which leaves the settings popup's own
    // back button free to be tapped.
    PressBack();
    Settle();
    Tap(popup->BackButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
}

}  // namespace popups_test
