#pragma once
// The note shown before the assignment dialog: artists and selections are assigned to each
// other as they are added, so the dialog is only needed for the exceptions. Its box turns
// the note off for good.

#include "platform/ui/ModalDialog.h"

namespace ui {
class CheckBox;
class CommandButton;
class Label;
} // namespace ui

class frmAssignArtTip : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmAssignArtTip(QWidget* parent = nullptr);

    ui::Label* lblTip = nullptr;
    ui::CheckBox* chkDisplay = nullptr;
    ui::CommandButton* btnOK = nullptr;

protected:
    void formLoad() override;

private:
    void btnOK_Click();
};

// Shows the note when the setting asks for it (the setting is read from the registry).
void ShowAssignArtistTip();
