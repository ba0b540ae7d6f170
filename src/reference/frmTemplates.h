#pragma once
// The "Composition Genre Standard Scores" window: the instruments, each with a role, that a
// composition of a genre is usually scored for. A genre is picked, its rows show in a grid,
// and one row at a time is added, changed or deleted through the instrument and role boxes.
// A genre or instrument typed here that its table lacks is offered for adding.

#include <QPoint>
#include <cstdint>
#include <functional>

#include "core/ComboSearch.h"
#include "core/EditorStates.h"
#include "core/SharedState.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MdiForm.h"
#include "platform/ui/PictureButton.h"
#include "reference/ListEditors.h"

class frmTemplates : public ui::MdiForm {
    Q_OBJECT
public:
    explicit frmTemplates(QWidget* parent = nullptr);

    EditorState state() const { return m_iState; }
    QString shownGenre() const { return m_sShownGenre; }

    void ShowStandardScore();
    void ResetScoreEditor();
    void BeginScoreRow();
    void EditScoreRow();
    void CheckTemplateGenre();
    void CheckTemplateInstrument(const QString& instrument);
    bool AddStandardScoreRow();
    bool UpdateStandardScoreRow();
    bool ConfirmSaveScoreRow();
    void FillRoleCombo();

    ui::ComboBox* cmbGenres;
    ui::ComboBox* cmbInstruments;
    ui::ComboBox* cmbRoles;
    ui::DataGrid* grdInstrRole;
    ui::PictureButton* btnFirst;
    ui::PictureButton* btnPrev;
    ui::PictureButton* btnNext;
    ui::PictureButton* btnLast;
    ui::CommandButton* btnSave;
    ui::CommandButton* btnDelete;
    ui::CommandButton* btnCancel;
    ui::CommandButton* btnClose;

protected:
    void formLoad() override;
    void formActivate() override;
    void queryUnload(int& cancel, int unloadMode) override;
    void formUnload(int& cancel) override;
    void formMouseMove(int button, int shift, int x, int y) override;

private:
    void wireGenreBox();
    void wireInstrumentBox();
    void wireRoleBox();
    // KeyPress of a name box: Esc, Backspace, refused characters, the size, type-ahead.
    void nameKeyPress(ui::ComboBox& box, ComboTypeAhead& typeAhead, const QString& onEntry,
                      int definedSize, int& keyAscii);
    bool refuseGenreChange();
    void onGenreClick();
    void newRowTest(ui::ComboBox& box, QString& onEntry);
    void onFirstLast(bool last);
    void onPrevNext(bool next);
    void onGridClick();
    void onSave();
    void scoreRowSaved(); // after a committed save: the editor idle on the genre's rows
    void onDelete();
    void onCancel();
    void setNavigation(bool on);
    void setColumnWidths();
    bool saveScoreRow(const std::function<ScoreSave()>& save, const QString& duplicateText);
    void fillNameCombo(ui::ComboBox& box, const QStringList& names);

    void setState(EditorState state);

    EditorState m_iState = EditorState::Browse;
    QString m_sShownGenre;
    QString m_sOldInstrument;
    QString m_sOldRole;
    QString m_sInstrOnEntry;
    QString m_sRoleOnEntry;
    QString m_sGenreOnEntry;
    bool m_bGenreCheckPending = false;
    bool m_bInstrCheckPending = false;
    bool m_bLoading = false;
    int m_iQuiet = 0; // changes made by the window itself (fills, restores)
    TableStamp m_lastRefresh;
    QPoint m_lastMouse{-1, -1};
    ComboTypeAhead m_genreTypeAhead;
    ComboTypeAhead m_instrTypeAhead;
    ComboTypeAhead m_roleTypeAhead;
};
