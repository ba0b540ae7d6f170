/*
 * Keeps a TextBox's text in step with a pattern of digit positions and literals. parse turns the
 * mask into slots, one for each character of the text, so an index into one is an index into the
 * other. setMask and setText either bring the text and the slots into agreement or drop the mask.
 * Edits arrive through replaceSelection, which works on a copy of the text and hands it to
 * showMasked only once every character has found its place.
 */
#include "platform/ui/MaskedEdit.h"

#include <QTextCursor>

#include "platform/Shell.h"

namespace ui {

namespace {
constexpr QChar kPrompt = u'#';

// Narrower than QChar::isDigit, which also accepts the digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

MaskedEdit::MaskedEdit(QWidget* parent) : TextBox(parent) {}

QVector<MaskedEdit::Slot> MaskedEdit::parse(const QString& mask) {
    QVector<Slot> pattern;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == kPrompt)
            pattern.append({true, kPrompt});
        else if (c == u'\\') {
            // The character after a backslash is taken as it is, so "\#" is a literal "#". A lone
            // backslash at the end adds no position.
            if (i + 1 < mask.size())
                pattern.append({false, mask.at(++i)});
        } else
            pattern.append({false, c});
    }
    return pattern;
}

bool MaskedEdit::fits(const QVector<Slot>& pattern, const QString& text) {
    // An empty pattern fits no text, not even an empty one.
    if (pattern.isEmpty() || text.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (pattern[i].digit ? !(isAsciiDigit(c) || c == kPrompt) : c != pattern[i].literal)
            return false;
    }
    return true;
}

QString MaskedEdit::blankOf(const QVector<Slot>& pattern) {
    QString blank;
    blank.reserve(pattern.size());
    for (const Slot& s : pattern)
        blank.append(s.digit ? kPrompt : s.literal);
    return blank;
}

bool MaskedEdit::fitsMask(const QString& mask, const QString& text) {
    return fits(parse(mask), text);
}

QString MaskedEdit::blankTextOf(const QString& mask) {
    return blankOf(parse(mask));
}

QString MaskedEdit::blankText() const {
    return blankOf(m_slots);
}

bool MaskedEdit::isBlank() const {
    const QString t = text();
    return t.isEmpty() || (!m_slots.isEmpty() && t == blankText());
}

// Mask and slots are set together, so that mask() is "" exactly when there are no slots; the other
// methods test the slots alone.
void MaskedEdit::applyMask(const QString& mask, QVector<Slot> pattern) {
    m_mask = mask;
    m_slots = std::move(pattern);
    // Under a mask a key replaces the digit at the caret, which the block caret shows.
    setOverwriteMode(!m_slots.isEmpty());
}

void MaskedEdit::setMask(const QString& mask) {
    QVector<Slot> pattern = parse(mask);
    const QString t = text();
    if (pattern.isEmpty()) {
        applyMask(QString(), {});
        return;
    }
    if (t.isEmpty()) {
        // The slots must be in place first, because blankText reads them.
        applyMask(mask, std::move(pattern));
        TextBox::setText(blankText());
    } else if (fits(pattern, t)) {
        applyMask(mask, std::move(pattern));
    } else {
        // A value the pattern cannot hold stays readable rather than being cut to fit.
        applyMask(QString(), {});
    }
}

void MaskedEdit::setText(const QString& text) {
    if (m_slots.isEmpty()) {
        TextBox::setText(text);
        return;
    }
    if (text.isEmpty()) {
        TextBox::setText(blankText());
        return;
    }
    // Under "###\:##" the text "1234:56" has seven characters for six positions, so the mask goes
    // and the text is shown whole.
    if (!fits(m_slots, text))
        applyMask(QString(), {});
    TextBox::setText(text);
}

void MaskedEdit::setDisplayOnly(bool displayOnly) {
    m_displayOnly = displayOnly;
    setLocked(displayOnly);
    // Switching display-only off clears the box's whole style sheet, including one set elsewhere.
    setStyleSheet(displayOnly ? QStringLiteral("background-color: #E0E0E0;") : QString());
}

bool MaskedEdit::pasteText(const QString& text) {
    // The flag tells replaceSelection to answer a refusal with a beep rather than validationError,
    // so it is up only during the base call.
    m_pasting = true;
    const bool taken = TextBox::pasteText(text);
    m_pasting = false;
    return taken;
}

void MaskedEdit::showMasked(const QString& text, int caret) {
    const bool changed = text != this->text();
    if (changed) {
        QTextCursor c = textCursor();
        c.select(QTextCursor::Document);
        c.insertText(text);
        setTextCursor(c);
    }
    // The caret is placed after the insert, which moves it, and before change goes out, so
    // handlers see the final text and caret.
    setSelStart(caret);
    if (changed)
        emit change();
}

bool MaskedEdit::replaceSelection(const QString& typed) {
    if (m_slots.isEmpty())
        return TextBox::replaceSelection(typed);
    const int n = int(m_slots.size());
    const int start = selStart();
    const int end = std::min(n, start + selLength());
    QString t = text();
    // Selected digits turn back into prompts while literals stay: selecting four characters from
    // position 1 of "012:34" gives "0##:#4". This happens in the copy, so a refused key leaves the
    // box untouched.
    for (int i = start; i < end; ++i)
        if (m_slots[i].digit)
            t[i] = kPrompt;
    int p = start;
    for (QChar c : typed) {
        // A typed literal steps over its own place in the pattern; any other character needs
        // the next digit position.
        int q = p;
        // Passes over literals other than c and stops at a digit position, at c's own literal or
        // at the end. Under "##\:##", a 3 typed at position 2 passes the colon and lands at 3.
        while (q < n && !m_slots[q].digit && m_slots[q].literal != c)
            ++q;
        if (q < n && !m_slots[q].digit) {
            p = q + 1;
            continue;
        }
        // The separator typed just after the caret skipped over it (as one types "12:34").
        if (p > 0 && !m_slots[p - 1].digit && m_slots[p - 1].literal == c)
            continue;
        // q equals n when no digit position is left, which is how validationError reports a place
        // past the end.
        if (q >= n || !isAsciiDigit(c)) {
            if (m_pasting)
                platform::shell().beep();
            else
                emit validationError(t, q);
            return false;
        }
        t[q] = c;
        p = q + 1;
    }
    // After a digit the caret waits at the next digit position, past the separator.
    if (!typed.isEmpty())
        while (p < n && !m_slots[p].digit)
            ++p;
    showMasked(t, p);
    return true;
}

} // namespace ui
