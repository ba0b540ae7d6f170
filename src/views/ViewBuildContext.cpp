#include "views/ViewBuildContext.h"

#include "views/ViewPairs.h"

namespace views {

ViewCounts operator+(const ViewCounts& a, const ViewCounts& b) {
    ViewCounts sum{};
    for (size_t i = 0; i < sum.size(); ++i)
        sum[i] = a[i] + b[i];
    return sum;
}

ViewBuildContext::ViewBuildContext(vdb::Database catalogue, const ViewPair& pair,
                                   const QString& item, const ViewResumePoint& from,
                                   ViewsOutline& outline, RecordingRowMap& map)
    : m_db(std::move(catalogue)), m_pair(pair), m_item(item), m_from(from), m_outline(outline),
      m_map(map), m_skip(from.skip) {}

const QString& ViewBuildContext::category() const {
    return m_pair.category;
}

const QString& ViewBuildContext::path() const {
    return m_pair.path;
}

vdb::Query& ViewBuildContext::query(const char* sql) {
    auto it = m_queries.find(sql);
    if (it == m_queries.end())
        it = m_queries.emplace(sql, m_db.prepareQuery(QString::fromUtf8(sql))).first;
    return it->second;
}

void ViewBuildContext::startGroup(std::initializer_list<vdb::Value> position) {
    // Only the group the part resumes at has rows shown before.
    if (++m_groupsStarted > 1) {
        m_skip = 0;
        m_passed.clear();
    }
    Q_ASSERT(position.size() <= m_groupPosition.values.size());
    m_groupPosition.size = 0;
    for (const vdb::Value& v : position)
        m_groupPosition.values[m_groupPosition.size++] = v;
    m_rowInGroup = 0;
}

void ViewBuildContext::add(const QString& text, int indent, ViewRowKeys keys, int slot) {
    if (m_rowInGroup < m_skip) {
        Pending row;
        row.present = true;
        row.text = text;
        row.indent = indent;
        row.keys = std::move(keys);
        remember(std::move(row));
        ++m_rowInGroup;
        return;
    }
    placeAncestors(indent);
    place(text, indent, std::move(keys), nullptr, RecordingEntry::Alone, slot, true);
}

void ViewBuildContext::addRecording(const QString& text, int indent, const RecordingRef& recording,
                                    RecordingEntry entry, int slot) {
    ViewRowKeys keys;
    keys.kind = ViewRowKind::Recording;
    keys.label = recording.label;
    keys.id = recording.id;
    if (m_rowInGroup < m_skip) {
        Pending row;
        row.present = true;
        row.text = text;
        row.indent = indent;
        row.keys = std::move(keys);
        row.title = recording.title;
        row.entry = entry;
        row.recording = true;
        remember(std::move(row));
        ++m_rowInGroup;
        return;
    }
    placeAncestors(indent);
    place(text, indent, std::move(keys), &recording.title, entry, slot, true);
}

void ViewBuildContext::remember(Pending row) {
    // Keep the latest row at each indent: when the rows passed over end, those at the
    // indents above the next row are its ancestors.
    const size_t at = size_t(std::max(row.indent, 1) - 1);
    if (m_passed.size() > at + 1)
        m_passed.resize(at + 1);
    if (m_passed.size() < at + 1)
        m_passed.resize(at + 1);
    m_passed[at] = std::move(row);
}

void ViewBuildContext::placeAncestors(int indent) {
    if (m_passed.empty())
        return;
    // The first row not shown before: its ancestors come again first, uncounted.
    std::vector<Pending> ancestors;
    ancestors.swap(m_passed);
    for (Pending& a : ancestors)
        if (a.present && a.indent < indent)
            place(a.text, a.indent, std::move(a.keys), a.recording ? &a.title : nullptr, a.entry,
                  -1, false);
}

void ViewBuildContext::place(const QString& text, int indent, ViewRowKeys&& keys,
                             const QString* title, RecordingEntry entry, int slot, bool counted) {
    const ViewCounts before = m_counts;
    // The map takes the recording's Label and ID before the keys move into the outline.
    const QString label = title ? keys.label : QString();
    const QString id = title ? keys.id : QString();
    const int at = m_outline.addRow(text, indent, std::move(keys));
    if (indent == 1) {
        ++m_groupsShown;
        m_lastGroup = {m_groupPosition, before};
    }
    if (title) {
        if (entry == RecordingEntry::Alone) {
            if (m_spanOpen)
                m_map.CloseLastEntry(at - 1);
            m_spanOpen = false;
            m_map.RegisterRecordingRow(label, id, *title, at);
        } else {
            m_map.BeginRecordingSpan(label, id, *title, at, entry == RecordingEntry::SpanMerge);
            m_spanOpen = true;
        }
    }
    if (m_spanOpen)
        m_map.CloseLastEntry(at);
    if (counted) {
        ++m_rowInGroup;
        ++m_newRows;
        if (slot >= 0 && slot < int(m_counts.size()))
            ++m_counts[size_t(slot)];
    }
}

void ViewBuildContext::closeRecordingSpan() {
    m_spanOpen = false;
}

ViewResumePoint ViewBuildContext::cutAtOverflow() {
    ViewResumePoint next;
    if (m_groupsShown >= 2) {
        // The last group may be incomplete: it goes, and the next part starts with it.
        m_outline.RemoveLastGroup();
        m_map.DropRowsFrom(m_outline.count());
        m_counts = m_lastGroup.countsBefore;
        next.group = m_lastGroup.position.toList();
        next.skip = 0;
    } else {
        // The part's only group is larger than the outline: it stays cut where the outline
        // ended, and the next part starts at the first row not shown.
        if (m_newRows == 0)
            throw vdb::Error(vdb::ErrOverflow,
                             QStringLiteral("The outline cannot hold the rows of this view"));
        next.group = m_groupPosition.toList();
        next.skip = m_rowInGroup;
    }
    next.carried = m_from.carried + m_counts;
    return next;
}

} // namespace views
