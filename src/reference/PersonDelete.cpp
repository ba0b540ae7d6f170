#include "reference/PersonDelete.h"

#include <QMap>
#include <algorithm>

#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/KeyedRows.h"
#include "core/Messages.h"
#include "core/RecordingArtistOps.h"
#include "core/SetCascades.h"
#include "core/SharedState.h"
#include "platform/Shell.h"

using vdb::SeekOp;
using vdb::Value;

namespace {

const QString kPrimaryKey = QStringLiteral("PrimaryKey");

// The rows of one table whose person column holds the name, counted on a second connection.
int32_t countRows(vdb::Database& db, const QString& table, const QString& column,
                  const QString& name) {
    vdb::Recordset rs = db.openDynaset(
        QStringLiteral("SELECT Count(*) AS N FROM %1 WHERE %2 = ?").arg(table, column), {name});
    if (!rs.hasCurrent())
        return 0;
    return static_cast<int32_t>(rs.field(QStringLiteral("N")).toInt());
}

// Moves every collected child row through the map old -> new number of its WorkSequence
// (at position wsAt of the key). The rows come in ascending key order and every new
// number is below its old one, so each row lands on a key that is already free.
void moveThroughMap(vdb::Recordset& table, const QList<KeyValues>& keys, qsizetype wsAt,
                    const QMap<int64_t, int64_t>& renumber) {
    for (const KeyValues& key : keys) {
        const auto it = renumber.constFind(key.at(wsAt).toInt());
        if (it == renumber.constEnd() || it.value() == it.key())
            continue;
        SetFieldByKey(table, key, QStringLiteral("WorkSequence"),
                      Value(static_cast<long long>(it.value())));
    }
}

void showNotFoundBox(const QString& text, int icon, const QString& title) {
    ShowMessage(text, vbOKOnly, icon, title);
}

bool askToDelete(const QString& question) {
    g_iAnswer = int16_t(ShowMessage(question, vbYesNo, vbQuestion, QStringLiteral("Careful!")));
    // Anything but a plain Yes keeps the person.
    return g_iAnswer == vbYes;
}

// The frame of both deletes: the status panel cleared and the busy pointer while it runs,
// any failure reported with the standard error box (the transaction guard inside the body
// has rolled back by then), and on success the stamp, the window's part, the beep and the
// status text.
PersonDeleteOutcome runDelete(TableStamp& stamp, const PersonDeleteHooks& hooks,
                              const std::function<PersonDeleteOutcome()>& body) {
    platform::Shell& sh = platform::shell();
    sh.setStatusText(QString());
    platform::BusyPointer busy;
    PersonDeleteOutcome outcome = PersonDeleteOutcome::Failed;
    try {
        outcome = body();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return PersonDeleteOutcome::Failed;
    }
    if (outcome == PersonDeleteOutcome::Deleted) {
        stamp = StampNow();
        if (hooks.deleted)
            hooks.deleted();
        sh.beep();
        sh.setStatusText(QStringLiteral("Record deleted"));
    }
    return outcome;
}

} // namespace

ComposerDependents CountComposerDependents(const QString& name) {
    vdb::Database db = g_db.secondConnection(vdb::OpenMode::ReadWrite);
    const QString c = QStringLiteral("Composer");
    ComposerDependents n;
    n.composerNotes = countRows(db, QStringLiteral("ComposerNotes"), c, name);
    n.works = countRows(db, QStringLiteral("Works"), c, name);
    n.scores = countRows(db, QStringLiteral("WorkScore"), c, name);
    n.movements = countRows(db, QStringLiteral("Movements"), c, name);
    n.workNotes = countRows(db, QStringLiteral("WorkNotes"), c, name);
    n.selections = countRows(db, QStringLiteral("RecordingSelections"), c, name);
    return n;
}

ArtistDependents CountArtistDependents(const QString& name) {
    vdb::Database db = g_db.secondConnection(vdb::OpenMode::ReadWrite);
    const QString c = QStringLiteral("ArtistName");
    ArtistDependents n;
    n.notes = countRows(db, QStringLiteral("ArtistNotes"), c, name);
    n.recordings = countRows(db, QStringLiteral("RecordingArtists"), c, name);
    n.selections = countRows(db, QStringLiteral("RecordingArtistSelections"), c, name);
    return n;
}

