#include "reference/PersonRename.h"

#include <QByteArray>
#include <QList>
#include <optional>

#include "core/CatalogueTables.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"

namespace {

struct NameColumn {
    vdb::Recordset* table;
    const char* index;
    const char* field;
};

// Rewrites the name in every row of one table that holds the old one. The rows are found on
// an index that begins with the name; a rewritten row moves in that index, so every row is
// marked first and rewritten afterwards, each exactly once.
void RenameInTable(const NameColumn& c, const QString& oldName, const QString& newName) {
    vdb::Recordset& t = *c.table;
    const QString field = QString::fromLatin1(c.field);
    t.setIndex(QString::fromLatin1(c.index));
    t.seek(vdb::SeekOp::GreaterEqual, {vdb::Value(oldName)});
    QList<QByteArray> rows;
    if (!t.noMatch()) {
        while (t.hasCurrent() && vdb::textEquals(t.field(field).toString(), oldName)) {
            rows.append(t.bookmark());
            t.moveNext();
        }
    }
    for (const QByteArray& b : rows) {
        t.setBookmark(b);
        t.edit();
        t.setField(field, vdb::Value(newName));
        t.update();
    }
}

// Runs work inside the open transaction, or in one of its own when none is open.
template <class Work> void InTransaction(Work work) {
    if (g_db.inTransaction()) {
        work();
        return;
    }
    vdb::ScopedTransaction tx(g_db);
    work();
    tx.commit();
}

void RenameComposerRows(const QString& oldName, const QString& newName) {
    const NameColumn tables[] = {
        {&g_tblComposerNotes, "PrimaryKey", "Composer"},
        {&g_tblWorks, "PrimaryKey", "Composer"},
        {&g_tblWorkScore, "PrimaryKey", "Composer"},
        {&g_tblMovements, "PrimaryKey", "Composer"},
        {&g_tblWorkNotes, "PrimaryKey", "Composer"},
        {&g_tblRecordingSelections, "idxComposer", "Composer"},
        {&g_tblRecordingArtistSelections, "idxCompArtist", "Composer"},
    };
    for (const NameColumn& c : tables)
        RenameInTable(c, oldName, newName);
}

void RenameArtistRows(const QString& oldName, const QString& newName) {
    const NameColumn tables[] = {
        {&g_tblArtistNotes, "PrimaryKey", "ArtistName"},
        {&g_tblRecordingArtists, "idxArtistName", "ArtistName"},
        {&g_tblRecordingArtistSelections, "idxArtistName", "ArtistName"},
    };
    for (const NameColumn& c : tables)
        RenameInTable(c, oldName, newName);
}

vdb::Recordset& PersonTable(PersonKind kind) {
    return kind == PersonKind::Composer ? g_tblComposers : g_tblArtists;
}

} // namespace

void RenameComposerEverywhere(const QString& oldName, const QString& newName) {
    platform::shell().setStatusText(QString());
    InTransaction([&] { RenameComposerRows(oldName, newName); });
}

void RenameArtistEverywhere(const QString& oldName, const QString& newName) {
    InTransaction([&] { RenameArtistRows(oldName, newName); });
}

void RenamePersonEverywhere(PersonKind kind, const QString& oldName, const QString& newName) {
    if (kind == PersonKind::Composer)
        RenameComposerEverywhere(oldName, newName);
    else
        RenameArtistEverywhere(oldName, newName);
}

void SavePersonRow(PersonKind kind, PersonSaveMode mode, const QString& oldName,
                   const PersonFields& boxes, bool cascade) {
    vdb::Recordset& table = PersonTable(kind);
    vdb::ScopedTransaction tx(g_db);
    if (mode == PersonSaveMode::Edit) {
        if (!FindPersonRecord(table, oldName))
            throw vdb::Error(vdb::ErrNoCurrentRecord, QStringLiteral("No current record."));
        table.edit();
    } else {
        table.addNew();
    }
    try {
        WritePersonFields(table, kind, boxes);
        table.update();
    } catch (...) {
        if (table.editMode() != vdb::EditMode::None)
            table.cancelUpdate();
        throw;
    }
    if (cascade)
        RenamePersonEverywhere(kind, oldName, boxes[pfName].trimmed());
    tx.commit();
}
