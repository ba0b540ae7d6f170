/*
 * Appends rows to the outline model and keeps what each row stands for in a compact side table.
 * addRow gives the model row an index into m_keys as its payload, and keys follows that index
 * back, rebuilding the full record on each call. Since the index travels with its row, removals
 * leave the table alone; its entries stay until clear.
 */
#include "views/ViewsOutline.h"

#include <iterator>

namespace views {

ViewsOutline::ViewsOutline(int capacity) {
    m_model.setPathSeparator(QStringLiteral("|"));
    m_model.setCapacity(capacity);
}

int ViewsOutline::addRow(const QString& text, int indent, ViewRowKeys keys) {
    if (m_model.count() >= m_model.capacity())
        throw ViewsOutlineFull();
    const int at = m_model.addItem(text, indent, -1, int(m_keys.size()));
    if (at < 0)
        throw ViewsOutlineFull();
    // Stored once the model has taken the row, so the entry lands at the index just given as
    // payload.
    m_keys.push_back(store(std::move(keys)));
    return at;
}

namespace {
// The text fields of a row's keys, in order.
constexpr QString ViewRowKeys::*kFields[] = {&ViewRowKeys::composer, &ViewRowKeys::work,
                                             &ViewRowKeys::artist, &ViewRowKeys::label,
                                             &ViewRowKeys::id};
} // namespace

ViewsOutline::StoredKeys ViewsOutline::store(ViewRowKeys&& keys) {
    StoredKeys s;
    s.kind = keys.kind;
    // Null, not empty, marks a field as unused: an empty but non-null text takes a slot.
    int texts = 0;
    for (QString ViewRowKeys::*field : kFields)
        texts += (keys.*field).isNull() ? 0 : 1;
    if (texts > 2) {
        s.whole = int(m_whole.size());
        m_whole.push_back(std::move(keys));
        return s;
    }
    // A recording with label and id fills first and second and sets bits 3 and 4, so fields is 8 +
    // 16 = 24; restore walks the same field order to put them back.
    QString* next = &s.first;
    for (size_t f = 0; f < std::size(kFields); ++f) {
        QString& text = keys.*kFields[f];
        if (text.isNull())
            continue;
        *next = std::move(text);
        next = &s.second;
        s.fields |= (1u << f);
    }
    return s;
}

ViewRowKeys ViewsOutline::restore(const StoredKeys& s) const {
    if (s.whole >= 0)
        return m_whole[size_t(s.whole)];
    ViewRowKeys keys;
    keys.kind = s.kind;
    const QString* next = &s.first;
    for (size_t f = 0; f < std::size(kFields); ++f)
        if (s.fields & (1u << f)) {
            keys.*kFields[f] = *next;
            next = &s.second;
        }
    return keys;
}

ViewRowKeys ViewsOutline::keys(int row) const {
    const int* k = std::any_cast<int>(&m_model.key(row));
    return k && *k >= 0 && size_t(*k) < m_keys.size() ? restore(m_keys[size_t(*k)]) : ViewRowKeys();
}

int ViewsOutline::RemoveLastGroup() {
    for (int i = m_model.count() - 1; i >= 0; --i)
        if (m_model.indent(i) == 1)
            return m_model.removeItem(i);
    return 0;
}

int ViewsOutline::groupCount() const {
    int n = 0;
    for (int i = 0; i < m_model.count(); ++i)
        if (m_model.indent(i) == 1)
            ++n;
    return n;
}

} // namespace views
