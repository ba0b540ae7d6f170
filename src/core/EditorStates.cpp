#include "core/EditorStates.h"

#include "core/Messages.h"
#include "platform/Shell.h"
#include "platform/ui/CommandButton.h"

namespace {

void enable(ui::CommandButton* b, bool on) {
    if (b)
        b->setEnabled(on);
}

void apply(ui::CommandButton* b, ButtonIs is) {
    if (is != ButtonIs::Kept)
        enable(b, is == ButtonIs::On);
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

} // namespace

bool SetStateButtons(const StateButtons& buttons, std::initializer_list<StateButtonsRow> table,
                     EditorState state) {
    for (const StateButtonsRow& row : table) {
        if (row.state != state)
            continue;
        apply(buttons.btnNew, row.btnNew);
        apply(buttons.btnEdit, row.btnEdit);
        apply(buttons.btnSave, row.btnSave);
        apply(buttons.btnCancel, row.btnCancel);
        apply(buttons.btnDelete, row.btnDelete);
        apply(buttons.btnClose, row.btnClose);
        if (ui::CommandButton* d = defaultOf(buttons, row.defaultButton))
            d->setDefaultButton(true);
        return true;
    }
    return false;
}

void DisableStateButtons(const StateButtons& buttons) {
    for (ui::CommandButton* b : {buttons.btnNew, buttons.btnEdit, buttons.btnSave,
                                 buttons.btnCancel, buttons.btnDelete, buttons.btnClose})
        enable(b, false);
}

bool AskSaveBeforeClose(bool pending, const QString& question, const std::function<bool()>& save,
                        const QString& title) {
    if (!pending)
        return true;
    const int answer = ShowMessage(question, vbYesNoCancel, vbQuestion, title);
    if (answer == vbYes)
        return save();
    return answer == vbNo;
}
