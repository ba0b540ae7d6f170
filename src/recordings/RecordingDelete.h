#pragma once
// Deleting a recording with every row that belongs to it. The counts for the question and
// the deletes both go by the stored key in the database, never by what a window's grid or
// title list happens to show, so no child row outlives its recording.

#include <QString>
#include <cstdint>

#include "recordings/RecordingHeader.h"

struct RecordingChildCounts {
    int32_t Artists = 0;
    int32_t Selections = 0;
    int32_t Notes = 0;
};

// The recording's RecordingArtists, RecordingSelections and RecordingNotes rows, counted on
// a second connection.
RecordingChildCounts CountRecordingChildren(const RecordingKey& stored);

// The delete question: "This Recording has " n " Artists, " ... "Continue with Delete?".
QString RecordingDeleteQuestion(const RecordingChildCounts& counts);

struct RecordingDeleteResult {
    enum class Outcome { Deleted, NotFound, Failed };
    Outcome outcome = Outcome::Failed;
    int errorNumber = 0; // Failed
    QString description;
};

// True when the Recordings row of the key is there (the delete's first look).
bool RecordingExists(const RecordingKey& stored);

// Deletes, in one transaction, the recording's notes, movement times, selections, artists
// and assignments, then its Recordings row; RecordingCount goes down by one after the
// commit. NotFound when the row is gone (nothing is deleted). On failure every table is as
// it was and the Recordings handle is back on the row it was on.
RecordingDeleteResult DeleteRecording(const RecordingKey& stored);
