#include "compositions/WorkDelete.h"

#include <array>

#include "core/CatalogueTables.h"
#include "core/KeyedRows.h"
#include "core/SetCascades.h"
#include "core/SharedState.h"

namespace {

const QString kOfWork = QStringLiteral("Composer = ?1 AND WorkTitle = ?2");
const QString kSelectionsOfWork = QStringLiteral("Composer = ?1 AND Title = ?2");
// A movement time or an assignment belongs to the selection whose number it carries, whatever
// work it names; these are the rows of the selections that go.
const QString kRowsOfDoomedSelections =
    QStringLiteral("(Label, ID, WorkSequence) IN (SELECT Label, ID, WorkSequence FROM "
                   "RecordingSelections WHERE Composer = ?1 AND Title = ?2)");
// The work's own tables, emptied after the recordings, the Works row last.
constexpr std::array<const char*, 3> kWorkChildTables{"WorkNotes", "WorkScore", "Movements"};

int32_t CountRows(vdb::Database& db, const QString& table, const QString& condition,
                  const WorkKey& work) {
    vdb::Recordset rs = db.openDynaset(
        QStringLiteral("SELECT Count(*) AS N FROM \"%1\" WHERE %2").arg(table, condition),
        {work.Composer, work.Title});
    return rs.eof() ? 0 : int32_t(rs.field(QStringLiteral("N")).toInt());
}

} // namespace

WorkDeleteCounts CountWorkRows(const WorkKey& work) {
    vdb::Database second = g_db.secondConnection(vdb::OpenMode::ReadOnly);
    WorkDeleteCounts c;
    c.Movements = CountRows(second, QStringLiteral("Movements"), kOfWork, work);
    c.Score = CountRows(second, QStringLiteral("WorkScore"), kOfWork, work);
    c.Notes = CountRows(second, QStringLiteral("WorkNotes"), kOfWork, work);
    c.Selections =
        CountRows(second, QStringLiteral("RecordingSelections"), kSelectionsOfWork, work);
    return c;
}

QString WorkDeleteQuestion(const WorkDeleteCounts& c) {
    QString text = QStringLiteral("This Work has ") + QString::number(c.Movements) +
                   QStringLiteral(" Movements, ") + QString::number(c.Score) +
                   QStringLiteral(" Score records, and ") + QString::number(c.Notes) +
                   QStringLiteral(" Notes which will be deleted. ") + g_sLF;
    if (c.Selections > 0)
        text += QStringLiteral("In addition, it is a selection on ") +
                QString::number(c.Selections) +
                QStringLiteral(" recordings for which it will be de-selected.") + g_sLF;
    return text + g_sLF + QStringLiteral("Continue with Delete?");
}

QString WorkDeleteMissingText() {
    return QStringLiteral("Can't find Work record. ") + g_sLF +
           QStringLiteral("Serious problems here.");
}

void DeselectWorkFromRecordings(const WorkKey& work) {
    const QList<vdb::Value> key{work.Composer, work.Title};
    // The new numbers are planned while the doomed selections are still there: in each
    // recording the kept selections above its lowest lost one move down onto the numbers
    // from that one up, in their order.
    Renumbering seqs(g_db, {QStringLiteral("Label"), QStringLiteral("ID")},
                     QStringLiteral("WorkSequence"));
    seqs.planGapClosing(QStringLiteral("RecordingSelections"), kSelectionsOfWork, key);
    DeleteRowsWhere(g_db, QStringLiteral("RecordingMvtTimes"), kRowsOfDoomedSelections, key);
    DeleteRowsWhere(g_db, QStringLiteral("RecordingArtistSelections"), kRowsOfDoomedSelections,
                    key);
    DeleteRowsWhere(g_db, QStringLiteral("RecordingSelections"), kSelectionsOfWork, key);
    // The rows carrying a selection's number follow it before the selection itself moves.
    seqs.apply(QStringLiteral("RecordingMvtTimes"));
    seqs.apply(QStringLiteral("RecordingArtistSelections"));
    seqs.apply(QStringLiteral("RecordingSelections"));
}

WorkDeleteResult DeleteStoredWork(const WorkKey& work) {
    WorkDeleteResult result;
    QByteArray before;
    try {
        if (!SeekStoredWork(work)) {
            result.outcome = WorkDeleteResult::Outcome::NotFound;
            return result;
        }
        before = g_tblWorks.bookmark();
        vdb::ScopedTransaction tx(g_db);
        DeselectWorkFromRecordings(work);
        // Every row of the key, whatever the window loaded: a movement or note left behind
        // would attach itself to a later work of the same key, or make its save fail.
        for (const char* table : kWorkChildTables)
            DeleteRowsWhere(g_db, QLatin1String(table), kOfWork, {work.Composer, work.Title});
        DeleteRowByKey(g_tblWorks, {work.Composer, work.Title});
        tx.commit();
    } catch (const vdb::Error& e) {
        result.errorNumber = e.number();
        result.description = e.description();
        ReturnToBookmark(g_tblWorks, before);
        return result;
    }
    TableChangeStamps.Works = StampNow();
    g_tblWorks.moveLast();
    result.outcome = WorkDeleteResult::Outcome::Deleted;
    return result;
}
