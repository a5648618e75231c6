/*
 * Turns version texts into lists of whole numbers and compares two lists from the left, where the
 * first differing part decides. Compare sends both texts through Parse and gives no result if
 * either is refused; no state is kept between calls.
 */
#include "app/app_version.h"

#include <charconv>
#include <string>

#include "engine/log.h"

namespace Morvik::Spider::Utils {

std::optional<std::vector<long long>> AppVersion::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    // One prefix letter is dropped after the outer spaces, so " v1.2" is read but "v 1.2" is
    // refused.
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::vector<long long> parts;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        long long value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The number must fill the whole part, which refuses "2b"; the other tests refuse the
        // empty part in "1..2" or "1.", a negative number and one too large for long long.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0)
            return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    return parts;
}

std::optional<int> AppVersion::Compare(std::string_view a, std::string_view b) {
    const auto pa = Parse(a);
    const auto pb = Parse(b);
    if (!pa || !pb) {
        engine::Log::Warning("AppVersion: cannot compare \"" + std::string(a) + "\" with \"" +
                             std::string(b) + "\"");
        return std::nullopt;
    }
    const std::size_t n = std::max(pa->size(), pb->size());
    for (std::size_t i = 0; i < n; ++i) {
        const long long x = i < pa->size() ? (*pa)[i] : 0;
        const long long y = i < pb->size() ? (*pb)[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

const char* AppVersion::Current() {
    return "1.0.0";
}

}  // namespace Morvik::Spider::Utils
