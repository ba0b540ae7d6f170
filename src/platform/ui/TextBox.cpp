/*
 * A plain text edit that decides for itself which keys, pastes and composed text may alter its
 * content, instead of leaving that to Qt. A key goes through routeKey, which is given the keyDown
 * and keyPress signals and the typing step; only a key routed to the box goes on to deletion or
 * caret movement here. Cut and paste ask the paste rule and then meet in replaceSelection, which
 * raises change when the text differs. The single-line or multi-line mode steers how text is
 * fitted, how the box scrolls and what size it asks for.
 */
#include "platform/ui/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/ui/EditKeys.h"

namespace ui {

// Drops are off because dragged text would come in without passing the paste rule. Tab moves the
// focus on instead of entering a tab character.
TextBox::TextBox(QWidget* parent, bool multiLine) : QPlainTextEdit(parent) {
    setUndoRedoEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setTabChangesFocus(true);
    setMultiLine(multiLine);
    detail::hideSelectionOutOfFocus(*this);
}

void TextBox::setMultiLine(bool multiLine) {
    // Set before anything else, as fitToLine below and the size hints read it.
    m_multiLine = multiLine;
    if (multiLine) {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        document()->setDocumentMargin(2);
        const QString t = toPlainText();
        // Text with line breaks left from multi-line use is fitted again; this raises no change.
        if (t.contains(u'\n'))
            setPlainText(detail::fitToLine(t, m_multiLine));
    }
    // The size hints depend on the mode, so the layout has to ask for them again.
    updateGeometry();
}

QSize TextBox::sizeHint() const {
    if (m_multiLine)
        return QPlainTextEdit::sizeHint();
    // One line of text plus margin and frame, above and below: a font height of 16, margin 2 and
    // frame 1 give 16 + 4 + 2 = 22.
    const int h = fontMetrics().height() + 2 * int(document()->documentMargin()) + 2 * frameWidth();
    return QSize(fontMetrics().averageCharWidth() * 20, h);
}

QSize TextBox::minimumSizeHint() const {
    if (m_multiLine)
        return QPlainTextEdit::minimumSizeHint();
    return QSize(fontMetrics().averageCharWidth() * 2, sizeHint().height());
}

QString TextBox::text() const {
    return toPlainText();
}

void TextBox::setText(const QString& text) {
    // Showing a record sets every box, most often to what it holds already (the composer of
    // the next work, an empty box emptied again); the document is rebuilt and laid out only
    // when the text differs. The caret and the change event are as for any other text.
    const QString fitted = detail::fitToLine(text, m_multiLine);
    // Compared after fitting, since the box holds the fitted text and not the text as given.
    const bool same = fitted == toPlainText();
    if (!same)
        setPlainText(fitted);
    QTextCursor c = textCursor();
    // A box left with its caret at the start and its first line in view is already where
    // the text puts it.
    const bool atStart = c.position() == 0 && !c.hasSelection() &&
                         verticalScrollBar()->value() == verticalScrollBar()->minimum() &&
                         horizontalScrollBar()->value() == horizontalScrollBar()->minimum();
    if (!same || !atStart) {
        // This drops a selection as well; the cursor is a copy, so nothing moves until
        // setTextCursor, which also scrolls the caret into view.
        c.setPosition(0);
        setTextCursor(c);
    }
    // Raised even when the text was the same, unlike in replaceSelection.
    emit change();
}

int TextBox::selStart() const {
    const QTextCursor c = textCursor();
    // A selection made backwards has its anchor after the caret: anchor 7 and caret 3 give start 3
    // and length 4.
    return std::min(c.anchor(), c.position());
}

int TextBox::selLength() const {
    const QTextCursor c = textCursor();
    return std::abs(c.anchor() - c.position());
}

void TextBox::setSelStart(int start) {
    const int len = int(toPlainText().size());
    QTextCursor c = textCursor();
    // Moving without KeepAnchor takes the anchor along, so setting the start empties the
    // selection.
    c.setPosition(std::clamp(start, 0, len));
    setTextCursor(c);
}

void TextBox::setSelLength(int length) {
    const int len = int(toPlainText().size());
    const int start = selStart();
    QTextCursor c = textCursor();
    c.setPosition(start);
    // The end stays inside the text: with 10 characters, start 8 and length 5 the end is 10, so 2
    // are selected. A negative length selects nothing.
    c.setPosition(std::clamp(start + std::max(length, 0), start, len), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TextBox::selText() const {
    const int s = selStart();
    return toPlainText().mid(s, selLength());
}

void TextBox::selectAllText() {
    QTextCursor c = textCursor();
    c.setPosition(0);
    c.setPosition(int(toPlainText().size()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

bool TextBox::replaceSelection(const QString& text) {
    const QString before = toPlainText();
    QTextCursor c = textCursor();
    c.insertText(text); // replaces the selection, caret after the new text
    setTextCursor(c);
    // Putting in the same text as was selected raises no change, yet the answer is still true.
    if (toPlainText() != before)
        emit change();
    return true;
}

void TextBox::setSelText(const QString& text) {
    // The paste rule is not asked here; it covers only cut and paste.
    replaceSelection(detail::fitToLine(text, m_multiLine));
}

void TextBox::copy() const {
    const QString s = selText();
    QApplication::clipboard()->setText(s);
}

void TextBox::cut() {
    // The clipboard is filled before the rule is asked, so a refused cut still acts as a copy. The
    // rule judges a cut as a paste of empty text.
    copy();
    if (selLength() > 0 && detail::pasteAccepted(*this, QString(), m_pasteRule))
        replaceSelection(QString());
}

bool TextBox::paste() {
    return pasteText(QApplication::clipboard()->text());
}

bool TextBox::pasteText(const QString& text) {
    // Fitted first, so the rule judges exactly the text that would go in.
    const QString fitted = detail::pastedText(text, m_multiLine);
    if (!detail::pasteAccepted(*this, fitted, m_pasteRule))
        return false;
    return replaceSelection(fitted);
}

void TextBox::editSelect(int start, int length) {
    // The start must come first: it empties the selection, and setSelLength then measures from it.
    setSelStart(start);
    setSelLength(length);
}

bool TextBox::event(QEvent* e) {
    return detail::judgeShortcutOverride(e) || QPlainTextEdit::event(e);
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    // The codes are passed by reference, so a handler can alter them before the key is acted on.
    const detail::KeyRoute route = detail::routeKey(
        e, [this](int& code, int shift) { emit keyDown(code, shift); },
        [this](int& ascii) { emit keyPress(ascii); },
        [this](int ascii) { return detail::typeCharacter(*this, ascii); });
    switch (route) {
    case detail::KeyRoute::Done:
        e->accept();
        return;
    case detail::KeyRoute::Window:
        e->ignore();
        return;
    case detail::KeyRoute::Box:
        break;
    }
    const int key = e->key();
    if (key == Qt::Key_Delete) {
        detail::deleteForward(*this);
        e->accept();
        return;
    }
    // Ctrl and Shift are let through, so the base class can move by words or extend the selection;
    // with Alt or Meta the key goes to the parent.
    if (detail::isMovementKey(key) && !(e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        if (!m_multiLine && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                             key == Qt::Key_PageDown)) {
            // These keys have nowhere to go in a single line; accepting them keeps them from
            // reaching the parent.
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    // Other keys go to the parent and not to the base class, whose own editing keys would change
    // the text without the paste rule or the change signal.
    e->ignore();
}

void TextBox::keyReleaseEvent(QKeyEvent* e) {
    detail::routeKeyRelease(e, [this](int& code, int shift) { emit keyUp(code, shift); });
}

void TextBox::inputMethodEvent(QInputMethodEvent* e) {
    // Only committed text is used, typed character by character like keys; the base class is not
    // called, so text still being composed is not shown in the box.
    detail::typeComposed(
        e->commitString(), [this](int& ascii) { emit keyPress(ascii); },
        [this](int ascii) { detail::typeCharacter(*this, ascii); });
    e->accept();
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    // The base class runs in either case; the reason only decides whether the window hears of it.
    if (raisesFocusEvent(e->reason()))
        emit gotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit lostFocus();
}

void TextBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) { // no selection paste around the key rules
        e->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(e);
}

void TextBox::mouseReleaseEvent(QMouseEvent* e) {
    // Matches the press, which the base class never saw.
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(e);
    // Raised after the base class has finished with the selection, so a handler may set its own. A
    // double-click raises click, dblClick and click again, as each release counts.
    if (e->button() == Qt::LeftButton)
        emit click();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // The base class selects the word first, so a dblClick handler can read it with selText.
    QPlainTextEdit::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit dblClick();
}

void TextBox::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
}

} // namespace ui
