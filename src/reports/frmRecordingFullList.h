#pragma once
// The options dialog of the recordings list and the recording titles: which
// recordings to print, by owned status. Made afresh for each menu choice, so it
// always opens with All checked.

#include "platform/ui/ModalDialog.h"

namespace ui {
class CheckBox;
class CommandButton;
class Frame;
} // namespace ui

class frmRecordingFullList : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmRecordingFullList(QWidget* parent = nullptr);

    ui::Frame* fraSelect = nullptr;
    ui::CheckBox* chkAll = nullptr;
    ui::CheckBox* chkOwned = nullptr;
    ui::CheckBox* chkNotOwned = nullptr;
    ui::CheckBox* chkWant = nullptr;
    ui::CommandButton* btnOK = nullptr;
    ui::CommandButton* btnCancel = nullptr;

protected:
    void formLoad() override;

private:
    void box_Click(ui::CheckBox* box);
    void btnOK_Click();
    void updateOK();
    bool fullList() const;

    // Clearing a box from code raises its click too; the rules must not answer
    // their own changes, or checking All would clear itself through the boxes it
    // clears.
    bool m_applyingRule = false;
};

// The two menu entries' dialog: DialogArgs.Text1 says which list ("Full" or
// "Short").
void ShowRecordingListDialog(const QString& mode);
