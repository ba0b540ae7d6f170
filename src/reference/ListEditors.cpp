/*
 * Reads and writes the genre, instrument and recording-media name lists and the standard-score
 * rows of genres, and builds the texts shown around those operations. The kind passed in picks a
 * traits record, a shared table handle, a stamp and, except for media, a name cache, so one save
 * path serves three lists. The saves write to the table first and touch cache and stamp after that
 * has succeeded; a refused save leaves both as they were. Expected refusals come back as enum
 * values, other engine errors as exceptions. Because the table handles are shared globals, a seek
 * here moves the row other code sees through them.
 */
#include "reference/ListEditors.h"

#include <algorithm>

#include "core/CatalogueTables.h"
#include "core/KeyedRows.h"
#include "core/NameKeys.h"
#include "reference/LabelCascades.h"

namespace {

// Names the index that seeks and key-order walks here run on; a table reached through SeekKey must
// have an index of this name.
const QString kPrimaryKey = QStringLiteral("PrimaryKey");

// The values are matched to ListEditorTraits by position. Five bools stand in a row and several
// strings are neighbours, so a swapped pair still compiles; a new member has to be added at the
// same place in all three Make functions.
ListEditorTraits MakeGenres() {
    return {ListKind::Genres,
            QStringLiteral("frmGenres"),
            QStringLiteral("Composition Genres"),
            4905,
            4650,
            QStringLiteral("lstType"),
            QStringLiteral("txtType"),
            QStringLiteral("Genres"),
            QStringLiteral("Genre"),
            0.02,
            QStringLiteral("All genres"),
            QString(),
            false,
            false,
            false,
            false,
            false,
            QStringLiteral("Genre cannot be blank. Save operation not allowed."),
            QStringLiteral("Change Genre or cancel."),
            QStringLiteral("NOTE that Genres are used in the Views window "
                           "to index Compositions and Recordings. Changing "
                           "Genres here may cause you to lose access to "
                           "existing information through that window. "),
            QStringLiteral("Work Types")};
}

ListEditorTraits MakeInstruments() {
    return {ListKind::Instruments,
            QStringLiteral("frmInstruments"),
            QStringLiteral("Instruments"),
            5250,
            4440,
            QStringLiteral("lstInstr"),
            QStringLiteral("txtInstr"),
            QStringLiteral("Instruments"),
            QStringLiteral("Name"),
            0.01,
            QStringLiteral("All instruments"),
            QStringLiteral("New instrument"),
            true,
            true,
            true,
            true,
            true,
            QStringLiteral("Instrument cannot be blank. Save operation not allowed."),
            QStringLiteral("Change instrument or cancel."),
            QStringLiteral("NOTE that Instruments are used in the Views window "
                           "to index Compositions and Recordings. Changing "
                           "Instruments here may cause you to lose access to "
                           "existing information in that window. "),
            QStringLiteral("Instruments")};
}

ListEditorTraits MakeMedia() {
    return {ListKind::Media,
            QStringLiteral("frmMedia"),
            QStringLiteral("Recording Media"),
            5040,
            4335,
            QStringLiteral("lstMedia"),
            QStringLiteral("txtMedia"),
            QStringLiteral("RecordingMedia"),
            QStringLiteral("Media"),
            0.025,
            QStringLiteral("All media"),
            QStringLiteral("New medium"),
            true,
            true,
            true,
            true,
            true,
            QStringLiteral("Medium cannot be blank. Save operation not allowed."),
            QStringLiteral("Change Medium or cancel."),
            QString(),
            QStringLiteral("Varneth")};
}

// Selects the index before each seek because the handle is shared and may have been left on
// another one. On true the found row is current, which DeleteListEntry relies on for deleteRecord
// and SaveListEntryEdit for reading the stored spelling.
bool SeekKey(vdb::Recordset& table, const QString& name) {
    table.setIndex(kPrimaryKey);
    table.seek(vdb::SeekOp::Equal, {name});
    return !table.noMatch();
}

// Does nothing on a closed handle or one without a begun edit, so an error handler can call it
// without knowing which step failed.
void CancelPendingEdit(vdb::Recordset& table) {
    if (table.isOpen() && table.editMode() != vdb::EditMode::None)
        table.cancelUpdate();
}

// Makes no search for an existing name first: the engine's duplicate-key error is the test, and
// callers turn it into their own result.
void AddKeyRow(vdb::Recordset& table, const QString& keyColumn, const QString& name) {
    try {
        table.addNew();
        table.setField(keyColumn, name);
        table.update();
    } catch (...) {
        // Without this the shared handle would stay in its half-finished add after a failed
        // update. The error then goes on unchanged, so its number can still be compared with
        // ErrDuplicateKey.
        CancelPendingEdit(table);
        throw;
    }
}

} // namespace

