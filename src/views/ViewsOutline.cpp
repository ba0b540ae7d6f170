#include "views/ViewsOutline.h"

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
    m_keys.push_back(std::move(keys));
    return at;
}

ViewRowKeys ViewsOutline::keys(int row) const {
    const int* k = std::any_cast<int>(&m_model.key(row));
    return k && *k >= 0 && size_t(*k) < m_keys.size() ? m_keys[size_t(*k)] : ViewRowKeys();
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
