#include "platform/ui/Outline.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/KeyCodes.h"

namespace ui {

namespace {
constexpr int kIndentBlanks = 4;
constexpr char16_t kTabledChars = 0x300; // the characters whose advances an outline keeps
} // namespace

// The shown lines as Qt's view reads them: one entry per shown row, its text made on demand.
class OutlineLines : public QAbstractListModel {
public:
    explicit OutlineLines(Outline* outline) : QAbstractListModel(outline), m_outline(outline) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_outline->m_lineRows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_outline->lineText(index.row());
    }

    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void beginInsert(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
    void endRemove() { endRemoveRows(); }
    void changed(int line) {
        const QModelIndex at = index(line);
        emit dataChanged(at, at, {Qt::DisplayRole});
    }

private:
    Outline* m_outline;
};

// Every line takes the first line's size (uniform sizes keep a long outline cheap): its width is
// made the widest row's, so a line wider than the view brings the sideways scroll bar.
class OutlineItems : public QStyledItemDelegate {
public:
    explicit OutlineItems(Outline* outline) : QStyledItemDelegate(outline), m_outline(outline) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        const int own = QFontMetrics(option.font).horizontalAdvance(index.data().toString());
        hint.setWidth(std::max(hint.width(), hint.width() - own + m_outline->widest()));
        return hint;
    }

private:
    Outline* m_outline;
};

