#include "reference/PersonRename.h"

#include <initializer_list>

#include "core/CatalogueTables.h"
#include "core/SetCascades.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"

namespace {

// Every row of a table that holds the old name gets the new one in one statement: the
// heavy composers and artists of a large catalogue sit on tens of thousands of rows.
void RenameInTables(std::initializer_list<const char*> tables, const QString& field,
                    const QString& oldName, const QString& newName) {
    for (const char* table : tables)
        RewriteKeyValue(g_db, QString::fromLatin1(table), field, oldName, newName);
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
    RenameInTables({"ComposerNotes", "Works", "WorkScore", "Movements", "WorkNotes",
                    "RecordingSelections", "RecordingArtistSelections"},
                   QStringLiteral("Composer"), oldName, newName);
}

void RenameArtistRows(const QString& oldName, const QString& newName) {
    RenameInTables({"ArtistNotes", "RecordingArtists", "RecordingArtistSelections"},
                   QStringLiteral("ArtistName"), oldName, newName);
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
    // A clone of the shared handle: the row another window shows through it stays current.
    vdb::Recordset table = PersonTable(kind).clone();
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