// The three records are built on the first call, whatever kind it asks for, and live until the
// program ends, so a window may hold the returned reference. A kind added to the enum without a
// case of its own would get the media record here, and the media table and stamp below.
const ListEditorTraits& ListTraits(ListKind kind) {
    static const ListEditorTraits genres = MakeGenres();
    static const ListEditorTraits instruments = MakeInstruments();
    static const ListEditorTraits media = MakeMedia();
    switch (kind) {
    case ListKind::Genres:
        return genres;
    case ListKind::Instruments:
        return instruments;
    case ListKind::Media:
        break;
    }
    return media;
}

vdb::Recordset& ListTable(ListKind kind) {
    switch (kind) {
    case ListKind::Genres:
        return g_tblGenres;
    case ListKind::Instruments:
        return g_tblInstruments;
    case ListKind::Media:
        break;
    }
    return g_tblRecordingMedia;
}

// Callers must test the result: for media it is null, and they then skip the cache or read the
// table.
NameCache* ListCache(ListKind kind) {
    switch (kind) {
    case ListKind::Genres:
        return &GenreNames;
    case ListKind::Instruments:
        return &InstrumentNames;
    case ListKind::Media:
        break;
    }
    return nullptr;
}

// Returns a reference so that the saves can assign the new stamp straight through the call.
TableStamp& ListStamp(ListKind kind) {
    switch (kind) {
    case ListKind::Genres:
        return TableChangeStamps.Genres;
    case ListKind::Instruments:
        return TableChangeStamps.Instruments;
    case ListKind::Media:
        break;
    }
    return TableChangeStamps.RecordingMedia;
}

QStringList ListEntryNames(ListKind kind) {
    if (const NameCache* cache = ListCache(kind))
        return NamesForFill(*cache);
    QStringList names;
    vdb::Recordset& table = ListTable(kind);
    // Media has no cache, so the shared handle itself is walked; it stands past the last row when
    // the names are returned.
    table.setIndex(kPrimaryKey);
    table.moveFirst();
    while (!table.eof()) {
        names.append(table.field(ListTraits(kind).keyColumn).toString());
        table.moveNext();
    }
    return names;
}

// Trims before anything is tested or stored: " Oboe " is saved as "Oboe", and a text of spaces
// gives Blank without touching the table.
ListSave SaveNewListEntry(ListKind kind, const QString& text) {
    const QString name = text.trimmed();
    if (name.isEmpty())
        return ListSave::Blank;
    try {
        AddKeyRow(ListTable(kind), ListTraits(kind).keyColumn, name);
    } catch (const vdb::Error& e) {
        if (e.number() == vdb::ErrDuplicateKey)
            return ListSave::Duplicate;
        throw;
    }
    if (NameCache* cache = ListCache(kind))
        AppendName(name, *cache);
    ListStamp(kind) = StampNow();
    return ListSave::Saved;
}

