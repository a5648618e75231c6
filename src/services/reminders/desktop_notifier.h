#pragma once
// IDesktopNotifier: shows one notification on the desktop now. LibnotifyNotifier does it
// through libnotify ("libnotify.so.4", opened with dlopen so the game neither links nor needs
// it); when the library or the notification daemon is missing, Show returns false once logged.
#include <memory>
#include <mutex>
#include <string>

namespace Morvik::Spider::Services {

class IDesktopNotifier {
  public:
    virtual ~IDesktopNotifier() = default;
    // False when nothing could be shown.
    virtual bool Show(const std::string& title, const std::string& text) = 0;
};

class LibnotifyNotifier final : public IDesktopNotifier {
  public:
    LibnotifyNotifier();
    ~LibnotifyNotifier() override;
    LibnotifyNotifier(const LibnotifyNotifier&) = delete;
    LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;

    bool Show(const std::string& title, const std::string& text) override;
    [[nodiscard]] bool Available() const { return ready_; }

  private:
    struct Api;
    std::unique_ptr<Api> api_;
    void* library_ = nullptr;
    bool ready_ = false;
    bool warned_ = false;
    std::mutex mutex_;
};

}  // namespace Morvik::Spider::Services
