/*
 * Lets the order of a recording's artists be changed in memory and then saved as new Seq numbers.
 * The load numbers the lines from 0, the swaps keep lines and position in step, and the save
 * compares position with storedSeq and renumbers just the artists where they differ.
 */
#include "recordings/ArtistOrder.h"

#include "core/CatalogueTables.h"
#include "core/KeyedRows.h"
#include "recordings/RecordingArtistRows.h"

using vdb::SeekOp;
using vdb::Value;

namespace {

const QString kPrimaryKey = QStringLiteral("PrimaryKey");
// Above every real position (positions stay below 10000), below the 16-bit limit.
constexpr int kParked = 10000;

struct Move {
    int from = 0;
    int to = 0;
};

// The artists whose Seq changes, in ascending stored Seq (the load order).
QList<Move> MovedArtists(const ArtistOrder& order) {
    QList<Move> moves;
    for (qsizetype k = 0; k < order.storedSeq.size(); ++k)
        if (order.position.at(k) != order.storedSeq.at(k))
            moves.append({order.storedSeq.at(k), order.position.at(k)});
    return moves;
}

void SetArtistSeq(const QString& label, const QString& id, int from, int to) {
    vdb::Recordset& artists = g_tblRecordingArtists;
    artists.setIndex(kPrimaryKey);
    SetFieldByKey(artists, {label, id, from}, QStringLiteral("Seq"), to);
}

// Every assignment row of the artist at Seq from gets Seq to. The keys are collected first,
// because each changed row moves within the index being walked.
void SetAssignmentSeq(const QString& label, const QString& id, int from, int to) {
    vdb::Recordset& assignments = g_tblRecordingArtistSelections;
    assignments.setIndex(kPrimaryKey);
    const QList<KeyValues> rows =
        CollectRows(assignments, SeekOp::GreaterEqual, {label, id, from}, 3,
                    {QStringLiteral("Label"), QStringLiteral("ID"), QStringLiteral("Seq"),
                     QStringLiteral("WorkSequence")});
    for (const KeyValues& key : rows)
        SetFieldByKey(assignments, key, QStringLiteral("Seq"), to);
}

} // namespace

bool ArtistOrder::swapLines(int line, int other) {
    if (line < 0 || line >= lines.size() || other < 0 || other >= lines.size())
        return false;
    lines.swapItemsAt(line, other);
    for (int& p : position) {
        if (p == line)
            p = other;
        else if (p == other)
            p = line;
    }
    return true;
}

bool ArtistOrder::moveUp(int line) {
    return swapLines(line, line - 1);
}

bool ArtistOrder::moveDown(int line) {
    return line >= 0 && swapLines(line, line + 1);
}

bool ArtistOrder::anyMoved() const {
    return !MovedArtists(*this).isEmpty();
}

ArtistOrder LoadArtistOrder(const QString& label, const QString& id) {
    ArtistOrder order;
    for (const RecordingArtistRow& a : LoadRecordingArtists(label, id)) {
        QString line = a.artist + QStringLiteral(" \\ ") + a.instrument;
        if (!a.role.isEmpty())
            line += QStringLiteral(" \\ ") + a.role;
        // Taken before the append, so it is the line's own index. Stored Seq 2 and 5 get positions
        // 0 and 1 and so count as moved at once.
        order.position.append(int(order.lines.size()));
        order.lines.append(line);
        order.storedSeq.append(a.seq);
    }
    return order;
}

void SaveArtistOrder(const QString& label, const QString& id, const ArtistOrder& order) {
    const QList<Move> moves = MovedArtists(order);
    vdb::ScopedTransaction tx(g_db);
    // All moves are parked before the first one lands. To swap 0 and 1, they become 10000 and
    // 10001, then 1 and 0; writing 1 directly would meet the row that still holds it.
    for (const Move& m : moves)
        SetArtistSeq(label, id, m.from, m.from + kParked);
    for (const Move& m : moves)
        SetArtistSeq(label, id, m.from + kParked, m.to);
    for (const Move& m : moves)
        SetAssignmentSeq(label, id, m.from, m.from + kParked);
    for (const Move& m : moves)
        SetAssignmentSeq(label, id, m.from + kParked, m.to);
    tx.commit();
}