QString ComposerDeleteQuestion(const ComposerDependents& n) {
    const QString& lf = g_sLF;
    return QStringLiteral("This Composer has ") + QString::number(n.works) +
           QStringLiteral(" Works, ") + QString::number(n.movements) +
           QStringLiteral(" Movements, ") + lf + QString::number(n.scores) +
           QStringLiteral(" Scores, ") + QString::number(n.composerNotes) +
           QStringLiteral(" Composer Notes, ") + QString::number(n.workNotes) +
           QStringLiteral(" Work Notes, and") + lf + QString::number(n.selections) +
           QStringLiteral(" Recording Selections which will be deleted. ") + lf +
           QStringLiteral("Continue with Delete?");
}

QString ArtistDeleteQuestion(const ArtistDependents& n) {
    const QString& lf = g_sLF;
    return QStringLiteral("This Artist is attached to ") + QString::number(n.recordings) +
           QStringLiteral(" Recordings, ") + lf + QString::number(n.selections) +
           QStringLiteral(" Recording Selections, ") + QStringLiteral("and ") +
           QString::number(n.notes) + QStringLiteral(" Notes, ") + lf +
           QStringLiteral("all of which will be deleted. ") + lf + lf +
           QStringLiteral("Continue with Delete?");
}

void RenumberRecordingSelections(const QString& label, const QString& id, int16_t firstFreed) {
    const QString L = QStringLiteral("Label"), I = QStringLiteral("ID"),
                  WS = QStringLiteral("WorkSequence");

    // The remaining selections above the first freed number, in order, give the new
    // numbers; the child rows follow their selection through this map.
    // Clones of the shared handles: the rows the windows show through them stay current.
    vdb::Recordset sel = g_tblRecordingSelections.clone();
    sel.setIndex(kPrimaryKey);
    const QList<KeyValues> selections =
        CollectRows(sel, SeekOp::Greater, {label, id, int(firstFreed)}, 2, {L, I, WS});
    if (selections.isEmpty())
        return;
    QMap<int64_t, int64_t> renumber;
    int64_t next = firstFreed;
    for (const KeyValues& key : selections)
        renumber.insert(key.at(2).toInt(), next++);

    vdb::Recordset assign = g_tblRecordingArtistSelections.clone();
    assign.setIndex(kPrimaryKey);
    moveThroughMap(assign,
                   CollectRows(assign, SeekOp::GreaterEqual, {label, id}, 2,
                               {L, I, QStringLiteral("Seq"), WS}),
                   3, renumber);

    vdb::Recordset times = g_tblRecordingMvtTimes.clone();
    times.setIndex(kPrimaryKey);
    moveThroughMap(times,
                   CollectRows(times, SeekOp::Greater, {label, id, int(firstFreed)}, 2,
                               {L, I, WS, QStringLiteral("RecMvtSeq")}),
                   2, renumber);

    sel.setIndex(kPrimaryKey);
    moveThroughMap(sel, selections, 2, renumber);
}

