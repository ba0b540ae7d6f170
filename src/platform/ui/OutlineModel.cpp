/*
 * Keeps the outline as one flat list in display order and works out the tree from the levels
 * alone: sub-rows are found by scanning down, parents by scanning up. A setter checks the index,
 * changes the row and then calls notify, which tells the observer or, inside a batch, only marks
 * that something changed. The highlight is a plain row number, so adding and removing rows must
 * renumber it.
 */
#include "platform/ui/OutlineModel.h"

#include <QStringList>
#include <algorithm>

namespace ui {

namespace {
// key() answers by reference, so a bad index needs an empty payload that outlives the call.
const std::any kNoKey;
}

void OutlineModel::notify(Change::Kind kind, int first, int count) {
    if (m_batchDepth > 0) {
        // Kind and rows are dropped here, which is why the end of a batch can only report a Reset.
        m_batchChanged = true;
        return;
    }
    if (m_observer)
        m_observer(Change{kind, first, count});
}

void OutlineModel::endBatch() {
    // The depth falls first, or notify below would just mark the change again. An inner batch
    // ending takes it from 2 to 1 and leaves the mark for the outer one.
    if (--m_batchDepth > 0 || !m_batchChanged)
        return;
    // Cleared before telling: an observer that opens a batch of its own while handling the Reset
    // would otherwise set off another Reset at its end.
    m_batchChanged = false;
    notify(Change::Reset, 0, 0);
}

void OutlineModel::clear() {
    m_rows.clear();
    m_listIndex = -1;
    notify(Change::Reset, 0, 0);
}

void OutlineModel::setAllExpanded(bool on, int level) {
    Batch batch(*this);
    for (int i = 0; i < count(); ++i)
        if (m_rows[size_t(i)].level == level && hasSubItems(i))
            setExpanded(i, on);
}

int OutlineModel::addItem(const QString& text, int level, int index, std::any key) {
    if (count() >= m_capacity)
        return -1;
    const int at = (index < 0 || index > count()) ? count() : index;
    m_rows.insert(m_rows.begin() + at, Row{text, std::max(level, 1), false, std::move(key)});
    notify(Change::Inserted, at, 1);
    // The highlight stays on its row, which has moved down by one.
    if (m_listIndex >= at) {
        ++m_listIndex;
        notify(Change::Highlight, m_listIndex, 0);
    }
    return at;
}

int OutlineModel::removeItem(int index) {
    if (!valid(index))
        return 0;
    // With levels 1,2,3,2,1, removing row 1 gives last 2 and gone 2. A highlight on row 4 becomes
    // 2; one on row 2 becomes min(1, 2) = 1.
    const int last = lastSubItem(index);
    const int gone = last - index + 1;
    m_rows.erase(m_rows.begin() + index, m_rows.begin() + last + 1);
    notify(Change::Removed, index, gone);
    // Also covers no highlight, as -1 is below every valid index.
    if (m_listIndex < index)
        return gone;
    if (m_listIndex > last)
        m_listIndex -= gone;
    else // the highlighted row went: the row now in its place takes the highlight
        m_listIndex = m_rows.empty() ? -1 : std::min(index, count() - 1);
    // Told even when the number stays the same, because a different row may now stand behind it.
    notify(Change::Highlight, m_listIndex, 0);
    return gone;
}

QString OutlineModel::text(int index) const {
    return valid(index) ? m_rows[index].text : QString();
}

void OutlineModel::setText(int index, const QString& text) {
    if (!valid(index))
        return;
    m_rows[index].text = text;
    notify(Change::Changed, index, 1);
}

int OutlineModel::indent(int index) const {
    return valid(index) ? m_rows[index].level : 0;
}

void OutlineModel::setIndent(int index, int level) {
    // A row given the level it has changes nothing: the control would otherwise list every
    // shown row again to find that out (a work's outline sets its first row's level at each show).
    if (!valid(index) || m_rows[index].level == std::max(level, 1))
        return;
    m_rows[index].level = std::max(level, 1);
    notify(Change::Changed, index, 1);
}

const std::any& OutlineModel::key(int index) const {
    return valid(index) ? m_rows[index].key : kNoKey;
}

// The observer is not told of a new key.
void OutlineModel::setKey(int index, std::any key) {
    if (valid(index))
        m_rows[index].key = std::move(key);
}

bool OutlineModel::expanded(int index) const {
    return valid(index) && m_rows[index].expanded;
}

void OutlineModel::setExpanded(int index, bool on) {
    if (!valid(index) || m_rows[index].expanded == on)
        return;
    m_rows[index].expanded = on;
    notify(Change::Folded, index, 1);
}

bool OutlineModel::isVisible(int index) const {
    if (!valid(index))
        return false;
    // The row's own flag plays no part; one collapsed parent at any depth hides it.
    for (int p = parent(index); p >= 0; p = parent(p))
        if (!m_rows[p].expanded)
            return false;
    return true;
}

bool OutlineModel::hasSubItems(int index) const {
    return valid(index) && index + 1 < count() && m_rows[index + 1].level > m_rows[index].level;
}

int OutlineModel::lastSubItem(int index) const {
    if (!valid(index))
        return index;
    const int level = m_rows[index].level;
    int last = index;
    while (last + 1 < count() && m_rows[last + 1].level > level)
        ++last;
    return last;
}

int OutlineModel::parent(int index) const {
    if (!valid(index))
        return -1;
    const int level = m_rows[index].level;
    // Levels may skip: with 1,3,2 the parent of row 2 is row 0, since row 1 is deeper.
    for (int i = index - 1; i >= 0; --i)
        if (m_rows[i].level < level)
            return i;
    return -1;
}

QString OutlineModel::fullPath(int index, const QString& separator) const {
    if (!valid(index))
        return QString();
    QStringList parts{m_rows[index].text};
    for (int p = parent(index); p >= 0; p = parent(p))
        parts.prepend(m_rows[p].text);
    return parts.join(separator);
}

void OutlineModel::setListIndex(int index) {
    // Every bad index becomes -1, so clearing a highlight that is already absent tells nothing.
    const int now = valid(index) ? index : -1;
    if (now == m_listIndex)
        return;
    m_listIndex = now;
    notify(Change::Highlight, m_listIndex, 0);
}

} // namespace ui
