#pragma once
// UTF-8 to code points. Bad input (a stray continuation byte, a truncated or overlong sequence,
// a surrogate, a value past U+10FFFF) becomes U+FFFD, one per bad byte, so text from a damaged
// file still shows where it went wrong instead of being cut short.
#include <string>
#include <string_view>

namespace engine::detail {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

[[nodiscard]] std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::detail