// savedText is used as the key exactly as passed, and just the new text is trimmed. The old row is
// sought before anything is written, so OldMissing means that nothing was changed.
ListSave SaveListEntryEdit(ListKind kind, const QString& savedText, const QString& text) {
    const QString name = text.trimmed();
    if (name.isEmpty())
        return ListSave::Blank;
    vdb::Recordset& table = ListTable(kind);
    const QString& keyColumn = ListTraits(kind).keyColumn;
    // The score rows are walked on a clone: the shared handle keeps the row it was on.
    vdb::Recordset scores = g_tblGenreStandardScores.clone();
    try {
        if (kind == ListKind::Genres) {
            // The genre row and its standard-score rows change together or not at all.
            vdb::ScopedTransaction tx(g_db);
            // Leaving from here destroys the guard without a commit, which rolls the still empty
            // transaction back.
            if (!SeekKey(table, savedText))
                return ListSave::OldMissing;
            // Compares with the spelling in the table, not with savedText. From "sonata" to
            // "Sonata" the texts count as equal and this write is skipped, yet the score rows
            // below still get "Sonata".
            if (!vdb::textEquals(name, table.field(keyColumn).toString()))
                SetFieldByKey(table, {savedText}, keyColumn, name);
            RewriteLeadingKey(scores, savedText, name);
            tx.commit();
        } else {
            if (!SeekKey(table, savedText))
                return ListSave::OldMissing;
            SetFieldByKey(table, {savedText}, keyColumn, name);
        }
    } catch (const vdb::Error& e) {
        // The transaction guard lives inside the try block, so it has rolled back before this
        // handler runs. What remains is an edit begun on either handle; scores is declared outside
        // the try so that it can be reached here.
        CancelPendingEdit(table);
        CancelPendingEdit(scores);
        if (e.number() == vdb::ErrDuplicateKey)
            return ListSave::Duplicate;
        throw;
    }
    // The old name goes first. When the name was saved unchanged, the opposite order could take
    // out the entry just appended.
    if (NameCache* cache = ListCache(kind)) {
        RemoveName(savedText, *cache);
        AppendName(name, *cache);
    }
    ListStamp(kind) = StampNow();
    return ListSave::Saved;
}

// Catches nothing, so an engine error reaches the caller and the cache keeps the name. Each call
// stands alone: if the third of three genres fails, the first two stay deleted. The table's stamp
// is not set here, unlike in the saves.
bool DeleteListEntry(ListKind kind, const QString& name) {
    vdb::Recordset& table = ListTable(kind);
    if (kind == ListKind::Genres) {
        // Each genre goes with its standard score in a transaction of its own, so a failure
        // on the genre row never leaves a genre that has lost its score.
        vdb::ScopedTransaction tx(g_db);
        if (!SeekKey(table, name))
            return false;
        vdb::Recordset scores = g_tblGenreStandardScores.clone(); // the handle keeps its row
        DeleteByLeadingKey(scores, name);
        DeleteRowByKey(table, {name});
        tx.commit();
    } else {
        if (!SeekKey(table, name))
            return false;
        // Acts on the row that SeekKey has just made current; nothing may move the handle in
        // between.
        table.deleteRecord();
    }
    if (NameCache* cache = ListCache(kind))
        RemoveName(name, *cache);
    return true;
}

// Runs one count per genre and adds them up: genres with 3 and 5 rows give 8. A genre listed twice
// is counted twice. An empty list returns 0 before a second connection is opened.
int CountStandardScoreRows(const QStringList& genres) {
    if (genres.isEmpty())
        return 0;
    vdb::Database second = g_db.secondConnection(vdb::OpenMode::ReadWrite);
    int count = 0;
    for (const QString& genre : genres) {
        vdb::Recordset rs = second.openDynaset(
            QStringLiteral("SELECT Count(*) AS n FROM GenreStandardScores WHERE Genre = ?"),
            {genre});
        if (!rs.eof())
            count += int(rs.field(QStringLiteral("n")).toInt());
    }
    return count;
}

QString ListDuplicateText(ListKind kind) {
    return QStringLiteral("Duplicate key: Save not allowed. ") + g_sLF +
           ListTraits(kind).duplicateTail;
}

// The count matters for genres alone, and a count of 0 leaves the score sentence out. With 4 rows
// the text says "this Genre has 4 Instruments in its Standard Score".
QString ListDeleteQuestion(ListKind kind, int scoreRows) {
    if (kind == ListKind::Media)
        return QString();
    const QString noun =
        kind == ListKind::Genres ? QStringLiteral("Genres") : QStringLiteral("Instruments");
    QString text = QStringLiteral("NOTE that this table is used in the Views window "
                                  "to index Compositions and Recordings. Deleting ") +
                   noun +
                   QStringLiteral(" here may cause you to lose access to "
                                  "existing information in that window. ") +
                   g_sLF;
    if (kind == ListKind::Genres && scoreRows > 0)
        text += QStringLiteral("In addition, this Genre has ") + QString::number(scoreRows) +
                QStringLiteral(" Instruments in its Standard Score which will be deleted.") + g_sLF;
    return text + g_sLF + QStringLiteral("Continue with Delete?");
}

