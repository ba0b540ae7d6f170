#pragma once
// The open catalogue and one shared table handle per table, kept for the whole run.
// Every window seeks, reads and writes through these; each handle keeps the index and
// row its last user left, so a user sets the index it needs before it seeks.

#include <QString>
#include <cstdint>

#include "platform/db/Database.h"

extern vdb::Database g_db;
extern QString g_sDbPath;          // the full path of the catalogue file
extern int32_t g_lLastCompactSize; // file length after the last compaction

extern vdb::Recordset g_tblDBVersion;
extern vdb::Recordset g_tblComposers;
extern vdb::Recordset g_tblGenres;
extern vdb::Recordset g_tblInstruments;
extern vdb::Recordset g_tblGenreStandardScores;
extern vdb::Recordset g_tblLabels;
extern vdb::Recordset g_tblWorks;
extern vdb::Recordset g_tblMovements;
extern vdb::Recordset g_tblWorkNotes;
extern vdb::Recordset g_tblWorkScore;
extern vdb::Recordset g_tblArtists;
extern vdb::Recordset g_tblRecordingMedia;
extern vdb::Recordset g_tblRecordings;
extern vdb::Recordset g_tblRecordingSelections;
extern vdb::Recordset g_tblRecordingMvtTimes;
extern vdb::Recordset g_tblRecordingArtists;
extern vdb::Recordset g_tblRecordingArtistSelections;
extern vdb::Recordset g_tblRecordingNotes;
extern vdb::Recordset g_tblArtistNotes;
extern vdb::Recordset g_tblComposerNotes;

// Closes every table handle (not the database).
void CloseCatalogueTables();
