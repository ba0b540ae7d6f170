/*
 * Lets the user mark which artist plays on which selection and saves the marks as differences from
 * what was loaded. formLoad takes the label and ID from DialogArgs, loads artists, selections and
 * stored marks into m_loaded, and fills the grid from it. Until Save the edits live only in the
 * grid's cells; m_loaded stays as the state to compare with. Clicks and keys toggle the current
 * cell, the Select and Clear buttons write to whole rows or columns, and SaveArtistAssignments
 * passes m_loaded and the marks read back from the cells to the free function of the same name.
 * Columns from kFirstMarkColumn on follow the order of m_loaded.selections.
 */
#include "recordings/frmAssignArtists.h"

#include <QHeaderView>
#include <algorithm>

#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UnboundGrid.h"
#include "recordings/RecordingArtistRows.h"

namespace {

// The design: both grids 2412 twips high, the dialog 5928; the grids grow when the main
// window leaves room and their rows need it.
constexpr int kDesignHeight = 5928;
constexpr int kGridHeight = 2412;
constexpr int kGridWidth = 9600;
constexpr int kGridLeft = 120;
constexpr int kButtonLeft = 9900;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kWidth = 11280;
constexpr int kFirstMarkColumn = 3; // selection j is column 2 + j

const QString kMark = QStringLiteral("X");

} // namespace

// Works in twips throughout. Example: a main window of 10000 gives h = 8500 and 2572 to share.
// Twelve artist rows of 240 need 2880, which is 468 more than the grid's 2412; if the works fit,
// the artists grid gets the lesser of 2572 and 468 + 960, so 1428, and the works grid gets 0.
AssignDialogExtras AssignDialogGrowth(int mainHeight, const AssignGridNeed& artists,
                                      const AssignGridNeed& works) {
    const int h = int(0.85 * mainHeight);
    const int needA = artists.rows * artists.rowHeight;
    const int needW = works.rows * works.rowHeight;
    if (h <= kDesignHeight || (needA < artists.height && needW < works.height))
        return {};
    const int extra = h - kDesignHeight;
    const bool artistsShort = needA > artists.height;
    const bool worksShort = needW > works.height;
    // Four rows to spare keep the last row clear of the grid's lower edge.
    if (artistsShort && !worksShort)
        return {std::min(extra, needA - artists.height + 4 * artists.rowHeight), 0};
    if (worksShort && !artistsShort)
        return {0, std::min(extra, needW - works.height + 4 * works.rowHeight)};
    // With both grids short the room is halved whatever each one needs; integer division drops an
    // odd twip, so the dialog never outgrows the extra.
    return {extra / 2, extra / 2};
}

