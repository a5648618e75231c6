#pragma once
// One deal: the NumberID (0..51) of every card ID (0..103), read from and written to the deal
// file format {"ListCard":[104 integers]}. Card ID i is the i-th entry; rank = NumberID / 4
// (0 Ace .. 12 King), suit = NumberID % 4.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Morvik::Spider::Tools::Solver {

inline constexpr int kPileCount = 10;
inline constexpr int kCardCount = 104;
inline constexpr int kCardsDealtToPiles = 54;
inline constexpr int kRunLength = 13;

class Deal {
  public:
    Deal() = default;
    explicit Deal(const std::array<std::uint8_t, kCardCount>& numbers) : numbers_(numbers) {}

    [[nodiscard]] int Number(int cardId) const { return numbers_[cardId]; }
    [[nodiscard]] const std::array<std::uint8_t, kCardCount>& Numbers() const { return numbers_; }
    // The number of distinct suits in the deal (1, 2 or 4 for a well-formed deal).
    [[nodiscard]] int SuitCount() const;

    // Parses a deal file's text. On failure answers nothing and, when `error` is given, says
    // why (not JSON, no "ListCard", wrong length, a value out of range, a card that occurs
    // the wrong number of times).
    [[nodiscard]] static std::optional<Deal> Parse(const std::string& text,
                                                   std::string* error = nullptr);
    // Reads and parses a deal file; a missing file is reported the same way.
    [[nodiscard]] static std::optional<Deal> Load(const std::string& path,
                                                  std::string* error = nullptr);
    [[nodiscard]] std::string ToJson() const;

  private:
    std::array<std::uint8_t, kCardCount> numbers_{};
};

}  // namespace Morvik::Spider::Tools::Solver
