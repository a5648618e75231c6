// The local date type: the binary and ISO forms, and calendar arithmetic.
#include <gtest/gtest.h>

#include "model/date_time.h"

using Morvik::Spider::Utils::DateTime;

// The expected number is 739,679 days since 0001-01-01 times 864,000,000,000 ticks of 100 ns a
// day.
TEST(DateTimeTest, TicksMatchThePlatformsBinaryForm) {
    // 2026-03-05 00:00:00 as the platform writes it for a date without zone.
    EXPECT_EQ(DateTime(2026, 3, 5).ToBinary(), 639082656000000000LL);
    EXPECT_EQ(DateTime().Ticks(), 0);
    EXPECT_TRUE(DateTime::Empty().IsEmpty());
    // A leap day with a time of day shows that nothing down to the second is lost on the way.
    EXPECT_EQ(DateTime::FromBinary(DateTime(2024, 2, 29, 13, 45, 10).ToBinary()),
              DateTime(2024, 2, 29, 13, 45, 10));
    EXPECT_EQ(DateTime::FromBinary(-5), DateTime()) << "damage reads as the empty date";
}

TEST(DateTimeTest, IsoTextRoundTripsAndRefusesDamage) {
    EXPECT_EQ(DateTime(2026, 3, 5).ToIsoText(), "2026-03-05T00:00:00");
    EXPECT_EQ(DateTime::ParseIso("2026-03-05T00:00:00"), DateTime(2026, 3, 5));
    // The fraction of a second is accepted but dropped.
    EXPECT_EQ(DateTime::ParseIso("2026-03-05T10:11:12.1234567"), DateTime(2026, 3, 5, 10, 11, 12));
    // These include a day and a month that don't exist, a date without a time, and a zone offset,
    // which this local type has no place for.
    for (const char* bad : {"", "2026-02-30T00:00:00", "2026-03-05", "2026-03-05T00:00:00+02:00",
                            "garbage", "2026-13-01T00:00:00"})
        EXPECT_FALSE(DateTime::ParseIso(bad).has_value()) << bad;
}

TEST(DateTimeTest, CalendarArithmetic) {
    EXPECT_EQ(DateTime(2026, 3, 31).AddDays(1), DateTime(2026, 4, 1));
    EXPECT_EQ(DateTime(2026, 1, 1).AddDays(-1), DateTime(2025, 12, 31));
    // The day is cut to the length of the target month: 31 March becomes 28 February, or 29 in a
    // leap year.
    EXPECT_EQ(DateTime(2026, 3, 31).AddMonths(-1), DateTime(2026, 2, 28));
    EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2026, 1, 15).AddMonths(-1), DateTime(2025, 12, 15));
    EXPECT_EQ(DateTime(2026, 3, 5).DayMonthKey(), "05/03");
    // A century year is a leap year only when 400 divides it.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}
