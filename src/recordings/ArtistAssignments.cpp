/*
 * Loads a recording's artists, selections and assignment rows into one table of flags, and later
 * writes back only the flags that differ. Both directions use the same positions: i is the place
 * in artists, j the place in selections, so the marks passed to the save must follow the order of
 * the loaded lists. The shared table handles are set to the primary key before each walk or seek.
 */
#include "recordings/ArtistAssignments.h"

#include "core/CatalogueTables.h"
#include "core/KeyedRows.h"

using vdb::SeekOp;

namespace {

const QString kPrimaryKey = QStringLiteral("PrimaryKey");

QList<AssignmentSelection> ReadSelections(const QString& label, const QString& id) {
    vdb::Recordset& selections = g_tblRecordingSelections;
    selections.setIndex(kPrimaryKey);
    QList<AssignmentSelection> out;
    for (const KeyValues& v : CollectRows(
             selections, SeekOp::GreaterEqual, {label, id}, 2,
             {QStringLiteral("WorkSequence"), QStringLiteral("Composer"), QStringLiteral("Title")}))
        out.append({int16_t(v.at(0).toInt()), v.at(1).toString(), v.at(2).toString()});
    return out;
}

qsizetype IndexOfSeq(const QList<RecordingArtistRow>& artists, std::int64_t seq) {
    for (qsizetype i = 0; i < artists.size(); ++i)
        if (artists.at(i).seq == seq)
            return i;
    return -1;
}

qsizetype IndexOfSelection(const QList<AssignmentSelection>& selections, std::int64_t ws) {
    for (qsizetype j = 0; j < selections.size(); ++j)
        if (selections.at(j).workSequence == ws)
            return j;
    return -1;
}

// A place outside marks counts as unmarked, so a stored flag that marks does not cover is treated
// as a removal.
bool MarkAt(const QList<QList<bool>>& marks, qsizetype i, qsizetype j) {
    return i < marks.size() && j < marks.at(i).size() && marks.at(i).at(j);
}

} // namespace

ArtistAssignments LoadArtistAssignments(const QString& label, const QString& id) {
    ArtistAssignments a;
    a.artists = LoadRecordingArtists(label, id);
    a.selections = ReadSelections(label, id);
    // All flags start false, one row per artist and one column per selection, so a found pair can
    // be set by index.
    a.stored = QList<QList<bool>>(a.artists.size(), QList<bool>(a.selections.size(), false));
    vdb::Recordset& assignments = g_tblRecordingArtistSelections;
    assignments.setIndex(kPrimaryKey);
    for (const KeyValues& v :
         CollectRows(assignments, SeekOp::GreaterEqual, {label, id}, 2,
                     {QStringLiteral("Seq"), QStringLiteral("WorkSequence")})) {
        // Seq and WorkSequence need not equal list positions: artists with Seq 2 and 5 sit at 0
        // and 1, so a row with Seq 5 sets a flag in stored[1].
        const qsizetype i = IndexOfSeq(a.artists, v.at(0).toInt());
        const qsizetype j = IndexOfSelection(a.selections, v.at(1).toInt());
        if (i >= 0 && j >= 0)
            a.stored[i][j] = true;
    }
    return a;
}

AssignmentSave SaveArtistAssignments(const QString& label, const QString& id,
                                     const ArtistAssignments& loaded,
                                     const QList<QList<bool>>& marks) {
    AssignmentSave result;
    try {
        // Declared inside the try, so it is destroyed, and an uncommitted save undone, before the
        // handler below runs.
        vdb::ScopedTransaction tx(g_db);
        vdb::Recordset& assignments = g_tblRecordingArtistSelections;
        assignments.setIndex(kPrimaryKey);
        for (qsizetype i = 0; i < loaded.artists.size(); ++i) {
            const RecordingArtistRow& artist = loaded.artists.at(i);
            for (qsizetype j = 0; j < loaded.selections.size(); ++j) {
                const AssignmentSelection& sel = loaded.selections.at(j);
                const bool stored = i < loaded.stored.size() && j < loaded.stored.at(i).size() &&
                                    loaded.stored.at(i).at(j);
                const bool marked = MarkAt(marks, i, j);
                // Stored flags true, false against marks false, true give one deletion and one
                // addition; equal pairs cost no write.
                if (marked == stored)
                    continue;
                if (stored) {
                    assignments.seek(SeekOp::Equal,
                                     {label, id, int(artist.seq), int(sel.workSequence)});
                    // A row that is already gone is no error and is not counted.
                    if (!assignments.noMatch()) {
                        assignments.deleteRecord();
                        ++result.deleted;
                    }
                    continue;
                }
                assignments.addNew();
                assignments.setField(QStringLiteral("Label"), label);
                assignments.setField(QStringLiteral("ID"), id);
                assignments.setField(QStringLiteral("Seq"), int(artist.seq));
                assignments.setField(QStringLiteral("WorkSequence"), int(sel.workSequence));
                assignments.setField(QStringLiteral("ArtistName"), artist.artist.trimmed());
                assignments.setField(QStringLiteral("Instrument"), artist.instrument.trimmed());
                assignments.setField(QStringLiteral("Composer"), sel.composer);
                assignments.setField(QStringLiteral("Title"), sel.title);
                assignments.update();
                ++result.added;
            }
        }
        tx.commit();
    } catch (const vdb::Error& e) {
        if (e.number() != vdb::ErrDuplicateKey)
            throw;
        // The counts gathered so far are dropped, since the rollback took those changes back.
        return {true, 0, 0};
    }
    return result;
}
