#pragma once
// The titled notes a composer, an artist, a work or a recording keeps, as the notes dialog
// and the Notes tabs of the composition and recording windows show them: a sorted
// type-ahead list of titles, the shown note's text, the arrows that walk the titles, and
// the state of the note's editing. One TitledNotes serves each of those windows; a window
// keeps only the table its notes are stored in (its writes), its captions and its messages.
//
// A note title is trimmed before it is compared or written, everywhere: the row, the list
// and the remembered title then hold one key.

#include <QString>
#include <functional>
#include <initializer_list>

#include "core/ComboSearch.h"
#include "core/EditorStates.h"
#include "core/NameBoxKeys.h"

class QObject;
namespace ui {
class ComboBox;
class TextBox;
class PictureButton;
} // namespace ui

// The title a note is compared and stored under: the typed title trimmed.
QString NoteTitleOf(const QString& typed);

// The stop box's text when the row of the note shown is not there to rewrite or delete.
QString NoteNotFoundText();

// Whether the note shown differs from the note as last loaded or saved. Both texts are
// compared exactly: a correction of letter case is a change worth saving.
bool NoteChanged(const QString& savedTitle, const QString& savedText, const QString& shownTitle,
                 const QString& shownText);

// Which of the two boxes refuses a save: the trimmed texts are tested, since a row is
// written trimmed and a text of blanks alone would be stored empty.
enum class NoteBlank { None, Title, Text };
NoteBlank BlankNote(const QString& title, const QString& text);

// The buttons of a Notes tab, as flags the tab applies when it is the one shown.
struct NoteButtonFlags {
    bool New = false, Edit = false, Save = false, Delete = false, Cancel = false, Print = false;
};

// The buttons each note state enables. Browsing, Edit and Delete follow whether a title is
// shown and New whether the window has an owner for a note, both set by TitledNotes; Save
// while editing is the window's own when it depends on more than the note.
inline constexpr std::initializer_list<StateButtonsRow> kNoteStateButtons = {
    {EditorState::Browse, ButtonIs::Kept, ButtonIs::Kept, ButtonIs::Off, ButtonIs::Off,
     ButtonIs::Kept, DefaultButton::None},
    {EditorState::Edit, ButtonIs::Off, ButtonIs::Off, ButtonIs::On, ButtonIs::On, ButtonIs::Off,
     DefaultButton::None},
    {EditorState::New, ButtonIs::Off, ButtonIs::Off, ButtonIs::On, ButtonIs::On, ButtonIs::Off,
     DefaultButton::None},
};

// Sets the flags as the note state's row says (a Kept button keeps its flag).
void SetNoteStateFlags(NoteButtonFlags& flags, EditorState state);

class TitledNotes {
public:
    // What the window answers for its notes.
    struct Hooks {
        std::function<bool()> ownerShown; // a typed title counts only once an owner is shown
        std::function<bool()> loading;    // the window is filling its boxes itself
        std::function<bool()> load;       // shows the note the title box names; true if found
        std::function<int()> titleSize;   // the stored title's size; throws
        std::function<void()> toNotes;    // brings the notes into view (a tab); may be empty
    };
    struct Options {
        bool selectTextOnFocus = true; // the note box selects its text when entered
        bool findTypedTitle = true;    // the arrows start from a typed title found in the list
        bool printOnNew = true;        // Print is on for a new note
        // Whether a correction of letter case alone is a change worth saving (the tabs) or
        // no change (the notes dialog, where titles and texts compare as names do).
        bool caseIsAChange = true;
    };

    explicit TitledNotes(EditorStateField& state) : m_state(state) {}

    // Connects the boxes' and arrows' handlers that every notes window shares.
    void attach(QObject* context, ui::ComboBox* titles, ui::TextBox* text,
                std::initializer_list<ui::PictureButton*> arrows, Hooks hooks, Options options);

    EditorStateField& state() { return m_state; }
    EditorState state() const { return m_state; }
    bool editing() const { return m_state.editing(); }

    // The title as it would be stored, and whether the note shown differs from the one last
    // loaded or saved (by the window's rule for letter case).
    QString title() const;
    bool changed() const;
    NoteBlank blank() const;

    const QString& savedTitle() const { return m_savedTitle; }
    const QString& savedText() const { return m_savedText; }
    const QString& titleAtFocus() const { return m_titleAtFocus; }
    // The note the boxes show now is the one stored (found), or there is none; Edit, Delete
    // and Print follow.
    void remember(bool found, NoteButtonFlags& flags);
    // The title box's text on entry, put back by Esc (after a save, the stored title).
    void setTitleAtFocus(const QString& title) { m_titleAtFocus = title; }

    // The title box's key: refused with a beep while typing is not allowed; judged by the
    // shared name-box rule otherwise. Answers the action taken (Enter is the caller's).
    NameBoxAction titleKeyPress(int& keyAscii, bool allowed, bool refuseUnmatched);
    // A title picked from the list: refused (the title on entry put back, with the status
    // text) while a note is being edited; otherwise its note is shown, and a title not found
    // is told in a stop box with the caption given. Answers whether the pick was taken.
    bool titlePicked(const QString& notFoundCaption);
    // The title box left: a typed title shows its note while browsing.
    void titleLeft();
    // True while TitledNotes moves the list itself (the window's pick handler returns).
    bool picking() const { return m_picking; }

    // The state changes, with their buttons.
    void beginNew(NoteButtonFlags& flags);
    void beginEdit(NoteButtonFlags& flags);
    // Browsing: Edit, Delete and Print follow the title shown, New whether there is an owner.
    void endEdit(NoteButtonFlags& flags, bool canAdd);
    void cancel(); // the note as last loaded or saved back in the boxes

    // After a write: the list, the boxes and the remembered note hold the title as stored.
    // A new title enters the list; a retitled note's entry is replaced.
    void saved(const QString& storedTitle);
    // After a delete: the title leaves the list and the boxes are emptied; there is nothing
    // left for Cancel to put back.
    void deleted(const QString& title, NoteButtonFlags& flags);
    // The Delete command on the note titled title: deleteRow removes its row and answers
    // false when the row is not there (told in a stop box); a failure is told in the standard
    // box. Once the row is gone, deleted() and "Notes deleted" with a beep. Answers whether
    // the note went; the window then shows its buttons.
    bool deleteNote(const QString& title, NoteButtonFlags& flags,
                    const std::function<bool()>& deleteRow);

    // A save refused: the stop box (after a beep when asked), then the user is put in the
    // box that refused it, the title box or the note's text.
    void refuseSave(const QString& text, bool beepFirst, NoteBlank box);

    // The close question's note part, for the tabs: nothing is asked unless the note
    // changed; ask false saves without asking. Yes saves (save answers whether it did),
    // No discards, Cancel (or Esc) refuses and puts the user back in the note's text.
    // asked runs once the question has been answered. Answers whether the window may go on.
    bool askSave(bool ask, const QString& question, const std::function<bool()>& save,
                 const std::function<void()>& asked = {});

    // The arrows: the first, the last, the one before or after the title shown.
    void first();
    void last();
    void previous();
    void next();

private:
    int position() const;

    EditorStateField& m_state;
    ui::ComboBox* m_titles = nullptr;
    ui::TextBox* m_text = nullptr;
    ui::PictureButton* m_arrows[4] = {};
    Hooks m_hooks;
    Options m_options;
    ComboTypeAhead m_typeAhead;
    QString m_savedTitle;
    QString m_savedText;
    QString m_titleAtFocus;
    QString m_textAtFocus;
    bool m_titleTyped = false;
    bool m_picking = false;
};
