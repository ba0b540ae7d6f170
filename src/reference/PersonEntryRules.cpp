/*
 * Judges what a person box does with a key, a pasted text or the loss of focus, and hands the
 * answer back as a result struct without touching a widget. PersonKeyChar starts from "accept the
 * key unchanged" and turns to Refuse when a rule fails; PersonPasteCheck replays it for the
 * characters of a paste. PersonFieldExitCheck builds on PersonRangeCheck and adds the tests that
 * need more than one box. The name combo box has its own pair, NameBoxKeyPress and NameBoxPaste,
 * which translate verdicts from the shared name rules. Nothing is remembered between calls, so the
 * caller must pass text and selection as they stand before the key.
 */
#include "reference/PersonEntryRules.h"

#include "core/ComboSearch.h"
#include "core/NameBoxKeys.h"
#include "core/NameKeys.h"

#include "core/Conversions.h"
#include "core/SharedState.h"
#include "core/Years.h"

namespace {

bool IsDialog(PersonWindowKind w) {
    return w != PersonWindowKind::Editor;
}

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
// Plain A to Z in either case; an accented letter counts as no letter, so the state box refuses
// it.
bool IsLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Boxes whose key character empties the status panel in the dialogs.
bool DialogKeyCharClearsStatus(PersonField box) {
    switch (box) {
    case pfNationality:
    case pfBornState:
    case pfBornMo:
    case pfDiedMo:
    case pfBornYr:
    case pfDiedYr:
        return true;
    default:
        return false;
    }
}

// Boxes whose key down empties the status panel in the dialogs.
bool DialogKeyDownClearsStatus(PersonField box, PersonWindowKind window) {
    switch (box) {
    case pfName:
    case pfBornCity:
    case pfBornCountry:
        return true;
    case pfShortName:
        return window == PersonWindowKind::ComposerDialog;
    default:
        return false;
    }
}

// Takes the result by value and changes two members, so a status, message, clearStatus or text
// change set before the refusal still reaches the caller.
PersonKeyResult Refuse(PersonKeyResult r) {
    r.code = 0;
    r.beep = true;
    return r;
}

PersonCheck RangeFailure(const QString& status) {
    PersonCheck c;
    c.ok = false;
    c.beep = true;
    c.status = status;
    c.selectAll = true;
    return c;
}

} // namespace

PersonBoxKind BoxKindOf(PersonField field) {
    switch (field) {
    case pfName:
        return PersonBoxKind::Name;
    case pfBornState:
        return PersonBoxKind::State;
    case pfBornMo:
    case pfDiedMo:
        return PersonBoxKind::Month;
    case pfBornDay:
    case pfDiedDay:
        return PersonBoxKind::Day;
    case pfBornYr:
    case pfDiedYr:
        return PersonBoxKind::Year;
    default:
        return PersonBoxKind::Text;
    }
}

// With a column size of 30, a text of 29 characters takes one more (29 >= 29) and a text of 30
// does not, unless at least one character is selected and will be replaced. A size of 0 refuses
// everything, since -1 is below any length.
bool FieldSizeLimit(int columnSize, int textLength, int selLength) {
    return columnSize - 1 >= textLength - selLength;
}

PersonKeyDownResult PersonKeyDown(PersonField box, PersonWindowKind window, bool browse,
                                  int keyCode) {
    PersonKeyDownResult r;
    if (IsDialog(window)) {
        r.clearStatus = DialogKeyDownClearsStatus(box, window);
        return r;
    }
    // Delete has to be stopped at key down because it produces no key character for PersonKeyChar
    // to judge. The constant holds for key codes alone: as a character, 46 is a full stop.
    if (keyCode == kKeyDelete && browse) {
        r.swallow = true;
        r.beep = true;
    }
    return r;
}

