#pragma once
// What every editor window shares about its state: the state itself, the buttons each
// state enables, and the question asked when the window closes with a change pending.
// A tabbed editor keeps one StateButtons and one table per tab and switches the tabs it
// does not show off with DisableStateButtons.

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace ui {
class CommandButton;
}

// The state of an editor (or of one tab of a tabbed editor). The numbers are those the
// windows have always kept: a window reads its state as a 16-bit value.
enum class EditorState : int16_t {
    Browse = 0,   // showing a record; typing is refused
    Edit = 1,     // changing the record shown
    New = 2,      // entering a new record
    Deleting = 3, // a delete is running (the artist editor, while its cascade asks and runs)
    Adding = 4,   // adding a row beside the shown ones (the standard scores editor)
};

// A window's state member. It holds an EditorState and is compared and set as one; it also
// takes and compares the 16-bit number the window has always kept, for the callers (a
// window's tests among them) that still set or read the state that way.
class EditorStateField {
public:
    constexpr EditorStateField(EditorState state = EditorState::Browse) : m_state(state) {}
    constexpr EditorStateField& operator=(EditorState state) {
        m_state = state;
        return *this;
    }
    constexpr EditorStateField& operator=(int16_t number) {
        m_state = static_cast<EditorState>(number);
        return *this;
    }
    constexpr operator EditorState() const { return m_state; }
    constexpr int16_t number() const { return static_cast<int16_t>(m_state); }
    // Editing the shown record or entering a new one: a change can be pending.
    constexpr bool editing() const {
        return m_state == EditorState::Edit || m_state == EditorState::New;
    }
    friend constexpr bool operator==(EditorStateField a, EditorState b) { return a.m_state == b; }
    friend constexpr bool operator==(EditorStateField a, int number) {
        return static_cast<int>(a.m_state) == number;
    }

private:
    EditorState m_state;
};

// The buttons a state decides; a window that lacks one leaves it null.
struct StateButtons {
    ui::CommandButton* btnNew = nullptr;
    ui::CommandButton* btnEdit = nullptr;
    ui::CommandButton* btnSave = nullptr;
    ui::CommandButton* btnCancel = nullptr;
    ui::CommandButton* btnDelete = nullptr;
    ui::CommandButton* btnClose = nullptr;
};

// Which button is the default one in a state; None leaves the default as it is.
enum class DefaultButton { None, New, Edit, Save, Cancel, Delete, Close };

// What a state does to one button: switches it off or on, or leaves it as it was (a button
// whose enabling depends on what is shown, such as Edit and Delete needing a record, is
// set by the window itself).
enum class ButtonIs : int8_t { Off, On, Kept };

// One row of a window's table: each button in a state, and the state's default button.
struct StateButtonsRow {
    EditorState state;
    ButtonIs btnNew, btnEdit, btnSave, btnCancel, btnDelete;
    DefaultButton defaultButton;
    ButtonIs btnClose = ButtonIs::Kept;
};

// Sets the buttons as the table's row for the state says; a state without a row changes
// nothing. Answers whether a row was found.
bool SetStateButtons(const StateButtons& buttons, std::initializer_list<StateButtonsRow> table,
                     EditorState state);
// Switches every button of the set off (a tab that is not the current one).
void DisableStateButtons(const StateButtons& buttons);

// A tabbed window whose tabs keep their state while another tab is shown remembers each
// tab's buttons as flags, applied to the buttons whenever that tab is shown (and all off
// while it is not). Its table's rows set the flags as SetStateButtons sets buttons; a flag
// left null is the window's own, and the row's default button is not a flag. Answers
// whether a row was found.
struct StateFlags {
    bool* btnNew = nullptr;
    bool* btnEdit = nullptr;
    bool* btnSave = nullptr;
    bool* btnCancel = nullptr;
    bool* btnDelete = nullptr;
    bool* btnClose = nullptr;
};
bool SetStateFlags(const StateFlags& flags, std::initializer_list<StateButtonsRow> table,
                   EditorState state);

// The question a window asks as it closes: nothing is asked unless a change is pending.
// Yes saves, and the window stays open when the save fails or is refused; No discards;
// Cancel (or Esc) refuses. Answers true when the window may close.
bool AskSaveBeforeClose(bool pending, const QString& question, const std::function<bool()>& save,
                        const QString& title = QStringLiteral("Varneth"));
