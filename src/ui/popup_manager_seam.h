#pragma once
// PopupManagerSeam: the controller's popup seam answered by the gameplay scene's PopupManager.
// Before the gameplay scene exists (or after it is gone) a request has nowhere to go; it is
// logged and dropped.
#include "controller/popup_manager.h"
#include "engine/log.h"
#include "ui/popup_manager.h"

namespace Morvik::Spider::Popup {

class PopupManagerSeam final : public IPopupManager {
  public:
    void ShowPopup(PopupType type, std::vector<std::any> data) override {
        if (PopupManager* manager = PopupManager::Instance()) {
            (void)manager->ShowPopup(type, std::move(data));
            return;
        }
        engine::Log::Warning("PopupManagerSeam: no popup manager for " + PopupTypeName(type));
    }
    // By kind: the popup manager logs (info) and ignores a kind that is not open.
    void HidePopup(PopupType type, bool withSound) override {
        if (PopupManager* manager = PopupManager::Instance())
            (void)manager->HidePopup(type, withSound);
    }
};

}  // namespace Morvik::Spider::Popup