Outline::Outline(QWidget* parent) : QListView(parent), m_lines(new OutlineLines(this)) {
    QListView::setModel(m_lines);
    setItemDelegate(new OutlineItems(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                if (m_quiet == 0)
                    userChoseLine(now.isValid() ? now.row() : -1);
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

QString Outline::textOfRow(int row) const {
    const int blanks = kIndentBlanks * (m_model->indent(row) - 1);
    char16_t mark = u' ';
    if (m_model->hasSubItems(row))
        mark = m_model->expanded(row) ? u'-' : u'+';
    const QString text = m_model->text(row);
    // Built in one allocation: every shown line is made again each time it is drawn.
    QString line(blanks + 2 + text.size(), Qt::Uninitialized);
    QChar* out = line.data();
    std::fill(out, out + blanks, QLatin1Char(' '));
    out[blanks] = QChar(mark);
    out[blanks + 1] = QLatin1Char(' ');
    std::copy(text.cbegin(), text.cend(), out + blanks + 2);
    return line;
}

QString Outline::lineText(int line) const {
    const int row = rowOfLine(line);
    return row >= 0 && m_model ? textOfRow(row) : QString();
}

int Outline::currentLine() const {
    const QModelIndex at = currentIndex();
    return at.isValid() ? at.row() : -1;
}

void Outline::setCurrentLine(int line) {
    setCurrentIndex(m_lines->index(line));
}

QRect Outline::lineRect(int line) const {
    return line >= 0 && line < count() ? visualRect(m_lines->index(line)) : QRect();
}

QRect Outline::markerRect(int line) const {
    const int row = rowOfLine(line);
    if (!m_model || row < 0 || !m_model->hasSubItems(row))
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(m_lines->index(line));
    option.text = lineText(line);
    option.features |= QStyleOptionViewItem::HasDisplay;
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QFontMetrics fm(option.font);
    const QString line0 = option.text;
    const int blanks = kIndentBlanks * (m_model->indent(row) - 1);
    const int left = text.left() + margin + fm.horizontalAdvance(line0.left(blanks));
    // The marker, a little wider either side: a small target.
    const int width = fm.horizontalAdvance(line0.mid(blanks, 1));
    return QRect(left - 2, option.rect.top(), width + 4, option.rect.height());
}

int Outline::rowWidth(int row, const QFontMetricsF& fm) {
    // A row of characters below U+0300 (every Latin letter with its accents) is measured as
    // the sum of its characters' advances, each read once from the font and kept: the shaped
    // line's width before kerning draws some pairs closer, at a few instructions a character
    // where shaping costs hundreds (every row of a 200-movement work is measured at each show
    // of it). Other text is shaped.
    if (m_advances.empty())
        m_advances.assign(kTabledChars, -1.0f);
    const QString text = m_model->text(row);
    // The marker is "+" or "-" by the fold, which changes without a new measure.
    const qreal marker = m_model->hasSubItems(row) ? std::max(advance(u'+', fm), advance(u'-', fm))
                                                   : advance(u' ', fm);
    qreal width = (kIndentBlanks * (m_model->indent(row) - 1) + 1) * advance(u' ', fm) + marker;
    const float* kept = m_advances.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= kTabledChars)
            return QFontMetrics(font()).horizontalAdvance(textOfRow(row));
        width += kept[u] >= 0 ? kept[u] : advance(u, fm);
    }
    return int(std::ceil(width));
}

qreal Outline::advance(char16_t c, const QFontMetricsF& fm) {
    float& kept = m_advances[c];
    if (kept < 0)
        kept = float(fm.horizontalAdvance(QChar(c)));
    return kept;
}

int Outline::widest() {
    if (m_widest < 0) {
        m_widest = 0;
        if (m_model)
            measureRows(0, m_model->count() - 1);
    }
    return m_widest;
}

bool Outline::measureRows(int first, int last) {
    if (!m_model || m_widest < 0) // not measured yet: measured whole when the view asks
        return false;
    const QFontMetricsF fm(font());
    const int before = m_widest;
    for (int row = std::max(0, first); row <= last && row < m_model->count(); ++row)
        m_widest = std::max(m_widest, rowWidth(row, fm));
    return m_widest > before;
}

void Outline::changeEvent(QEvent* e) {
    QListView::changeEvent(e);
    if (e->type() != QEvent::FontChange)
        return;
    // The kept advances and the widest row were the old font's.
    m_advances.clear();
    m_widest = -1;
    scheduleDelayedItemsLayout();
}

void Outline::rebuild() {
    // Measured when the view lays the lines out: an outline refilled while it is not shown
    // (a work shown from another tab of its window) is not measured at all.
    m_widest = -1;
    ++m_quiet;
    m_lines->beginReset();
    m_lineRows = visibleRows();
    m_lines->endReset();
    --m_quiet;
    // Shown from its first line, then scrolled to the highlight.
    scrollToTop();
    showHighlight();
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

void Outline::showHighlight() {
    ++m_quiet;
    const int line = lineOfRow(listIndex());
    if (line < 0) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        setCurrentIndex(m_lines->index(line));
    }
    --m_quiet;
}

QVector<int> Outline::shownRowsIn(int first, int last) const {
    // One pass: a row is hidden while it lies deeper than the nearest shown collapsed row.
    QVector<int> rows;
    int collapsedLevel = std::numeric_limits<int>::max();
    for (int row = first; m_model && row <= last; ++row) {
        const int level = m_model->indent(row);
        if (level > collapsedLevel)
            continue;
        collapsedLevel = m_model->expanded(row) ? std::numeric_limits<int>::max() : level;
        rows.push_back(row);
    }
    return rows;
}

QVector<int> Outline::visibleRows() const {
    return m_model ? shownRowsIn(0, m_model->count() - 1) : QVector<int>();
}

QVector<int> Outline::shownSubRows(int row) const {
    return shownRowsIn(row + 1, m_model->lastSubItem(row));
}

int Outline::firstLineFrom(int row) const {
    return int(std::lower_bound(m_lineRows.begin(), m_lineRows.end(), row) - m_lineRows.begin());
}

void Outline::insertLines(int line, const QVector<int>& rows) {
    if (rows.isEmpty())
        return;
    m_lines->beginInsert(line, line + int(rows.size()) - 1);
    m_lineRows.insert(line, rows.size(), 0);
    std::copy(rows.begin(), rows.end(), m_lineRows.begin() + line);
    m_lines->endInsert();
}

void Outline::removeLines(int first, int count) {
    if (count <= 0)
        return;
    m_lines->beginRemove(first, first + count - 1);
    m_lineRows.remove(first, count);
    m_lines->endRemove();
}

void Outline::redrawRows(std::initializer_list<int> rows) {
    for (int row : rows) {
        const int line = lineOfRow(row);
        if (line >= 0)
            m_lines->changed(line);
    }
}

void Outline::follow(const OutlineModel::Change& change) {
    using C = OutlineModel::Change;
    switch (change.kind) {
    case C::Highlight:
        showHighlight();
        return;
    case C::Reset:
        rebuild();
        return;
    default:
        break;
    }
    // Only the lines a change touches are redone, so filling a long outline row by row and
    // unfolding one group of it stay proportional to what changed.
    ++m_quiet;
    const int first = change.first;
    if (change.kind == C::Inserted) {
        measureRows(first, first + change.count - 1);
        const int at = firstLineFrom(first);
        for (int i = at; i < m_lineRows.size(); ++i)
            m_lineRows[i] += change.count;
        QVector<int> shown;
        for (int row = first; row < first + change.count; ++row)
            if (m_model->isVisible(row))
                shown.push_back(row);
        insertLines(at, shown);
        redrawRows({first - 1, m_model->parent(first)});
    } else if (change.kind == C::Removed) {
        const int from = firstLineFrom(first);
        const int to = firstLineFrom(first + change.count);
        removeLines(from, to - from);
        for (int i = from; i < m_lineRows.size(); ++i)
            m_lineRows[i] -= change.count;
        redrawRows({first - 1, m_model->parent(first - 1)});
    } else if (change.kind == C::Folded) {
        // The row's sub-rows leave or join the shown lines as one block.
        const int from = firstLineFrom(first + 1);
        const int to = firstLineFrom(m_model->lastSubItem(first) + 1);
        removeLines(from, to - from);
        if (m_model->expanded(first) && lineOfRow(first) >= 0)
            insertLines(from, shownSubRows(first));
        redrawRows({first});
    } else {
        // A text or a level: a new level may hide or show other rows.
        if (visibleRows() != m_lineRows) {
            --m_quiet;
            rebuild();
            return;
        }
        redrawRows({first - 1, first, m_model->parent(first)});
        if (measureRows(first, first))
            scheduleDelayedItemsLayout(); // the lines' width is taken again
    }
    --m_quiet;
    showHighlight();
}

int Outline::rowOfLine(int line) const {
    return line >= 0 && line < m_lineRows.size() ? m_lineRows[line] : -1;
}

int Outline::lineOfRow(int row) const {
    if (row < 0)
        return -1;
    const int line = firstLineFrom(row);
    return line < m_lineRows.size() && m_lineRows[line] == row ? line : -1;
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
    QListView::keyPressEvent(e);
}

void Outline::keyReleaseEvent(QKeyEvent* e) {
    int code = keyCodeOf(e);
    if (code != 0 && !e->isAutoRepeat())
        emit keyUp(code, shiftState(e->modifiers()));
    QListView::keyReleaseEvent(e);
}

void Outline::mousePressEvent(QMouseEvent* e) {
    const QModelIndex at = indexAt(e->position().toPoint());
    const int line = at.isValid() ? at.row() : -1;
    const bool onMarker =
        e->button() == Qt::LeftButton && markerRect(line).contains(e->position().toPoint());
    const int row = onMarker ? rowOfLine(line) : -1;
    QListView::mousePressEvent(e);
    // The marker folds or unfolds its group, as the "-" and "+" keys do.
    if (onMarker)
        toggle(row);
    emit mouseDown(mouseButtons(e->buttons()), shiftState(e->modifiers()), int(e->position().x()),
                   int(e->position().y()));
}

void Outline::mouseReleaseEvent(QMouseEvent* e) {
    QListView::mouseReleaseEvent(e);
    emit mouseUp(mouseButtons(e->button()), shiftState(e->modifiers()), int(e->position().x()),
                 int(e->position().y()));
}

void Outline::mouseDoubleClickEvent(QMouseEvent* e) {
    QListView::mouseDoubleClickEvent(e);
    const QModelIndex at = indexAt(e->position().toPoint());
    const int line = at.isValid() ? at.row() : -1;
    // A quick second click on a marker is a second fold, not a double-click on the row.
    if (e->button() == Qt::LeftButton && markerRect(line).contains(e->position().toPoint())) {
        toggle(rowOfLine(line));
        return;
    }
    const int rows = listCount();
    m_doubleClickTaken = false;
    emit dblClick();
    const bool taken = m_doubleClickTaken;
    m_doubleClickTaken = false;
    // A handler that added or took rows (a double click that removes a selection) leaves
    // another row under the pointer, which must not fold in its place.
    if (taken || listCount() != rows)
        return;
    toggle(rowOfLine(line));
}

void Outline::focusInEvent(QFocusEvent* e) {
    QListView::focusInEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit gotFocus();
}

void Outline::focusOutEvent(QFocusEvent* e) {
    QListView::focusOutEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit lostFocus();
}

void Outline::contextMenuEvent(QContextMenuEvent* e) {
    e->ignore();
}

} // namespace ui
