#pragma once
// InstallationId: a random identifier of this installation, used as the analytics user id in
// place of a device identifier. It is made once from the system's secure random source and
// kept in the settings store, so it says nothing about the device and is gone when the game's
// data is removed.
#include <string>

namespace Morvik::Spider::Services {

class InstallationId {
  public:
    // The stored id, made and stored first when there is none (32 lowercase hex digits).
    [[nodiscard]] static std::string Get();
    // A fresh random id; empty when the random source fails.
    [[nodiscard]] static std::string MakeNew();

    static constexpr const char* kSettingsKey = "KEY_INSTALLATION_ID";
};

}  // namespace Morvik::Spider::Services
