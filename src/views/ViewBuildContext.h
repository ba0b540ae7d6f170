#pragma once
// What one build of a view works with: the catalogue, the category, the item and the path,
// the point to resume at, the outline and the recording map; and what it hands back to the
// engine when the outline is full.
//
// A builder declares each top-level group's position in the view's order (startGroup) right
// before the group's top-level row, and adds every row through add or addRecording. Counting
// happens here, per row, so that a part dropped or shown again is never counted twice and
// the last part of a view can show the whole view's counts.
//
// Resuming inside a group: a group larger than the outline is shown in pieces. The builder is
// simply run again from that group; the rows of it already shown are passed over, except the
// ancestors of the first row not yet shown, which come again so the row has its place.

#include <QList>
#include <QString>
#include <array>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "platform/db/Database.h"
#include "views/ViewRows.h"
#include "views/ViewsOutline.h"

namespace views {

struct ViewPair;

// Counts of up to four kinds of rows, as each view's counts text lists them.
using ViewCounts = std::array<int, 4>;

ViewCounts operator+(const ViewCounts& a, const ViewCounts& b);

// Where a view goes on: a top-level group given by its position in the view's order (the
// values of the ordering fields; none for the view's start), the rows of that group already
// shown, and the counts of everything shown before.
struct ViewResumePoint {
    QList<vdb::Value> group;
    int skip = 0;
    ViewCounts carried{};
    bool atStart() const { return group.isEmpty() && skip == 0; }
};

// How a recording row enters the recording map.
enum class RecordingEntry {
    Alone,     // the entry covers the recording row
    Span,      // the entry covers the row and the rows after it, up to the next recording
    SpanMerge, // as Span, continuing the last entry when it is the same recording
};

// The recording a recording row shows, as Recordings holds it.
struct RecordingRef {
    QString label;
    QString id;
    QString title;
};

class ViewBuildContext {
public:
    ViewBuildContext(vdb::Database catalogue, const ViewPair& pair, const QString& item,
                     const ViewResumePoint& from, ViewsOutline& outline, RecordingRowMap& map);

    const ViewPair& pair() const { return m_pair; }
    const QString& category() const;
    const QString& path() const;
    const QString& item() const { return m_item; }
    const ViewResumePoint& resumePoint() const { return m_from; }
    // The position to start at: empty for the view's start.
    const QList<vdb::Value>& resumeGroup() const { return m_from.group; }

    // A statement of this build, prepared on first use. sql is a literal of the builders.
    vdb::Query& query(const char* sql);
    // The texts this build meets again out of order (labels, titles, names), each made once.
    vdb::TextPool& texts() { return m_texts; }

    // The position of the group whose top-level row is added next (at most two values). A
    // braced list, kept without an allocation: many views start a group at every row.
    void startGroup(std::initializer_list<vdb::Value> position);
    // Adds a row, counted in slot (none when slot < 0). Throws ViewsOutlineFull.
    void add(const QString& text, int indent, ViewRowKeys keys, int slot = -1);
    void addRecording(const QString& text, int indent, const RecordingRef& recording,
                      RecordingEntry entry, int slot);
    // The rows of a recording's subtree are done: its map entry ends at the last row added.
    void closeRecordingSpan();

    const ViewCounts& counts() const { return m_counts; }

    // After ViewsOutlineFull: trims the outline as the part requires and answers where the
    // next part starts. Throws vdb::Error when the outline cannot show even one more row.
    ViewResumePoint cutAtOverflow();

private:
    struct Pending {
        bool present = false;
        QString text;
        int indent = 1;
        ViewRowKeys keys;
        QString title;
        RecordingEntry entry = RecordingEntry::Alone;
        bool recording = false;
    };
    struct GroupPosition {
        std::array<vdb::Value, 2> values;
        size_t size = 0;
        QList<vdb::Value> toList() const {
            return QList<vdb::Value>(values.begin(), values.begin() + qsizetype(size));
        }
    };
    struct GroupMark {
        GroupPosition position;
        ViewCounts countsBefore{};
    };

    // A row of the outline; title is the recording's for a recording row, null otherwise.
    // Rows are placed straight from the builder's texts: only the rows passed over when a
    // part resumes are kept as Pending.
    void place(const QString& text, int indent, ViewRowKeys&& keys, const QString* title,
               RecordingEntry entry, int slot, bool counted);
    void placeAncestors(int indent);
    void remember(Pending row);

    vdb::Database m_db;
    const ViewPair& m_pair;
    QString m_item;
    ViewResumePoint m_from;
    ViewsOutline& m_outline;
    RecordingRowMap& m_map;
    std::unordered_map<const char*, vdb::Query> m_queries;
    vdb::TextPool m_texts;

    ViewCounts m_counts{};
    GroupPosition m_groupPosition;
    // The groups whose top-level row is in the outline: how many, and the last, which a full
    // outline drops.
    int m_groupsShown = 0;
    GroupMark m_lastGroup;
    int m_groupsStarted = 0;
    int m_rowInGroup = 0; // rows of the current group the builder has given so far
    int m_skip = 0;       // rows of the first group to pass over
    int m_newRows = 0;    // rows this part shows for the first time
    bool m_spanOpen = false;
    std::vector<Pending> m_passed; // the latest row passed over at each indent
};

} // namespace views
