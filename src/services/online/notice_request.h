#pragma once
// NoticeRequest: what the online services ask the notice popup to show. Texts are
// localisation keys; the popup looks them up.
#include <functional>
#include <string>

namespace Morvik::Spider::Services {

struct NoticeRequest {
    std::string titleKey;
    std::string textKey;
    bool closable = true;
    bool showNoButton = false;
    std::string noLabelKey;
    std::string yesLabelKey;
    std::function<void()> yesAction;  // may be empty
};

}  // namespace Morvik::Spider::Services
