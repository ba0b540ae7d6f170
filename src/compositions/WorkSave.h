#pragma once
// Saving a work's header: the change test, the checks of the header boxes, and one
// transaction that writes the Works row, replaces the score when the grid was refilled and,
// when the key changed, carries the new key into every table that repeats it (the recording
// selections and assignments, the movements, the notes and the score). A work's key is
// repeated in all of them, so they move together or not at all.
//
// The functions answer what happened; the window shows it (boxes, beeps, status text, focus,
// its own variables). No engine error is passed over: whatever fails, nothing is kept.

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "compositions/MovementOutline.h"
#include "platform/db/Database.h"
#include "reference/ListEditors.h"

// A work's stored key as the window holds it (m_sComposer, m_sTitle).
struct WorkKey {
    QString Composer;
    QString Title;
};

// The nine header boxes, as typed (untrimmed).
struct WorkHeaderBoxes {
    QString Composer;
    QString Title;
    QString SubTitle;
    QString Identifier;
    QString Genre;
    QString Key;
    QString YrStart;
    QString YrEnd;
    QString YrPublished;
};

// One row of the score grid: its Instrument and Role columns.
struct WorkScoreRow {
    QString Instrument;
    QString Role;
};

enum class WorkSaveState { Edit, New };

// The box a refused check puts the focus in (on the first tab).
enum class WorkHeaderBox {
    Composer,
    Title,
    SubTitle,
    Identifier,
    Genre,
    Key,
    YrStart,
    YrEnd,
    YrPublished
};

struct WorkHeaderRefusal {
    int Check = 0; // counted from 1 in the order the checks are made
    QString Text;  // the stop box's text (titled "Error!"), or "Invalid character" for status
    WorkHeaderBox Box = WorkHeaderBox::Composer;
    bool StatusOnly = false; // shown in the status panel with a beep instead of a box
};

// The Works row the window shows, for the Save button's first look; false when it is gone
// (deleted or given another key elsewhere). Leaves g_tblWorks on the row when found.
bool SeekStoredWork(const WorkKey& stored);
// The box the Save button shows when SeekStoredWork fails (stop icon, titled "Error!").
QString StoredWorkMissingText();

// True when the boxes differ from the row the handle is on, field by field as the stored
// texts compare (letter case ignored, Null against blank as the window counts it; the title
// exactly), or when scoreReplaced is -1.
bool WorkHeaderChanged(const vdb::Recordset& works, const WorkHeaderBoxes& boxes,
                       int16_t scoreReplaced);

// True when the key to be saved differs from the stored key in any way: a spelling
// corrected in letter case or accents alone is a rename too, carried into every table that
// repeats the key (the tables' comparison makes it no other work).
bool IsWorkRename(const WorkKey& stored, const WorkKey& saved);

// The composer as the Composers row spells it, or as given when no row holds it.
QString ListedComposerSpelling(const QString& composer);

// The checks of a save, in their order; nullopt when the boxes pass.
std::optional<WorkHeaderRefusal> CheckWorkHeader(WorkWindowKind kind, const WorkHeaderBoxes& boxes);

// The boxes as the save trims them in place (composer, title, sub-title, identifier, genre,
// key and the years).
WorkHeaderBoxes TrimmedWorkBoxes(const WorkHeaderBoxes& boxes);

// Writes the nine fields into the Works row being edited or added: the texts as given ("" for
// an empty box), the years as numbers or Null for an empty box.
void WriteWorkFields(vdb::Recordset& works, const WorkHeaderBoxes& trimmed);

// Gives every selection and assignment of the work from its new key; runs inside the
// caller's transaction.
void RenameWorkInRecordings(const WorkKey& from, const WorkKey& to);

// Moves the work's movements, notes and score rows to the new key; runs inside the
// caller's transaction. A row already under the new key makes it fail with 3022.
void RekeyWorkChildren(const WorkKey& from, const WorkKey& to);

struct WorkSaveInput {
    WorkWindowKind kind = WorkWindowKind::Tabbed;
    WorkSaveState state = WorkSaveState::Edit;
    WorkKey stored; // edit state: the row to write and the old key of a rename
    WorkHeaderBoxes boxes;
    QList<WorkScoreRow> score; // the grid's rows, first to last
    int16_t scoreReplaced = 0; // -1: the grid was refilled; the stored score is replaced
};

struct WorkSaveResult {
    enum class Outcome { Saved, Refused, Duplicate, Failed };
    Outcome outcome = Outcome::Failed;
    WorkHeaderRefusal refusal; // Refused
    int errorNumber = 0;       // Duplicate (3022) and Failed
    QString description;       // Failed: the engine's description
    bool renamed = false;      // Saved: the key moved through every table
    WorkHeaderBoxes trimmed;   // Saved, Duplicate, Failed: the boxes as trimmed in place
    WorkKey savedKey;          // Saved: the key as stored now
};

// The header save. Saved also sets TableChangeStamps.Works after a rename or a new work, which
// the recording windows read; everything else (ScoreReplaced, the stored key, captions, the
// open-works entry, beep and status) is the window's.
WorkSaveResult SaveWorkHeader(const WorkSaveInput& input);

// The duplicate-key box of each window: two lines, stop icon, titled "Error!".
QString WorkDuplicateKeyText(WorkWindowKind kind);

// The genre check's first look is GenreExists and its Yes AddGenre, the genre editor's own
// (reference/ListEditors.h). The question when Genres lacks the genre (Yes/No, question icon,
// titled "Varneth"):
QString GenreAddQuestion(const QString& genre);
