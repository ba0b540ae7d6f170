/*
 * Defines the open database, its path and one recordset handle per table as globals, and closes
 * the handles together. Nothing here opens the database or a table; the closing routine only deals
 * with what it finds open.
 */
#include "core/CatalogueTables.h"

#include <initializer_list>

// Globals of one source file are destroyed in reverse order of definition, so the database,
// defined before the recordsets, outlives them at exit. Keep it above them.
vdb::Database g_db;
QString g_sDbPath;
int32_t g_lLastCompactSize = 0;

vdb::Recordset g_tblDBVersion;
vdb::Recordset g_tblComposers;
vdb::Recordset g_tblGenres;
vdb::Recordset g_tblInstruments;
vdb::Recordset g_tblGenreStandardScores;
vdb::Recordset g_tblLabels;
vdb::Recordset g_tblWorks;
vdb::Recordset g_tblMovements;
vdb::Recordset g_tblWorkNotes;
vdb::Recordset g_tblWorkScore;
vdb::Recordset g_tblArtists;
vdb::Recordset g_tblRecordingMedia;
vdb::Recordset g_tblRecordings;
vdb::Recordset g_tblRecordingSelections;
vdb::Recordset g_tblRecordingMvtTimes;
vdb::Recordset g_tblRecordingArtists;
vdb::Recordset g_tblRecordingArtistSelections;
vdb::Recordset g_tblRecordingNotes;
vdb::Recordset g_tblArtistNotes;
vdb::Recordset g_tblComposerNotes;

void CloseCatalogueTables() {
    // The list is kept by hand: a new table's handle must be added here as well as defined above,
    // or it stays open. The isOpen test skips handles that were not opened, so this also serves
    // after only some tables were opened.
    for (vdb::Recordset* rs : {&g_tblDBVersion,
                               &g_tblComposers,
                               &g_tblGenres,
                               &g_tblInstruments,
                               &g_tblGenreStandardScores,
                               &g_tblLabels,
                               &g_tblWorks,
                               &g_tblMovements,
                               &g_tblWorkNotes,
                               &g_tblWorkScore,
                               &g_tblArtists,
                               &g_tblRecordingMedia,
                               &g_tblRecordings,
                               &g_tblRecordingSelections,
                               &g_tblRecordingMvtTimes,
                               &g_tblRecordingArtists,
                               &g_tblRecordingArtistSelections,
                               &g_tblRecordingNotes,
                               &g_tblArtistNotes,
                               &g_tblComposerNotes})
        if (rs->isOpen())
            rs->close();
}
