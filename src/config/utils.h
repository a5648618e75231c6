#pragma once
// Utils: small helpers shared by the screens.
//
//   GetNameMonth   the localised month name ("Daily_month_" + 1..12)
//   ChangeColor    a colour with another opacity
//   ShuffleList    a uniformly shuffled copy built by drawing elements out of the list
#include <cassert>
#include <chrono>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace Morvik::Spider::Utils {

class Utils {
  public:
    [[nodiscard]] static std::string GetNameMonth(const std::chrono::year_month_day& date);
    // month is 1 (January) to 12.
    [[nodiscard]] static std::string GetNameMonth(unsigned month);

    // The colour with its opacity replaced; red, green and blue are kept.
    [[nodiscard]] static engine::Color ChangeColor(engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }

    // Draws a uniformly chosen element out of `list` until it is empty and appends each to the
    // result. `random` is any uniform random bit generator, so tests can pass a seeded one.
    template <typename T, typename Random>
    [[nodiscard]] static std::vector<T> ShuffleList(std::vector<T>& list, Random& random) {
        std::vector<T> shuffled;
        shuffled.reserve(list.size());
        while (!list.empty()) {
            std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
            std::size_t index = pick(random);
            assert(index < list.size());
            shuffled.push_back(std::move(list[index]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return shuffled;
    }

    // The same with the process's own random source.
    template <typename T>
    [[nodiscard]] static std::vector<T> ShuffleList(std::vector<T>& list) {
        return ShuffleList(list, SharedRandom());
    }

  private:
    static std::mt19937& SharedRandom();
};

}  // namespace Morvik::Spider::Utils
