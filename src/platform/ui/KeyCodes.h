#pragma once
// Key codes and shift masks as the windows' key handlers see them: a key code for
// KeyDown/KeyUp (the virtual-key numbering: letters 65-90, Delete 46, arrows 37-40, ...),
// a character code for KeyPress (Backspace 8, Enter 13, Esc 27, Ctrl+A..Z 1..26, else the
// character), and a shift mask (1 Shift, 2 Ctrl, 4 Alt).

#include <Qt>

class QKeyEvent;

namespace ui {

enum KeyCode : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
};

enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum MouseButtonMask : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

int shiftState(Qt::KeyboardModifiers modifiers);
int mouseButtons(Qt::MouseButtons buttons);
// The KeyDown/KeyUp code of a key event; 0 for a key without one.
int keyCodeOf(const QKeyEvent* event);
// The KeyPress character code of a key event; 0 when the key types no character
// (arrows, Delete, function keys, Alt+letter, ...).
int keyAsciiOf(const QKeyEvent* event);
// Whether a focus change raises gotFocus/lostFocus: switching to another window or opening
// a popup moves Qt's focus, not the control's.
inline bool raisesFocusEvent(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace ui
