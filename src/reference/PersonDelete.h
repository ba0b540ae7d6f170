#pragma once
// Deleting a composer or an artist from the catalogue, with everything that hangs on the
// name: the Delete buttons of the composer and artist editors.
//
// A composer takes its works, movements, scores, composer and work notes and every
// recording selection of its works (with their movement times and artist assignments)
// with it, and each recording's remaining selections are numbered again without a gap.
// An artist takes its notes and each of its places on a recording, and the recording's
// later artists move up. Each delete asks first, runs in one transaction, reports its own
// failures (standard error box) and leaves the catalogue as it was when anything fails.

#include <QString>
#include <cstdint>
#include <functional>

enum class PersonDeleteOutcome {
    Deleted,  // committed; the change stamp is set
    NotFound, // the person's row is not in the table (its box has been shown)
    Declined, // No to the question
    Failed,   // a database failure (its box has been shown); nothing changed
};

// What the editor window does at the points of a delete that concern it.
struct PersonDeleteHooks {
    // The delete's transaction has begun (the artist editor enters its deleting state).
    std::function<void()> deleting;
    // The delete is committed: the window takes the name out of its list and the cache,
    // clears its boxes and returns to browse state. The beep and "Record deleted" follow.
    std::function<void()> deleted;
};

// Counts of the rows that depend on a person, in 32 bits: a person with more than 32,767
// dependent rows can still be deleted.
struct ComposerDependents {
    int32_t works = 0;
    int32_t movements = 0;
    int32_t scores = 0;
    int32_t composerNotes = 0;
    int32_t workNotes = 0;
    int32_t selections = 0;
};
struct ArtistDependents {
    int32_t notes = 0;
    int32_t recordings = 0; // RecordingArtists rows: one per instrument on a recording
    int32_t selections = 0;
    bool any() const { return notes > 0 || recordings > 0 || selections > 0; }
};

ComposerDependents CountComposerDependents(const QString& name);
ArtistDependents CountArtistDependents(const QString& name);
QString ComposerDeleteQuestion(const ComposerDependents& counts);
QString ArtistDeleteQuestion(const ArtistDependents& counts);

// The composer editor's Delete for the name in its name box. Sets
// TableChangeStamps.Composers when it deletes.
PersonDeleteOutcome DeleteComposer(const QString& name, const PersonDeleteHooks& hooks = {});

// The artist editor's Delete for the name in its name box; asks only when something is
// attached. Sets TableChangeStamps.Artists when it deletes. After NotFound or Failed the
// editor returns to browse state.
PersonDeleteOutcome DeleteArtist(const QString& name, const PersonDeleteHooks& hooks = {});

// Closes the gap that deleted selections left in a recording from firstFreed (the lowest
// WorkSequence removed) upward: the k-th remaining selection above firstFreed becomes
// firstFreed + k - 1, and the movement times and artist assignments of each selection
// follow it to its new number. Runs inside the caller's transaction; handles no error.
void RenumberRecordingSelections(const QString& label, const QString& id, int16_t firstFreed);
