#pragma once
// "Summarize Recording Times": which times the sums add up. Hands its choice back in
// DialogArgs.Text3 ("0" to "3"; "" for Cancel and for the close box). Made afresh for each
// opening, so option 0 is always set.

#include "platform/ui/ModalDialog.h"

namespace ui {
class CommandButton;
class OptionButton;
} // namespace ui

class frmSumTimes : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmSumTimes(QWidget* parent = nullptr);

    ui::OptionButton* Option3D1[4] = {};
    ui::CommandButton* btnSum = nullptr;
    ui::CommandButton* btnCancel = nullptr;

protected:
    void formLoad() override;

private:
    void btnSum_Click();
};

// Where the small dialogs of the selections dialog stand: centred on the main window.
void CentreOnMainWindow(ui::ModalDialog& dlg);
