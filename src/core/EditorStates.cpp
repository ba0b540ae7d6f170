/*
 * Turns an editor's state into enabled or disabled buttons, or into remembered flags, and settles
 * whether a window with a pending change may close. SetStateButtons and SetStateFlags both go
 * through applyRow, where the member types of the set choose between the two apply overloads.
 * Nothing is held here between calls: the caller passes its set, its table and the state each
 * time.
 */
#include "core/EditorStates.h"

#include "core/Messages.h"
#include "platform/Shell.h"
#include "platform/ui/CommandButton.h"

namespace {

void enable(ui::CommandButton* b, bool on) {
    if (b)
        b->setEnabled(on);
}

// Kept makes no call at all, so what the window chose for the button survives; On passes true and
// Off passes false.
void apply(ui::CommandButton* b, ButtonIs is) {
    if (is != ButtonIs::Kept)
        enable(b, is == ButtonIs::On);
}

void apply(bool* flag, ButtonIs is) {
    if (flag && is != ButtonIs::Kept)
        *flag = is == ButtonIs::On;
}

ui::CommandButton* defaultOf(const StateButtons& b, DefaultButton which) {
    switch (which) {
    case DefaultButton::New:
        return b.btnNew;
    case DefaultButton::Edit:
        return b.btnEdit;
    case DefaultButton::Save:
        return b.btnSave;
    case DefaultButton::Cancel:
        return b.btnCancel;
    case DefaultButton::Delete:
        return b.btnDelete;
    case DefaultButton::Close:
        return b.btnClose;
    case DefaultButton::None:
        break;
    }
    return nullptr;
}

// The state's row of the table applied to a set of buttons or of flags (the two sets name
// their members alike); null when the table has no row for the state.
template <class Set>
const StateButtonsRow* applyRow(const Set& set, std::initializer_list<StateButtonsRow> table,
                                EditorState state) {
    for (const StateButtonsRow& row : table) {
        if (row.state != state)
            continue;
        apply(set.btnNew, row.btnNew);
        apply(set.btnEdit, row.btnEdit);
        apply(set.btnSave, row.btnSave);
        apply(set.btnCancel, row.btnCancel);
        apply(set.btnDelete, row.btnDelete);
        apply(set.btnClose, row.btnClose);
        // The pointer stays good after the return because copying an initializer_list does not
        // copy its rows, which live as long as the caller's table.
        return &row;
    }
    return nullptr;
}

} // namespace

bool SetStateButtons(const StateButtons& buttons, std::initializer_list<StateButtonsRow> table,
                     EditorState state) {
    const StateButtonsRow* row = applyRow(buttons, table, state);
    if (!row)
        return false;
    // A row naming a button the window lacks gives null here, so the previous default stays, yet
    // the row still counts as found.
    if (ui::CommandButton* d = defaultOf(buttons, row->defaultButton))
        d->setDefaultButton(true);
    return true;
}

void DisableStateButtons(const StateButtons& buttons) {
    for (ui::CommandButton* b : {buttons.btnNew, buttons.btnEdit, buttons.btnSave,
                                 buttons.btnCancel, buttons.btnDelete, buttons.btnClose})
        enable(b, false);
}

bool SetStateFlags(const StateFlags& flags, std::initializer_list<StateButtonsRow> table,
                   EditorState state) {
    return applyRow(flags, table, state) != nullptr;
}

bool AskSaveBeforeClose(bool pending, const QString& question, const std::function<bool()>& save,
                        const QString& title) {
    if (!pending)
        return true;
    const int answer = ShowMessage(question, vbYesNoCancel, vbQuestion, title);
    if (answer == vbYes)
        return save();
    // Any answer but Yes or No keeps the window open.
    return answer == vbNo;
}
