/*
 * Edits an EditSurface by selecting a range and replacing it, so typed characters, Backspace and
 * Delete share one way to change the text; typing and deleting stop at a locked surface. For the
 * clipboard, pastedText evens out line breaks and pasteAccepted judges the outcome without
 * changing the box.
 */
#include "platform/ui/EditKeys.h"

#include <QPalette>
#include <QWidget>

#include "platform/Shell.h"

namespace ui::detail {

bool typeCharacter(EditSurface& s, int keyAscii) {
    const bool locked = s.editLocked();
    switch (keyAscii) {
    case 8: // Backspace: the selection, or the character before the caret
        if (locked)
            return true;
        // With no selection the character before the caret is selected first: a caret at 5 selects
        // position 4, and a caret at 0 leaves nothing to erase.
        if (s.editSelLength() == 0) {
            const int at = s.editSelStart();
            if (at == 0)
                return true;
            s.editSelect(at - 1, 1);
        }
        s.editReplace(QString());
        return true;
    case 13:
        if (!s.editMultiLine())
            return false;
        if (!locked)
            s.editReplace(QStringLiteral("\n"));
        return true;
    case 27:
        return false;
    case 1:
        s.editSelect(0, s.editTextLength());
        return true;
    case 3:
        s.editCopy();
        return true;
    case 22:
        s.editPaste();
        return true;
    case 24:
        s.editCut();
        return true;
    default:
        break;
    }
    if (keyAscii < 32 || keyAscii == 127 || locked)
        return true; // other control characters type nothing
    const int max = s.editMaxLength();
    // The selection is about to go, so it does not count: with max 10, a text of 10 and 3
    // selected, 10 - 3 + 1 = 8 fits; with none selected, 11 is too long and the key types nothing.
    if (max > 0 && s.editTextLength() - s.editSelLength() + 1 > max)
        return true;
    s.editReplace(QString(QChar(char16_t(keyAscii))));
    return true;
}

void hideSelectionOutOfFocus(QWidget& box) {
    QPalette p = box.palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Inactive, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Inactive, QPalette::Text));
    box.setPalette(p);
}

bool pasteAccepted(const EditSurface& s, const QString& text, const PasteRule& rule) {
    bool refused = s.editLocked();
    for (QChar c : text)
        if ((c.unicode() < 32 && !(c == u'\n' && s.editMultiLine())) || c.unicode() == 127)
            refused = true;
    const int start = s.editSelStart();
    const QString before = s.editText();
    const QString result = before.left(start) + text + before.mid(start + s.editSelLength());
    const int max = s.editMaxLength();
    // A text already over the limit may still shrink: with max 5, going from 8 to 7 passes, while
    // 8 to 9 is refused.
    if (max > 0 && result.size() > max && result.size() > before.size())
        refused = true;
    if (refused) {
        platform::shell().beep();
        return false;
    }
    return !rule || rule(text, result);
}

void deleteForward(EditSurface& s) {
    if (s.editLocked())
        return;
    if (s.editSelLength() == 0) {
        const int at = s.editSelStart();
        if (at >= s.editTextLength())
            return;
        s.editSelect(at, 1);
    }
    s.editReplace(QString());
}

QString fitToLine(const QString& text, bool multiLine) {
    QString t = text;
    // The pair is replaced first; otherwise it would turn into two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    if (!multiLine) {
        const qsizetype nl = t.indexOf(u'\n');
        if (nl >= 0)
            t.truncate(nl);
    }
    return t;
}

QString pastedText(const QString& text, bool multiLine) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    // Breaks at the end go and inner ones stay: a, break, b, break becomes a, break, b.
    if (!multiLine)
        while (t.endsWith(u'\n'))
            t.chop(1);
    return t;
}

} // namespace ui::detail
