#pragma once
// The "Custom Score" dialog: the work's own scoring rows, listed in a grid and added,
// changed or deleted one at a time through the instrument and role boxes, each straight
// into WorkScore. The work comes in DialogArgs.Text1 (composer) and DialogArgs.Text2
// (title); the caller shows the stored rows again once the dialog has closed.

#include <QString>
#include <cstdint>

#include "core/ComboSearch.h"
#include "core/EditorStates.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/TextBox.h"

class frmCustomScore : public ui::ModalDialog {
    Q_OBJECT
public:
    // The two entry states: no row picked (Save adds), a grid row loaded (Save rewrites it).
    static constexpr EditorState kNewEntry = EditorState::Adding;
    static constexpr EditorState kEditEntry = EditorState::Edit;

    explicit frmCustomScore(QWidget* parent = nullptr);

    EditorState entryState() const { return m_iEntryState; }

    void FillRoleCombo();
    void LoadScoreEntries();
    void ResetScoreEntry();
    void EditScoreEntry();
    bool AddScoreEntry();
    bool UpdateScoreEntry();
    void CheckInstrument(const QString& name);

    ui::Frame* Frame1;
    ui::Frame* Frame2;
    ui::Frame* Frame3;
    ui::TextBox* txtComposer;
    ui::TextBox* txtTitle;
    ui::ComboBox* cmbInstruments;
    ui::ComboBox* cmbRoles;
    ui::DataGrid* grdInstrRole;
    ui::CommandButton* btnSave;
    ui::CommandButton* btnDelete;
    ui::CommandButton* btnCancel;
    ui::CommandButton* btnClose;

protected:
    void formLoad() override;
    void formUnload(int& cancel) override;

private:
    bool writeEntry(bool update);
    bool saveEntry(); // adds or rewrites as the state says
    void setButtons(EditorState shown);
    void onSave();
    void onDelete();
    void onCancel();
    void onClose();
    void onGridClick();
    void comboKeyPress(ui::ComboBox& box, ComboTypeAhead& typeAhead, const QString& onFocus,
                       int definedSize, int& keyAscii);
    void instrumentChange();
    void roleChange();
    void instrumentClick();
    void roleClick();
    bool entryPending() const; // what the Close question asks about
    void setColumnWidths();
    void status(const QString& text);
    void clearStatus();
    void beep();

    EditorState m_iEntryState = EditorState::Browse;
    int16_t m_bLoading = 0;
    int16_t m_bInstrumentTyped = 0;
    int16_t m_bClearOnReset = -1;
    int m_iQuiet = 0; // texts the dialog sets itself: no entry begins
    QString m_sSavedInstrument;
    QString m_sSavedRole;
    QString m_sInstrumentOnFocus;
    QString m_sRoleOnFocus;
    ComboTypeAhead m_instrumentTypeAhead;
    ComboTypeAhead m_roleTypeAhead;
};
