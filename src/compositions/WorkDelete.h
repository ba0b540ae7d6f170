#pragma once
// Deleting a work with everything that hangs on it: its notes, score and movements, and every
// selection of it on a recording together with the selection's movement times and artist
// assignments. Each recording that loses a selection has its later selections moved down, so
// its selections stay numbered 1..n. The counts for the question and the deletes both go by
// the stored key in the database, never by what the window happened to load, so no row of the
// work outlives it to attach itself to a later work of the same key.

#include <QString>
#include <cstdint>

#include "compositions/WorkSave.h"

struct WorkDeleteCounts {
    int32_t Movements = 0;
    int32_t Score = 0;
    int32_t Notes = 0;
    int32_t Selections = 0; // a work twice on one recording counts twice
};

// The work's Movements, WorkScore, WorkNotes and RecordingSelections rows, each counted by a
// query with the key as parameters, on a second connection.
WorkDeleteCounts CountWorkRows(const WorkKey& work);

// The delete question (Yes/No, question icon, titled "Careful!"); the recordings line only
// when the work is selected on some recording.
QString WorkDeleteQuestion(const WorkDeleteCounts& counts);

// The box when the work's row is gone (OK, exclamation icon, titled "Varneth").
QString WorkDeleteMissingText();

// Takes the work off every recording that holds it, inside the caller's transaction: each
// selection goes with its movement times and assignments, and the recording's later
// selections move down from its first freed number, each with its movement times and
// assignments, whatever work they name.
void DeselectWorkFromRecordings(const WorkKey& work);

struct WorkDeleteResult {
    enum class Outcome { Deleted, NotFound, Failed };
    Outcome outcome = Outcome::Failed;
    int errorNumber = 0; // Failed
    QString description;
};

// Deletes, in one transaction, the work from every recording, then its notes, score,
// movements and Works row; sets TableChangeStamps.Works after the commit and leaves g_tblWorks
// on its last row. NotFound when the Works row is gone (nothing is deleted). On failure every
// table is as it was and g_tblWorks is back on the work's row.
WorkDeleteResult DeleteStoredWork(const WorkKey& work);