// The order of the tests matters. Browse state comes first, so an editor then refuses even
// Backspace and Esc. Those two are handled before the size and character tests, so that a full box
// can still be corrected.
PersonKeyResult PersonKeyChar(const PersonKeyInput& in) {
    PersonKeyResult r;
    r.code = in.code;
    r.text = in.text;
    r.selStart = in.selStart;
    r.selLength = in.selLength;
    r.clearStatus = !IsDialog(in.window) || DialogKeyCharClearsStatus(in.box);

    if (!IsDialog(in.window) && in.browse)
        return Refuse(r);
    if (in.code == kKeyBackspace)
        return r;
    // The code stays 27 here, so the caller sees that Esc was pressed and can act on it further;
    // the entry text comes back with the caret at its end.
    if (in.code == kKeyEsc) {
        r.beep = in.window == PersonWindowKind::ComposerDialog && in.box == pfName;
        r.textChanged = true;
        r.text = in.entryText;
        r.selStart = int(r.text.size());
        r.selLength = 0;
        return r;
    }
    // Enter removes the selected text as a typed character would: in "ABCDE" with start 1 and
    // length 2 it leaves "ADE". Clearing selLength keeps the length tests below from subtracting
    // the selection a second time.
    if (in.code == kKeyEnter && r.selLength > 0) {
        r.text = in.text.left(in.selStart) + in.text.mid(in.selStart + in.selLength);
        r.selLength = 0;
        r.textChanged = true;
    }
    const int len = int(r.text.size());
    const bool fits = FieldSizeLimit(in.columnSize, len, r.selLength);

    switch (BoxKindOf(in.box)) {
    case PersonBoxKind::Name: {
        // Esc and Backspace were taken above; Enter has taken its selection away.
        NameBoxRule rule;
        rule.definedSize = in.columnSize;
        const NameBoxKey key = JudgeNameEditKey(rule, in.code, len, r.selLength);
        if (key.action != NameBoxAction::Refuse && fits)
            return r;
        r.setStatus = !key.status.isEmpty();
        r.status = key.status;
        return Refuse(r);
    }
    case PersonBoxKind::Text:
        return fits ? r : Refuse(r);
    case PersonBoxKind::State:
        // Enter is no letter, so it is refused here as well. An accepted letter is handed back as
        // its capital, so "n" enters the box as "N".
        if (!fits || !IsLetter(in.code))
            return Refuse(r);
        r.code = QChar(in.code).toUpper().unicode();
        return r;
    case PersonBoxKind::Month:
    case PersonBoxKind::Day:
    case PersonBoxKind::Year: {
        // Enter gets past the digit test but not past the length test below, so a full date box
        // refuses it too.
        if (in.code != kKeyEnter && !IsDigit(in.code)) {
            r.setStatus = true;
            r.status = NotANumberText();
            if (!IsDialog(in.window) && in.box == pfDiedDay)
                r.message = NotANumberText();
            return Refuse(r);
        }
        // Date boxes are limited by their digit count, not by the column size. A year box holding
        // "1985" refuses a fifth digit, but with the whole text selected 4 - 4 = 0 is below 4 and
        // the digit replaces it.
        const int digits = BoxKindOf(in.box) == PersonBoxKind::Year ? 4 : 2;
        return len - r.selLength < digits ? r : Refuse(r);
    }
    }
    return r;
}

// One refused character rejects the whole paste. Pasting "23" behind "1" in a month box passes the
// "2", giving "12", and then fails on the "3", so the box keeps "1". An empty paste is accepted.
PersonKeyResult PersonPasteCheck(const PersonKeyInput& in, const QString& pasted) {
    PersonKeyInput step = in;
    for (QChar c : pasted) {
        step.code = c.unicode();
        PersonKeyResult r = PersonKeyChar(step);
        if (r.code == 0)
            return r;
        // The first character replaces the selection; after that the selection is empty and the
        // caret moves on by one, as it does while typing.
        step.text =
            step.text.left(step.selStart) + c + step.text.mid(step.selStart + step.selLength);
        ++step.selStart;
        step.selLength = 0;
    }
    PersonKeyResult ok;
    ok.code = 1;
    return ok;
}

PersonCheck PersonRangeCheck(PersonField box, const QString& text, int currentYear) {
    if (IsBlankText(text))
        return PersonCheck::pass();
    const int v = PersonDateValue(text);
    const QString tag = PersonFieldTag(box);
    PersonCheck c;
    switch (BoxKindOf(box)) {
    case PersonBoxKind::Month:
        if (v < 1 || v > 12)
            c = RangeFailure(tag + QStringLiteral(" must be between 1 and 12"));
        break;
    case PersonBoxKind::Day:
        if (v < 1 || v > 31)
            c = RangeFailure(tag + QStringLiteral(" must be between 1 and 31"));
        break;
    case PersonBoxKind::Year:
        // The current year itself is still valid and 99 is not. Unlike month and day, a failed
        // year is reported in a message box, so its status text stays empty while the beep and the
        // selection remain.
        if (v < 100 || v > currentYear) {
            c = RangeFailure(QString());
            c.message =
                tag + QStringLiteral(" must be between 100 and ") + QString::number(currentYear);
            c.box = PersonCheck::Box::Plain;
        }
        break;
    default:
        break;
    }
    if (!c.ok)
        c.focus = box;
    return c;
}

