/*
 * Checks the conversions between stored values and the text shown for them: times in seconds,
 * money, venue and rating codes, and dates. Time and money text depend on the shared separator
 * globals, so those tests first create a Separators object, which puts chosen system separators in
 * force for its scope. Text that can't be read answers with a marker, such as -1 for a time, 0 for
 * a code or no value for money.
 */
#include <gtest/gtest.h>

#include "core/Conversions.h"
#include "platform/Intl.h"
#include "support/Separators.h"

namespace {

using vtest::Separators;

TEST(LocaleSeparators, FirstCharacterOrTheDefault) {
    struct Case {
        const char* decimal;
        const char* time;
        const char* sep;
        const char* tsep;
    };
    // An empty setting falls back to "." and ":", and a longer one is cut to its first character:
    // ",x" gives "," and "::" gives ":". The zero endings and input masks must follow the same
    // character.
    for (const Case c :
         {Case{"", "", ".", ":"}, Case{",", ".", ",", "."}, Case{",x", "::", ",", ":"}}) {
        Separators s(QString::fromUtf8(c.decimal), QString::fromUtf8(c.time));
        EXPECT_EQ(g_sDecimalSep, c.sep);
        EXPECT_EQ(g_sZeroFraction, QString::fromUtf8(c.sep) + "00");
        EXPECT_EQ(g_sFractionMask, "\\" + QString::fromUtf8(c.sep) + "##");
        EXPECT_EQ(g_sTimeSep, c.tsep);
        EXPECT_EQ(g_sZeroSeconds, QString::fromUtf8(c.tsep) + "00");
        EXPECT_EQ(g_sSecondsMask, "\\" + QString::fromUtf8(c.tsep) + "##");
    }
}

TEST(SecondsToTimeText, MinutesAndTwoDigitSeconds) {
    Separators s(".", ":");
    // Minutes never roll over into hours: 3725 is 62 * 60 + 5, so it reads "62:05".
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0:00"},     {59, "0:59"}, {60, "1:00"},        {725, "12:05"},
        {3725, "62:05"}, {7, "0:07"},  {600000, "10000:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(SecondsToTimeText(seconds), text) << seconds;
}

struct TimeCase {
    const char* text;
    int32_t seconds;
};

// Reads with whichever separators the caller has put in force, so a Separators object must be
// alive around the call.
void expectTimes(std::initializer_list<TimeCase> cases) {
    for (const TimeCase& c : cases)
        EXPECT_EQ(TimeTextToSeconds(QString::fromUtf8(c.text)), c.seconds) << c.text;
}

TEST(TimeTextToSeconds, ReadsMinutesAndSeconds) {
    Separators s(".", ":");
    // Only two digits of the seconds count, so "1:123" is 60 + 12 = 72, yet values above 59 are
    // taken: "1:75" is 135. An empty text or the untouched mask "###:##" means zero, while a mask
    // of another width or a half-filled one is refused. The last minute that fits is 35791394 * 60
    // = 2147483640, so 7 more seconds reach the 32-bit maximum and 8 would overflow.
    expectTimes({{"12:05", 725},
                 {"5:5", 305},
                 {"1:123", 72},
                 {"1:75", 135},
                 {" 3 :20", 200},
                 {"0:00", 0},
                 {"", 0},
                 {"###:##", 0},
                 {"##:##", -1},
                 {"12:#5", -1},
                 {"1205", -1},
                 {":", -1},
                 {"3:", -1},
                 {":30", -1},
                 {"a:30", -1},
                 {"-3:30", -1},
                 {"35791394:08", -1},
                 {"35791394:07", 2147483647},
                 {"   ", -1}});
}

// A full stop as the time separator is used for display, parse and the blank mask.
TEST(TimeTextToSeconds, FollowsTheSystemTimeSeparator) {
    Separators s(",", ".");
    EXPECT_EQ(SecondsToTimeText(725), "12.05");
    expectTimes({{"12.05", 725}, {"###.##", 0}, {"###:##", -1}, {"12:05", -1}});
    EXPECT_EQ(g_sSecondsMask, "\\.##");
}

TEST(Money, UsesTheDecimalSeparator) {
    {
        Separators s(",", ":");
        EXPECT_EQ(MoneyToText(vdb::Currency::fromCents(1250)), "12,50");
        EXPECT_EQ(MoneyTextToCurrency("12,50"), vdb::Currency::fromCents(1250));
        EXPECT_EQ(MoneyTextToCurrency("####,##"), vdb::Currency());
        EXPECT_EQ(MoneyTextToCurrency(""), vdb::Currency());
        EXPECT_FALSE(MoneyTextToCurrency("12x50").has_value());
    }
    // The inner Separators object is gone here, so the decimal separator is expected to be a full
    // stop again.
    EXPECT_EQ(MoneyToText(vdb::Currency::fromCents(5)), "0.05");
    // Unfilled mask places are dropped before reading, which leaves "7.5", or 750 cents.
    EXPECT_EQ(MoneyTextToCurrency("##7.5#"), vdb::Currency::fromCents(750));
}

TEST(VenueAndRating, NamesAndCodes) {
    // Case is ignored but blanks are not: "live" is 2, while "Live " with its trailing blank is
    // unknown and gives 0.
    const std::pair<const char*, int16_t> venues[] = {{"Studio", 1}, {"live", 2},  {"BROADCAST", 3},
                                                      {"Other", 4},  {"Live ", 0}, {"", 0},
                                                      {"Concert", 0}};
    for (const auto& [text, code] : venues)
        EXPECT_EQ(VenueCode(text), code) << text;
    const std::pair<const char*, int16_t> ratings[] = {
        {"Poor", 1},      {"fair", 2},       {"Good", 3}, {"very good", 4},
        {"Excellent", 5}, {"Very  Good", 0}, {"", 0}};
    for (const auto& [text, code] : ratings)
        EXPECT_EQ(RatingCode(text), code) << text;
    // Each code must survive the trip through its name and back.
    for (int16_t code = 1; code <= 4; ++code)
        EXPECT_EQ(VenueCode(VenueName(code)), code);
    for (int16_t code = 1; code <= 5; ++code)
        EXPECT_EQ(RatingCode(RatingName(code)), code);
    for (int16_t code : {int16_t(0), int16_t(5), int16_t(-1)})
        EXPECT_EQ(VenueName(code), "");
    for (int16_t code : {int16_t(0), int16_t(6)})
        EXPECT_EQ(RatingName(code), "");
    EXPECT_EQ(RatingName(4), "Very Good");
}

TEST(DateRules, LeapYearsAndDaysInMonth) {
    struct Case {
        int16_t month, year, days;
    };
    // Year 0 counts as a leap year, so February then allows 29 days. A month outside 1 to 12 has 0
    // days.
    for (const Case c : {Case{2, 0, 29}, Case{2, 1996, 29}, Case{2, 2000, 29}, Case{2, 1900, 28},
                         Case{2, 1997, 28}, Case{1, 0, 31}, Case{4, 1997, 30}, Case{12, 1, 31},
                         Case{11, 0, 30}, Case{0, 2000, 0}, Case{13, 2000, 0}})
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    for (int16_t y : {0, 4, 1600, 2000, 2024})
        EXPECT_TRUE(IsLeapYear(y)) << y;
    for (int16_t y : {1, 100, 1700, 1900, 2023})
        EXPECT_FALSE(IsLeapYear(y)) << y;
}

TEST(DateRules, DiedAfterBorn) {
    struct Case {
        int16_t bm, bd, by, dm, dd, dy;
        bool after;
    };
    // The year decides first, then the month, then the day: 4/30 is not after 5/10 although 30 is
    // the larger day. Equal dates are not after, and zero months and days still compare by year.
    for (const Case c :
         {Case{3, 31, 1685, 7, 28, 1750, true}, Case{1, 1, 1900, 1, 1, 1900, false},
          Case{1, 1, 1900, 12, 31, 1899, false}, Case{12, 31, 1900, 1, 1, 1899, false},
          Case{5, 10, 1900, 5, 11, 1900, true}, Case{5, 10, 1900, 4, 30, 1900, false},
          Case{0, 0, 1900, 0, 0, 1901, true}, Case{0, 0, 0, 0, 0, 0, false}})
        EXPECT_EQ(DiedAfterBorn(c.bm, c.bd, c.by, c.dm, c.dd, c.dy), c.after)
            << c.bm << "/" << c.bd << "/" << c.by << " - " << c.dm << "/" << c.dd << "/" << c.dy;
}

TEST(DateRules, MonthNames) {
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(9), "September");
    EXPECT_EQ(MonthName(12), "December");
    EXPECT_EQ(MonthName(0), "");
    EXPECT_EQ(MonthName(13), "");
}

} // namespace
