/*
 * Turns stored numbers into display text and back for times, amounts, venues, ratings and months,
 * and answers questions about dates. The time and money routines share the separator globals,
 * which ReadLocaleSeparators sets from the system; text made under one separator is not sure to be
 * read under another, so it should run before any conversion. Venue and rating codes are positions
 * in two fixed tables.
 */
#include "core/Conversions.h"

#include <array>
#include <limits>

#include "platform/Intl.h"

// The derived strings below repeat the two separators, so changing a separator means rebuilding
// its zero text and mask with it, as ReadLocaleSeparators does.
QString g_sDecimalSep = QStringLiteral(".");
QString g_sZeroFraction = QStringLiteral(".00");
QString g_sFractionMask = QStringLiteral("\\.##");
QString g_sTimeSep = QStringLiteral(":");
QString g_sZeroSeconds = QStringLiteral(":00");
QString g_sSecondsMask = QStringLiteral("\\:##");

namespace {

// The system gives up to two characters; the first is the separator.
QString firstCharacterOr(const QString& fromSystem, const QString& fallback) {
    const QString read = fromSystem.left(2);
    return read.isEmpty() ? fallback : read.left(1);
}

// A decimal whole number with blanks around its digits; nullopt for anything else.
std::optional<qint64> readWhole(QStringView part) {
    const QStringView digits = part.trimmed();
    // Twelve digits at most keep the value below 10^12, so neither the loop nor the later
    // multiplication by 60 can overflow 64 bits. A sign is no digit and makes the text unreadable.
    if (digits.isEmpty() || digits.size() > 12)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// A code is the place in the table plus one, so the order is part of the data's meaning: inserting
// or moving a name renumbers the codes after it. Add new names at the end.
const std::array<const char*, 4> kVenues{"Studio", "Live", "Broadcast", "Other"};
const std::array<const char*, 5> kRatings{"Poor", "Fair", "Good", "Very Good", "Excellent"};

template <std::size_t N>
int16_t codeOf(const std::array<const char*, N>& names, const QString& text) {
    for (std::size_t i = 0; i < N; ++i)
        if (vdb::textEquals(text, QString::fromLatin1(names[i])))
            return int16_t(i + 1);
    return 0;
}

template <std::size_t N> QString nameOf(const std::array<const char*, N>& names, int16_t code) {
    // Code 0, which codeOf gives for an unknown name, and codes past the table give empty text.
    if (code < 1 || std::size_t(code) > N)
        return QString();
    return QString::fromLatin1(names[std::size_t(code - 1)]);
}

} // namespace

void ReadLocaleSeparators() {
    const platform::Intl& source = platform::intl();
    g_sDecimalSep = firstCharacterOr(source.decimalSeparator(), QStringLiteral("."));
    g_sZeroFraction = g_sDecimalSep + QStringLiteral("00");
    g_sFractionMask = QStringLiteral("\\") + g_sDecimalSep + QStringLiteral("##");
    g_sTimeSep = firstCharacterOr(source.timeSeparator(), QStringLiteral(":"));
    g_sZeroSeconds = g_sTimeSep + QStringLiteral("00");
    g_sSecondsMask = QStringLiteral("\\") + g_sTimeSep + QStringLiteral("##");
}

QString SecondsToTimeText(int32_t seconds) {
    // Widened first because the lowest 32-bit value has no positive counterpart in 32 bits.
    // Example: -65 gives whole 65 and the text "-1:05".
    const qint64 s = seconds;
    const qint64 whole = s < 0 ? -s : s;
    const QString sign = s < 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(whole / 60) + g_sTimeSep +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QChar(u'0'));
}

int32_t TimeTextToSeconds(const QString& text) {
    // An empty field and an untouched mask both mean no time, which is 0 and not the -1 of
    // unreadable text.
    if (text.isEmpty() || text == QStringLiteral("###") + g_sTimeSep + QStringLiteral("##"))
        return 0;
    const qsizetype sep = text.indexOf(g_sTimeSep);
    if (sep < 0)
        return -1;
    const auto minutes = readWhole(QStringView(text).left(sep));
    // At most two characters after the separator are read, and values over 59 are accepted:
    // "62:05" gives 3725, "1:75" gives 135, which is shown again as "2:15".
    const auto seconds = readWhole(QStringView(text).mid(sep + g_sTimeSep.size(), 2));
    if (!minutes || !seconds)
        return -1;
    const qint64 total = *minutes * 60 + *seconds;
    if (total > std::numeric_limits<int32_t>::max())
        return -1;
    return int32_t(total);
}

QString MoneyToText(const vdb::Currency& amount) {
    return amount.toString(g_sDecimalSep.isEmpty() ? QChar(u'.') : g_sDecimalSep[0], 2);
}

std::optional<vdb::Currency> MoneyTextToCurrency(const QString& text) {
    // The mask shows unfilled places as "#"; an amount left blank is no amount.
    QString digits = text;
    // Example: "##12.50" becomes "12.50", while the untouched "###.##" shrinks to the separator
    // alone and counts as zero.
    digits.remove(u'#');
    digits = digits.trimmed();
    if (digits.isEmpty() || digits == g_sDecimalSep)
        return vdb::Currency();
    return vdb::Currency::parse(digits, g_sDecimalSep.isEmpty() ? QChar(u'.') : g_sDecimalSep[0]);
}

int16_t VenueCode(const QString& text) {
    return codeOf(kVenues, text);
}
QString VenueName(int16_t code) {
    return nameOf(kVenues, code);
}
int16_t RatingCode(const QString& text) {
    return codeOf(kRatings, text);
}
QString RatingName(int16_t code) {
    return nameOf(kRatings, code);
}

bool IsLeapYear(int16_t year) {
    // Every fourth year, but a century only when divisible by 400: 2000 is a leap year, 1900 is
    // not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int16_t DaysInMonth(int16_t month, int16_t year) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // Year 0 allows day 29, so a 29 February without a known year is not ruled out. A month
        // outside 1 to 12 has 0 days, so no day fits it.
        return (year == 0 || IsLeapYear(year)) ? 29 : 28;
    default:
        return 0;
    }
}

bool DiedAfterBorn(int16_t bornMonth, int16_t bornDay, int16_t bornYear, int16_t diedMonth,
                   int16_t diedDay, int16_t diedYear) {
    // The first part that differs decides: born 31 December 1900 and died 1 January 1901 is true
    // on the year alone. Equal dates give false.
    if (diedYear != bornYear)
        return diedYear > bornYear;
    if (diedMonth != bornMonth)
        return diedMonth > bornMonth;
    return diedDay > bornDay;
}

QString MonthName(int16_t month) {
    static const std::array<const char*, 12> names{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(names[std::size_t(month - 1)]);
}