PersonDeleteOutcome DeleteComposer(const QString& name, const PersonDeleteHooks& hooks) {
    return runDelete(TableChangeStamps.Composers, hooks, [&] {
        platform::Shell& sh = platform::shell();
        // A clone: the composer editor's row stays current on the shared handle.
        vdb::Recordset composers = g_tblComposers.clone();
        composers.setIndex(kPrimaryKey);
        composers.seek(SeekOp::Equal, {name});
        if (composers.noMatch()) {
            sh.beep();
            showNotFoundBox(QStringLiteral("Can't find Composer record. ") + g_sLF +
                                QStringLiteral("Database is out of synch."),
                            vbExclamation, QStringLiteral("Varneth"));
            return PersonDeleteOutcome::NotFound;
        }
        if (!askToDelete(ComposerDeleteQuestion(CountComposerDependents(name))))
            return PersonDeleteOutcome::Declined;

        vdb::ScopedTransaction tx(g_db);
        if (hooks.deleting)
            hooks.deleting();
        // Every table loses the composer's rows in one statement each; the selections'
        // numbers are planned before they go, so each recording closes its gap from its
        // lowest lost number.
        for (const char* table : {"ComposerNotes", "WorkNotes", "WorkScore", "Movements", "Works"})
            DeleteKeyRows(g_db, QString::fromLatin1(table), QStringLiteral("Composer"), name);
        const QString doomed = QStringLiteral("\"Composer\" = ?1");
        Renumbering selectionNumbers(g_db, {QStringLiteral("Label"), QStringLiteral("ID")},
                                     QStringLiteral("WorkSequence"));
        selectionNumbers.planGapClosing(QStringLiteral("RecordingSelections"), doomed, {name});
        // Times and assignments go with their selection's number, whatever composer and
        // title an assignment repeats.
        const QString ofDoomedSelections =
            QStringLiteral("(\"Label\", \"ID\", \"WorkSequence\") IN (SELECT \"Label\", \"ID\", "
                           "\"WorkSequence\" FROM \"RecordingSelections\" WHERE ") +
            doomed + u')';
        DeleteRowsWhere(g_db, QStringLiteral("RecordingMvtTimes"), ofDoomedSelections, {name});
        DeleteRowsWhere(g_db, QStringLiteral("RecordingArtistSelections"), ofDoomedSelections,
                        {name});
        DeleteRowsWhere(g_db, QStringLiteral("RecordingSelections"), doomed, {name});
        selectionNumbers.apply(QStringLiteral("RecordingArtistSelections"));
        selectionNumbers.apply(QStringLiteral("RecordingMvtTimes"));
        selectionNumbers.apply(QStringLiteral("RecordingSelections"));

        composers.setIndex(kPrimaryKey);
        DeleteRowByKey(composers, {name});
        tx.commit();
        return PersonDeleteOutcome::Deleted;
    });
}

PersonDeleteOutcome DeleteArtist(const QString& name, const PersonDeleteHooks& hooks) {
    return runDelete(TableChangeStamps.Artists, hooks, [&] {
        const ArtistDependents counts = CountArtistDependents(name);
        if (counts.any() && !askToDelete(ArtistDeleteQuestion(counts)))
            return PersonDeleteOutcome::Declined;

        vdb::ScopedTransaction tx(g_db);
        if (hooks.deleting)
            hooks.deleting();
        vdb::Recordset artists = g_tblArtists.clone(); // the shared handle keeps its row
        artists.setIndex(kPrimaryKey);
        artists.seek(SeekOp::Equal, {name});
        if (artists.noMatch()) {
            showNotFoundBox(QStringLiteral("Serious problems here. ") + g_sLF +
                                QStringLiteral("NoMatch when seeking Artist record to delete it.'"),
                            vbCritical, QStringLiteral("Error!"));
            return PersonDeleteOutcome::NotFound; // the guard rolls the transaction back
        }
        artists.deleteRecord();

        DeleteKeyRows(g_db, QStringLiteral("ArtistNotes"), QStringLiteral("ArtistName"), name);

        // Each of the artist's places on a recording goes with its assignments, and the
        // recording's later artists move up over every gap at once: an artist on a second
        // instrument there leaves two.
        const QString doomed = QStringLiteral("\"ArtistName\" = ?1");
        Renumbering artistNumbers(g_db, {QStringLiteral("Label"), QStringLiteral("ID")},
                                  QStringLiteral("Seq"));
        artistNumbers.planGapClosing(QStringLiteral("RecordingArtists"), doomed, {name});
        DeleteRowsWhere(g_db, QStringLiteral("RecordingArtistSelections"),
                        QStringLiteral("(\"Label\", \"ID\", \"Seq\") IN (SELECT \"Label\", \"ID\", "
                                       "\"Seq\" FROM \"RecordingArtists\" WHERE ") +
                            doomed + u')',
                        {name});
        DeleteRowsWhere(g_db, QStringLiteral("RecordingArtists"), doomed, {name});
        artistNumbers.apply(QStringLiteral("RecordingArtistSelections"));
        artistNumbers.apply(QStringLiteral("RecordingArtists"));
        tx.commit();
        return PersonDeleteOutcome::Deleted;
    });
}
