/*
 * Keeps a calendar date and time to the second and converts it to and from ticks, which count from
 * 0001-01-01, and ISO text. Day arithmetic goes through ticks, while month arithmetic works on the
 * year and month fields. The conversions from ticks and text check their input before constructing
 * a value, because the constructor only asserts its ranges.
 */
#include "model/date_time.h"

#include <cassert>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace Morvik::Spider::Utils {
namespace {
using namespace std::chrono;

// Days from 0001-01-01 to the given date, proleptic Gregorian calendar as the platform uses.
std::int64_t DaysSinceEpochOne(int year, int month, int day) {
    static const sys_days kEpochOne = sys_days{std::chrono::year{1} / 1 / 1};
    // The qualified name is needed because the parameter `year` hides the chrono type.
    sys_days date = sys_days{std::chrono::year{year} / static_cast<unsigned>(month) /
                             static_cast<unsigned>(day)};
    return (date - kEpochOne).count();
}
}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second) {
    assert(IsValidDate(year, month, day));
    assert(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60);
}

bool DateTime::IsLeapYear(int year) {
    // 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

DateTime DateTime::Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0. A leap second can show as 60, which the
    // constructor's assert would refuse, so it becomes 59.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec < 60 ? local.tm_sec : 59};
}

// Midnight on 0001-01-01 gives 0, and 01:00 the next day gives kTicksPerDay + 3600 *
// kTicksPerSecond.
std::int64_t DateTime::Ticks() const {
    std::int64_t days = DaysSinceEpochOne(year_, month_, day_);
    std::int64_t seconds = hour_ * 3600 + minute_ * 60 + second_;
    return days * kTicksPerDay + seconds * kTicksPerSecond;
}

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks) {
    // The first tick after 9999-12-31, so the bound itself is excluded.
    static const std::int64_t kMaxTicks = (DaysSinceEpochOne(9999, 12, 31) + 1) * kTicksPerDay;
    if (ticks < 0 || ticks >= kMaxTicks)
        return std::nullopt;
    std::int64_t days = ticks / kTicksPerDay;
    // The division drops any part of a second, so such ticks do not survive a round trip through
    // Ticks.
    std::int64_t seconds = (ticks % kTicksPerDay) / kTicksPerSecond;
    year_month_day date{sys_days{std::chrono::year{1} / 1 / 1} + std::chrono::days{days}};
    return DateTime(static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                    static_cast<int>(unsigned(date.day())), static_cast<int>(seconds / 3600),
                    static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

DateTime DateTime::FromBinary(std::int64_t binary) {
    // Clears the top two bits and keeps the low 62 as the tick count.
    constexpr std::int64_t kTicksMask = 0x3FFFFFFFFFFFFFFF;
    return FromTicks(binary & kTicksMask).value_or(DateTime());
}

DateTime DateTime::AddDays(int days) const {
    auto moved = FromTicks(Ticks() + static_cast<std::int64_t>(days) * kTicksPerDay);
    // A result outside years 1 to 9999 leaves the date unchanged.
    return moved.value_or(*this);
}

DateTime DateTime::AddMonths(int months) const {
    // Counts months from zero so that the division carries the year: November 2025 plus 3 is 24310
    // + 3 = 24313, which gives year 2026, remainder 1, so February.
    int index = (year_ * 12 + (month_ - 1)) + months;
    int year = index / 12;
    int month = index % 12 + 1;
    if (year < 1 || year > 9999)
        return *this;
    // Shortens the day to fit the target month: 31 January plus one month is 28 or 29 February.
    int day = day_ <= DaysInMonth(year, month) ? day_ : DaysInMonth(year, month);
    return {year, month, day, hour_, minute_, second_};
}

std::string DateTime::ToIsoText() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year_, month_, day_,
                  hour_, minute_, second_);
    return buffer;
}

std::optional<DateTime> DateTime::ParseIso(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    // %n stores how many characters were read but is not counted in the result, so a full match
    // returns 6.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                    &second, &used) != 6)
        return std::nullopt;
    // A fraction of seconds may follow; anything else (an offset, letters) is refused.
    std::size_t rest = static_cast<std::size_t>(used);
    if (rest < text.size() && text[rest] == '.') {
        ++rest;
        while (rest < text.size() && text[rest] >= '0' && text[rest] <= '9')
            ++rest;
    }
    if (rest != text.size())
        return std::nullopt;
    // Field widths alone would let 2026-02-30 or hour 24 through.
    if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    return DateTime(year, month, day, hour, minute, second);
}

// The key has no year, so 5 March gives "05/03" in every year.
std::string DateTime::DayMonthKey() const {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d", day_, month_);
    return buffer;
}

}  // namespace Morvik::Spider::Utils
