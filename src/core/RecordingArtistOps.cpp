/*
 * Takes one artist out of a recording and renumbers the later ones in two tables. The artist row
 * goes first, then its assignments, and closing the gap comes last. Affected keys are gathered
 * into a list before the rows they name are changed, so edits to key fields cannot disturb the
 * walk that finds them.
 */
#include "core/RecordingArtistOps.h"

#include "core/CatalogueTables.h"
#include "core/KeyedRows.h"

using vdb::SeekOp;
using vdb::Value;

namespace {

const QString kPrimaryKey = QStringLiteral("PrimaryKey");

// Lowers Seq by one in every collected row, which must come in ascending key order.
void lowerSeq(vdb::Recordset& table, const QList<KeyValues>& keys, qsizetype seqAt) {
    // A row is looked up by the key it had when collected, which stays true until its own turn.
    // With 1 deleted from 0..3, row 2 becomes 1 and then 3 becomes 2; in the opposite order 3
    // would run into the 2 still present.
    for (const KeyValues& key : keys) {
        const std::int64_t seq = key.at(seqAt).toInt();
        SetFieldByKey(table, key, QStringLiteral("Seq"), Value(static_cast<long long>(seq - 1)));
    }
}

} // namespace

void DeleteRecordingArtist(const QString& label, const QString& id, std::int16_t seq) {
    vdb::Recordset& artists = g_tblRecordingArtists;
    artists.setIndex(kPrimaryKey);
    DeleteRowByKey(artists, {label, id, int(seq)});

    vdb::Recordset& assignments = g_tblRecordingArtistSelections;
    assignments.setIndex(kPrimaryKey);
    const QList<KeyValues> rows =
        CollectRows(assignments, SeekOp::GreaterEqual, {label, id, int(seq)}, 3,
                    {QStringLiteral("Label"), QStringLiteral("ID"), QStringLiteral("Seq"),
                     QStringLiteral("WorkSequence")});
    for (const KeyValues& key : rows)
        DeleteRowByKey(assignments, key);

    // Comes last because seq must already be vacant in both tables: a row still numbered seq would
    // be lowered too.
    CloseArtistSeqGap(label, id, seq);
}

void CloseArtistSeqGap(const QString& label, const QString& id, std::int16_t seq) {
    vdb::Recordset& artists = g_tblRecordingArtists;
    artists.setIndex(kPrimaryKey);
    lowerSeq(artists,
             CollectRows(artists, SeekOp::GreaterEqual, {label, id, int(seq)}, 2,
                         {QStringLiteral("Label"), QStringLiteral("ID"), QStringLiteral("Seq")}),
             2);

    vdb::Recordset& assignments = g_tblRecordingArtistSelections;
    assignments.setIndex(kPrimaryKey);
    lowerSeq(assignments,
             CollectRows(assignments, SeekOp::GreaterEqual, {label, id, int(seq)}, 2,
                         {QStringLiteral("Label"), QStringLiteral("ID"), QStringLiteral("Seq"),
                          QStringLiteral("WorkSequence")}),
             2);
}
