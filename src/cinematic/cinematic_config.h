#pragma once
// CinematicConfig: the order of the first wins' cinematics, read from the remote value
// "first_install_cinematic_sequence" ({"idCinematic":[0,1,2,3]}).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Morvik::Spider::Cinematic {

struct CinematicConfig {
    std::vector<std::int32_t> idCinematic;

    // Null (with the reason in `error`) for text that is not such an object.
    [[nodiscard]] static std::optional<CinematicConfig> Parse(const std::string& text,
                                                              std::string* error = nullptr);
};

}  // namespace Morvik::Spider::Cinematic
