#pragma once
// The key and paste rules of the location, year and venue boxes, which the information tab of
// the selections dialog and the recording-information dialog share, and the year's range.

#include <QString>

#include "platform/ui/EditKeys.h"

namespace ui {
class ComboBox;
class TextBox;
} // namespace ui
class ComboTypeAhead;

// "" for an accepted year (blank, or 1900 to the current year), else the refusal's text. The
// bound follows the clock, so a recording made this year can be entered.
QString RecordingYearMessage(const QString& text);
// The year as stored: 0 for a blank box.
int16_t RecordingYearValue(const QString& text);

// The four venues in alphabetical order, so the type-ahead's bisection works on the list.
void FillVenueList(ui::ComboBox& cmbVenue);

// KeyPress of the location box: Backspace passes; \ | " refused with "Invalid character"; Esc
// puts atFocus back (selected when selectOnEsc); Enter deletes the selection; no key goes
// past the defined size of RecordingSelections.Location.
void LocationKeyPress(ui::TextBox& box, int& keyAscii, const QString& atFocus, bool selectOnEsc);
// KeyPress of the year box: digits only ("Must type in a number"), at most four.
void YearKeyPress(ui::TextBox& box, int& keyAscii, const QString& atFocus, bool selectOnEsc);
// KeyPress of the venue combo: type-ahead over the four names, Esc back to atFocus with a beep.
void VenueKeyPress(ui::ComboBox& box, ComboTypeAhead& typeAhead, int& keyAscii,
                   const QString& atFocus);

// Paste rules: a paste is judged as the keys would judge it. takes answers whether the box
// takes text just now (a row is shown); empty means always.
ui::PasteRule LocationPasteRule(std::function<bool()> takes);
ui::PasteRule YearPasteRule(std::function<bool()> takes);
ui::PasteRule VenuePasteRule(const ui::ComboBox& box, std::function<bool()> takes);
