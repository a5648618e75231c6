#pragma once
// DateTime: a local calendar date and time of day with no time zone, to the second.
//
// It stands in for the platform's date type wherever the game keeps a day: the daily-challenge
// records (written as ISO text "2026-03-05T00:00:00") and the chosen daily date of the game
// state (kept as a 64-bit binary form: ticks of 100 ns since 0001-01-01 00:00:00). The empty
// date is 0001-01-01 00:00:00 (ticks 0).
#include <cstdint>
#include <optional>
#include <string>

namespace Morvik::Spider::Utils {

class DateTime {
  public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    DateTime() = default;  // the empty date
    // Needs a valid calendar date (asserted); use IsValidDate for outside data.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    [[nodiscard]] static DateTime Now();  // the local clock
    [[nodiscard]] static DateTime Empty() { return {}; }
    [[nodiscard]] static bool IsValidDate(int year, int month, int day);
    [[nodiscard]] static bool IsLeapYear(int year);
    [[nodiscard]] static int DaysInMonth(int year, int month);

    [[nodiscard]] int Year() const { return year_; }
    [[nodiscard]] int Month() const { return month_; }
    [[nodiscard]] int Day() const { return day_; }
    [[nodiscard]] int Hour() const { return hour_; }
    [[nodiscard]] int Minute() const { return minute_; }
    [[nodiscard]] int Second() const { return second_; }
    [[nodiscard]] bool IsEmpty() const { return Ticks() == 0; }
    [[nodiscard]] DateTime Date() const { return {year_, month_, day_}; }  // midnight

    [[nodiscard]] DateTime AddDays(int days) const;
    // Same day of another month, lowered to that month's last day when it has fewer days.
    [[nodiscard]] DateTime AddMonths(int months) const;

    [[nodiscard]] std::int64_t Ticks() const;
    // Ticks out of range give nothing.
    [[nodiscard]] static std::optional<DateTime> FromTicks(std::int64_t ticks);
    // The stored binary form: the ticks in the low 62 bits (the top two bits carry the
    // platform's time-zone kind, which a local date without zone leaves 0).
    [[nodiscard]] std::int64_t ToBinary() const { return Ticks(); }
    [[nodiscard]] static DateTime FromBinary(std::int64_t binary);

    // "2026-03-05T00:00:00"
    [[nodiscard]] std::string ToIsoText() const;
    // Accepts "YYYY-MM-DDTHH:MM:SS" with optional fraction of seconds; nothing on bad text.
    [[nodiscard]] static std::optional<DateTime> ParseIso(const std::string& text);
    // The day of the year as "dd/MM" (05/03 is 5 March).
    [[nodiscard]] std::string DayMonthKey() const;

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.Ticks() == b.Ticks(); }
    friend auto operator<=>(const DateTime& a, const DateTime& b) {
        return a.Ticks() <=> b.Ticks();
    }

  private:
    int year_ = 1, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
};

}  // namespace Morvik::Spider::Utils
