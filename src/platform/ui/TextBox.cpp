#include "platform/ui/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/ui/EditKeys.h"

namespace ui {

TextBox::TextBox(QWidget* parent, bool multiLine) : QPlainTextEdit(parent) {
    setUndoRedoEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setTabChangesFocus(true);
    setMultiLine(multiLine);
}

void TextBox::setMultiLine(bool multiLine) {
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
        if (t.contains(u'\n'))
            setPlainText(fitToLines(t));
    }
    updateGeometry();
}

QSize TextBox::sizeHint() const {
    if (m_multiLine)
        return QPlainTextEdit::sizeHint();
    const int h = fontMetrics().height() + 2 * int(document()->documentMargin()) + 2 * frameWidth();
    return QSize(fontMetrics().averageCharWidth() * 20, h);
}

QSize TextBox::minimumSizeHint() const {
    if (m_multiLine)
        return QPlainTextEdit::minimumSizeHint();
    return QSize(fontMetrics().averageCharWidth() * 2, sizeHint().height());
}

// A single-line box holds one line: what follows a line break is left out, as a
// one-line edit field does with a pasted paragraph.
QString TextBox::fitToLines(const QString& text) const {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    if (!m_multiLine) {
        const qsizetype nl = t.indexOf(u'\n');
        if (nl >= 0)
            t.truncate(nl);
    }
    return t;
}

QString TextBox::text() const {
    return toPlainText();
}

void TextBox::setText(const QString& text) {
    setPlainText(fitToLines(text));
    QTextCursor c = textCursor();
    c.setPosition(0);
    setTextCursor(c);
    emit change();
}

int TextBox::selStart() const {
    const QTextCursor c = textCursor();
    return std::min(c.anchor(), c.position());
}

int TextBox::selLength() const {
    const QTextCursor c = textCursor();
    return std::abs(c.anchor() - c.position());
}

void TextBox::setSelStart(int start) {
    const int len = int(toPlainText().size());
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(start, 0, len));
    setTextCursor(c);
}

void TextBox::setSelLength(int length) {
    const int len = int(toPlainText().size());
    const int start = selStart();
    QTextCursor c = textCursor();
    c.setPosition(start);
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

void TextBox::replaceSelection(const QString& text) {
    const QString before = toPlainText();
    QTextCursor c = textCursor();
    c.insertText(text); // replaces the selection, caret after the new text
    setTextCursor(c);
    if (toPlainText() != before)
        emit change();
}

void TextBox::setSelText(const QString& text) {
    replaceSelection(fitToLines(text));
}

void TextBox::copy() const {
    const QString s = selText();
    QApplication::clipboard()->setText(s);
}

void TextBox::cut() {
    copy();
    replaceSelection(QString());
}

void TextBox::paste() {
    replaceSelection(fitToLines(QApplication::clipboard()->text()));
}

bool TextBox::typeCharacter(int keyAscii) {
    switch (keyAscii) {
    case 8: { // Backspace: the selection, or the character before the caret
        if (m_locked)
            return true;
        if (selLength() == 0) {
            const int s = selStart();
            if (s == 0)
                return true;
            QTextCursor c = textCursor();
            c.setPosition(s);
            c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
            setTextCursor(c);
        }
        replaceSelection(QString());
        return true;
    }
    case 13:
        if (!m_multiLine)
            return false;
        if (!m_locked)
            replaceSelection(QStringLiteral("\n"));
        return true;
    case 27:
        return false;
    case 1:
        selectAllText();
        return true;
    case 3:
        copy();
        return true;
    case 22:
        if (!m_locked)
            paste();
        return true;
    case 24:
        if (m_locked)
            copy();
        else
            cut();
        return true;
    default:
        break;
    }
    if (keyAscii < 32 || keyAscii == 127)
        return true; // other control characters type nothing
    if (m_locked)
        return true;
    if (m_maxLength > 0 && int(toPlainText().size()) - selLength() + 1 > m_maxLength)
        return true;
    replaceSelection(QString(QChar(char16_t(keyAscii))));
    return true;
}

bool TextBox::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (detail::keepsShortcutOverride(ke))
            ke->accept();
        else
            ke->ignore();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    const detail::KeyRoute route = detail::routeKey(
        e, [this](int& code, int shift) { emit keyDown(code, shift); },
        [this](int& ascii) { emit keyPress(ascii); },
        [this](int ascii) { return typeCharacter(ascii); });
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
        if (!m_locked) {
            if (selLength() == 0) {
                const int s = selStart();
                if (s >= int(toPlainText().size())) {
                    e->accept();
                    return;
                }
                QTextCursor c = textCursor();
                c.setPosition(s);
                c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
                setTextCursor(c);
            }
            replaceSelection(QString());
        }
        e->accept();
        return;
    }
    if (detail::isMovementKey(key) && !(e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        if (!m_multiLine && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                             key == Qt::Key_PageDown)) {
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    e->ignore();
}

void TextBox::keyReleaseEvent(QKeyEvent* e) {
    int code = keyCodeOf(e);
    if (code != 0 && !e->isAutoRepeat())
        emit keyUp(code, shiftState(e->modifiers()));
    e->accept();
}

void TextBox::inputMethodEvent(QInputMethodEvent* e) {
    // Composed characters are typed one by one through the same keyPress rules.
    const QString text = e->commitString();
    for (QChar ch : text) {
        int c = ch.unicode();
        emit keyPress(c);
        if (c != 0)
            typeCharacter(c);
    }
    e->accept();
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        emit gotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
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
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton)
        emit click();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QPlainTextEdit::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit dblClick();
}

void TextBox::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
}

} // namespace ui
