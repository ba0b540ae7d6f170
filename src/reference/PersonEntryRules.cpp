#include "reference/PersonEntryRules.h"

#include "core/ComboSearch.h"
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
    if (keyCode == kKeyDelete && browse) {
        r.swallow = true;
        r.beep = true;
    }
    return r;
}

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
    if (in.code == kKeyEsc) {
        r.beep = in.window == PersonWindowKind::ComposerDialog && in.box == pfName;
        r.textChanged = true;
        r.text = in.entryText;
        r.selStart = int(r.text.size());
        r.selLength = 0;
        return r;
    }
    if (in.code == kKeyEnter && r.selLength > 0) {
        r.text = in.text.left(in.selStart) + in.text.mid(in.selStart + in.selLength);
        r.selLength = 0;
        r.textChanged = true;
    }
    const int len = int(r.text.size());
    const bool fits = FieldSizeLimit(in.columnSize, len, r.selLength);

    switch (BoxKindOf(in.box)) {
    case PersonBoxKind::Name:
        if (IsRefusedNameCharacter(in.code)) {
            r.setStatus = true;
            r.status = InvalidCharacterText();
            return Refuse(r);
        }
        return fits ? r : Refuse(r);
    case PersonBoxKind::Text:
        return fits ? r : Refuse(r);
    case PersonBoxKind::State:
        if (!fits || !IsLetter(in.code))
            return Refuse(r);
        r.code = QChar(in.code).toUpper().unicode();
        return r;
    case PersonBoxKind::Month:
    case PersonBoxKind::Day:
    case PersonBoxKind::Year: {
        if (in.code != kKeyEnter && !IsDigit(in.code)) {
            r.setStatus = true;
            r.status = NotANumberText();
            if (!IsDialog(in.window) && in.box == pfDiedDay)
                r.message = NotANumberText();
            return Refuse(r);
        }
        const int digits = BoxKindOf(in.box) == PersonBoxKind::Year ? 4 : 2;
        return len - r.selLength < digits ? r : Refuse(r);
    }
    }
    return r;
}

PersonKeyResult PersonPasteCheck(const PersonKeyInput& in, const QString& pasted) {
    PersonKeyInput step = in;
    for (QChar c : pasted) {
        step.code = c.unicode();
        PersonKeyResult r = PersonKeyChar(step);
        if (r.code == 0)
            return r;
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
    const PersonField yrBox = box == pfBornDay ? pfBornYr : pfDiedYr;
    const int month = PersonDateValue(boxes[moBox]);
    if (boxes[moBox].isEmpty() || month < 1 || month > 12)
        return c; // an unreadable month is reported when its own box is left
    const int year = boxes[yrBox].isEmpty() ? 0 : qMax(0, PersonDateValue(boxes[yrBox]));
    const int n = DaysInMonth(month, year);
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

NameKeyResult NameBoxKeyPress(const NameKeyInput& in) {
    NameKeyResult r;
    r.code = in.code;
    r.selStart = in.selStart;
    r.selLength = in.selLength;
    if (in.browse && in.code == kKeyEsc) {
        r.code = 0;
        r.beep = true;
        r.clearPending = true;
        r.textChanged = true;
        r.text = in.entryText;
        r.selectAll = true;
        return r;
    }
    if (in.code == kKeyBackspace) {
        r.skipCompletion = true;
        return r;
    }
    if (IsRefusedNameCharacter(in.code)) {
        r.code = 0;
        r.beep = true;
        r.setStatus = true;
        r.status = InvalidCharacterText();
        return r;
    }
    if (!FieldSizeLimit(in.columnSize, int(in.text.size()), in.selLength)) {
        r.code = 0;
        r.beep = true;
        return r;
    }
    if (in.code == kKeyEsc) {
        r.code = 0;
        r.textChanged = true;
        r.text = in.entryText;
        return r;
    }
    if (in.code == kKeyEnter)
        return r;

    const TypeAheadCompletion c =
        CompleteTypedKey(int16_t(in.code), in.text, int16_t(in.selStart), int16_t(in.selLength),
                         in.findPrefix, in.entryAt);
    r.selStart = c.selStart;
    r.selLength = c.selLength;
    r.completionPending = true;
    r.typeAhead = c.text;
    r.completion = c;
    if (c.found)
        return r;
    if (in.browse) {
        // Only names that begin a listed entry can be typed while browsing.
        r.code = 0;
        r.beep = true;
        r.completionPending = false;
        r.clearPending = true;
    }
    return r;
}

NameKeyResult NameBoxPaste(const NameKeyInput& in, const QString& pasted) {
    NameKeyResult r;
    r.code = 0;
    r.beep = true;
    r.clearPending = true;
    for (QChar c : pasted)
        if (IsRefusedNameCharacter(c.unicode())) {
            r.setStatus = true;
            r.status = InvalidCharacterText();
            return r;
        }
    const QString result =
        in.text.left(in.selStart) + pasted + in.text.mid(in.selStart + in.selLength);
    if (in.columnSize > 0 && result.size() > in.columnSize)
        return r;
    if (in.browse && !result.isEmpty() && (!in.findPrefix || in.findPrefix(result) < 0))
        return r;
    r.code = 1;
    r.beep = false;
    return r;
}
