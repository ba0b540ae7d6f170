/*
 * Runs a table whose cells the window writes itself. The text and alignment written here go
 * through cell(), which makes a missing item first, so flags and centring are settled in one
 * place. m_filling is up while rows are added or removed. A key is offered to keyDownSwallowed,
 * then to keyPress, then to the base grid.
 */
#include "platform/ui/UnboundGrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace ui {

UnboundGrid::UnboundGrid(QWidget* parent) : GridBase(parent) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(true);
    verticalHeader()->setSectionsClickable(true);
}

// Cells never take part in a selection from the mouse or the keyboard: only the headers
// select (they come here without an event, or with their own mouse event).
QItemSelectionModel::SelectionFlags UnboundGrid::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    if (event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
            return QItemSelectionModel::NoUpdate;
        default:
            break;
        }
    }
    return GridBase::selectionCommand(index, event);
}

void UnboundGrid::setCols(int count) {
    setColumnCount(std::max(0, count));
}

void UnboundGrid::removeAllRows() {
    m_filling = true;
    QTableWidget::clearSelection();
    setRowCount(0);
    m_filling = false;
    // Raised once, after m_filling is down, even when nothing was selected before.
    emit selChange();
}

// Callers must pass a row and column inside the grid. The item has no editable flag, so the user
// cannot type into it, and the table owns it after setItem.
QTableWidgetItem* UnboundGrid::cell(int row, int col) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const QTableWidgetItem* header = horizontalHeaderItem(col);
        // The flag setColumnCentred left on the header; without a header item the cell keeps the
        // default alignment.
        if (header && header->data(Qt::UserRole).toBool())
            it->setTextAlignment(Qt::AlignCenter);
        setItem(row, col, it);
    }
    return it;
}

void UnboundGrid::addRow(const QStringList& cells) {
    m_filling = true;
    const int r = rowCount();
    setRowCount(r + 1);
    // With three columns, a row given as one text fills the first cell and leaves two empty ones.
    for (int c = 0; c < columnCount(); ++c)
        cell(r, c)->setText(c < cells.size() ? cells[c] : QString());
    // Only the first row sets a current cell, without selecting it; later rows leave the current
    // cell alone.
    if (r == 0 && columnCount() > 0)
        setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    m_filling = false;
}

// Remembered on the column's header, so rows added later centre too.
void UnboundGrid::setColumnCentred(int col, bool on) {
    if (col < 0 || col >= columnCount())
        return;
    QTableWidgetItem* h = horizontalHeaderItem(col);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(col, h);
    }
    h->setData(Qt::UserRole, on);
    for (int r = 0; r < rowCount(); ++r)
        cell(r, col)->setTextAlignment(on ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

int UnboundGrid::rowHeightTwips() const {
    return pixelsToTwips(verticalHeader()->defaultSectionSize());
}

void UnboundGrid::setCellText(int row, int col, const QString& text) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return;
    cell(row, col)->setText(text);
}

QList<int> UnboundGrid::selectedCols() const {
    QList<int> cols;
    if (rowCount() == 0)
        return cols;
    for (const QModelIndex& i : selectionModel()->selectedColumns())
        cols.append(i.column());
    std::sort(cols.begin(), cols.end());
    return cols;
}

void UnboundGrid::selectCol(int col, bool on) {
    if (col < 0 || col >= columnCount() || rowCount() == 0)
        return;
    // Index (0, col) stands for the whole column through the Columns flag, which is why a grid
    // with no rows is turned away above. Other columns stay as they are, since nothing is cleared.
    selectionModel()->select(model()->index(0, col),
                             (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Columns);
}

void UnboundGrid::setRedraw(bool on) {
    m_redraw = on;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void UnboundGrid::keyPressEvent(QKeyEvent* e) {
    if (keyDownSwallowed(e))
        return e->accept();
    int ascii = keyAsciiOf(e);
    if (ascii == 13 || ascii == 27)
        return e->ignore(); // the window's default and cancel buttons
    if (ascii != 0) {
        // The handler gets the code by reference: 0 swallows the key, while another value changes
        // nothing further, as the base grid receives the original event.
        emit keyPress(ascii);
        if (ascii == 0)
            return e->accept();
    }
    GridBase::keyPressEvent(e);
}

} // namespace ui
