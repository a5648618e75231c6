/*
 * Turns command-line words into WindowOptions in one pass from left to right, so an option acts on
 * whatever the earlier ones left in place. The argc/argv overload skips the program name, copies
 * the remaining words into a vector and passes them to the vector overload, which does the parsing
 * and hands the word after --size to ParseSize. Words that match no option are kept in rest in
 * their original order.
 */
#include "engine/backend/window_options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "engine/log.h"

namespace engine::backend {
namespace {

// Sizes beyond this are certainly typing mistakes (and would ask SDL for a huge surface).
constexpr int kLargestSide = 16384;
constexpr int kSmallestSide = 64;

// Each number must fill its side of the first x exactly: "720x1280" gives 720 and 1280, while
// "720x" and "720x1280px" fail because from_chars finds no digits or stops before the end.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    int width = 0, height = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [wEnd, wError] = std::from_chars(begin, begin + x, width);
    auto [hEnd, hError] = std::from_chars(begin + x + 1, end, height);
    if (wError != std::errc() || hError != std::errc() || wEnd != begin + x || hEnd != end) {
        return std::nullopt;
    }
    if (width < kSmallestSide || height < kSmallestSide || width > kLargestSide ||
        height > kLargestSide) {
        return std::nullopt;
    }
    return std::make_pair(width, height);
}

}  // namespace

WindowOptions ParseWindowOptions(const std::vector<std::string>& arguments) {
    WindowOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--portrait" || argument == "--landscape") {
            // Reorders the current sides instead of setting fixed ones: "--size 1280x720
            // --portrait" gives 720x1280, but a --size that follows --portrait is taken exactly as
            // written.
            const bool portrait = argument == "--portrait";
            const int shorter = std::min(options.width, options.height);
            const int longer = std::max(options.width, options.height);
            options.width = portrait ? shorter : longer;
            options.height = portrait ? longer : shorter;
        } else if (argument == "--fullscreen") {
            options.fullScreen = true;
        } else if (argument == "--size") {
            if (i + 1 >= arguments.size()) {
                Log::Warning("Window options: --size needs a value like 720x1280");
                continue;
            }
            // Advancing i consumes the value even when it turns out malformed, so it never ends up
            // in rest.
            const std::string& value = arguments[++i];
            if (auto size = ParseSize(value)) {
                std::tie(options.width, options.height) = *size;
            } else {
                Log::Warning("Window options: ignored --size '" + value + "' (expected WxH, " +
                             std::to_string(kSmallestSide) + " to " + std::to_string(kLargestSide) +
                             " pixels a side)");
            }
        } else {
            options.rest.push_back(argument);
        }
    }
    return options;
}

WindowOptions ParseWindowOptions(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return ParseWindowOptions(arguments);
}

}  // namespace engine::backend
