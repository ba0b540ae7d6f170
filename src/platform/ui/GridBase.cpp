/*
 * Gives a read-only table its events and its lookups by point. Mouse events are mapped to the
 * grid's own coordinates before a signal goes out, and whereIs, rowAt and cellAt take points in
 * those same coordinates, so a handler can pass on the x and y it received. Changes of selection
 * and current cell become selChange and rowColChange unless m_filling is set, as a derived class
 * does while it loads rows.
 */
#include "platform/ui/GridBase.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace ui {

GridBase::GridBase(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setWordWrap(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_filling)
            emit selChange();
    });
    // Handlers get the cell that was left; both numbers are -1 when no cell was current before.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int, int, int pr, int pc) {
        if (!m_filling)
            emit rowColChange(pr, pc);
    });
}

QString GridBase::caption(int col) const {
    const QTableWidgetItem* h = horizontalHeaderItem(col);
    return h ? h->text() : QString();
}

void GridBase::setCaption(int col, const QString& caption) {
    if (col < 0 || col >= columnCount())
        return;
    QTableWidgetItem* h = horizontalHeaderItem(col);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(col, h);
    }
    h->setText(caption);
}

int GridBase::columnWidthTwips(int col) const {
    return pixelsToTwips(columnWidth(col));
}

void GridBase::setColumnWidthTwips(int col, int twips) {
    setColumnWidth(col, twipsToPixels(std::max(0, twips)));
}

int GridBase::contentWidth(int col) const {
    if (col < 0 || col >= columnCount())
        return 0;
    // A negative hint counts as 0. Asking isHidden() rather than isVisible() lets the heading
    // count before the window is shown.
    int width = std::max(0, sizeHintForColumn(col));
    if (!horizontalHeader()->isHidden())
        width = std::max(width, horizontalHeader()->sectionSizeHint(col));
    return width;
}

void GridBase::setRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    // NoUpdate moves the current cell and leaves the selection alone. With no current column, -1
    // becomes column 0.
    setCurrentCell(row, std::max(currentColumn(), 0), QItemSelectionModel::NoUpdate);
}

void GridBase::setCol(int col) {
    if (col < 0 || col >= columnCount() || currentRow() < 0)
        return;
    setCurrentCell(currentRow(), col, QItemSelectionModel::NoUpdate);
}

QString GridBase::cellText(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

QList<int> GridBase::selectedRows() const {
    QList<int> rows;
    if (columnCount() == 0)
        return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void GridBase::selectRow(int row, bool on) {
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    // The Rows flag widens column 0 to the whole row, and without a Clear flag other selected rows
    // stay selected.
    selectionModel()->select(model()->index(row, 0),
                             (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

void GridBase::clearSelection() {
    QTableWidget::clearSelection();
}

GridBase::Region GridBase::whereIs(int x, int y) const {
    const QPoint p(x, y);
    const QHeaderView* hh = horizontalHeader();
    // Header geometry is in grid coordinates but logicalIndexAt wants the header's own: with the
    // header at x 30, a point at 50 is asked for as 20. A spot past the last section gives -1.
    if (hh->isVisible() && hh->geometry().contains(p))
        return hh->logicalIndexAt(p.x() - hh->x()) >= 0 ? RegionColumnHeader : RegionEmpty;
    const QHeaderView* vh = verticalHeader();
    if (vh->isVisible() && vh->geometry().contains(p))
        return vh->logicalIndexAt(p.y() - vh->y()) >= 0 ? RegionRowHeader : RegionEmpty;
    return rowAt(x, y) >= 0 ? RegionRow : RegionEmpty;
}

bool GridBase::cellAt(int x, int y, int& row, int& col) const {
    const QRect vp = viewport()->geometry();
    if (!vp.contains(QPoint(x, y)))
        return false;
    // The table's lookups count from the viewport's corner, inside the headers. row and col may
    // come out as -1 here, and stay untouched when the point is outside the viewport.
    const QPoint local = QPoint(x, y) - vp.topLeft();
    row = QTableWidget::rowAt(local.y());
    col = QTableWidget::columnAt(local.x());
    return row >= 0 && col >= 0; // not below the last row nor right of the last column
}

int GridBase::rowAt(int x, int y) const {
    const QHeaderView* vh = verticalHeader();
    if (vh->isVisible() && vh->geometry().contains(QPoint(x, y)))
        return vh->logicalIndexAt(y - vh->y());
    int r = -1, c = -1;
    return cellAt(x, y, r, c) ? r : -1;
}

bool GridBase::keyDownSwallowed(QKeyEvent* e) {
    // A handler swallows the key by setting code to 0, so code is a variable the signal can change
    // and is read back after the emit.
    int code = keyCodeOf(e);
    if (code == 0)
        return false;
    emit keyDown(code, shiftState(e->modifiers()));
    return code == 0;
}

void GridBase::raiseMouseEvent(QWidget* from, QEvent* e) {
    auto* me = static_cast<QMouseEvent*>(e);
    const QPoint p = from->mapTo(this, me->position().toPoint());
    const int shift = shiftState(me->modifiers());
    switch (e->type()) {
    case QEvent::MouseMove:
        emit mouseMove(mouseButtons(me->buttons()), shift, p.x(), p.y());
        break;
    case QEvent::MouseButtonPress:
        emit mouseDown(mouseButtons(me->button()), shift, p.x(), p.y());
        break;
    case QEvent::MouseButtonRelease:
        emit mouseUp(mouseButtons(me->button()), shift, p.x(), p.y());
        // click follows mouseUp. Qt sends a double click as press, release, double click, release,
        // so handlers see click, dblClick, click.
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
}

bool GridBase::viewportEvent(QEvent* e) {
    // The table acts first, so handlers find the selection and current cell as the event left
    // them.
    const bool handled = QTableWidget::viewportEvent(e);
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        raiseMouseEvent(viewport(), e);
        break;
    default:
        break;
    }
    return handled;
}

void GridBase::focusInEvent(QFocusEvent* e) {
    QTableWidget::focusInEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit gotFocus();
}

void GridBase::focusOutEvent(QFocusEvent* e) {
    QTableWidget::focusOutEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit lostFocus();
}

void GridBase::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
}

} // namespace ui
