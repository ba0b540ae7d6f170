/*
 * Counts a recording's child rows, words the question put before a delete, and removes the
 * recording together with its children. The counts read through a second, read-only connection,
 * while the existence test and the delete share g_tblRecordings and move its current row. The
 * delete looks the row up first, then empties the child tables and removes the recording's row in
 * one transaction, and lowers the shared RecordingCount only after the commit.
 */
#include "recordings/RecordingDelete.h"

#include <array>

#include "core/CatalogueTables.h"
#include "core/KeyedRows.h"
#include "core/SetCascades.h"
#include "core/SharedState.h"

namespace {

// The child tables in the order the delete empties them, the recording's own row last.
constexpr std::array<const char*, 5> kChildTables{"RecordingNotes", "RecordingMvtTimes",
                                                  "RecordingSelections", "RecordingArtists",
                                                  "RecordingArtistSelections"};

// The table name is put into the SQL text because a parameter can stand for a value but not for a
// table; the key's two parts are bound.
int32_t countRows(vdb::Database& db, const char* table, const RecordingKey& key) {
    vdb::Recordset rs =
        db.openDynaset(QStringLiteral("SELECT Count(*) AS N FROM \"%1\" WHERE Label = ? AND ID = ?")
                           .arg(QLatin1String(table)),
                       {key.Label, key.ID});
    return rs.eof() ? 0 : int32_t(rs.field(QStringLiteral("N")).toInt());
}

bool seekRecording(const RecordingKey& key) {
    g_tblRecordings.setIndex(QStringLiteral("PrimaryKey"));
    g_tblRecordings.seek(vdb::SeekOp::Equal, {key.Label, key.ID});
    return !g_tblRecordings.noMatch();
}

} // namespace

// Movement times and assignments are deleted too but not counted here, so the question does not
// mention them.
RecordingChildCounts CountRecordingChildren(const RecordingKey& stored) {
    vdb::Database second = g_db.secondConnection(vdb::OpenMode::ReadOnly);
    RecordingChildCounts counts;
    counts.Artists = countRows(second, "RecordingArtists", stored);
    counts.Selections = countRows(second, "RecordingSelections", stored);
    counts.Notes = countRows(second, "RecordingNotes", stored);
    return counts;
}

QString RecordingDeleteQuestion(const RecordingChildCounts& c) {
    return QStringLiteral("This Recording has ") + QString::number(c.Artists) +
           QStringLiteral(" Artists, ") + QString::number(c.Selections) +
           QStringLiteral(" Selections, and ") + QString::number(c.Notes) +
           QStringLiteral(" Notes which will be deleted. ") + g_sLF +
           QStringLiteral("Continue with Delete?");
}

bool RecordingExists(const RecordingKey& stored) {
    return seekRecording(stored);
}

RecordingDeleteResult DeleteRecording(const RecordingKey& stored) {
    RecordingDeleteResult result;
    QByteArray before;
    try {
        if (!seekRecording(stored)) {
            result.outcome = RecordingDeleteResult::Outcome::NotFound;
            return result;
        }
        // Taken after the seek, so it marks the row about to be deleted, and that is where the
        // error path returns.
        before = g_tblRecordings.bookmark();
        vdb::ScopedTransaction tx(g_db);
        // Every child table by the key, whatever the counts were: a movement time or an
        // assignment whose selection or artist row is missing goes too.
        for (const char* table : kChildTables)
            DeleteRowsWhere(g_db, QLatin1String(table), QStringLiteral("Label = ?1 AND ID = ?2"),
                            {stored.Label, stored.ID});
        DeleteRowByKey(g_tblRecordings, {stored.Label, stored.ID});
        tx.commit();
    } catch (const vdb::Error& e) {
        // The outcome is still Failed, its default. Leaving the try block has already destroyed
        // tx, so the handle is moved back only after the transaction has ended.
        result.errorNumber = e.number();
        result.description = e.description();
        ReturnToBookmark(g_tblRecordings, before);
        return result;
    }
    --RecordingCount;
    result.outcome = RecordingDeleteResult::Outcome::Deleted;
    return result;
}
