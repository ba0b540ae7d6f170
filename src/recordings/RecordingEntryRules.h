#pragma once
// What the header boxes of the Recording tab take, box by box: the fixed lists and their
// completion, the keys of the text, number and masked boxes, the checks made when a box is
// left, the spin button of the units box, what a paste may bring, and the texts and masks
// the time and amount boxes get when a recording is entered or edited. Each rule answers
// what the box does; the window beeps, writes the status panel and moves the focus.
//
// The masks are the masked box's own syntax: "#" a digit, a backslash making the
// separator after it a literal. An unfilled position reads as "#" in the box's text.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/ComboSearch.h"
#include "core/Years.h"
#include "recordings/RecordingHeader.h"

// ---- masks and the texts under them ------------------------------------------------------

QString ThreeDigitTimeMask();  // "###", "\", the time separator, "##": up to 999 minutes
QString FourDigitTimeMask();   // "####" ...: from 1000 minutes
QString AmountMask();          // "####", "\", the decimal separator, "##"
QString EmptyThreeDigitTime(); // the three-digit time mask left unfilled: no time

// A box's text and the mask it gets after the text ("" for none).
struct MaskedText {
    QString text;
    QString mask;
};

// A new recording: no time, no amount, both under their masks ("000:00", "0000.00").
MaskedText NewRecordingTime();
MaskedText NewRecordingAmount();
// Beginning an edit turns the shown (plain) text into the edit text: the minutes padded to
// three digits, the amount to four before the separator. A time of 10,000 minutes or more
// and an amount of 10,000 or more fit no mask: they keep their plain text, unmasked, and
// are saved as they read unless the user types over them.
MaskedText TimeEditText(const QString& shown);
MaskedText AmountEditText(const QString& shown);

// ---- the fixed lists -----------------------------------------------------------------------

enum class FixedListBox { Media, SPARS, Owned, Reissue, RateSound, RatePerf };

struct FixedListRule {
    // A key is refused (a bare beep) once the text less its selection has this many
    // characters; 0: no limit.
    int refuseAt = 0;
    QString noMatchText;                // the status text of a key no entry begins with
    bool enterRemovesSelection = false; // Enter takes the selected tail away
    bool sorted = false;                // the entries are in sorted order (bisection)
};
// definedSize: the defined size of the box's column (SPARS, Owned?) in Recordings; the other
// boxes do not read it.
FixedListRule FixedListRuleOf(FixedListBox box, RecordingWindowKind kind, int definedSize);

// A key press in a fixed-list box (KeyPress code), with the selection saved at key-down.
struct FixedListKey {
    enum class Action {
        Restore,         // Esc: beep, the restore text back, all selected
        Backspace,       // passes; the change it causes completes nothing
        Refuse,          // beep, status (when not empty); nothing changes
        RemoveSelection, // Enter in the Control Center's Owned box: the tail goes, no more
        Pass,            // Enter: passes and does nothing
        Complete,        // the completion is pending for the change the key causes
    };
    Action action = Action::Pass;
    QString status;
    TypeAheadCompletion completion; // Complete: the entry, and the tail to select
};
FixedListKey JudgeFixedListKey(const FixedListRule& rule, int keyAscii, const QString& text,
                               int16_t selStart, int16_t selLength, const QStringList& entries);

// A paste into a fixed-list box is taken only when the box then holds one whole entry.
bool FixedListPasteAccepted(const QString& result, const QStringList& entries);

// ---- the number boxes ----------------------------------------------------------------------

inline constexpr int kYearDigits = 4;
inline constexpr int kUnitsDigits = 3;

// A digit or Enter (with the selection removed first) fits while the text less its
// selection holds fewer than maxDigits characters; any other key is no number.
enum class DigitKey { Accept, NotANumber, TooLong };
DigitKey JudgeDigitKey(int keyAscii, int textLength, int selLength, int maxDigits);
// A paste into a number box: digits only, and no more of them than typing allows.
DigitKey JudgeDigitsPaste(const QString& pasted, const QString& result, int maxDigits);
QString UnitsTooLongText(); // "Units must be < 1000"

// The spin button beside the units box: the box's number (0 when empty) one higher or
// lower, as plain digits; the same text back when it stops (below 1, or at 32767, the
// largest number the column holds), where the button beeps.
struct SpinStep {
    QString text;
    bool moved = false;
};
SpinStep SpinUnits(const QString& boxText, bool up);

// ---- the amount and time boxes -------------------------------------------------------------

// A key of the amount box other than Esc, Backspace and Enter: digits, "$" and "." go to
// the mask while the text less its selection is at most 7 characters.
enum class AmountKey { Accept, Invalid, TooLong };
AmountKey JudgeAmountKey(int keyAscii, int textLength, int selLength);

// Leaving the amount box: an empty text or an empty mask is no amount (0).
enum class AmountLeave { Accepted, InvalidCharacters, OutOfRange };
AmountLeave JudgeAmountOnLeaving(const QString& text);
QString AmountInvalidText(); // "Amount Paid has invalid characters"
QString AmountRangeText();   // "Amount paid must be between 0 and 30000" and the zero fraction

// Leaving the time box: "" when accepted, else the status text ("Time has invalid
// characters" for an unfilled position or a text that is no time, "Time is invalid" for
// seconds of 60 or more). The unfilled three-digit mask stands for no time.
QString TimeLeaveRefusal(const QString& text);
