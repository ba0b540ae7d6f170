#include "platform/ui/Outline.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "platform/ui/KeyCodes.h"

namespace ui {

namespace {
constexpr int kIndentBlanks = 4;
}

Outline::Outline(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setUniformItemSizes(true);
    connect(this, &QListWidget::currentRowChanged, this, [this](int line) {
        if (m_quiet == 0)
            userChoseLine(line);
    });
}

Outline::~Outline() {
    if (m_model)
        m_model->setObserver({});
}

void Outline::setModel(OutlineModel* model) {
    if (m_model)
        m_model->setObserver({});
    m_model = model;
    if (m_model)
        m_model->setObserver([this](const OutlineModel::Change& change) { follow(change); });
    rebuild();
}

QString Outline::lineText(int row) const {
    const int blanks = kIndentBlanks * (m_model->indent(row) - 1);
    char16_t mark = u' ';
    if (m_model->hasSubItems(row))
        mark = m_model->expanded(row) ? u'-' : u'+';
    const QString text = m_model->text(row);
    // Built in one allocation: a work's outline is hundreds of lines redone at each show.
    QString line(blanks + 2 + text.size(), Qt::Uninitialized);
    QChar* out = line.data();
    std::fill(out, out + blanks, QLatin1Char(' '));
    out[blanks] = QChar(mark);
    out[blanks + 1] = QLatin1Char(' ');
    std::copy(text.cbegin(), text.cend(), out + blanks + 2);
    return line;
}

void Outline::rebuild() {
    ++m_quiet;
    clearSelection();
    m_lineRows = visibleRows();
    // The lines already listed are given their new texts (an item keeps a text equal to its
    // own without a change), the rest added in one insertion or taken away at the end: a
    // long outline shown again costs no item made or destroyed, and the list lays itself
    // out once, not once per line.
    const int lines = int(m_lineRows.size());
    const int kept = std::min(lines, count());
    for (int line = 0; line < kept; ++line)
        item(line)->setText(lineText(m_lineRows[line]));
    if (count() > lines)
        QListWidget::model()->removeRows(lines, count() - lines);
    QStringList added;
    added.reserve(lines - kept);
    for (int line = kept; line < lines; ++line)
        added.append(lineText(m_lineRows[line]));
    addItems(added);
    // As after emptying the list: shown from its first line, then scrolled to the highlight.
    if (kept > 0) {
        scrollToTop();
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    }
    --m_quiet;
    showHighlight();
    if (kept > 0 && isVisible() && currentItem())
        scrollToItem(currentItem());
}

void Outline::showHighlight() {
    ++m_quiet;
    const int line = lineOfRow(listIndex());
    setCurrentRow(line);
    if (line < 0)
        clearSelection();
    --m_quiet;
}

QVector<int> Outline::visibleRows() const {
    // One pass: a row is hidden while it lies deeper than the nearest shown collapsed row.
    QVector<int> rows;
    rows.reserve(m_model ? m_model->count() : 0);
    int collapsedLevel = std::numeric_limits<int>::max();
    for (int row = 0; m_model && row < m_model->count(); ++row) {
        const int level = m_model->indent(row);
        if (level > collapsedLevel)
            continue;
        collapsedLevel = m_model->expanded(row) ? std::numeric_limits<int>::max() : level;
        rows.push_back(row);
    }
    return rows;
}

void Outline::follow(const OutlineModel::Change& change) {
    using C = OutlineModel::Change;
    if (change.kind == C::Highlight) {
        showHighlight();
        return;
    }
    if (change.kind == C::Reset) {
        rebuild();
        return;
    }
    // A row added, removed or changed mostly leaves the other lines as they are: only what
    // moved is redone, so filling a long outline row by row stays linear.
    const QVector<int> now = visibleRows();
    ++m_quiet;
    bool patched = false;
    if (change.kind == C::Inserted) {
        QVector<int> merged = m_lineRows;
        for (int& row : merged)
            if (row >= change.first)
                row += change.count;
        QVector<int> added;
        for (int row = change.first; row < change.first + change.count; ++row)
            if (std::binary_search(now.begin(), now.end(), row))
                added.push_back(row);
        for (int row : added)
            merged.insert(std::lower_bound(merged.begin(), merged.end(), row), row);
        if (merged == now) {
            m_lineRows = now;
            for (int row : added)
                insertItem(lineOfRow(row), lineText(row));
            patched = true;
        }
    } else if (change.kind == C::Removed) {
        QVector<int> kept;
        QVector<int> gone;
        for (int i = 0; i < m_lineRows.size(); ++i) {
            const int row = m_lineRows[i];
            if (row >= change.first && row < change.first + change.count)
                gone.push_back(i);
            else
                kept.push_back(row >= change.first + change.count ? row - change.count : row);
        }
        if (kept == now) {
            for (auto it = gone.rbegin(); it != gone.rend(); ++it)
                delete takeItem(*it);
            m_lineRows = now;
            patched = true;
        }
    } else if (now == m_lineRows) {
        patched = true;
    }
    if (patched) {
        // The changed row and the rows whose "+"/"-" mark it may have changed.
        const int first = qMax(0, change.first - 1);
        for (int row : {first, change.first, m_model->parent(change.first)}) {
            const int line = lineOfRow(row);
            if (line >= 0 && item(line))
                item(line)->setText(lineText(row));
        }
    }
    --m_quiet;
    if (patched)
        showHighlight();
    else
        rebuild();
}

int Outline::rowOfLine(int line) const {
    return line >= 0 && line < m_lineRows.size() ? m_lineRows[line] : -1;
}

int Outline::lineOfRow(int row) const {
    return row < 0 ? -1 : int(m_lineRows.indexOf(row));
}

void Outline::setListIndex(int index) {
    if (!m_model)
        return;
    m_model->setListIndex(index);
    emit click();
}

void Outline::userChoseLine(int line) {
    const int row = rowOfLine(line);
    if (!m_model || row < 0)
        return;
    ++m_quiet;
    m_model->setListIndex(row);
    --m_quiet;
    emit click();
}

void Outline::toggle(int row) {
    if (!m_model || row < 0 || !m_model->hasSubItems(row))
        return;
    const bool wasExpanded = m_model->expanded(row);
    m_model->setExpanded(row, !wasExpanded);
    if (wasExpanded)
        emit collapse(row);
    else
        emit expand(row);
}

void Outline::keyPressEvent(QKeyEvent* e) {
    int code = keyCodeOf(e);
    if (code != 0) {
        emit keyDown(code, shiftState(e->modifiers()));
        if (code == 0)
            return;
    }
    int ascii = keyAsciiOf(e);
    if (ascii != 0) {
        emit keyPress(ascii);
        if (ascii == '+' || ascii == '-') {
            const int row = listIndex();
            if (row >= 0 && m_model->expanded(row) == (ascii == '-'))
                toggle(row);
        }
        return;
    }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Escape ||
        e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->ignore();
        return;
    }
    QListWidget::keyPressEvent(e);
}

