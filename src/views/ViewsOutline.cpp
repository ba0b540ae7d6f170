#include "views/ViewsOutline.h"

namespace views {

ViewsOutline::ViewsOutline(int capacity) {
    m_model.setPathSeparator(QStringLiteral("|"));
    m_model.setCapacity(capacity);
}

int ViewsOutline::addRow(const QString& text, int indent, const ViewRowKeys& keys) {
    const int at = m_model.addItem(text, indent, -1, keys);
    if (at < 0)
        throw ViewsOutlineFull();
    return at;
}

ViewRowKeys ViewsOutline::keys(int row) const {
    const ViewRowKeys* k = std::any_cast<ViewRowKeys>(&m_model.key(row));
    return k ? *k : ViewRowKeys();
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
