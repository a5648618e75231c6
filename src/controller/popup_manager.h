#pragma once
// PopupType and IPopupManager: the controller opens and closes popups only through this seam.
// The popup screens themselves live with the interface; headless games record the requests.
#include <any>
#include <cstdint>
#include <vector>

namespace Morvik::Spider::Popup {

// Sixteen-bit values, 0x8000 plus the position.
enum class PopupType : std::uint16_t {
    MessageBox = 0x8000,
    Popup_Result = 0x8001,
    Popup_Setting = 0x8002,
    Popup_Menu = 0x8003,
    Popup_Theme = 0x8004,
    Popup_DailyChallenge = 0x8005,
    Popup_Notifcation = 0x8006,
    Popup_Leaderboard = 0x8007,
    Popup_HowToPlay = 0x8008,
    Popup_Profile = 0x8009,
    ToolsAdmin = 0x800A,
};

class IPopupManager {
  public:
    virtual ~IPopupManager() = default;
    // Opens the popup with its loosely typed data values, in order.
    virtual void ShowPopup(PopupType type, std::vector<std::any> data) = 0;
    // Closes the open popup of this kind, wherever it is on the stack, with its closing sound
    // when `withSound`. A kind that is not open is left alone: a hide never closes another
    // kind's popup.
    virtual void HidePopup(PopupType type, bool withSound) = 0;
};

// Keeps every request, for tests and headless play.
class RecordingPopupManager final : public IPopupManager {
  public:
    struct Shown {
        PopupType type;
        std::vector<std::any> data;
    };
    struct Hidden {
        PopupType type;
        bool withSound;
        friend bool operator==(const Hidden&, const Hidden&) = default;
    };
    void ShowPopup(PopupType type, std::vector<std::any> data) override {
        shown.push_back({type, std::move(data)});
    }
    void HidePopup(PopupType type, bool withSound) override { hidden.push_back({type, withSound}); }
    std::vector<Shown> shown;
    std::vector<Hidden> hidden;
};

}  // namespace Morvik::Spider::Popup
