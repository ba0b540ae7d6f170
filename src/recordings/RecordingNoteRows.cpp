/*
 * Finds and changes single rows of the notes table through one shared handle. seekNote puts the
 * handle on a row, and edit or deleteRecord then acts on that row, so nothing may move the handle
 * in between. Adding and rewriting both end in writeNote, which turns a duplicate key into a
 * result and passes other database errors on.
 */
#include "recordings/RecordingNoteRows.h"

#include "core/CatalogueTables.h"
#include "core/TitledNotes.h"

namespace {

bool seekNote(const RecordingKey& key, const QString& title) {
    vdb::Recordset& t = g_tblRecordingNotes;
    // Set before each seek, because the handle is shared and the values below follow this index's
    // order: Label, ID, Title.
    t.setIndex(QStringLiteral("PrimaryKey"));
    t.seek(vdb::SeekOp::Equal, {key.Label, key.ID, title});
    return !t.noMatch();
}

// Fills the row that addNew/edit opened and writes it. A refused write leaves no pending
// buffer behind on the shared handle, and a duplicate title is the caller's to report.
NoteRowWrite writeNote(const QString& title, const QString& text) {
    vdb::Recordset& t = g_tblRecordingNotes;
    try {
        t.setField(QStringLiteral("Title"), title);
        t.setField(QStringLiteral("Notes"), text);
        t.update();
    } catch (const vdb::Error& e) {
        // The failed update may already have ended the edit, so the mode is asked first.
        if (t.editMode() != vdb::EditMode::None)
            t.cancelUpdate();
        if (e.number() == vdb::ErrDuplicateKey)
            return NoteRowWrite::Duplicate;
        throw;
    }
    return NoteRowWrite::Saved;
}

} // namespace

bool RecordingNoteChanged(const QString& savedTitle, const QString& savedText,
                          const QString& shownTitle, const QString& shownText) {
    return NoteChanged(savedTitle, savedText, shownTitle, shownText);
}

bool FindRecordingNote(const RecordingKey& key, const QString& title, QString* text) {
    if (!seekNote(key, title))
        return false;
    // A null pointer asks only whether the note exists.
    if (text)
        *text = g_tblRecordingNotes.field(QStringLiteral("Notes")).toString();
    return true;
}

NoteRowWrite AddRecordingNote(const RecordingKey& key, const QString& title, const QString& text) {
    // Tested before addNew, so a refused title opens no edit.
    if (HoldsInvalidCharacter(title))
        return NoteRowWrite::InvalidTitle;
    vdb::Recordset& t = g_tblRecordingNotes;
    t.addNew();
    t.setField(QStringLiteral("Label"), key.Label);
    t.setField(QStringLiteral("ID"), key.ID);
    return writeNote(title, text);
}

NoteRowWrite RewriteRecordingNote(const RecordingKey& key, const QString& savedTitle,
                                  const QString& title, const QString& text) {
    if (HoldsInvalidCharacter(title))
        return NoteRowWrite::InvalidTitle;
    // The row is sought by its saved title, so a rename from "A" to "B" changes row A in place.
    if (!seekNote(key, savedTitle))
        return NoteRowWrite::NotFound;
    g_tblRecordingNotes.edit();
    return writeNote(title, text);
}

bool DeleteRecordingNoteRow(const RecordingKey& key, const QString& title) {
    if (!seekNote(key, title))
        return false;
    g_tblRecordingNotes.deleteRecord();
    return true;
}