// The singular is kept for exactly 1: "1 genre record deleted", but "0 genre records deleted" and,
// for the other kinds, "3 records deleted".
QString ListDeleteOutcome(ListKind kind, int deleted) {
    const QString noun =
        kind == ListKind::Genres ? QStringLiteral(" genre record") : QStringLiteral(" record");
    return QString::number(deleted) + noun +
           (deleted == 1 ? QStringLiteral(" deleted") : QStringLiteral("s deleted"));
}

QString ListCloseQuestion(ListKind kind, EditorState editorState) {
    if (kind == ListKind::Media && editorState == EditorState::Edit)
        return QStringLiteral("Do you want to save changes to current record?");
    return QStringLiteral("Do you want to save changes?");
}

QString ListOldMissingText(bool onDelete) {
    return (onDelete ? QStringLiteral("Delete: Old record not found!")
                     : QStringLiteral("Save on Edit: Old record not found!")) +
           g_sLF + QStringLiteral("Serious problems here.");
}

// ---- standard scores ----------------------------------------------------------------

QString StandardScoreQuery() {
    // StandardScoreRows reads the columns by these names, so the two must change together. There
    // is no ORDER BY, so callers can't count on an order of the rows.
    return QStringLiteral("SELECT Instrument, Role FROM GenreStandardScores WHERE Genre = ?");
}

QList<QPair<QString, QString>> StandardScoreRows(const QString& genre) {
    QList<QPair<QString, QString>> rows;
    vdb::Database second = g_db.secondConnection(vdb::OpenMode::ReadOnly);
    vdb::Recordset rs = second.openDynaset(StandardScoreQuery(), {genre});
    while (!rs.eof()) {
        rows.append({rs.field(QStringLiteral("Instrument")).toString(),
                     rs.field(QStringLiteral("Role")).toString()});
        rs.moveNext();
    }
    return rows;
}

namespace {

// Saved means here that no field is blank, not that a row was written; the callers go on to write
// on that value.
ScoreSave BlankScoreField(const QString& genre, const QString& instrument, const QString& role) {
    if (genre.trimmed().isEmpty())
        return ScoreSave::BlankGenre;
    if (instrument.trimmed().isEmpty())
        return ScoreSave::BlankInstrument;
    if (role.trimmed().isEmpty())
        return ScoreSave::BlankRole;
    return ScoreSave::Saved;
}

// Needs an addNew or edit already begun on the shared handle, and finishes it with update.
void WriteScoreFields(const QString& genre, const QString& instrument, const QString& role) {
    g_tblGenreStandardScores.setField(QStringLiteral("Genre"), genre.trimmed());
    g_tblGenreStandardScores.setField(QStringLiteral("Instrument"), instrument.trimmed());
    g_tblGenreStandardScores.setField(QStringLiteral("Role"), role.trimmed());
    g_tblGenreStandardScores.update();
}

// Holds the error handling common to adding and updating: write must begin the edit and complete
// it. If it fails before the edit begins, as when the sought row has vanished, there is nothing to
// cancel and the error passes on. The stamp is set after a completed write.
ScoreSave SaveScoreRow(const std::function<void()>& write) {
    try {
        write();
    } catch (const vdb::Error& e) {
        CancelPendingEdit(g_tblGenreStandardScores);
        if (e.number() == vdb::ErrDuplicateKey)
            return ScoreSave::Duplicate;
        throw;
    }
    TableChangeStamps.GenreStandardScores = StampNow();
    return ScoreSave::Saved;
}

} // namespace

ScoreSave AddStandardScoreRow(const QString& genre, const QString& instrument,
                              const QString& role) {
    const ScoreSave blank = BlankScoreField(genre, instrument, role);
    if (blank != ScoreSave::Saved)
        return blank;
    return SaveScoreRow([&] {
        g_tblGenreStandardScores.addNew();
        WriteScoreFields(genre, instrument, role);
    });
}

