#pragma once
// Keystroke and focus rules of the person boxes, as plain functions: the key, the box, the
// window kind, the state and the box's text and selection go in; what the box does with the
// key, and what to tell the user, comes out. The windows only apply the answer.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/ComboSearch.h"
#include "reference/PersonRecord.h"

// The kinds of box: what a character may be.
enum class PersonBoxKind { Name, Text, State, Month, Day, Year };

// Which window the box sits in; the rules differ in a few points.
enum class PersonWindowKind { Editor, ComposerDialog, ArtistDialog };

PersonBoxKind BoxKindOf(PersonField field);

// Key codes and characters the rules tell apart.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyDelete = 46;

// ---- key down -------------------------------------------------------------------------

struct PersonKeyDownResult {
    bool swallow = false; // the key code becomes 0
    bool beep = false;
    bool clearStatus = false;
};

PersonKeyDownResult PersonKeyDown(PersonField box, PersonWindowKind window, bool browse,
                                  int keyCode);

// ---- key character ----------------------------------------------------------------------

struct PersonKeyInput {
    int code = 0; // the character typed
    PersonField box = pfShortName;
    PersonWindowKind window = PersonWindowKind::Editor;
    bool browse = false; // editors only: browse state
    QString text;        // the box's text before the key
    int selStart = 0;
    int selLength = 0;
    int columnSize = 0; // the defined size of the box's column
    QString entryText;  // the text the box had when it got the focus
};

struct PersonKeyResult {
    int code = 0; // 0: swallowed; otherwise the character the box takes
    bool beep = false;
    bool clearStatus = false;
    bool setStatus = false; // status := status
    QString status;
    bool textChanged = false; // Esc and Enter change the text while being handled
    QString text;
    int selStart = 0;
    int selLength = 0;
    QString message; // a message box (exclamation icon, the program's title)
};

PersonKeyResult PersonKeyChar(const PersonKeyInput& in);

// A pasted text judged as if it were typed into the box one character after another (the
// input's code is not used): code 0 with the first refusal's beep, status and message
// when a character would be refused, else code 1.
PersonKeyResult PersonPasteCheck(const PersonKeyInput& in, const QString& pasted);

// The length rule: one more character fits while (size - 1) >= (length - selection).
bool FieldSizeLimit(int columnSize, int textLength, int selLength);

// ---- focus exit ---------------------------------------------------------------------------

// The range check of a month, day or year box alone (blank passes).
PersonCheck PersonRangeCheck(PersonField box, const QString& text, int currentYear);

// The check run when a box loses the focus (month, day, year and state boxes; others pass).
// The day box also tests the month of its date, reading the month and year boxes.
PersonCheck PersonFieldExitCheck(PersonField box, const PersonFields& boxes, int currentYear);

// ---- the editors' name combo box --------------------------------------------------------

struct NameKeyInput {
    int code = 0;
    bool browse = false;
    QString text;     // the name box's text before the key
    int selStart = 0; // the selection remembered at key down
    int selLength = 0;
    int columnSize = 0; // defined size of ComposerName / ArtistName
    QString entryText;  // the name box's EntryText
    // Index of the first list entry starting with a text (prefix mode), or -1.
    std::function<int(const QString&)> findPrefix;
    std::function<QString(int)> entryAt;
};

struct NameKeyResult {
    int code = 0; // 0: refused; otherwise the key goes on
    bool beep = false;
    bool setStatus = false;
    QString status;
    bool textChanged = false; // Esc put the EntryText back
    QString text;
    bool selectAll = false;         // browse-state Esc selects the whole text
    bool clearPending = false;      // the completion-pending flag is cleared
    bool completionPending = false; // the completion flag is set
    bool skipCompletion = false;    // Backspace: the next Change applies no completion
    QString typeAhead;              // the completed text when completionPending
    TypeAheadCompletion completion; // the whole completion when completionPending
    int selStart = 0;               // the remembered selection after the key
    int selLength = 0;
};

NameKeyResult NameBoxKeyPress(const NameKeyInput& in);

// A pasted text in the name box, judged whole: code 0 (with beep and status) when it holds
// a refused character, would pass the column's size, or, while browsing, would not begin
// a listed name; else code 1. A paste completes nothing.
NameKeyResult NameBoxPaste(const NameKeyInput& in, const QString& pasted);
