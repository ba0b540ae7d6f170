/*
 * Fills a table with the rows of a query. setSource keeps the query and refresh runs it, reading
 * the whole result into memory before it touches a cell, so a query that throws leaves the old
 * rows standing. m_filling is up while rows change, which holds back the signals GridBase raises
 * on selection and current cell; one selChange follows the fill. Header mouse events arrive
 * through an event filter, and keys go to the keyDown handlers before the table.
 */
#include "platform/ui/DataGrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace ui {

DataGrid::DataGrid(QWidget* parent) : GridBase(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    // A header draws on a viewport of its own, whose mouse events do not pass through the grid's
    // viewportEvent; the filter picks them up there. Tracking lets moves arrive with no button
    // held.
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setMouseTracking(true);
        h->viewport()->setMouseTracking(true);
        h->viewport()->installEventFilter(this);
    }
}

void DataGrid::setSource(const vdb::Database& db, const QString& sql,
                         const QList<vdb::Value>& params) {
    m_db = db;
    m_sql = sql;
    m_params = params;
    m_hasSource = true;
    refresh();
}

void DataGrid::clearRows() {
    // Columns, captions and the stored query stay, so refresh() can bring the rows back.
    m_filling = true;
    QTableWidget::clearSelection();
    setRowCount(0);
    m_filling = false;
    emit selChange();
}

void DataGrid::refresh() {
    if (!m_hasSource)
        return;
    vdb::Recordset rs = m_db.openDynaset(m_sql, m_params);
    const QStringList fields = rs.fieldNames();
    QList<QStringList> rowsRead;
    // Both ends at once mean an empty result, where there is no first row to move to.
    if (!(rs.bof() && rs.eof())) {
        rs.moveFirst();
        while (!rs.eof()) {
            QStringList cells;
            cells.reserve(fields.size());
            for (const QString& f : fields)
                cells.append(rs.field(f).toString());
            rowsRead.append(cells);
            rs.moveNext();
        }
    }
    m_filling = true;
    QTableWidget::clearSelection();
    if (columnCount() != fields.size()) {
        // A new set of columns: captions are the field names until the window sets its own.
        setColumnCount(int(fields.size()));
        setHorizontalHeaderLabels(fields);
    }
    setRowCount(int(rowsRead.size()));
    for (int r = 0; r < rowsRead.size(); ++r) {
        for (int c = 0; c < fields.size(); ++c) {
            QTableWidgetItem* it = item(r, c);
            // Items left from the last fill are reused; a new one belongs to the table once
            // setItem has it.
            if (!it) {
                it = new QTableWidgetItem;
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                setItem(r, c, it);
            }
            it->setText(rowsRead[r][c]);
        }
    }
    // NoUpdate makes row 0 current without selecting it, so selCount() is 0 after a fill.
    if (rowCount() > 0)
        setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    m_filling = false;
    emit selChange();
}

int DataGrid::selCount() const {
    return int(selectionModel()->selectedRows().size());
}

bool DataGrid::eventFilter(QObject* watched, QEvent* e) {
    if (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport()) {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            raiseMouseEvent(static_cast<QWidget*>(watched), e);
            break;
        default:
            break;
        }
    }
    return GridBase::eventFilter(watched, e);
}

void DataGrid::keyPressEvent(QKeyEvent* e) {
    if (keyDownSwallowed(e))
        return e->accept();
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        return e->ignore(); // the window's default and cancel buttons
    GridBase::keyPressEvent(e);
}

} // namespace ui
