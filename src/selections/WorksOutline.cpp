#include <cmath>
#include <exception>

#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "selections/SelectionState.h"

namespace {

const WorksRowKey* KeyOf(const ui::OutlineModel& outline, int row) {
    return std::any_cast<WorksRowKey>(&outline.key(row));
}

bool SameGenre(const vdb::Value& a, const vdb::Value& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return vdb::textEquals(a.toString(), b.toString());
}

// Where the proportional walk over WorksRowMap finds row: the entry's index, or -1. The
// walk starts at the entry the row's place in the outline suggests and steps toward it, so
// it ends wherever the entries run out or the row is passed over.
int EntryOf(const std::vector<WorksRowEntry>& map, int row, int rowCount) {
    const int n = int(map.size());
    if (n == 0 || rowCount <= 0)
        return -1;
    int i = int(std::nearbyint(double(n) * (double(row) / double(rowCount)))) - 1;
    i = qBound(0, i, n - 1);
    const bool down = row < map[size_t(i)].Row;
    while (i >= 0 && i < n) {
        if (map[size_t(i)].Row == row)
            return i;
        if ((row < map[size_t(i)].Row) != down)
            return -1; // passed over: the row has no entry
        i += down ? -1 : 1;
    }
    return -1;
}

} // namespace

// The composer's works in the order of idxComposerGenre (genre, then title), each with its
// movements, read with one statement. "All" lists every work of the composer, those without
// a genre included; a single genre lists the works whose genre equals it.
void SelectionsModel::LoadWorksOutline() {
    platform::BusyPointer busy;
    WorksRowMap.clear();
    outWorks.clear();
    LoadedComposer = ComposerText;
    LoadedGenre = GenreText;
    const bool all = vdb::textEquals(GenreText, QStringLiteral("All"));
    try {
        QString sql = QStringLiteral(
            "SELECT w.Title, w.Identifier, w.Genre, m.Sequence, m.Level, m.Designator, "
            "m.Title1, m.Title2 FROM Works w LEFT JOIN Movements m ON m.Composer = w.Composer "
            "AND m.WorkTitle = w.Title WHERE w.Composer = ?");
        QList<vdb::Value> params{ComposerText};
        if (!all) {
            sql += QStringLiteral(" AND w.Genre = ?");
            params << GenreText;
        }
        sql += QStringLiteral(" ORDER BY w.Genre, w.Title, m.Sequence");
        vdb::Query q = g_db.prepareQuery(sql);
        q.run(params);
        bool firstWork = true;
        vdb::Value previousGenre;
        QString previousTitle;
        while (q.next()) {
            const QString title = q.text(0);
            const bool newWork = firstWork || title != previousTitle;
            if (newWork) {
                const vdb::Value genre = q.value(2);
                if (firstWork || !SameGenre(genre, previousGenre)) {
                    const QString text = genre.isNull() || genre.toString().isEmpty()
                                             ? QStringLiteral("(No type specified)")
                                             : genre.toString();
                    outWorks.addItem(text, 1, -1, WorksRowKey{WorksRowKey::Genre, {}, text, 0});
                    previousGenre = genre;
                }
                const QString identifier = q.text(1);
                QString text = title;
                if (!identifier.isEmpty() && !title.contains(identifier, Qt::CaseInsensitive))
                    text += QStringLiteral(" \\ ") + identifier;
                outWorks.addItem(text, 2, -1, WorksRowKey{WorksRowKey::Work, title, title, 0});
                previousTitle = title;
                firstWork = false;
            }
            if (q.isNull(3))
                continue;
            const int indent = 2 + int(q.integer(4));
            const QString text = SelectionMovementText(q.text(5), q.text(6), q.text(7));
            const auto sequence = int16_t(q.integer(3));
            const int row = outWorks.addItem(
                text, indent, -1, WorksRowKey{WorksRowKey::Movement, title, text, sequence});
            WorksRowMap.push_back({row, indent, sequence});
        }
    } catch (const std::exception& e) {
        platform::shell().beep();
        ShowErrorBox(e);
        return;
    }
    if (outWorks.count() > 0 && !all)
        outWorks.expand(0);
}

// Levels from the rows: the composer box's text, then the genre (a genre row) or the work's
// title without identifier, then the text of each enclosing movement and of the row itself.
void SelectionsModel::SplitWorksPath(int row) {
    WorksLevels = QStringList{ComposerText};
    const WorksRowKey* key = KeyOf(outWorks, row);
    if (!key)
        return;
    if (key->kind == WorksRowKey::Genre) {
        WorksLevels << key->text;
        return;
    }
    WorksLevels << key->title;
    QStringList movements;
    for (int r = row; r >= 0 && outWorks.indent(r) >= 3; r = outWorks.parent(r))
        if (const WorksRowKey* k = KeyOf(outWorks, r))
            movements.prepend(k->text);
    WorksLevels << movements;
}

QString SelectionsModel::LastPathLevel(int row) const {
    const WorksRowKey* key = KeyOf(outWorks, row);
    if (!key)
        return {};
    return key->kind == WorksRowKey::Work ? key->title : key->text;
}

int16_t SelectionsModel::FindMovementSequence(int row) const {
    const int i = EntryOf(WorksRowMap, row, outWorks.count());
    return i < 0 ? int16_t(0) : WorksRowMap[size_t(i)].Sequence;
}

int16_t SelectionsModel::FindAncestorMovementSequence(int indent) const {
    const int row = outWorks.listIndex();
    int i = EntryOf(WorksRowMap, row, outWorks.count());
    if (i < 0)
        return 0;
    // Never past the first movement of the row's own work: its rows are consecutive entries
    // whose rows follow one another without a gap.
    for (; i >= 0; --i) {
        const WorksRowEntry& e = WorksRowMap[size_t(i)];
        if (e.Indent == indent)
            return e.Sequence;
        if (i > 0 && WorksRowMap[size_t(i - 1)].Row != e.Row - 1)
            break;
    }
    return 0;
}
