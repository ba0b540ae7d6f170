/*
 * Moves a person's texts between table rows and arrays indexed by PersonField, and decides whether
 * they may be saved. A row is read into texts, a snapshot of them is kept for comparison, and the
 * edited texts are validated and then written back into a row the caller has opened. Composer and
 * artist share these steps, and a constant traits record supplies their differences. Checks return
 * a PersonCheck instead of showing anything; ReportPersonCheck turns that into a beep, status text
 * or message box.
 */
#include "reference/PersonRecord.h"

#include "core/Conversions.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "reference/PersonEntryRules.h"

namespace {

// Filled by position, so the values must stay in the order PersonTraits declares them. The two
// flags and the owner number at the end are the easiest to swap unnoticed.
const PersonTraits kComposer{
    QStringLiteral("Composers"),
    QStringLiteral("ComposerName"),
    QStringLiteral("frmComposers"),
    QStringLiteral("Composers"),
    QStringLiteral("Composer: (Required)"),
    QStringLiteral("Composer"),
    QStringLiteral("Composer name cannot be blank. Save operation not allowed."),
    QStringLiteral("Change composer name or cancel."),
    false,
    false,
    1,
};

const PersonTraits kArtist{
    QStringLiteral("Artists"),
    QStringLiteral("ArtistName"),
    QStringLiteral("frmArtists"),
    QStringLiteral("Recording Artists"),
    QStringLiteral("Artist Name: (Required)"),
    QStringLiteral("Artist"),
    QStringLiteral("Artist name cannot be blank. Save operation not allowed."),
    QStringLiteral("Change artist name or cancel."),
    true,
    true,
    0,
};

// Columns after the key, in PersonField order.
const char* const kColumns[PersonFieldCount] = {
    nullptr,   "ShortName", "BornCity", "BornState", "BornCountry", "BornMo",
    "BornDay", "BornYr",    "DiedMo",   "DiedDay",   "DiedYr",      "Nationality",
};

// A date part is given when its box holds a digit; a box of blanks counts as not given.
bool Given(const PersonFields& b, PersonField f) {
    return !IsBlankText(b[f]);
}

PersonCheck StopBox(const QString& text, PersonField focus, bool beep = false) {
    PersonCheck c;
    c.ok = false;
    c.beep = beep;
    c.message = text;
    c.box = PersonCheck::Box::Stop;
    c.focus = focus;
    return c;
}

// Steps shared by the birth and the death date: both parts of month/day, then the month
// length when the year is known. Sets complete when the date can be compared.
PersonCheck CheckDate(const PersonFields& b, PersonField mo, PersonField day, PersonField yr,
                      const QString& pairMessage, bool& complete) {
    // Cleared first, so that each early return leaves the date marked as not comparable.
    complete = false;
    const bool hasMo = Given(b, mo);
    const bool hasDay = Given(b, day);
    // Exactly one of the two is given. The focus goes to the empty one: month 5 without a day
    // sends it to the day box.
    if (hasMo != hasDay)
        return StopBox(pairMessage, hasMo ? day : mo, true);
    // Without a year the day is not held against the month length. With one, day 31 in month 4 is
    // refused because n is 30. A year on its own passes but leaves complete false.
    if (hasMo && Given(b, yr)) {
        const int m = PersonDateValue(b[mo]);
        const int n = DaysInMonth(m, PersonDateValue(b[yr]));
        if (PersonDateValue(b[day]) > n)
            return StopBox(QStringLiteral("Invalid date. ") + g_sLF + MonthName(m) +
                               QStringLiteral(" has only ") + QString::number(n) +
                               QStringLiteral(" days."),
                           day);
        complete = true;
    }
    return PersonCheck::pass();
}

} // namespace

const PersonTraits& TraitsOf(PersonKind kind) {
    return kind == PersonKind::Composer ? kComposer : kArtist;
}

