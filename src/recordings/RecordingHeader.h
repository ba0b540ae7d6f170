#pragma once
// The header of a recording: its one Recordings row and the thirteen boxes of the
// Recording tab that show it. Both recording windows show a row through these functions,
// compare their boxes with it to tell whether the user changed anything, and write the
// boxes back when the recording is saved; the windows differ only in their key boxes.
//
// Every comparison of texts is the catalogue's case-blind one: letter case alone is never a
// change. Times and amounts use the system separators read at start-up (Conversions.h).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/db/Database.h"

// The two windows that edit a recording: the Recording Control Center and the
// single-recording window opened from the Views browser. Their key boxes and a few texts
// differ.
enum class RecordingWindowKind { ControlCenter, SingleRecording };

// A recording's key as stored, (Label, ID).
struct RecordingKey {
    QString Label;
    QString ID;
};

// The header boxes of the Recording tab, each named by its column.
enum class RecordingHeaderBox {
    Label,
    ID,
    Title,
    Media,
    NumUnits,
    TotalTime,
    SPARS,
    Owned,
    Price,
    Year,
    Reissue,
    RateSound,
    RatePerformance,
};

// The texts of the thirteen header boxes as the window holds them: the masked time and
// amount boxes with "#" in every unfilled position.
struct RecordingHeader {
    QString Label;     // the label box (cmbLabels or txtLabel)
    QString ID;        // the ID box (cmbIDs or txtID)
    QString Title;     // txtTitle
    QString Media;     // cmbMedia
    QString NumUnits;  // txtNumUnits
    QString Time;      // txtTime
    QString SPARS;     // cmbSPARS
    QString Owned;     // cmbOwned: "Yes", "No", "Want"
    QString Paid;      // txtPaid
    QString Year;      // txtYear
    QString Reissue;   // cmbReissue: "Yes", "No"
    QString RateSound; // cmbRateSound: a rating word
    QString RatePerf;  // cmbRatePerf
};

// The fixed lists of the header's combo boxes, in list order.
const QStringList& SparsCodes();   // the fourteen SPARS codes
const QStringList& OwnedTexts();   // "Yes", "No", "Want"
const QStringList& ReissueTexts(); // "Yes", "No"
QStringList RatingTexts();         // the five rating words of RatingList's order

// The box texts that show the row the handle is on: the key boxes take the row's key, the
// time and amount boxes their plain texts (no mask; empty for 0 or Null).
RecordingHeader RecordingBoxTexts(const vdb::Recordset& row);
// The amount as the amount box shows it: at least two decimals, the system's separator.
QString PaidBoxText(const vdb::Currency& amount);

// True when a name, title or key text holds a character none may: a backslash, a vertical
// bar or a double quote, which the boxes refuse at the key, or a control character, which
// only a paste can bring.
bool HoldsInvalidCharacter(const QString& text);

// "Y", "N" or "W" for "Yes", "No", "Want" in any letter case, else "".
QString OwnedBoxCode(const QString& ownedBoxText);

// The number a digits box holds, as far as it reads as one: the leading digits of its
// trimmed text, 0 when there are none (a pasted "19a0" holds 19).
int64_t BoxNumber(const QString& text);

// The amount box's amount: 0 for the empty text and for either empty amount mask
// ("###" or "####", the decimal separator, "##"); nullopt for a text that is no amount, a
// partly filled mask included.
std::optional<vdb::Currency> PaidBoxAmount(const QString& text);

// True when the boxes differ from the row the handle is on, column by column in the order
// Label, ID, Title, Media, NumUnits, TotalTime, Owned?, SPARS, Reissue?, Price, Year,
// RateSound, RatePerformance. A Null stored value differs only through the blank tests and
// the Null tests of Price and Year, so Null units, time and ratings count as unchanged; the
// boxes that show a row never differ from it. An unreadable time or amount counts as a
// change, which the save then refuses.
bool RecordingHeaderChanged(const RecordingHeader& boxes, const vdb::Recordset& row);

// Writes the boxes into the row the handle holds in edit or add mode, without updating it:
// texts trimmed (SPARS as typed), "" and never Null except Year, the amount exact.
void WriteRecordingFields(vdb::Recordset& row, const RecordingHeader& boxes);

// The years a release may carry: from 1900 to next year by the shell's clock, so that a
// record announced for next year can be entered.
struct YearReleasedRange {
    int16_t First = 1900;
    int16_t Last = 1900;
};
YearReleasedRange YearReleasedBounds();
// "Year Released must be between 1900 and " and the last year of the range.
QString YearReleasedMessage();
// True for a year box that is empty after trimming or holds a year of the range.
bool YearReleasedAccepted(const QString& yearBoxText);
