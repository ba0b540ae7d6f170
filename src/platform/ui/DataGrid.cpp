#include "platform/ui/DataGrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace ui {

DataGrid::DataGrid(QWidget* parent) : QTableWidget(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setWordWrap(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setMouseTracking(true);
        h->viewport()->setMouseTracking(true);
        h->viewport()->installEventFilter(this);
    }
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_filling)
            emit selChange();
    });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int pr, int pc) {
        m_lastRow = r;
        m_lastCol = c;
        if (!m_filling)
            emit rowColChange(pr, pc);
    });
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
            if (!it) {
                it = new QTableWidgetItem;
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                setItem(r, c, it);
            }
            it->setText(rowsRead[r][c]);
        }
    }
    if (rowCount() > 0)
        setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    m_filling = false;
    emit selChange();
}

QString DataGrid::caption(int col) const {
    const QTableWidgetItem* h = horizontalHeaderItem(col);
    return h ? h->text() : QString();
}

void DataGrid::setCaption(int col, const QString& caption) {
    if (col < 0 || col >= columnCount())
        return;
    QTableWidgetItem* h = horizontalHeaderItem(col);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(col, h);
    }
    h->setText(caption);
}

int DataGrid::columnWidthTwips(int col) const {
    return pixelsToTwips(columnWidth(col));
}

void DataGrid::setColumnWidthTwips(int col, int twips) {
    setColumnWidth(col, twipsToPixels(twips));
}

void DataGrid::setRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    setCurrentCell(row, std::max(currentColumn(), 0), QItemSelectionModel::NoUpdate);
}

void DataGrid::setCol(int col) {
    if (col < 0 || col >= columnCount() || currentRow() < 0)
        return;
    setCurrentCell(currentRow(), col, QItemSelectionModel::NoUpdate);
}

QString DataGrid::cellText(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

int DataGrid::selCount() const {
    return int(selectionModel()->selectedRows().size());
}

QList<int> DataGrid::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DataGrid::selectRow(int row, bool on) {
    if (row < 0 || row >= rowCount())
        return;
    selectionModel()->select(model()->index(row, 0),
                             (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

void DataGrid::clearSelection() {
    QTableWidget::clearSelection();
}

QPoint DataGrid::toGrid(QWidget* from, const QPoint& p) const {
    return from->mapTo(const_cast<DataGrid*>(this), p);
}

DataGrid::Region DataGrid::whereIs(int x, int y) const {
    const QPoint p(x, y);
    const QHeaderView* hh = horizontalHeader();
    if (hh->isVisible() && hh->geometry().contains(p))
        return hh->logicalIndexAt(p.x() - hh->x()) >= 0 ? RegionColumnHeader : RegionEmpty;
    const QHeaderView* vh = verticalHeader();
    if (vh->isVisible() && vh->geometry().contains(p))
        return vh->logicalIndexAt(p.y() - vh->y()) >= 0 ? RegionRowHeader : RegionEmpty;
    return rowAt(x, y) >= 0 ? RegionRow : RegionEmpty;
}

int DataGrid::rowAt(int x, int y) const {
    const QPoint p(x, y);
    const QHeaderView* vh = verticalHeader();
    if (vh->isVisible() && vh->geometry().contains(p))
        return vh->logicalIndexAt(p.y() - vh->y());
    const QRect vp = viewport()->geometry();
    if (!vp.contains(p))
        return -1;
    const QPoint local = p - vp.topLeft();
    const int r = QTableWidget::rowAt(local.y());
    if (r < 0 || QTableWidget::columnAt(local.x()) < 0)
        return -1; // below the last row or right of the last column
    return r;
}

bool DataGrid::mouseEventAt(QWidget* from, QEvent* e) {
    auto* me = static_cast<QMouseEvent*>(e);
    const QPoint p = toGrid(from, me->position().toPoint());
    const int shift = shiftState(me->modifiers());
    switch (e->type()) {
    case QEvent::MouseMove:
        emit mouseMove(mouseButtons(me->buttons()), shift, p.x(), p.y());
        break;
    case QEvent::MouseButtonRelease:
        emit mouseUp(mouseButtons(me->button()), shift, p.x(), p.y());
        if (me->button() == Qt::LeftButton)
            emit click();
        break;
    case QEvent::MouseButtonDblClick:
        if (me->button() == Qt::LeftButton)
            emit dblClick();
        break;
    default:
        break;
    }
    return false;
}

bool DataGrid::viewportEvent(QEvent* e) {
    const bool handled = QTableWidget::viewportEvent(e);
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        mouseEventAt(viewport(), e);
        break;
    default:
        break;
    }
    return handled;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* e) {
    if (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport()) {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            mouseEventAt(static_cast<QWidget*>(watched), e);
            break;
        default:
            break;
        }
    }
    return QTableWidget::eventFilter(watched, e);
}

void DataGrid::keyPressEvent(QKeyEvent* e) {
    int code = keyCodeOf(e);
    if (code != 0) {
        emit keyDown(code, shiftState(e->modifiers()));
        if (code == 0)
            return e->accept();
    }
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        return e->ignore(); // the window's default and cancel buttons
    QTableWidget::keyPressEvent(e);
}

void DataGrid::focusInEvent(QFocusEvent* e) {
    QTableWidget::focusInEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit gotFocus();
}

void DataGrid::focusOutEvent(QFocusEvent* e) {
    QTableWidget::focusOutEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit lostFocus();
}

void DataGrid::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
}

} // namespace ui
