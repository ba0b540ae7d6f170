#pragma once
// How the catalogue shows and reads times, amounts, venues, ratings and person dates,
// and the separators of the system's international settings they use.

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/db/Value.h"

// Set once by ReadLocaleSeparators at start-up (the defaults hold until then).
extern QString g_sDecimalSep;   // "." when the system gives none
extern QString g_sZeroFraction; // g_sDecimalSep + "00"
extern QString g_sFractionMask; // "\" + g_sDecimalSep + "##"
extern QString g_sTimeSep;      // ":" when the system gives none
extern QString g_sZeroSeconds;  // g_sTimeSep + "00"
extern QString g_sSecondsMask;  // "\" + g_sTimeSep + "##"

// Reads both separators from platform::intl() (first character) and derives the rest.
void ReadLocaleSeparators();

// Minutes, the time separator, two-digit seconds ("62:05"); no hour part.
QString SecondsToTimeText(int32_t seconds);
// 0 for "" and the blank "###" + sep + "##" mask text; -1 when the text cannot be read.
int32_t TimeTextToSeconds(const QString& text);

// An amount with two decimals and the decimal separator.
QString MoneyToText(const vdb::Currency& amount);
// An amount typed with the decimal separator; "" and a blank mask give 0; nullopt when
// not a number.
std::optional<vdb::Currency> MoneyTextToCurrency(const QString& text);

int16_t VenueCode(const QString& text);  // 1 Studio, 2 Live, 3 Broadcast, 4 Other, else 0
QString VenueName(int16_t code);         // "" for any other code
int16_t RatingCode(const QString& text); // 1 Poor .. 5 Excellent, else 0
QString RatingName(int16_t code);

bool IsLeapYear(int16_t year);
int16_t DaysInMonth(int16_t month, int16_t year); // February has 29 when the year is 0
// True only when the died date is strictly later (years, then months, then days).
bool DiedAfterBorn(int16_t bornMonth, int16_t bornDay, int16_t bornYear, int16_t diedMonth,
                   int16_t diedDay, int16_t diedYear);
QString MonthName(int16_t month); // "" outside 1..12