void Outline::keyReleaseEvent(QKeyEvent* e) {
    int code = keyCodeOf(e);
    if (code != 0 && !e->isAutoRepeat())
        emit keyUp(code, shiftState(e->modifiers()));
    QListWidget::keyReleaseEvent(e);
}

void Outline::mousePressEvent(QMouseEvent* e) {
    QListWidget::mousePressEvent(e);
    emit mouseDown(mouseButtons(e->buttons()), shiftState(e->modifiers()), int(e->position().x()),
                   int(e->position().y()));
}

void Outline::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    emit mouseUp(mouseButtons(e->button()), shiftState(e->modifiers()), int(e->position().x()),
                 int(e->position().y()));
}

void Outline::mouseDoubleClickEvent(QMouseEvent* e) {
    QListWidget::mouseDoubleClickEvent(e);
    const int rows = listCount();
    emit dblClick();
    // A handler that added or took rows (a double click that removes a selection) leaves
    // another row under the pointer, which must not fold in its place.
    if (listCount() != rows)
        return;
    const int line = row(itemAt(e->position().toPoint()));
    toggle(rowOfLine(line));
}

void Outline::focusInEvent(QFocusEvent* e) {
    QListWidget::focusInEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit gotFocus();
}

void Outline::focusOutEvent(QFocusEvent* e) {
    QListWidget::focusOutEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit lostFocus();
}

void Outline::contextMenuEvent(QContextMenuEvent* e) {
    e->ignore();
}

} // namespace ui
