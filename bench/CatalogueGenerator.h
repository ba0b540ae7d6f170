#pragma once
// A deterministic generator of large catalogues for the benchmarks. It fills a file made by
// the catalogue tool (CreateCatalogue) through plain SQL in one transaction, so what it
// measures later is never shaped by the layer under test. The same scale always gives the
// same rows, byte for byte.
//
// Usage:
//     catgen::Scale scale;                       // or catgen::Scale::small() for quick runs
//     catgen::Generated g = catgen::GenerateCatalogue(path, scale);
//     ... rename g.heavyLabel, delete g.deleteComposer, walk g.counts.recordings ...
//
// Each table family has its own fill function below, called in turn by FillCatalogue; a
// benchmark that needs more of something adds a field to Scale and a few lines to the one
// function that owns the table.

#include <QString>
#include <QStringList>
#include <cstdint>

struct sqlite3;

namespace catgen {

struct Scale {
    // Recordings and what hangs off each one.
    int recordings = 50000;
    int selectionsPerRecording = 5;
    int movementTimesPerSelection = 4; // never more than movementsPerWork
    int artistsPerRecording = 3;
    int recordingNoteEvery = 20; // one recording in this many carries a note

    // Reference lists.
    int labels = 400;
    int composers = 1500;
    int works = 25000;
    int movementsPerWork = 4;
    int scoresPerWork = 2;
    int workNoteEvery = 10;
    int artists = 8000;
    int personNoteEvery = 10; // composers and artists with a note

    // Heavy items, each one named in Generated.
    int heavyLabelRecordings = 10000; // the label a rename benchmark rewrites
    int smallLabelRecordings = 2500;  // a quarter of it, to check linearity
    int heavyComposerWorks = 2000;
    int deleteComposerWorks = 400;      // the composer a delete benchmark removes
    int smallDeleteComposerWorks = 100; // a quarter of it
    int deleteComposerCopies = 1;       // composers of each of those two sizes
    int heavyWorkRecordings = 500;      // one work on this many recordings
    int heavyArtistRecordings = 2000;

    // One name (and title) in this many carries accented letters.
    int accentEvery = 4;

    // Random recordings are added in a shuffled key order, as a collection grows.
    uint32_t seed = 20240601;

    // The default scale is a serious collection (a file of several hundred MB);
    // small() is a tenth of it for quick runs and tests of the benchmarks themselves.
    static Scale small();
    // Every count multiplied by factor (heavy items included), at least one of each.
    Scale scaled(double factor) const;
};

// The rows written, per table.
struct Counts {
    int64_t composers = 0, composerNotes = 0, artists = 0, artistNotes = 0, labels = 0, genres = 0,
            instruments = 0, media = 0, standardScores = 0, works = 0, movements = 0,
            workScores = 0, workNotes = 0, recordings = 0, selections = 0, movementTimes = 0,
            recordingArtists = 0, artistSelections = 0, recordingNotes = 0;
};

struct Generated {
    Counts counts;
    QString heavyLabel;     // carries heavyLabelRecordings recordings
    QString smallLabel;     // carries smallLabelRecordings recordings
    QString heavyComposer;  // heavyComposerWorks works
    QString deleteComposer; // deleteComposerWorks works
    QString smallDeleteComposer;
    QStringList deleteComposers, smallDeleteComposers; // every copy of each, first one first
    QString heavyWorkComposer; // with heavyWorkTitle, on heavyWorkRecordings recordings
    QString heavyWorkTitle;
    QString heavyArtist; // on heavyArtistRecordings recordings
    qint64 fileSize = 0; // after the fill
};

// The names the generator gives; deterministic, unique even when case and accents are
// ignored, and one in accentEvery accented.
QString LabelName(int index, const Scale& scale);
QString ComposerName(int index, const Scale& scale);
QString ArtistName(int index, const Scale& scale);
QString WorkTitle(int workOfComposer, const Scale& scale);

// Fills an empty catalogue at path (made by CreateCatalogue) in one transaction, then sets
// DBVersion's LastCompactSize to the filled length, as if the file had just been compacted,
// so the program's start-up does not compact it at once. Throws std::runtime_error on failure.
Generated FillCatalogue(const QString& path, const Scale& scale);

// Makes the file with CreateCatalogue (refusing an existing one) and fills it.
Generated GenerateCatalogue(const QString& path, const Scale& scale);

} // namespace catgen
