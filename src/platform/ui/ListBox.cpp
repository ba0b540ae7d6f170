/*
 * Wraps QListWidget so that entries can be kept in text order and user actions reach the window as
 * signals. A key goes to keyDown, then to keyPress, and only then to the list itself, and a
 * handler can stop it at either step. Key and mouse handlers take a snapshot of the current entry
 * and selection before the base class acts, and compare it afterwards to decide whether click is
 * due. Each entry carries a number under Qt::UserRole, 0 until it is set.
 */
#include "platform/ui/ListBox.h"

#include "platform/ui/ComboBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/db/Value.h"
#include "platform/ui/KeyCodes.h"

namespace ui {

ListBox::ListBox(QWidget* parent, bool sorted, Selection selection)
    : QListWidget(parent), m_sorted(sorted), m_selection(selection) {
    setSelectionMode(selection == MultiSimple ? QAbstractItemView::MultiSelection
                                              : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setUniformItemSizes(true);
}

int ListBox::addItem(const QString& text, int index) {
    int at = index;
    // A sorted list ignores the index passed in. The search ends after the last entry that
    // compares equal, so duplicates stay in the order they were added: adding B to A, B, B moves
    // lo from 0 to 2 to 3, and the new entry goes to row 3.
    if (m_sorted) {
        int lo = 0, hi = QListWidget::count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (vdb::compareText(item(mid)->text(), text) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        at = lo;
    }
    // The default -1, like an index past the end, appends.
    if (at < 0 || at > QListWidget::count())
        at = QListWidget::count();
    auto* it = new QListWidgetItem(text);
    it->setData(Qt::UserRole, 0);
    insertItem(at, it);
    return at;
}

void ListBox::addItems(const QStringList& texts) {
    // Entries already there may have to be mixed with the new ones, so each text finds its own
    // place. An empty list is filled faster below, by ordering the texts once and appending them.
    if (QListWidget::count() > 0) {
        for (const QString& t : texts)
            addItem(t);
        return;
    }
    for (const QString& t : m_sorted ? InCatalogueOrder(texts) : texts) {
        auto* it = new QListWidgetItem(t);
        it->setData(Qt::UserRole, 0);
        QListWidget::addItem(it);
    }
}

void ListBox::removeItem(int index) {
    // takeItem hands ownership of the entry to the caller, so it has to be deleted here.
    if (index >= 0 && index < QListWidget::count())
        delete takeItem(index);
}

void ListBox::clear() {
    QListWidget::clear();
}

QString ListBox::itemText(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

std::int32_t ListBox::itemData(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? std::int32_t(it->data(Qt::UserRole).toInt()) : 0;
}

void ListBox::setItemData(int index, std::int32_t data) {
    if (QListWidgetItem* it = item(index))
        it->setData(Qt::UserRole, int(data));
}

int ListBox::listIndex() const {
    return currentRow();
}

void ListBox::setListIndex(int index) {
    // -1 is allowed and leaves no current entry. Any other index outside the list changes nothing
    // and raises no click.
    if (index < -1 || index >= QListWidget::count())
        return;
    // In a multi-select list, moving the current entry must leave the selected entries as they
    // are.
    if (m_selection == MultiSimple)
        setCurrentRow(index, QItemSelectionModel::NoUpdate);
    else
        setCurrentRow(index);
    // Raised even when the index was already current.
    emit click();
}

QString ListBox::text() const {
    return itemText(currentRow());
}

bool ListBox::selected(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void ListBox::setSelected(int index, bool on) {
    if (QListWidgetItem* it = item(index))
        it->setSelected(on);
}

int ListBox::selCount() const {
    return int(selectedItems().size());
}

ListBox::Snapshot ListBox::snapshot() const {
    Snapshot s{currentRow(), {}};
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        s.rows.append(i.row());
    // Qt promises no order for the selected indexes; without sorting, an unchanged selection could
    // compare as different.
    std::sort(s.rows.begin(), s.rows.end());
    return s;
}

void ListBox::clickIfChanged(const Snapshot& before) {
    const Snapshot after = snapshot();
    if (after.current != before.current || after.rows != before.rows)
        emit click();
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    int code = keyCodeOf(e);
    if (code != 0) {
        // The handler gets the code by reference. Setting it to 0 swallows the key, so neither
        // keyPress nor the list's own handling follows.
        emit keyDown(code, shiftState(e->modifiers()));
        if (code == 0)
            return e->accept();
    }
    int ascii = keyAsciiOf(e);
    if (ascii != 0) {
        emit keyPress(ascii);
        if (ascii == 0)
            return e->accept();
        // An ignored key event travels on to the parent widget, and the list itself does nothing
        // with Enter or Esc.
        if (ascii == 13 || ascii == 27)
            return e->ignore(); // the window's default and cancel buttons
    }
    const Snapshot before = snapshot();
    QListWidget::keyPressEvent(e);
    clickIfChanged(before);
}

void ListBox::mousePressEvent(QMouseEvent* e) {
    const Snapshot before = snapshot();
    QListWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        // A click on an entry is a Click even when it leaves the selection as it was.
        if (itemAt(e->position().toPoint()))
            emit click();
        else
            clickIfChanged(before);
    }
}

void ListBox::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint();
    // button() is the button just released; the buttons still held are not reported.
    emit mouseUp(mouseButtons(e->button()), shiftState(e->modifiers()), p.x(), p.y());
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click selects nothing more than its first click did.
    if (e->button() == Qt::LeftButton && itemAt(e->position().toPoint()))
        emit dblClick();
    // Qt sends press, release, double click and release, so click comes before dblClick, and
    // mouseUp is raised twice.
    e->accept();
}

void ListBox::focusInEvent(QFocusEvent* e) {
    QListWidget::focusInEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit gotFocus();
}

void ListBox::focusOutEvent(QFocusEvent* e) {
    QListWidget::focusOutEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit lostFocus();
}

void ListBox::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
}

} // namespace ui
