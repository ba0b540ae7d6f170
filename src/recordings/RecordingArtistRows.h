#pragma once
// One artist row of a recording: a RecordingArtists row (artist, instrument, role, position
// Seq) and one RecordingArtistSelections row per selection the artist plays on, both
// carrying the same Seq. Adding, changing and removing a row keep the two tables in step,
// each in one transaction: a failure leaves both as they were.
//
// Every function is given the recording's stored key, never the text of a key box: while
// the user types a new, unsaved ID the boxes name a recording that does not exist yet.

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/db/Database.h"

// The three texts of an artist row as the boxes hold them.
struct ArtistRowFields {
    QString artist;
    QString instrument;
    QString role;
};

// One RecordingArtists row as read.
struct RecordingArtistRow {
    int16_t seq = 0;
    QString artist;
    QString instrument;
    QString role; // "" when Null
};

enum class ArtistRowSave {
    Saved,
    BlankArtist,      // nothing but blanks in the artist box
    BlankInstrument,  // nothing but blanks in the instrument box
    InvalidCharacter, // a control character, backslash, vertical bar or double quote
    Duplicate,        // the recording already has this artist with this instrument
};

// The rows one query gives for a recording: sql binds the Label and the ID, in that order.
// One query per table keeps a window's reading of a recording from walking each table row
// by row.
vdb::Recordset RecordingRowsQuery(const QString& sql, const QString& label, const QString& id);

// The recording's artist rows in Seq order.
QList<RecordingArtistRow> LoadRecordingArtists(const QString& label, const QString& id);

// Adds the artist after the recording's last one: its Seq is the number of artist rows the
// recording holds, and it is assigned to every selection the recording holds, each
// assignment carrying the selection's Composer and Title. Texts are trimmed; an empty role
// is stored as one blank. Other engine errors are thrown after the rollback.
ArtistRowSave AddRecordingArtist(const QString& label, const QString& id,
                                 const ArtistRowFields& boxes);

// Rewrites the artist row at seq, the position kept when the row was taken into the boxes
// (the grid's current row may have moved since). When the artist or the instrument differs
// from snapshot (the texts the boxes were filled with), the row's assignments follow; a role
// alone touches none. A row no longer there throws the no-current-record error.
ArtistRowSave EditRecordingArtist(const QString& label, const QString& id, int16_t seq,
                                  const ArtistRowFields& snapshot, const ArtistRowFields& boxes);

// Deletes the artist row at seq with its assignments and closes the gap, in one transaction.
void DeleteArtistRow(const QString& label, const QString& id, int16_t seq);

// The grids' short forms of the stored roles ("Solo", "Ens", "Mem"); any other role as it is.
QString RoleShortForm(const QString& role);
// The stored role of a grid cell: the short forms turned back, any other text trimmed.
QString RoleFromShortForm(const QString& cell);
