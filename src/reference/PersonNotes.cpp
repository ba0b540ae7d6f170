/*
 * Finds, lists, adds, rewrites and deletes a person's titled notes, the owner kind choosing
 * between two tables that differ in name and person column. Single-row work goes through one
 * shared handle per kind, so a lookup also moves that handle's current row. Adding and rewriting
 * open a buffer and leave WriteNoteRow to fill and write it.
 */
#include "reference/PersonNotes.h"

#include "core/CatalogueTables.h"

namespace {

// Sets the index before each seek because the handle is shared. A hit makes the row current, which
// the read, edit or delete that follows relies on.
bool seekNote(vdb::Recordset& t, const QString& person, const QString& title) {
    t.setIndex(QStringLiteral("PrimaryKey"));
    t.seek(vdb::SeekOp::Equal, {person, title});
    return !t.noMatch();
}

} // namespace

// A refused write leaves no pending buffer behind, so the next seek on the shared handle
// starts clean.
void WriteNoteRow(vdb::Recordset& t, const QString& title, const QString& text) {
    try {
        t.setField(QStringLiteral("Title"), title.trimmed());
        t.setField(QStringLiteral("Notes"), text.trimmed());
        t.update();
    } catch (...) {
        if (t.editMode() != vdb::EditMode::None)
            t.cancelUpdate();
        // Passes the original error on, so the caller still sees why the write was refused.
        throw;
    }
}

vdb::Recordset& NotesTable(NotesOwnerKind kind) {
    return kind == NotesOwnerKind::Composer ? g_tblComposerNotes : g_tblArtistNotes;
}

QString NotesTableName(NotesOwnerKind kind) {
    return kind == NotesOwnerKind::Composer ? QStringLiteral("ComposerNotes")
                                            : QStringLiteral("ArtistNotes");
}

QString NotesPersonColumn(NotesOwnerKind kind) {
    return kind == NotesOwnerKind::Composer ? QStringLiteral("Composer")
                                            : QStringLiteral("ArtistName");
}

QStringList PersonNoteTitles(NotesOwnerKind kind, const QString& person) {
    vdb::Database db = g_db.secondConnection(vdb::OpenMode::ReadOnly);
    // The person is bound as a parameter, so an apostrophe in a name needs no escaping. Without an
    // ORDER BY the titles come in no promised order.
    vdb::Recordset rs = db.openDynaset(QStringLiteral("SELECT Title FROM %1 WHERE %2 = ?")
                                           .arg(NotesTableName(kind), NotesPersonColumn(kind)),
                                       {person});
    QStringList titles;
    while (rs.hasCurrent()) {
        titles.append(rs.field(QStringLiteral("Title")).toString());
        rs.moveNext();
    }
    return titles;
}

bool FindPersonNote(NotesOwnerKind kind, const QString& person, const QString& title,
                    QString* text) {
    vdb::Recordset& t = NotesTable(kind);
    // On a miss the caller's text is left untouched, not cleared.
    if (!seekNote(t, person, title))
        return false;
    if (text)
        *text = t.field(QStringLiteral("Notes")).toString();
    return true;
}

void AddPersonNote(NotesOwnerKind kind, const QString& person, const QString& title,
                   const QString& text) {
    vdb::Recordset& t = NotesTable(kind);
    t.addNew();
    t.setField(NotesPersonColumn(kind), person);
    WriteNoteRow(t, title, text);
}

bool RewritePersonNote(NotesOwnerKind kind, const QString& person, const QString& savedTitle,
                       const QString& title, const QString& text) {
    vdb::Recordset& t = NotesTable(kind);
    // Seeks by the title as stored; a different new title then changes the key of this same row,
    // and the person column stays as it was.
    if (!seekNote(t, person, savedTitle))
        return false;
    t.edit();
    WriteNoteRow(t, title, text);
    return true;
}

bool DeletePersonNote(NotesOwnerKind kind, const QString& person, const QString& title) {
    vdb::Recordset& t = NotesTable(kind);
    if (!seekNote(t, person, title))
        return false;
    t.deleteRecord();
    return true;
}
