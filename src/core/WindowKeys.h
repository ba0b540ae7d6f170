#pragma once
// Every window the main frame knows by its window-list key, declared once: the Forms menu
// entry that opens it and its caption, its toolbar button, how its opener shows the busy
// pointer, and that the close-all walk may close it. The rows are here, in the order of the
// Forms menu; each subsystem registers the factories of its own windows
// (registerWindowClass). A window added later is one row here and one registration.
// Modal dialogs that enter the window list (the notes dialog, the custom-score dialog)
// have no row: the close-all walk only marks their entries closed.

#include <QString>
#include <span>

struct WindowKeyRow {
    const char* key;        // window-list key; a slotted key is followed by its slot 1..10
    const char* menu;       // its Forms menu entry; nullptr: opened by another window
    const char* caption;    // the entry's caption
    bool separatorBefore;   // a separator line above the entry
    const char* button;     // its toolbar button; nullptr: none
    int buttonLeft;         // the button's left edge in the toolbar, twips
    const char* buttonHint; // the status text while the pointer is over the button
    bool busyAlways;        // the busy pointer even when the window is open already
    bool slotted;           // a single-item window: the key's stem and a slot number
};

// All rows, in the order of the Forms menu.
std::span<const WindowKeyRow> WindowKeys();
// The row of a window-list key (a slotted row by its stem and a slot 1..10), or nullptr.
const WindowKeyRow* WindowKeyFor(const QString& formKey);
// The row of a Forms menu entry name, or nullptr.
const WindowKeyRow* WindowKeyForMenu(const QString& menuName);
