/*
 * Translates between sound values and their names through one table indexed by the numeric value.
 * One direction is a bounded lookup, the other a linear search whose index becomes the value, so
 * they stay inverse only while the table follows the enumeration.
 */
#include "ui/type_sound.h"

namespace Morvik::Spider::Sound {

namespace {
// Entry i must name value i, as index 7 is "hint". Swapped entries still compile but give wrong
// names, and missing ones leave empty names at the end.
constexpr std::array<std::string_view, kTypeSoundCount> kNames = {"sfx_button_click",
                                                                  "bgm_ingame",
                                                                  "open_popup",
                                                                  "close_popup",
                                                                  "wrong_card",
                                                                  "deal_card",
                                                                  "card_to_foundation",
                                                                  "hint",
                                                                  "undo",
                                                                  "winning",
                                                                  "tap",
                                                                  "level_up",
                                                                  "unlock",
                                                                  "tap_card",
                                                                  "cinematic_win",
                                                                  "card_to_Stockpile"};
}  // namespace

std::string_view TypeSoundName(TypeSound type) {
    const auto index = static_cast<std::int32_t>(type);
    // Checked while still signed, since a negative index would turn huge in the cast.
    if (index < 0 || index >= kTypeSoundCount)
        return {};
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<TypeSound> ParseTypeSound(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The comparison is case-sensitive, so "card_to_Stockpile" needs its capital S.
        if (kNames[i] == name)
            return static_cast<TypeSound>(i);
    }
    return std::nullopt;
}

}  // namespace Morvik::Spider::Sound
