#pragma once
// The outline builders of the Views browser. Each lays one item out along one path into the
// context's outline, reading the catalogue through statements of its own (the shared table
// handles are never moved), in the order of the catalogue's indexes, ties in the order the
// rows were added. Grouping compares names without regard to case.

#include <QString>

#include "views/ViewBuildContext.h"

namespace views {

// Composer: Work, Work-Movements.
void BuildWorksView(ViewBuildContext& b);
// Composer: Work-Recording, Work-Recording-Artist.
void BuildWorkRecordingsView(ViewBuildContext& b);
// Composer: Genre-Work, Genre-Work-Recording, Genre-Work-Recording-Artist.
void BuildWorksByGenreView(ViewBuildContext& b);
// Composer: Key-Work.
void BuildWorksByKeyView(ViewBuildContext& b);
// Composer: ID.
void BuildWorksByIdView(ViewBuildContext& b);
// Composer: YearStart-Work, YearEnd-Work, YearPublished-Work.
void BuildWorksByYearView(ViewBuildContext& b);
// Composer: Recording-Work-Artist.
void BuildRecordingWorksView(ViewBuildContext& b);
// Artist, Genre, Instrument and Label: the paths beginning with Composer-Work.
void BuildComposerWorksView(ViewBuildContext& b);
// Artist: Recording-Composer-Work, Label-Recording-Composer-Work.
void BuildArtistRecordingsView(ViewBuildContext& b);
// Instrument: Artist-Recording, Artist-Recording-Composer-Work.
void BuildInstrumentArtistsView(ViewBuildContext& b);
// Label: Recording-Artist, Recording-Artist-Composer-Work.
void BuildLabelRecordingsView(ViewBuildContext& b);

// What AddWorkRecordings added.
struct WorkRecordingsReport {
    int recordings = 0;
    int artists = 0;
};
// The recordings holding one work, as rows at indent + 1 below its work row, and with
// withArtists each recording's artists on that work at indent + 2. Recording rows are
// counted in recordingSlot.
WorkRecordingsReport AddWorkRecordings(ViewBuildContext& b, const QString& composer,
                                       const QString& title, int indent, bool withArtists,
                                       int recordingSlot);

// One RecordingArtists row: whose recording it is, and that recording as Recordings holds it.
struct RecordingArtistRow {
    QString artist;
    QString label; // as the RecordingArtists row has them
    QString id;
    RecordingRef recording;
};
// What AddRecordingSubtree added.
struct RecordingSubtreeReport {
    int recordings = 0;
    int composers = 0;
    int works = 0;
};
// The recording of one RecordingArtists row at indent (its ID alone in the Label path, whose
// label row the caller adds), then the works its artist plays on it, grouped by composer:
// in the Artist category all of them, in the Instrument category those played on the item's
// instrument when the path shows works. Recording rows are counted in recordingSlot, work
// rows in workSlot.
RecordingSubtreeReport AddRecordingSubtree(ViewBuildContext& b, const RecordingArtistRow& row,
                                           int indent, int recordingSlot, int workSlot);

} // namespace views
