#pragma once
// The one judgement of a key typed into a name, title or list box over a sorted list, and
// its application to the box through the box's type-ahead. Esc puts back the text the box
// had on entry, Backspace completes nothing, a refused character or a text past the box's
// size is refused with a beep, Enter is the window's own, and any other key completes to
// the first entry that begins with the typed text. A window keeps only its Enter action
// and the state test that says whether an unmatched key is refused.

#include <QLatin1String>
#include <QString>
#include <functional>

#include "core/ComboSearch.h"
#include "core/NameKeys.h"

namespace ui {
class ComboBox;
class TextBox;
} // namespace ui

// How one box judges its keys.
struct NameBoxRule {
    int definedSize = 0;          // the longest text the box takes; 0: no limit
    bool refuseUnmatched = false; // a key no entry begins with is refused (browsing)
    bool escBeeps = true;         // Esc puts the text back with a beep
    // The characters a name refuses ("Invalid character"); a box that only looks an entry
    // up leaves them to the unmatched rule.
    bool refusesCharacters = true;
    // A refusal of every key but a refused character, with its status text: the window's
    // state lets nothing be typed in the box (a title without its composer). It comes
    // after the refused character and before Esc.
    QLatin1String refusal{};
    // Esc is judged after the size, so a full box refuses it like a letter (an editing
    // state's Esc in the person name box; a dialog box whose Esc is the dialog's).
    bool escAfterSize = false;
    // Esc goes on to the window once the text is back: the box does not swallow it.
    bool escPassesOn = false;
    // The characters refused in place of the name's three ("|" alone in a movement
    // designator, the outline's separator); empty: the name's.
    QLatin1String ownCharacters{};
    // A refused character is told with its status text, or refused with a bare beep.
    bool characterStatus = true;
};

// What a box's key does.
enum class NameBoxAction {
    Restore,   // Esc: the text on entry back, all of it selected
    Backspace, // passes; the change it causes completes nothing
    Refuse,    // swallowed with a beep, and the status text when there is one
    Enter,     // the window's own Enter action
    Complete,  // the completion stands for the change the key causes
    Pass,      // a box with no list: the key goes in as typed
};

struct NameBoxKey {
    NameBoxAction action = NameBoxAction::Complete;
    QString status;                 // Refuse: the status text, "" for a bare beep
    TypeAheadCompletion completion; // Complete: the completion the key makes
};

// The key (KeyPress code) in a box holding text with the selection selStart/selLength
// (as remembered at key-down). findPrefix answers the first entry that begins with a text;
// a box with no list (a one-line edit) passes none, and a key it takes is Pass.
NameBoxKey JudgeNameBoxKey(const NameBoxRule& rule, int keyAscii, const QString& text, int selStart,
                           int selLength, const std::function<int(const QString&)>& findPrefix,
                           const EntryAt& entryAt);

// The same judgement for a box with no list (a one-line edit): a key it takes is Pass.
NameBoxKey JudgeNameEditKey(const NameBoxRule& rule, int keyAscii, int textLength, int selLength);

// Judges the key in the box and carries the answer out: Esc puts onEntry back through
// setText (the window's own way of setting the box's text), a refused key is swallowed
// with its beep and status text, a completion goes to the type-ahead. Enter is left as it
// is, for the caller. Answers the action taken.
NameBoxAction NameBoxKeyPress(ui::ComboBox& box, ComboTypeAhead& typeAhead, const NameBoxRule& rule,
                              int& keyAscii, const QString& onEntry,
                              const std::function<void(const QString&)>& setText);

// A one-line edit's key judged as JudgeNameEditKey does. A refused key is swallowed with its
// status text and beep; Esc, Backspace, Enter and a passing key are answered for the window
// to carry out (Esc's restore is the window's own). Enter is judged on the text as it
// stands: a window whose Enter takes the selection away does so first.
NameBoxAction NameEditKeyPress(const ui::TextBox& box, const NameBoxRule& rule, int& keyAscii);

// A pasted text judged whole: a refused character in it (with its status text), a result
// past the box's size, or, where an unmatched key is refused, a result no entry begins
// with is Refuse; otherwise Pass. A paste completes nothing.
NameBoxKey JudgeNameBoxPaste(const NameBoxRule& rule, const QString& text, int selStart,
                             int selLength, const QString& pasted,
                             const std::function<int(const QString&)>& findPrefix);