QString PersonColumn(PersonKind kind, PersonField field) {
    // The name must be handled first: its slot in kColumns is a null pointer, and its column is
    // the one that differs between the two tables.
    if (field == pfName)
        return TraitsOf(kind).keyField;
    return QString::fromLatin1(kColumns[field]);
}

QString PersonFieldTag(PersonField field) {
    return field == pfName ? QString() : QString::fromLatin1(kColumns[field]);
}

bool IsPersonDateField(PersonField field) {
    // Relies on the six date parts standing side by side in the enum; a field inserted among them
    // would count as a date.
    return field >= pfBornMo && field <= pfDiedYr;
}

bool IsBlankText(const QString& text) {
    return text.trimmed().isEmpty();
}

int PersonDateValue(const QString& text) {
    const QString t = text.trimmed();
    // Five characters are enough for 32767, and the limit keeps toInt far from overflow. It counts
    // leading zeros too: "00012" gives 12, but "000012" gives -1.
    if (t.isEmpty() || t.size() > 5)
        return -1;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return -1;
    const int v = t.toInt();
    // "32767" is returned as it is, "32768" becomes -1.
    return v > 32767 ? -1 : v;
}

PersonFields ReadPersonFields(const vdb::Recordset& row, PersonKind kind) {
    PersonFields f;
    f[pfName] = row.field(TraitsOf(kind).keyField).toString();
    // Starts after the name, which was read through the key column above.
    for (int i = pfShortName; i < PersonFieldCount; ++i) {
        const vdb::Value v = row.field(PersonColumn(kind, PersonField(i)));
        f[i] = v.isNull() ? QString() : v.toString();
    }
    return f;
}

PersonFields SnapshotPersonFields(const PersonFields& boxes, PersonKind kind) {
    // The composer side keeps the texts exactly as they stand, surrounding blanks included.
    if (!TraitsOf(kind).trimSnapshot)
        return boxes;
    PersonFields s;
    for (int i = 0; i < PersonFieldCount; ++i)
        s[i] = boxes[i].trimmed();
    return s;
}

