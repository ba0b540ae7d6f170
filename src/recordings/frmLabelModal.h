#pragma once
// "Add a Recording Label": the modal dialog in which the Recording Control Center adds a
// label that Labels lacks. It takes the typed label in DialogArgs.Text1, lets the user
// correct it and enter the record company, writes the Labels row and hands back the name
// as stored ("" when nothing was saved).

#include "platform/ui/CommandButton.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/TextBox.h"

class frmLabelModal : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmLabelModal(QWidget* parent = nullptr);

    void AddRecordingLabel(); // the Save button

    ui::TextBox* txtLabel;
    ui::TextBox* txtRecordCo;
    ui::CommandButton* btnSave;
    ui::CommandButton* btnCancel;

protected:
    void formLoad() override;
    void queryUnload(int& cancel, int unloadMode) override;

private:
    void boxKeyPress(ui::TextBox* box, const QString& field, int& keyAscii);

    bool m_bSaved = false;
};
