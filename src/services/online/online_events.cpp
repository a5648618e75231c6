/*
 * Hands out two process-wide events, each built on first call and the same object on later calls.
 */
#include "services/online/online_events.h"

namespace Morvik::Spider::Services {

engine::Event<>& OnlineEvents::LoginSuccess() {
    static engine::Event<> event;
    return event;
}

engine::Event<>& OnlineEvents::LoadUserProfileSuccess() {
    static engine::Event<> event;
    return event;
}

}  // namespace Morvik::Spider::Services
