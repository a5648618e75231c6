#pragma once
// TypeSound: the game's sixteen sound effects. Each value's name is also the clip's file name
// ("content/sounds/<name>.wav") and the name the board's views ask for.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Morvik::Spider::Sound {

enum class TypeSound : std::int32_t {
    sfx_button_click = 0,
    bgm_ingame = 1,
    open_popup = 2,
    close_popup = 3,
    wrong_card = 4,
    deal_card = 5,
    card_to_foundation = 6,
    hint = 7,
    undo = 8,
    winning = 9,
    tap = 10,
    level_up = 11,
    unlock = 12,
    tap_card = 13,
    cinematic_win = 14,
    card_to_Stockpile = 15,
};

inline constexpr int kTypeSoundCount = 16;

// The enumeration name of a value ("" for a value outside the table).
[[nodiscard]] std::string_view TypeSoundName(TypeSound type);
// The value with this exact name, or nothing.
[[nodiscard]] std::optional<TypeSound> ParseTypeSound(std::string_view name);

}  // namespace Morvik::Spider::Sound
