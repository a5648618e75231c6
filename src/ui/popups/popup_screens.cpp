/*
 * Pairs six popup types with the template that each popup class makes, so the manager can create a
 * screen from its type alone. A new popup class needs its own line here, or the manager gets no
 * template for that type from this function.
 */
#include "ui/popups/popup_screens.h"

#include "ui/popup_manager.h"
#include "ui/popups/popup_how_to_play.h"
#include "ui/popups/popup_menu.h"
#include "ui/popups/popup_notification.h"
#include "ui/popups/popup_profile.h"
#include "ui/popups/popup_result.h"
#include "ui/popups/popup_setting.h"

namespace Morvik::Spider::Popup {

void RegisterPopupScreens(PopupManager& manager) {
    manager.RegisterPopup(PopupType::Popup_Notifcation, PopupNotification::MakeTemplate());
    manager.RegisterPopup(PopupType::Popup_Menu, PopupMenu::MakeTemplate());
    manager.RegisterPopup(PopupType::Popup_Result, PopupResult::MakeTemplate());
    manager.RegisterPopup(PopupType::Popup_Setting, PopupSetting::MakeTemplate());
    manager.RegisterPopup(PopupType::Popup_HowToPlay, PopupHowToPlay::MakeTemplate());
    manager.RegisterPopup(PopupType::Popup_Profile, PopupProfile::MakeTemplate());
}

}  // namespace Morvik::Spider::Popup
