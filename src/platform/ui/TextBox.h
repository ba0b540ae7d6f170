#pragma once
// A single- or multi-line text box with the key events of the catalogue's windows.
//
// Every key first raises keyDown (key code, shift mask); a handler that sets the code to 0
// swallows the whole key. A key that types a character then raises keyPress with its
// code: Backspace 8, Enter 13, Esc 27, Ctrl+A..Z 1..26, or the character. A handler
// swallows it by setting the code to 0 or replaces it by another character, which is then
// inserted at the selection. Delete and the arrows reach keyDown only. Ctrl+A, Ctrl+C,
// Ctrl+X and Ctrl+V (and Shift+Insert, Ctrl+Insert) select all, copy, cut and paste and
// never reach keyPress; any other Ctrl+letter does nothing, so no control character gets
// into the text. Enter in a single-line box and Esc go on to the window (its default and
// cancel buttons). Qt's own undo, context menu, drag and drop and completion are off, so
// no text reaches the box around these events. Every paste and cut, the Edit menu's
// included, goes through paste()/cut(), where the box's paste rule judges the text as a
// whole; maxLength limits typing and pasting, never setText or setSelText.

#include <QPlainTextEdit>
#include <QString>

#include "platform/ui/EditKeys.h"

namespace ui {

class TextBox : public QPlainTextEdit, private detail::EditSurface {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr, bool multiLine = false);

    bool isMultiLine() const { return m_multiLine; }
    void setMultiLine(bool multiLine);

    QString text() const;
    virtual void setText(const QString& text); // raises change, caret at 0

    int selStart() const;
    void setSelStart(int start); // caret there, nothing selected
    int selLength() const;
    void setSelLength(int length); // selects from selStart
    QString selText() const;
    void setSelText(const QString& text); // replaces the selection; raises change
    void selectAllText();

    int maxLength() const { return m_maxLength; } // 0: no limit
    void setMaxLength(int length) { m_maxLength = length; }
    bool locked() const { return m_locked; } // keys are raised but change nothing
    void setLocked(bool locked) { m_locked = locked; }

    // The Edit menu's commands on this box. paste() and pasteText() answer whether the
    // text was taken; cut() copies and then removes the selection when the rule allows.
    void cut();
    void copy() const;
    bool paste();
    virtual bool pasteText(const QString& text);
    void setPasteRule(PasteRule rule) { m_pasteRule = std::move(rule); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);
    void keyUp(int& keyCode, int shift);
    void change();
    void gotFocus();
    void lostFocus();
    void click();
    void dblClick();

protected:
    // Every edit of the selection (typing, Backspace, Delete, paste, cut, setSelText) comes
    // here, so a box with stricter rules judges them all in one place; false when refused.
    virtual bool replaceSelection(const QString& text);

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QString editText() const override { return toPlainText(); }
    int editTextLength() const override { return int(toPlainText().size()); }
    int editSelStart() const override { return selStart(); }
    int editSelLength() const override { return selLength(); }
    void editSelect(int start, int length) override;
    void editReplace(const QString& text) override { replaceSelection(text); }
    void editCopy() const override { copy(); }
    void editCut() override { cut(); }
    void editPaste() override { paste(); }
    bool editMultiLine() const override { return m_multiLine; }
    bool editLocked() const override { return m_locked; }
    int editMaxLength() const override { return m_maxLength; }

    bool m_multiLine = false;
    bool m_locked = false;
    int m_maxLength = 0;
    PasteRule m_pasteRule;
};

} // namespace ui