// The old key finds the row and the new texts replace it, so all three key columns may change at
// once. With the old key (Trio, Violin, Solo) and the texts "Trio", "Viola", " Solo ", the row
// becomes (Trio, Viola, Solo); if another row already holds that key, the result is Duplicate and
// the old row stands.
ScoreSave UpdateStandardScoreRow(const QString& shownGenre, const QString& oldInstrument,
                                 const QString& oldRole, const QString& genre,
                                 const QString& instrument, const QString& role) {
    const ScoreSave blank = BlankScoreField(genre, instrument, role);
    if (blank != ScoreSave::Saved)
        return blank;
    return SaveScoreRow([&] {
        g_tblGenreStandardScores.setIndex(kPrimaryKey);
        SeekRowOrFail(g_tblGenreStandardScores, {shownGenre, oldInstrument, oldRole});
        g_tblGenreStandardScores.edit();
        WriteScoreFields(genre, instrument, role);
    });
}

// If the row has vanished, the throw comes before the stamp is set, so the stamp changes after a
// real delete alone.
void DeleteStandardScoreRow(const QString& genre, const QString& instrument, const QString& role) {
    g_tblGenreStandardScores.setIndex(kPrimaryKey);
    DeleteRowByKey(g_tblGenreStandardScores, {genre, instrument, role});
    TableChangeStamps.GenreStandardScores = StampNow();
}

// Finding the genre also moves the shared Genres handle to it, so a caller that needs its current
// row must not rely on it afterwards. InstrumentExists does the same to the Instruments handle.
bool GenreExists(const QString& genre) {
    return SeekKey(g_tblGenres, genre);
}

bool InstrumentExists(const QString& instrument) {
    return SeekKey(g_tblInstruments, instrument);
}

// Stores the name as passed, without the trim of SaveNewListEntry. A name already present comes
// out as the engine's duplicate-key error, not as a result value.
void AddGenre(const QString& genre) {
    // No row may hold a name the genre boxes would refuse, however the name came.
    const bool refused = std::any_of(kNameRefusedCharacters.begin(), kNameRefusedCharacters.end(),
                                     [&genre](QChar c) { return genre.contains(c); });
    // Tested before the table is touched, so a refused name leaves row, cache and stamp alone.
    if (genre.isEmpty() || refused)
        throw vdb::Error(vdb::ErrInvalidArgument, QStringLiteral("Invalid character"));
    AddKeyRow(g_tblGenres, QStringLiteral("Genre"), genre);
    AppendName(genre, GenreNames);
    TableChangeStamps.Genres = StampNow();
}

// A failed add, a duplicate included, throws out of AddKeyRow before the cache and the stamp are
// reached.
void AddInstrument(const QString& instrument) {
    AddKeyRow(g_tblInstruments, QStringLiteral("Name"), instrument);
    AppendName(instrument, InstrumentNames);
    TableChangeStamps.Instruments = StampNow();
}

// Gives text for the three blank results; for Saved and Duplicate the string is empty, so a
// duplicate needs its message from the caller.
QString ScoreBlankText(ScoreSave blank) {
    switch (blank) {
    case ScoreSave::BlankGenre:
        return QStringLiteral("Genre cannot be blank!");
    case ScoreSave::BlankInstrument:
        return QStringLiteral("Instruments cannot be blank!");
    case ScoreSave::BlankRole:
        return QStringLiteral("Role cannot be blank!");
    default:
        break;
    }
    return QString();
}

void SetScoreRowButtons(const StateButtons& buttons, EditorState state) {
    using B = ButtonIs;
    // Adding and Edit differ in the fifth button column alone, Delete: a row still being typed
    // isn't in the table yet, so there is nothing to delete.
    SetStateButtons(
        buttons,
        {
            {EditorState::Browse, B::Kept, B::Kept, B::Off, B::Off, B::Off, DefaultButton::None},
            {EditorState::Adding, B::Kept, B::Kept, B::On, B::On, B::Off, DefaultButton::None},
            {EditorState::Edit, B::Kept, B::Kept, B::On, B::On, B::On, DefaultButton::None},
        },
        state);
}
