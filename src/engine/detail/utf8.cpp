/*
 * Decodes in one pass: SequenceLength judges the lead byte, then DecodeUtf8 gathers the
 * continuation bytes and checks the finished value. After a failure it moves on by a single byte,
 * so the bytes behind a bad lead are each tried as a new start.
 */
#include "engine/detail/utf8.h"

namespace engine::detail {
namespace {

// Length of the sequence a lead byte starts, or 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only start overlong forms, so they are refused here.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = SequenceLength(lead);
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (length == 0 || i + length > text.size()) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        // Strips the length marker from the lead: for three bytes the mask is 0x7F >> 3 = 0x0F.
        char32_t value = lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            value = (value << 6) | (next & 0x3F);
        }
        // Indexed by length; E0 80 80 decodes to 0, below 0x800, and is rejected as overlong.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || value < kSmallest[length] || value > 0x10FFFF ||
            (value >= 0xD800 && value <= 0xDFFF)) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        out.push_back(value);
        i += length;
    }
    return out;
}

}  // namespace engine::detail
