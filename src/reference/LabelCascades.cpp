#include "reference/LabelCascades.h"

#include <QStringList>

#include "core/CatalogueTables.h"
#include "core/KeyedRows.h"
#include "core/NameCaches.h"
#include "core/SetCascades.h"
#include "core/SharedState.h"

namespace {

// Collects the full keys of the rows whose leading PrimaryKey field equals value, first
// noting whether a seek at or after value finds any row at all.
QList<KeyValues> LeadingKeyRows(vdb::Recordset& table, const QString& value, KeyWalk& walk) {
    table.setIndex(QStringLiteral("PrimaryKey"));
    table.seek(vdb::SeekOp::GreaterEqual, {value});
    walk.foundAtOrAfter = !table.noMatch();
    if (!walk.foundAtOrAfter)
        return {};
    return CollectRows(table, vdb::SeekOp::GreaterEqual, {value}, 1, table.indexFields());
}

// The six recording tables in the order both label cascades visit them.
const QStringList& LabelledRecordingTables() {
    static const QStringList tables = {QStringLiteral("Recordings"),
                                       QStringLiteral("RecordingSelections"),
                                       QStringLiteral("RecordingMvtTimes"),
                                       QStringLiteral("RecordingArtists"),
                                       QStringLiteral("RecordingArtistSelections"),
                                       QStringLiteral("RecordingNotes")};
    return tables;
}

const QString kLabelField = QStringLiteral("Label");

// A failed Labels write: the pending edit is dropped, and a duplicate name is the caller's
// to report; any other error goes on to the window.
LabelSave DuplicateOrRethrow(const vdb::Error& e) {
    if (g_tblLabels.editMode() != vdb::EditMode::None)
        g_tblLabels.cancelUpdate();
    if (e.number() == vdb::ErrDuplicateKey)
        return LabelSave::Duplicate;
    throw e;
}

} // namespace

KeyWalk RewriteLeadingKey(vdb::Recordset& table, const QString& oldValue, const QString& newValue) {
    KeyWalk walk;
    const QList<KeyValues> rows = LeadingKeyRows(table, oldValue, walk);
    const QString leadingField = table.indexFields().first();
    for (const KeyValues& key : rows) {
        SetFieldByKey(table, key, leadingField, newValue);
        ++walk.rows;
    }
    return walk;
}

KeyWalk DeleteByLeadingKey(vdb::Recordset& table, const QString& value) {
    KeyWalk walk;
    for (const KeyValues& key : LeadingKeyRows(table, value, walk)) {
        DeleteRowByKey(table, key);
        ++walk.rows;
    }
    return walk;
}

// Both cascades change all rows of the label in a table with one statement: a label of
// ten thousand recordings is hundreds of thousands of rows, far too many to seek one by one.
void RenameLabelEverywhere(const QString& oldLabel, const QString& newLabel) {
    // Nothing at or after the label in Recordings: no recording table holds it.
    if (!AnyRowAtOrAfter(g_db, LabelledRecordingTables().first(), kLabelField, oldLabel))
        return;
    for (const QString& table : LabelledRecordingTables())
        RewriteKeyValue(g_db, table, kLabelField, oldLabel, newLabel);
}

int DeleteLabelEverywhere(const QString& label) {
    if (!AnyRowAtOrAfter(g_db, LabelledRecordingTables().first(), kLabelField, label))
        return 0;
    int recordings = -1;
    for (const QString& table : LabelledRecordingTables()) {
        const int rows = DeleteKeyRows(g_db, table, kLabelField, label);
        if (recordings < 0)
            recordings = rows;
    }
    return recordings;
}

LabelSave AddLabel(const QString& labelText, const QString& recordCoText) {
    if (labelText.isEmpty())
        return LabelSave::Blank;
    const QString label = labelText.trimmed();
    try {
        g_tblLabels.addNew();
        g_tblLabels.setField(QStringLiteral("LabelName"), label);
        g_tblLabels.setField(QStringLiteral("RecordCo"), recordCoText.trimmed());
        g_tblLabels.update();
    } catch (const vdb::Error& e) {
        return DuplicateOrRethrow(e);
    }
    TableChangeStamps.Labels = StampNow();
    AppendName(label, LabelNames);
    return LabelSave::Saved;
}

LabelSave SaveLabelChanges(const QString& savedLabel, const QString& labelText,
                           const QString& recordCoText) {
    if (labelText.isEmpty())
        return LabelSave::Blank;
    const QString label = labelText.trimmed();
    const QString recordCo = recordCoText.trimmed();
    // A clone of the shared handle: the row a window shows through it stays current.
    vdb::Recordset labels = g_tblLabels.clone();
    try {
        vdb::ScopedTransaction tx(g_db);
        labels.setIndex(QStringLiteral("PrimaryKey"));
        SeekRowOrFail(labels, {savedLabel});
        labels.edit();
        // A spelling corrected in case or accents alone is a rename too: the tables take
        // it as the same label, so it meets no duplicate but the row itself.
        if (label != labels.field(QStringLiteral("LabelName")).toString()) {
            labels.setField(QStringLiteral("LabelName"), label);
            // The recording rows are rewritten while the label row's edit is open; the row
            // itself is written last, so a duplicate name undoes the cascade with it.
            RenameLabelEverywhere(savedLabel, label);
        } else {
            const vdb::Value stored = labels.field(QStringLiteral("RecordCo"));
            if (!stored.isNull() && vdb::textEquals(recordCo, stored.toString())) {
                labels.cancelUpdate();
                return LabelSave::NoChanges; // the transaction rolls back
            }
        }
        labels.setField(QStringLiteral("RecordCo"), recordCo);
        labels.update();
        tx.commit();
    } catch (const vdb::Error& e) {
        return DuplicateOrRethrow(e);
    }
    TableChangeStamps.Labels = StampNow();
    if (label != savedLabel) {
        RemoveName(savedLabel, LabelNames);
        AppendName(label, LabelNames);
    }
    return LabelSave::Saved;
}

int CountLabelRecordings(const QString& label) {
    vdb::Database second = g_db.secondConnection(vdb::OpenMode::ReadOnly);
    vdb::Recordset rs = second.openDynaset(
        QStringLiteral("SELECT Count(*) AS TotalRecs FROM Recordings WHERE Label = ?"), {label});
    if (rs.eof())
        return 0;
    return int(rs.field(QStringLiteral("TotalRecs")).toInt());
}

int DeleteLabel(const QString& label) {
    int recordings = 0;
    {
        vdb::ScopedTransaction tx(g_db);
        vdb::Recordset labels = g_tblLabels.clone(); // the shared handle keeps its row
        labels.setIndex(QStringLiteral("PrimaryKey"));
        SeekRowOrFail(labels, {label});
        labels.deleteRecord();
        recordings = DeleteLabelEverywhere(label);
        tx.commit();
    }
    RemoveName(label, LabelNames);
    TableChangeStamps.Labels = StampNow();
    RecordingCount -= recordings;
    return recordings;
}

QString LabelDeleteQuestion(const QString& label, int recordings) {
    return QStringLiteral("Label '") + label + QStringLiteral("' has ") +
           QString::number(recordings) + QStringLiteral(" Recordings that will be deleted. ") +
           g_sLF + g_sLF + QStringLiteral("Continue with Delete?");
}
