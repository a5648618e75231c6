#pragma once
// OnlineEvents: the two global events of the online services — a successful sign-in and a
// finished cloud reconciliation. The start-up hub forwards or re-raises them; the cloud backup
// listens to LoginSuccess.
#include "engine/event.h"

namespace Morvik::Spider::Services {

struct OnlineEvents {
    static engine::Event<>& LoginSuccess();
    static engine::Event<>& LoadUserProfileSuccess();
};

}  // namespace Morvik::Spider::Services
