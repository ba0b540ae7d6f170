#pragma once
// The "Labels" window: every record label with its record company in a grid, one row
// edited at a time in the two boxes above it. Renames and deletes run through
// LabelCascades, which carry them into the recording tables.

#include <cstdint>
#include <functional>

#include "core/EditorStates.h"
#include "core/SharedState.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MdiForm.h"
#include "platform/ui/TextBox.h"
#include "reference/LabelCascades.h"

class frmLabels : public ui::MdiForm {
    Q_OBJECT
public:
    explicit frmLabels(QWidget* parent = nullptr);

    EditorState editorState() const { return m_iEditorState; }

    void BindLabelGrid();
    void SetLabelIdleState();
    void UpdateLabelButtons();
    bool AddLabel();
    bool SaveLabelChanges();
    void DeleteLabel();
    bool ConfirmSaveLabel();

    ui::Frame* Frame3D2;
    ui::TextBox* txtLabel;
    ui::TextBox* txtRecordCo;
    ui::DataGrid* grdLabelRecCo;
    ui::CommandButton* btnNew;
    ui::CommandButton* btnEdit;
    ui::CommandButton* btnSave;
    ui::CommandButton* btnDelete;
    ui::CommandButton* btnCancel;
    ui::CommandButton* btnClose;

protected:
    void formLoad() override;
    void formActivate() override;
    void queryUnload(int& cancel, int unloadMode) override;
    void formUnload(int& cancel) override;

private:
    void onNew();
    void onEdit();
    void onSave();
    // After a committed save: idle on the saved rows (handleWasEmpty: the handle had no
    // current row before the save).
    void labelSaved(bool handleWasEmpty);
    void onCancel();
    void onBoxKeyPress(ui::TextBox* box, const QString& field, int& keyAscii);
    void setState(EditorState state);
    void setEditingState(EditorState state);
    void setColumnWidths();
    bool finishLabelSave(const std::function<LabelSave()>& save, const QString& duplicateStart,
                         const QString& savedStatus);

    EditorState m_iEditorState = EditorState::Browse;
    QString m_sSavedLabel;
    QString m_sSavedRecordCo;
    TableStamp m_lastRefresh;
    LabelSave m_lastResult = LabelSave::Blank; // what the last save answered
};
