#pragma once
// The entry rules of the boxes for a year of composition, publication or recording. The
// latest year they take is the current year of the shell's clock, so the catalogue never
// stops at a fixed year.

#include <QString>

int CurrentYear();
// The current year in digits, as the year messages show it.
QString CurrentYearText();

// The status text of a key that is no digit in a year or number box.
QString NotANumberText(); // "Must type in a number"

// The key rule of a year box (KeyPress): digits only, at most four.
enum class YearKey { Accept, NotANumber, TooLong };
YearKey JudgeYearKey(int keyAscii, int textLength, int selLength);

// The year boxes' range check on leaving: blank, or a whole number from earliest to the
// current year. Answers the message for a year outside it, "" when the text is accepted.
QString YearRangeMessage(const QString& boxName, const QString& text, int earliest = 100);
