#pragma once
// The catalogue's plain name lists (genres, instruments, recording media) and the standard
// score of each genre: what the list editors and the standard scores window save, rename
// and delete, and the texts they show. A genre's standard-score rows follow its rename and
// its delete; nothing else follows a changed or removed list entry.
//
// Engine errors other than the duplicate key are thrown (vdb::Error) for the window's
// standard error box.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/EditorStates.h"
#include "core/NameCaches.h"
#include "core/NameKeys.h"
#include "core/SharedState.h"
#include "platform/db/Database.h"

enum class ListKind { Genres, Instruments, Media };

// Everything in which the three list editors differ.
struct ListEditorTraits {
    ListKind kind;
    QString formKey;  // the WindowList key
    QString caption;  // the window's caption
    int designWidth;  // twips
    int designHeight; // twips
    QString listName; // object names of the list box and the edit box
    QString editName;
    QString table; // the table and its key column
    QString keyColumn;
    double topShare;            // the window's top edge, as a share of the main window's height
    QString listFrameCaption;   // caption of the list frame
    QString newFrameCaption;    // caption of the edit frame in the new state ("" keeps it)
    bool clearsStatus;          // New, Edit, Delete and every typed key empty the status panel
    bool clickEnablesEdit;      // a selection change in the list enables Edit
    bool reportsCancel;         // Cancel says "Changes cancelled"
    bool keepsSaveAfterFailure; // Save stays enabled after a failed save
    bool focusNewAfterSave;     // a successful save puts the focus on New
    QString blankMessage;
    QString duplicateTail; // the second line of the duplicate-key box
    QString editWarning;   // asked before an edit is saved; "" for none
    QString closeTitle;
};

const ListEditorTraits& ListTraits(ListKind kind);
vdb::Recordset& ListTable(ListKind kind);
NameCache* ListCache(ListKind kind); // nullptr: the media list has no cache
TableStamp& ListStamp(ListKind kind);

// The names the list shows: from the cache (genres, instruments) or, for media, from the
// table in key order.
QStringList ListEntryNames(ListKind kind);

enum class ListSave { Saved, Blank, OldMissing, Duplicate };

// Adds the trimmed text as a new entry; the cache and the stamp follow.
ListSave SaveNewListEntry(ListKind kind, const QString& text);

// Renames the entry that stood as savedText to the trimmed text. A genre's rename carries
// its standard-score rows with it in one transaction; a change of letter case alone leaves
// the Genres row as it was but gives the score rows the new form.
ListSave SaveListEntryEdit(ListKind kind, const QString& savedText, const QString& text);

// Deletes one entry (a genre with its standard-score rows, in one transaction); false when
// the table no longer holds it. The cache and the list stay the caller's to update for
// entries it shows; the cache is blanked here.
bool DeleteListEntry(ListKind kind, const QString& name);

// The standard-score rows of the genres, counted on a second connection.
int CountStandardScoreRows(const QStringList& genres);

// Message texts.
QString ListDuplicateText(ListKind kind);
QString ListDeleteQuestion(ListKind kind, int scoreRows); // "" for media: no question
QString ListDeleteOutcome(ListKind kind, int deleted);
QString ListCloseQuestion(ListKind kind, EditorState editorState);
QString ListOldMissingText(bool onDelete);

// ---- standard scores ----------------------------------------------------------------

enum class ScoreSave { Saved, BlankGenre, BlankInstrument, BlankRole, Duplicate };

// The query of a genre's standard score; the genre is its one parameter.
QString StandardScoreQuery();

// The (Instrument, Role) rows of the genre's standard score.
QList<QPair<QString, QString>> StandardScoreRows(const QString& genre);

// Writes a new row from the trimmed texts; the blank tests run genre, instrument, role.
ScoreSave AddStandardScoreRow(const QString& genre, const QString& instrument, const QString& role);

// Rewrites the row (shownGenre, oldInstrument, oldRole) from the trimmed texts. A row that
// vanished throws the no-current-record error.
ScoreSave UpdateStandardScoreRow(const QString& shownGenre, const QString& oldInstrument,
                                 const QString& oldRole, const QString& genre,
                                 const QString& instrument, const QString& role);

// Deletes one row; a row that vanished throws the no-current-record error.
void DeleteStandardScoreRow(const QString& genre, const QString& instrument, const QString& role);

bool GenreExists(const QString& genre);
bool InstrumentExists(const QString& instrument);
// Adds the row, appends the name to its cache and sets the table's stamp.
void AddGenre(const QString& genre);
void AddInstrument(const QString& instrument);

QString ScoreBlankText(ScoreSave blank);

// Save, Cancel and Delete of the two score-row editors (the standard scores window and a
// work's custom score): nothing begun (Browse) leaves them off, a row being typed (Adding)
// can be saved or cancelled, a picked row (Edit) can be deleted too. Neither window has a
// New, an Edit or a default button: a row begins as its boxes are typed into.
void SetScoreRowButtons(const StateButtons& buttons, EditorState state);