frmAssignArtists::frmAssignArtists(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmAssignArtists"));
    setCaption(QStringLiteral("Assign Artist Selections"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    grdAssign = new ui::UnboundGrid(this);
    grdAssign->setObjectName(QStringLiteral("grdAssign"));
    grdWorks = new ui::DataGrid(this);
    grdWorks->setObjectName(QStringLiteral("grdWorks"));
    // The legend only explains the column numbers. Marking works on the selection in grdAssign
    // alone.
    grdWorks->setSelectionMode(QAbstractItemView::NoSelection);

    auto addButton = [this](const char* name, const QString& caption) {
        auto* b = new ui::CommandButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnSelect = addButton("btnSelect", QStringLiteral("Se&lect "));
    btnClear = addButton("btnClear", QStringLiteral("Clea&r"));
    btnSave = addButton("btnSave", QStringLiteral("&Save"));
    btnCancel = addButton("btnCancel", QStringLiteral("&Cancel"));
    btnCancel->setCancelButton(true);

    // The click handler receives no position, so the place of the last mouse press is kept here
    // for grdAssign_Click to turn into a cell.
    connect(grdAssign, &ui::UnboundGrid::mouseDown, this, [this](int, int, int x, int y) {
        m_mouseX = x;
        m_mouseY = y;
    });
    connect(grdAssign, &ui::UnboundGrid::click, this, [this] { grdAssign_Click(); });
    connect(grdAssign, &ui::UnboundGrid::keyPress, this,
            [this](int& keyAscii) { grdAssign_KeyPress(keyAscii); });
    connect(grdAssign, &ui::UnboundGrid::selChange, this, [this] { grdAssign_SelChange(); });
    // Select and Clear are one operation with different text: an empty cell is what marks() reads
    // as not playing.
    connect(btnSelect, &QPushButton::clicked, this, [this] { markSelected(kMark); });
    connect(btnClear, &QPushButton::clicked, this, [this] { markSelected(QString()); });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveArtistAssignments(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        platform::shell().beep();
        unload();
    });
    // Nothing is loaded yet, so both row counts are 0 and the dialog takes its design height;
    // formLoad sizes it again with the real counts.
    sizeDialog();
}

void frmAssignArtists::formLoad() {
    // Clears the status line first, so that a message from earlier work does not stand beside this
    // dialog.
    platform::shell().setStatusText(QString());
    platform::BusyPointer busy;
    m_label = DialogArgs.Text1;
    m_id = DialogArgs.Text2;
    setCaption(QStringLiteral("Assign Artists to Selections for ") + m_label + QStringLiteral(" ") +
               m_id);
    try {
        SetAssignmentQuery();
        // The artists and selections are the rows the recording holds, so a count handed
        // in that disagrees with them can never index past either.
        m_loaded = LoadArtistAssignments(m_label, m_id);
        DialogArgs.SelectionCount = int16_t(m_loaded.selections.size());
        FillAssignmentGrid();
    } catch (const std::exception& e) {
        platform::shell().beep();
        ShowErrorBox(e);
    }
    // No row or column is selected in a freshly filled grid; grdAssign_SelChange enables the two
    // buttons when that changes.
    btnSelect->setEnabled(false);
    btnClear->setEnabled(false);
    // Needs m_loaded, because the growth of each grid depends on how many artists and selections
    // there are.
    sizeDialog();
}

// With the label or the ID empty, a condition that is never true still yields the same three
// columns with no rows, so the captions and widths below have columns to apply to. The label and
// ID are bound as parameters, so quotes in them need no escaping.
void frmAssignArtists::SetAssignmentQuery() {
    if (!m_label.isEmpty() && !m_id.isEmpty())
        grdWorks->setSource(g_db,
                            QStringLiteral("SELECT WorkSequence, Composer, Title FROM "
                                           "RecordingSelections WHERE Label = ? AND ID = ? "
                                           "ORDER BY WorkSequence"),
                            {m_label, m_id});
    else
        grdWorks->setSource(g_db, QStringLiteral("SELECT WorkSequence, Composer, Title FROM "
                                                 "RecordingSelections WHERE 1 = 2"));
    const int selections = int(m_loaded.selections.size());
    grdWorks->setCaption(0, QStringLiteral("#"));
    grdWorks->setCaption(1, QStringLiteral("Composer"));
    grdWorks->setCaption(2, QStringLiteral("Title"));
    const int w = kGridWidth;
    grdWorks->setColumnWidthTwips(0, int(w * (selections >= 100 ? 0.055 : 0.04)));
    grdWorks->setColumnWidthTwips(1, int(w * 0.30));
    grdWorks->setColumnWidthTwips(2, int(w * 0.66));
}

void frmAssignArtists::FillAssignmentGrid() {
    const int selections = int(m_loaded.selections.size());
    // Old rows go before the column count changes, and a second fill replaces the rows instead of
    // adding to them.
    grdAssign->removeAllRows();
    grdAssign->setCols(kFirstMarkColumn + selections);
    grdAssign->setCaption(0, QStringLiteral("Artist"));
    grdAssign->setCaption(1, QStringLiteral("Instrument"));
    grdAssign->setCaption(2, QStringLiteral("Role"));
    const int w = kGridWidth;
    grdAssign->setColumnWidthTwips(0, int(w * 0.40));
    grdAssign->setColumnWidthTwips(1, int(w * 0.15));
    grdAssign->setColumnWidthTwips(2, int(w * 0.07));
    for (int j = 1; j <= selections; ++j) {
        const int c = 2 + j;
        // The caption is the stored WorkSequence, not the position j. With the sequences 1, 2 and
        // 4, the third selection sits in column 5 under the heading 4, which matches the number in
        // the legend.
        grdAssign->setCaption(c, QString::number(m_loaded.selections[j - 1].workSequence));
        grdAssign->setColumnWidthTwips(c, int(w * (j >= 100 ? 0.055 : 0.0406)));
        grdAssign->setColumnCentred(c, true);
    }
    for (qsizetype i = 0; i < m_loaded.artists.size(); ++i) {
        const RecordingArtistRow& a = m_loaded.artists[i];
        // The cells must follow the column order set above: three descriptive cells, then one mark
        // per selection. The flags in stored are indexed by artist row first and selection second,
        // the same shape that marks() gives back.
        QStringList cells{a.artist, a.instrument, RoleShortForm(a.role)};
        for (int j = 0; j < selections; ++j)
            cells.append(m_loaded.stored[i][j] ? kMark : QString());
        grdAssign->addRow(cells);
    }
    // The legend's rows, once more from the same table: a selection added elsewhere since
    // would otherwise show in one grid and not the other.
    if (grdWorks->rows() != selections)
        grdWorks->refresh();
}

// Called from the constructor and again after loading. The extra height of the artists grid pushes
// down everything below it, while the extra of the works grid only lengthens that grid and the
// dialog.
void frmAssignArtists::sizeDialog() {
    const int mainHeight = ui::pixelsToTwips(ownerFrame().height());
    const int rowH = grdAssign->rowHeightTwips();
    const int worksRowH = ui::pixelsToTwips(grdWorks->verticalHeader()->defaultSectionSize());
    const AssignDialogExtras extra =
        AssignDialogGrowth(mainHeight, {int(m_loaded.artists.size()), rowH, kGridHeight},
                           {int(m_loaded.selections.size()), worksRowH, kGridHeight});
    const int a = extra.artists;
    const int wx = extra.works;
    grdAssign->setGeometry(ui::twipsRect(kGridLeft, 120, kGridWidth, kGridHeight + a));
    // Every top edge from here on carries the offset a, so the buttons stay level with the legend.
    // At a = 0 the gap between the grids is 2760 - 120 - 2412 = 228 twips.
    grdWorks->setGeometry(ui::twipsRect(kGridLeft, 2760 + a, kGridWidth, kGridHeight + wx));
    btnSelect->setGeometry(ui::twipsRect(kButtonLeft, 2760 + a, kButtonWidth, kButtonHeight));
    btnClear->setGeometry(ui::twipsRect(kButtonLeft, 3240 + a, kButtonWidth, kButtonHeight));
    btnSave->setGeometry(ui::twipsRect(kButtonLeft, 4320 + a, kButtonWidth, kButtonHeight));
    btnCancel->setGeometry(ui::twipsRect(kButtonLeft, 4800 + a, kButtonWidth, kButtonHeight));
    // The size fixed by the previous call must be released first, or Qt would hold the new size to
    // the old minimum and maximum.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setClientSizeTwips(kWidth, kDesignHeight + a + wx);
    setFixedSize(size());
    const QRect frame = ownerFrame();
    move(frame.left() + int(0.5 * (frame.width() - width())),
         frame.top() + int(0.3 * (frame.height() - height())));
}

int frmAssignArtists::CountSelCols() const {
    return int(grdAssign->selectedCols().size());
}

// Row i and column j line up with m_loaded.artists and m_loaded.selections, so the grid rows must
// stay in the order they were filled. Only a cell that is exactly the mark counts as playing.
QList<QList<bool>> frmAssignArtists::marks() const {
    QList<QList<bool>> result;
    const int selections = int(m_loaded.selections.size());
    for (int i = 0; i < grdAssign->rows(); ++i) {
        QList<bool> row;
        for (int j = 0; j < selections; ++j)
            row.append(grdAssign->cellText(i, kFirstMarkColumn + j) == kMark);
        result.append(row);
    }
    return result;
}

// Acts on the grid's current cell, so callers must have set row and column first.
void frmAssignArtists::toggleCurrentCell() {
    grdAssign->setText(grdAssign->text().isEmpty() ? kMark : QString());
}

void frmAssignArtists::grdAssign_Click() {
    int r = -1, c = -1;
    // A click outside the cells, or on Artist, Instrument or Role, changes neither marks nor
    // selection.
    if (!grdAssign->cellAt(m_mouseX, m_mouseY, r, c) || c < kFirstMarkColumn)
        return;
    if (!grdAssign->selectedRows().isEmpty()) {
        grdAssign->clearSelection();
    } else {
        // A selected Artist or Instrument column stays selected.
        for (int col : grdAssign->selectedCols())
            if (col >= 2)
                grdAssign->selectCol(col, false);
    }
    // Moves the current cell to the clicked one before the toggle, which would otherwise change
    // the cell that was current before.
    grdAssign->setRow(r);
    grdAssign->setCol(c);
    toggleCurrentCell();
}

// Whatever key arrives here is set to 0, so no character goes further. In a mark column it toggles
// the cell, whichever key it was; in the first three columns it only beeps.
void frmAssignArtists::grdAssign_KeyPress(int& keyAscii) {
    if (grdAssign->col() < kFirstMarkColumn) {
        keyAscii = 0;
        platform::shell().beep();
        return;
    }
    keyAscii = 0;
    toggleCurrentCell();
}

void frmAssignArtists::grdAssign_SelChange() {
    m_iSelCols = int16_t(CountSelCols());
    // Either kind of selection will do, as markSelected handles both.
    const bool any = m_iSelCols > 0 || !grdAssign->selectedRows().isEmpty();
    btnSelect->setEnabled(any);
    btnClear->setEnabled(any);
}

// Selected rows take precedence: when there are any, selected columns are ignored. Rows are
// written across all mark columns, columns down all artists. A selected name column is skipped so
// that the text does not overwrite artist, instrument or role.
void frmAssignArtists::markSelected(const QString& text) {
    m_iSelCols = int16_t(CountSelCols());
    const int selections = int(m_loaded.selections.size());
    const QList<int> rows = grdAssign->selectedRows();
    const QList<int> cols = grdAssign->selectedCols();
    if (rows.isEmpty() && cols.isEmpty())
        return;
    // The current row is put back after the bulk write, and drawing is off meanwhile so that the
    // grid is painted once and not cell by cell. Both early exits must stay above this point, or
    // drawing could be left off.
    const int remembered = grdAssign->row();
    grdAssign->setRedraw(false);
    if (!rows.isEmpty()) {
        for (int r : rows)
            for (int j = 0; j < selections; ++j)
                grdAssign->setCellText(r, kFirstMarkColumn + j, text);
    } else {
        for (int r = 0; r < grdAssign->rows(); ++r)
            for (int c : cols)
                if (c >= kFirstMarkColumn)
                    grdAssign->setCellText(r, c, text);
    }
    grdAssign->setRow(remembered);
    grdAssign->setRedraw(true);
}

void frmAssignArtists::SaveArtistAssignments() {
    AssignmentSave saved;
    {
        // The busy pointer belongs to this inner block, so it is gone before the duplicate message
        // below waits for an answer.
        platform::BusyPointer busy;
        try {
            // The leading :: is needed, since the member function of the same name hides the free
            // one and takes no arguments. m_loaded is the state before editing, marks() the state
            // wanted.
            saved = ::SaveArtistAssignments(m_label, m_id, m_loaded, marks());
        } catch (const std::exception& e) {
            platform::shell().beep();
            ShowErrorBox(e);
            return; // rolled back; the marks stay for another try
        }
    }
    // The dialog stays open with its marks, and DialogArgs.Saved keeps the value it had.
    if (saved.duplicate) {
        platform::shell().beep();
        ShowMessageLines({QStringLiteral("Duplicate key: Save not allowed. "),
                          QStringLiteral("Change key or edit existing record.")},
                         vbOKOnly, vbCritical, QStringLiteral("Error!"));
        return;
    }
    // Saving without having changed a mark adds and deletes nothing, so Saved is left alone and
    // the caller sees no change; the dialog closes all the same.
    if (saved.added + saved.deleted >= 1)
        DialogArgs.Saved = -1;
    platform::shell().beep();
    platform::shell().setStatusText(QStringLiteral("Changes saved"));
    unload();
}
