#pragma once
// The dialog in which the collector says which of a recording's artists play on which of
// its selections: artists as rows, selections as columns, "X" where the artist plays, and
// below them the selections as a legend of the column numbers. Cells toggle by click or
// key; whole rows or columns are marked or cleared at once; Save writes the differences.
//
// Reads DialogArgs.Text1 and Text2 (the recording's stored label and ID), sets
// DialogArgs.SelectionCount to the selections it shows and DialogArgs.Saved to -1 when a
// save added or deleted a row.

#include <QList>
#include <cstdint>

#include "platform/ui/ModalDialog.h"
#include "recordings/ArtistAssignments.h"

namespace ui {
class CommandButton;
class DataGrid;
class UnboundGrid;
} // namespace ui

// What one grid of the dialog holds: its rows, their height and the grid's own height
// as designed (twips).
struct AssignGridNeed {
    int rows = 0;
    int rowHeight = 0;
    int height = 0;
};
// Extra heights of the two grids (twips): they grow only when 0.85 of the main window's
// height leaves room beyond the design and their rows need it.
struct AssignDialogExtras {
    int artists = 0;
    int works = 0;
};
AssignDialogExtras AssignDialogGrowth(int mainHeight, const AssignGridNeed& artists,
                                      const AssignGridNeed& works);

class frmAssignArtists : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmAssignArtists(QWidget* parent = nullptr);

    ui::UnboundGrid* grdAssign = nullptr;
    ui::DataGrid* grdWorks = nullptr;
    ui::CommandButton* btnSelect = nullptr;
    ui::CommandButton* btnClear = nullptr;
    ui::CommandButton* btnSave = nullptr;
    ui::CommandButton* btnCancel = nullptr;

    // How many columns of grdAssign are selected.
    int CountSelCols() const;

    // The grid's marks, [artist][selection].
    QList<QList<bool>> marks() const;
    const ArtistAssignments& loaded() const { return m_loaded; }

protected:
    void formLoad() override;

private:
    void SetAssignmentQuery();
    void FillAssignmentGrid();
    void sizeDialog();
    void grdAssign_Click();
    void grdAssign_KeyPress(int& keyAscii);
    void grdAssign_SelChange();
    void markSelected(const QString& text);
    void SaveArtistAssignments();
    void toggleCurrentCell();

    QString m_label;
    QString m_id;
    ArtistAssignments m_loaded;
    int m_mouseX = 0;
    int m_mouseY = 0;
    int16_t m_iSelCols = 0;
};
