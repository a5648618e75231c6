/*
 * Turns the remote text into a list of cinematic ids, all or nothing: one bad entry rejects the
 * whole list, while an empty list is accepted.
 */
#include "cinematic/cinematic_config.h"

#include <nlohmann/json.hpp>

namespace Morvik::Spider::Cinematic {

std::optional<CinematicConfig> CinematicConfig::Parse(const std::string& text, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<CinematicConfig> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The false turns exceptions off, so broken text comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return fail("not valid JSON");
    // The order matters: the const operator[] may only be used on an object that holds the key.
    if (!json.is_object() || !json.contains("idCinematic") || !json["idCinematic"].is_array())
        return fail("no idCinematic list");
    CinematicConfig config;
    for (const auto& id : json["idCinematic"]) {
        if (!id.is_number_integer())
            return fail("an id that is not an integer");
        config.idCinematic.push_back(id.get<std::int32_t>());
    }
    return config;
}

}  // namespace Morvik::Spider::Cinematic
