#pragma once
// The person record shared by the composer and artist windows: which box holds which
// column, how a row is shown, snapshotted, compared and written, and the save-time checks.
// Nothing here touches a widget, so the editors and the add/edit dialogs use the same code.

#include <QString>
#include <array>

namespace vdb {
class Recordset;
}

enum class PersonKind { Composer, Artist };

// The twelve texts of a person record, in snapshot order.
enum PersonField : int {
    pfName = 0,
    pfShortName,
    pfBornCity,
    pfBornState,
    pfBornCountry,
    pfBornMo,
    pfBornDay,
    pfBornYr,
    pfDiedMo,
    pfDiedDay,
    pfDiedYr,
    pfNationality,
    PersonFieldCount
};

using PersonFields = std::array<QString, PersonFieldCount>;

// What differs between the composer and the artist side.
struct PersonTraits {
    QString table;         // "Composers"
    QString keyField;      // "ComposerName"
    QString windowKey;     // "frmComposers"
    QString caption;       // window caption
    QString nameLabel;     // "Composer: (Required)"
    QString noun;          // "Composer" / "Artist", in the lookup question
    QString blankName;     // save refused for a blank name
    QString duplicateHint; // second line of the duplicate-key box
    bool trimSnapshot;     // the artist side keeps its snapshot trimmed
    bool refuseUnchanged;  // the artist side refuses to save an unchanged record
    int notesOwner;        // DialogArgs.NotesOwner: 1 composer, 0 artist
};

const PersonTraits& TraitsOf(PersonKind kind);

// The column a box is saved to ("ComposerName"/"ArtistName" for the name).
QString PersonColumn(PersonKind kind, PersonField field);
// The label of a date box in the range messages: "BornMo", "DiedYr", ...
QString PersonFieldTag(PersonField field);

bool IsPersonDateField(PersonField field);

// The current row as the boxes show it: Null and empty texts as "", numbers as digits.
PersonFields ReadPersonFields(const vdb::Recordset& row, PersonKind kind);

// The snapshot taken from the boxes (trimmed on the artist side).
PersonFields SnapshotPersonFields(const PersonFields& boxes, PersonKind kind);

// True when any box differs from the snapshot, letter case ignored except in the name.
bool PersonFieldsChanged(const PersonFields& boxes, const PersonFields& snapshot);

// Seeks the name on the table's PrimaryKey; true when a row was found (it is then current).
// Database failures are thrown to the caller.
bool FindPersonRecord(vdb::Recordset& table, const QString& name);

// Writes the boxes into the current row, which the caller has put into edit or add mode.
// Empty boxes become Null; texts are trimmed except the state; date parts become numbers.
void WritePersonFields(vdb::Recordset& row, PersonKind kind, const PersonFields& boxes);

// The answer of a check: either passes, or says what to show and where the focus goes.
struct PersonCheck {
    enum class Box { None, Stop, Plain, Exclamation };
    bool ok = true;
    bool beep = false;
    QString status;      // status panel text, when the check reports there
    QString message;     // message box text, when it shows a box
    Box box = Box::None; // the icon of that box
    int focus = -1;      // the PersonField that takes the focus back, -1 for none
    bool selectAll = false;
    static PersonCheck pass() { return {}; }
};

// The save-time checks, in order; the name in boxes is trimmed in place. The first failing
// check answers. currentYear is the upper bound of a year box.
PersonCheck ValidatePersonRecord(PersonKind kind, PersonFields& boxes, const PersonFields& snapshot,
                                 int currentYear);

// Tells the user what a failed check says: the beep, the status text, then its box (title
// "Error!", built in g_sMsg). The focus is the caller's to move.
void ReportPersonCheck(const PersonCheck& check);

// The whole number a date box spells, or -1 when it is blank or not a number in 16-bit range.
int PersonDateValue(const QString& text);
// A box holding nothing but blanks (or nothing at all).
bool IsBlankText(const QString& text);
