#pragma once
// The latest year a box for a year of composition, publication or recording takes: the
// current year of the shell's clock, so the catalogue never stops at a fixed year.

#include <QString>

int CurrentYear();
// The current year in digits, as the year messages show it.
QString CurrentYearText();
