#pragma once
// The popup screens the game has, registered with the popup manager in place of the stand-ins
// it starts with. Kinds without a screen of their own keep their stand-in.
namespace Morvik::Spider::Popup {

class PopupManager;

void RegisterPopupScreens(PopupManager& manager);

}  // namespace Morvik::Spider::Popup
