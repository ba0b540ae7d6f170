#pragma once
// Removing one artist row of a recording. A recording's artists are numbered 0..n-1 by Seq
// without gaps, and each artist's assignments to selections repeat that Seq, so taking one
// out moves every later artist of the recording, and its assignments, down by one.
//
// Both run inside the caller's transaction and handle no error: a failure reaches the
// caller, whose rollback leaves both tables as they were.

#include <QString>
#include <cstdint>

// Deletes the RecordingArtists row (label, id, seq), its RecordingArtistSelections rows,
// and closes the gap. Throws the no-current-record error (3021) when the row is not there.
void DeleteRecordingArtist(const QString& label, const QString& id, std::int16_t seq);

// Lowers by one the Seq of every artist row of the recording at or after seq, in both
// tables. Rows are moved in ascending key order, each into the number just freed below it,
// so no intermediate state holds two rows with one key.
void CloseArtistSeqGap(const QString& label, const QString& id, std::int16_t seq);