PersonCheck PersonFieldExitCheck(PersonField box, const PersonFields& boxes, int currentYear) {
    const PersonBoxKind kind = BoxKindOf(box);
    // The test looks at the length alone: an empty state passes, and exactly one character fails.
    if (kind == PersonBoxKind::State) {
        if (boxes[box].size() != 1)
            return PersonCheck::pass();
        PersonCheck c;
        c.ok = false;
        c.message = QStringLiteral("State field has only one letter. ") +
                    QStringLiteral("If populated, state must contain two letters.");
        c.box = PersonCheck::Box::Stop;
        c.focus = box;
        return c;
    }
    if (kind != PersonBoxKind::Month && kind != PersonBoxKind::Day && kind != PersonBoxKind::Year)
        return PersonCheck::pass();
    PersonCheck c = PersonRangeCheck(box, boxes[box], currentYear);
    if (!c.ok || kind != PersonBoxKind::Day || IsBlankText(boxes[box]))
        return c;

    // The day against the length of its month, when the month is known.
    const PersonField moBox = box == pfBornDay ? pfBornMo : pfDiedMo;
    // A day is measured against the month and year of its own date, born with born and died with
    // died.
    const PersonField yrBox = box == pfBornDay ? pfBornYr : pfDiedYr;
    const int month = PersonDateValue(boxes[moBox]);
    if (boxes[moBox].isEmpty() || month < 1 || month > 12)
        return c; // an unreadable month is reported when its own box is left
    const int year = boxes[yrBox].isEmpty() ? 0 : qMax(0, PersonDateValue(boxes[yrBox]));
    const int n = DaysInMonth(month, year);
    // Day 31 with month 4 and year 1985 gives n = 30, so it fails although it passed the range
    // check of 1 to 31. With an empty year box the message names the month alone.
    if (PersonDateValue(boxes[box]) <= n)
        return c;
    c.ok = false;
    c.message = QStringLiteral("Invalid date. ") + g_sLF + MonthName(month) +
                (boxes[yrBox].isEmpty() ? QString() : QStringLiteral(" ") + boxes[yrBox]) +
                QStringLiteral(" has only ") + QString::number(n) + QStringLiteral(" days.");
    c.box = PersonCheck::Box::Stop;
    c.focus = box;
    return c;
}

namespace {

// The name box's rule: while browsing only a listed name can be typed and Esc beeps back
// to the text on entry; while editing, a full box refuses Esc like a letter.
NameBoxRule NameBoxRuleOf(const NameKeyInput& in) {
    NameBoxRule rule;
    rule.definedSize = in.columnSize;
    rule.refuseUnmatched = in.browse;
    rule.escBeeps = in.browse;
    rule.escAfterSize = !in.browse;
    return rule;
}

} // namespace

NameKeyResult NameBoxKeyPress(const NameKeyInput& in) {
    NameKeyResult r;
    r.code = in.code;
    r.selStart = in.selStart;
    r.selLength = in.selLength;
    const NameBoxKey key = JudgeNameBoxKey(NameBoxRuleOf(in), in.code, in.text, in.selStart,
                                           in.selLength, in.findPrefix, in.entryAt);
    const TypeAheadCompletion& c = key.completion;
    // The typed part can be filled in although the key was refused; the selection and the text are
    // then copied as well, and the Refuse case clears the pending flag.
    if (key.action == NameBoxAction::Complete || !c.typed.isEmpty()) {
        r.selStart = c.selStart;
        r.selLength = c.selLength;
        r.typeAhead = c.text;
        r.completion = c;
    }
    // Esc is swallowed here, unlike in PersonKeyChar. The beep, the full selection and the
    // clearing of the pending completion belong to browsing; while editing, the text is just put
    // back.
    switch (key.action) {
    case NameBoxAction::Restore:
        r.code = 0;
        r.beep = in.browse;
        r.clearPending = in.browse;
        r.textChanged = true;
        r.text = in.entryText;
        r.selectAll = in.browse;
        break;
    case NameBoxAction::Backspace:
        // Without this flag the change that follows could complete the shortened text again and
        // bring back what was just erased.
        r.skipCompletion = true;
        break;
    case NameBoxAction::Refuse:
        r.code = 0;
        r.beep = true;
        r.setStatus = !key.status.isEmpty();
        r.status = key.status;
        // Only names that begin a listed entry can be typed while browsing.
        r.clearPending = !c.typed.isEmpty();
        break;
    case NameBoxAction::Complete:
        r.completionPending = true;
        break;
    case NameBoxAction::Enter:
    case NameBoxAction::Pass:
        break;
    }
    return r;
}

// The result starts as a refusal and is turned round once the paste has passed. clearPending stays
// set both ways, so a completion left over from typing is not applied to the pasted text.
NameKeyResult NameBoxPaste(const NameKeyInput& in, const QString& pasted) {
    NameKeyResult r;
    r.code = 0;
    r.beep = true;
    r.clearPending = true;
    const NameBoxKey key = JudgeNameBoxPaste(NameBoxRuleOf(in), in.text, in.selStart, in.selLength,
                                             pasted, in.findPrefix);
    if (key.action == NameBoxAction::Refuse) {
        r.setStatus = !key.status.isEmpty();
        r.status = key.status;
        return r;
    }
    r.code = 1;
    r.beep = false;
    return r;
}
