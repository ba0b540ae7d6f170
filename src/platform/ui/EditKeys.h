#pragma once
// How a key on an edit box becomes the box's events, shared by TextBox and the text part
// of ComboBox: keyDown first (a code set to 0 swallows the whole key), then keyPress for a
// key that types a character (0 swallows it, another code replaces it), then the box types
// the character. What is left (Delete, the arrows, ...) the box handles itself.

#include <QKeyEvent>
#include <QString>
#include <functional>

#include "platform/ui/KeyCodes.h"

namespace ui {

// A box's own judgement of a text about to replace its selection through the clipboard
// (Ctrl+V, Shift+Insert, Edit > Paste; "" for a cut): pasted is the text as it came, result
// the box's whole text afterwards. False refuses it whole; the rule tells the user why.
using PasteRule = std::function<bool(const QString& pasted, const QString& result)>;

} // namespace ui

namespace ui::detail {

// What a typed character does to an edit surface: the text box and the combo box's text
// part implement it, so both edit alike.
class EditSurface {
public:
    virtual QString editText() const = 0;
    virtual int editTextLength() const = 0;
    virtual int editSelStart() const = 0;
    virtual int editSelLength() const = 0;
    virtual void editSelect(int start, int length) = 0;
    virtual void editReplace(const QString& text) = 0; // the selection; raises change
    virtual void editCopy() const = 0;
    virtual void editCut() = 0;
    virtual void editPaste() = 0;
    virtual bool editMultiLine() const = 0;
    virtual bool editLocked() const = 0;
    virtual int editMaxLength() const = 0;

protected:
    ~EditSurface() = default;
};

// Types a keyPress code that no handler swallowed. False when the key goes on to the
// window instead (Enter on a single line, Esc).
bool typeCharacter(EditSurface& s, int keyAscii);
// Whether the box takes text in place of its selection from the clipboard. A locked box, a
// control character (a line break only where the box has lines) and a text longer than
// the box's maxLength are refused with a beep; then the box's own rule judges.
bool pasteAccepted(const EditSurface& s, const QString& text, const PasteRule& rule);
// The Delete key: the selection, or the character after the caret.
void deleteForward(EditSurface& s);
// A text set on a single line stops at its first line break.
QString fitToLine(const QString& text, bool multiLine);
// A pasted text with its line breaks made one kind; a single line drops the breaks that
// end it (a copied line often carries one), and keeps any other for the paste rule to
// refuse: a box that kept only the first line would lose the rest unseen.
QString pastedText(const QString& text, bool multiLine);

enum class KeyRoute {
    Done,   // the key was used or swallowed
    Box,    // no character: the box's own handling (Delete, movement)
    Window, // the key goes on to the window (Tab, Enter on a single line, Esc, F-keys)
};

template <class RaiseDown, class RaisePress, class Type>
KeyRoute routeKey(QKeyEvent* e, RaiseDown&& raiseDown, RaisePress&& raisePress, Type&& type) {
    const int key = e->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return KeyRoute::Window;
    int code = keyCodeOf(e);
    if (code != 0) {
        raiseDown(code, shiftState(e->modifiers()));
        if (code == 0)
            return KeyRoute::Done;
    }
    // The clipboard keys of the system: Shift+Insert pastes, Ctrl+Insert copies.
    if (key == Qt::Key_Insert && (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        type(e->modifiers() & Qt::ShiftModifier ? 22 : 3);
        return KeyRoute::Done;
    }
    const int ascii = keyAsciiOf(e);
    // A Ctrl+letter is the box's command (select all, copy, cut, paste) or nothing: its
    // code never reaches a handler, which might otherwise put it into the text.
    // Backspace, Enter and Esc are the keys the handlers judge.
    if ((ascii > 0 && ascii < 32 && ascii != 8 && ascii != 13 && ascii != 27) || ascii == 127)
        return type(ascii) ? KeyRoute::Done : KeyRoute::Window;
    if (ascii == 0) {
        if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
            key == Qt::Key_Meta || key == Qt::Key_AltGr)
            return KeyRoute::Done;
        return KeyRoute::Box;
    }
    // A key may carry more than one character (dead keys, composed input): each is judged.
    const QString text = e->text();
    const int n = (ascii >= 32 && text.size() > 1) ? int(text.size()) : 1;
    bool toWindow = false;
    for (int i = 0; i < n; ++i) {
        int c = n > 1 ? int(text.at(i).unicode()) : ascii;
        raisePress(c);
        if (c != 0 && !type(c))
            toWindow = true;
    }
    return toWindow ? KeyRoute::Window : KeyRoute::Done;
}

// A box shows its selection only while it has the focus: out of it, the selected text
// looks like the rest, so a window never seems to have two selections.
void hideSelectionOutOfFocus(QWidget& box);

// Movement keys that the box's base class may handle (selection with Shift included).
inline bool isMovementKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Whether a key press must stay with the box rather than trigger a window shortcut:
// typing and editing keys do; Ctrl and Alt combinations go to the shortcuts (the Edit
// menu's Ctrl+X/C/V among them) and reach the box only when no shortcut takes them.
inline bool keepsShortcutOverride(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int key = e->key();
    if (isMovementKey(key) || key == Qt::Key_Delete || key == Qt::Key_Backspace)
        return true;
    return !e->text().isEmpty() && e->text().at(0).unicode() >= 32;
}

// A box's event(): true when e was a shortcut override, now judged (accepted when the box
// keeps the key); false for any other event, which the base class then handles.
inline bool judgeShortcutOverride(QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride)
        return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (keepsShortcutOverride(ke))
        ke->accept();
    else
        ke->ignore();
    return true;
}

// A released key raises keyUp once, not for each auto-repeat.
template <class RaiseUp> void routeKeyRelease(QKeyEvent* e, RaiseUp&& raiseUp) {
    int code = keyCodeOf(e);
    if (code != 0 && !e->isAutoRepeat())
        raiseUp(code, shiftState(e->modifiers()));
    e->accept();
}

// Composed characters are typed one by one through the same keyPress rules.
template <class RaisePress, class Type>
void typeComposed(const QString& text, RaisePress&& raisePress, Type&& type) {
    for (QChar ch : text) {
        int c = ch.unicode();
        raisePress(c);
        if (c != 0)
            type(c);
    }
}

} // namespace ui::detail