bool PersonFieldsChanged(const PersonFields& boxes, const PersonFields& snapshot) {
    // The name is the key every other table repeats: a spelling corrected in case alone is a
    // change there, saved and carried everywhere.
    if (boxes[pfName] != snapshot[pfName])
        return true;
    // Here "vienna" against "Vienna" is no change. The name has already been found identical, so
    // its turn in the loop cannot differ.
    for (int i = 0; i < PersonFieldCount; ++i)
        if (boxes[i].compare(snapshot[i], Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

bool FindPersonRecord(vdb::Recordset& table, const QString& name) {
    table.setIndex(QStringLiteral("PrimaryKey"));
    // Sought exactly as passed, without trimming. The row found becomes the current one, which
    // SavePersonRow then opens with edit.
    table.seek(vdb::SeekOp::Equal, {vdb::Value(name)});
    return !table.noMatch();
}

void WritePersonFields(vdb::Recordset& row, PersonKind kind, const PersonFields& boxes) {
    // Trimmed here as well because not every caller has trimmed it: the dialog's checks leave the
    // boxes as typed. SavePersonRow passes the same trimmed name to the cascade, so the row and
    // its dependents agree.
    row.setField(TraitsOf(kind).keyField, boxes[pfName].trimmed());
    for (PersonField f : {pfShortName, pfBornCity, pfBornCountry, pfNationality})
        row.setField(PersonColumn(kind, f),
                     boxes[f].isEmpty() ? vdb::Value() : vdb::Value(boxes[f].trimmed()));
    row.setField(PersonColumn(kind, pfBornState),
                 boxes[pfBornState].isEmpty() ? vdb::Value() : vdb::Value(boxes[pfBornState]));
    for (PersonField f : {pfBornMo, pfBornDay, pfBornYr, pfDiedMo, pfDiedDay, pfDiedYr}) {
        // Blank has to be tested before converting, since PersonDateValue answers -1 for blank and
        // for bad text alike, and only the latter is an error.
        if (IsBlankText(boxes[f])) {
            row.setField(PersonColumn(kind, f), vdb::Value());
            continue;
        }
        const int v = PersonDateValue(boxes[f]);
        // Thrown with the row still in edit or add mode; the caller must cancel the pending
        // update, as SavePersonRow does.
        if (v < 0)
            throw vdb::Error(13, QStringLiteral("Type mismatch"));
        row.setField(PersonColumn(kind, f), vdb::Value(v));
    }
}

PersonCheck ValidatePersonRecord(PersonKind kind, PersonFields& boxes, const PersonFields& snapshot,
                                 int currentYear) {
    const PersonTraits& t = TraitsOf(kind);
    // This refusal has status text and a beep but no message box, and names no field for the
    // focus.
    if (t.refuseUnchanged && !PersonFieldsChanged(boxes, snapshot)) {
        PersonCheck c;
        c.ok = false;
        c.beep = true;
        c.status = QStringLiteral("No changes to save");
        return c;
    }
    // Changes the caller's own array, so the trimmed name is there after the call even when a
    // later check fails.
    boxes[pfName] = boxes[pfName].trimmed();
    if (boxes[pfName].isEmpty())
        return StopBox(t.blankName, pfName);

    // A save by Enter on the default button never leaves the box being typed in, so the
    // ranges checked as a box is left are checked again here.
    for (PersonField f : {pfBornMo, pfBornDay, pfBornYr, pfDiedMo, pfDiedDay, pfDiedYr}) {
        // Runs ahead of the date checks, which convert these same texts to numbers. The first
        // refusal is returned unchanged, with its own message and focus.
        PersonCheck c = PersonRangeCheck(f, boxes[f], currentYear);
        if (!c.ok)
            return c;
    }

    bool bornComplete = false;
    bool diedComplete = false;
    PersonCheck c = CheckDate(
        boxes, pfBornMo, pfBornDay, pfBornYr,
        QStringLiteral("Invalid Born Date. If entered, Month and Day should both be populated."),
        bornComplete);
    if (!c.ok)
        return c;
    c = CheckDate(
        boxes, pfDiedMo, pfDiedDay, pfDiedYr,
        QStringLiteral("Invalid Died Date. If entered, Month and Day should both be populated."),
        diedComplete);
    if (!c.ok)
        return c;
    // The order is compared only when both dates have month, day and year, so a person without a
    // death date passes. A refusal sends the focus to the birth month.
    if (bornComplete && diedComplete &&
        !DiedAfterBorn(PersonDateValue(boxes[pfBornMo]), PersonDateValue(boxes[pfBornDay]),
                       PersonDateValue(boxes[pfBornYr]), PersonDateValue(boxes[pfDiedMo]),
                       PersonDateValue(boxes[pfDiedDay]), PersonDateValue(boxes[pfDiedYr])))
        return StopBox(QStringLiteral("Died Date must occur after Born Date!. "), pfBornMo);
    return PersonCheck::pass();
}

// Beep, status and message are independent of one another. A passing check has none of them set,
// so reporting it does nothing.
void ReportPersonCheck(const PersonCheck& check) {
    platform::Shell& sh = platform::shell();
    if (check.beep)
        sh.beep();
    // An empty status leaves the text already on the panel in place.
    if (!check.status.isEmpty())
        sh.setStatusText(check.status);
    if (check.message.isEmpty())
        return;
    // Plain and None both keep this value; whether a box appears at all depends on the message,
    // not on the box kind.
    int icon = vbNoIcon;
    if (check.box == PersonCheck::Box::Stop)
        icon = vbCritical;
    else if (check.box == PersonCheck::Box::Exclamation)
        icon = vbExclamation;
    ShowMessage(check.message, vbOKOnly, icon, QStringLiteral("Error!"));
}
