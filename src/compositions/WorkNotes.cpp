/*
 * Reads and writes a work's titled notes. Finding, rewriting and deleting share one primary-key
 * seek, which moves the current row of the shared g_tblWorkNotes handle; listing the titles runs
 * on a second connection and leaves that row alone.
 */
#include "compositions/WorkNotes.h"

#include "core/CatalogueTables.h"
#include "reference/PersonNotes.h"

namespace {

// The seek goes by the handle's current index, so the index is set first each time. On a match the
// handle stays on the row for the caller to read, edit or delete.
bool seekNote(const QString& composer, const QString& workTitle, const QString& title) {
    g_tblWorkNotes.setIndex(QStringLiteral("PrimaryKey"));
    g_tblWorkNotes.seek(vdb::SeekOp::Equal, {composer, workTitle, title});
    return !g_tblWorkNotes.noMatch();
}

} // namespace

QStringList WorkNoteTitles(const QString& composer, const QString& workTitle) {
    // The titles only fill the list; nothing edits through this read, so a forward query
    // spares the dynaset's copy of every row key. Its statement is kept between shows.
    vdb::Database db = g_db.secondConnection(vdb::OpenMode::ReadOnly);
    vdb::Query q = db.prepareQuery(
        QStringLiteral("SELECT Title FROM WorkNotes WHERE Composer = ? AND WorkTitle = ?"));
    q.run({composer, workTitle});
    QStringList titles;
    while (q.next())
        titles.append(q.text(0));
    return titles;
}

bool FindWorkNote(const QString& composer, const QString& workTitle, const QString& title,
                  QString* text) {
    if (!seekNote(composer, workTitle, title))
        return false;
    // A Null note reads as an empty string; when no row matches, the caller's string is left
    // untouched.
    if (text) {
        const vdb::Value v = g_tblWorkNotes.field(QStringLiteral("Notes"));
        *text = v.isNull() ? QString() : v.toString();
    }
    return true;
}

void AddWorkNote(const QString& composer, const QString& workTitle, const QString& title,
                 const QString& text) {
    g_tblWorkNotes.addNew();
    // The key is trimmed here but not in the seeks: "Ab " is stored as "Ab".
    g_tblWorkNotes.setField(QStringLiteral("Composer"), composer.trimmed());
    g_tblWorkNotes.setField(QStringLiteral("WorkTitle"), workTitle.trimmed());
    WriteNoteRow(g_tblWorkNotes, title, text);
}

bool RewriteWorkNote(const QString& composer, const QString& workTitle, const QString& savedTitle,
                     const QString& title, const QString& text) {
    // Sought by the saved title, since the new one may differ; Composer and WorkTitle are not set
    // again.
    if (!seekNote(composer, workTitle, savedTitle))
        return false;
    g_tblWorkNotes.edit();
    WriteNoteRow(g_tblWorkNotes, title, text);
    return true;
}

bool DeleteWorkNoteRow(const QString& composer, const QString& workTitle, const QString& title) {
    if (!seekNote(composer, workTitle, title))
        return false;
    g_tblWorkNotes.deleteRecord();
    return true;
}
