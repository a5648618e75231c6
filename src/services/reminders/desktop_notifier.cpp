#include "services/reminders/desktop_notifier.h"

#include <dlfcn.h>

#include "engine/log.h"

namespace Morvik::Spider::Services {

// The few libnotify and GObject entry points used, with their C signatures (gboolean is int).
struct LibnotifyNotifier::Api {
    int (*init)(const char*) = nullptr;
    void (*uninit)() = nullptr;
    void* (*create)(const char*, const char*, const char*) = nullptr;
    int (*show)(void*, void**) = nullptr;
    void (*unref)(void*) = nullptr;
};

LibnotifyNotifier::LibnotifyNotifier() : api_(std::make_unique<Api>()) {
    library_ = ::dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        engine::Log::Info("Reminders: libnotify is not installed; reminders are not shown");
        return;
    }
    auto symbol = [this](const char* name) { return ::dlsym(library_, name); };
    api_->init = reinterpret_cast<int (*)(const char*)>(symbol("notify_init"));
    api_->uninit = reinterpret_cast<void (*)()>(symbol("notify_uninit"));
    api_->create = reinterpret_cast<void* (*)(const char*, const char*, const char*)>(
        symbol("notify_notification_new"));
    api_->show = reinterpret_cast<int (*)(void*, void**)>(symbol("notify_notification_show"));
    // GObject comes with libnotify, so its symbols are found through the same handle.
    api_->unref = reinterpret_cast<void (*)(void*)>(symbol("g_object_unref"));
    if (!api_->init || !api_->uninit || !api_->create || !api_->show || !api_->unref) {
        engine::Log::Warning("Reminders: libnotify lacks the functions needed; not shown");
        return;
    }
    ready_ = api_->init("Spider") != 0;
    if (!ready_)
        engine::Log::Info("Reminders: libnotify could not start; reminders are not shown");
}

LibnotifyNotifier::~LibnotifyNotifier() {
    if (ready_)
        api_->uninit();
    if (library_ != nullptr)
        ::dlclose(library_);
}

bool LibnotifyNotifier::Show(const std::string& title, const std::string& text) {
    std::lock_guard lock(mutex_);
    if (!ready_)
        return false;
    void* notification = api_->create(title.c_str(), text.c_str(), nullptr);
    if (notification == nullptr)
        return false;
    // The GError is left unread: without a daemon the call fails, and that is only logged.
    bool shown = api_->show(notification, nullptr) != 0;
    api_->unref(notification);
    if (!shown && !warned_) {
        warned_ = true;
        engine::Log::Info("Reminders: no desktop notification service answered");
    }
    return shown;
}

}  // namespace Morvik::Spider::Services
