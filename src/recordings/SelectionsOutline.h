#pragma once
// What the Selections tab and the synopsis of a recording window show, built from the
// catalogue without any window: the outline rows (a composer row, each work with its time,
// its movements with theirs), the map from outline rows to selections, the numbers that
// tie the artists who do not play on every selection to the selections they play on, and
// the two texts of the synopsis. Nothing here writes to the database.

#include <QList>
#include <QString>
#include <cstdint>

#include "recordings/RecordingArtistRows.h"

struct OutlineRow {
    QString text;
    int16_t indent = 1;
};

// One selection of the outline: its rows (first = the work row, last = its last movement
// row, or the work row) and the recording details shown when one of them is clicked.
struct SelectionRowMapEntry {
    int firstRow = 0;
    int lastRow = 0;
    QString location;
    int16_t yearRecorded = 0;
    int16_t venue = 0;
};

// Row g-1 holds pattern number g: one flag per selection 1..selectionCount.
struct AssignmentPatterns {
    int selectionCount = 0;
    QList<QList<bool>> rows;
    int patternCount() const { return int(rows.size()); }
    bool plays(int pattern, int workSequence) const; // pattern 1.., selection 1..
};

struct ArtistSynopsis {
    QString text; // one line per artist, each ended by a carriage return and a line feed
    AssignmentPatterns patterns;
    int artistCount = 0;
};

struct SelectionsOutline {
    QList<OutlineRow> rows;
    QList<SelectionRowMapEntry> rowMap; // one entry per selection, in WorkSequence order
    QString selectionSynopsis;
    bool complete = true;
    int selectionCount() const { return int(rowMap.size()); }
};

// The synopsis' upper case: the codes 97..122, 224..246 and 248..254 lose 32; every other
// character stays (223, 247 and 255 too). Never the user's locale.
QString SynopsisUpperCase(const QString& text);

// The artists part from the recording's artist rows in Seq order (the grid's rows, or
// LoadRecordingArtists). Assignment rows beyond the recording's last selection are ignored.
ArtistSynopsis BuildArtistSynopsis(const QString& label, const QString& id,
                                   const QList<RecordingArtistRow>& artists);
ArtistSynopsis BuildArtistSynopsis(const QString& label, const QString& id);

// True when RecordingSelections holds any row at all, of any recording (one row is
// looked for, none counted).
bool AnySelectionRows();

// The outline of the recording's selections with their pattern numbers. A selection whose
// work or composer row is missing is shown from its own Composer and Title; a movement time
// whose movement is missing is left out, and the first such one shows the "Serious
// problems" box once. Any other error beeps and shows the standard error box; the rows
// built before it stay, and complete is false.
SelectionsOutline LoadSelectionsOutline(const QString& label, const QString& id,
                                        const AssignmentPatterns& patterns);

// The synopsis box: the artists part, a carriage return and line feed, the selections part.
QString SynopsisText(const ArtistSynopsis& artists, const SelectionsOutline& outline);

// The selection an outline row belongs to (index into rowMap), -1 for a composer row.
int SelectionAtRow(const QList<SelectionRowMapEntry>& rowMap, int row);

// The three detail boxes of a clicked row: location, year ("" when 0 or less), venue name;
// all empty for -1.
struct SelectionDetails {
    QString location;
    QString year;
    QString venue;
};
SelectionDetails DetailsOfSelection(const QList<SelectionRowMapEntry>& rowMap, int selection);
