#pragma once
// Which of a recording's artists play on which of its selections, as the assignment dialog
// reads and saves them. Artists and selections are the rows the recording holds, matched
// to the assignment rows by Seq and WorkSequence; an assignment row naming an artist or a
// selection the recording does not have is left out, never indexed.

#include <QList>
#include <QString>
#include <cstdint>

#include "recordings/RecordingArtistRows.h"

struct AssignmentSelection {
    int16_t workSequence = 0;
    QString composer;
    QString title;
};

struct ArtistAssignments {
    QList<RecordingArtistRow> artists;     // in Seq order
    QList<AssignmentSelection> selections; // in WorkSequence order
    QList<QList<bool>> stored;             // [artist][selection]: an assignment row exists
};

ArtistAssignments LoadArtistAssignments(const QString& label, const QString& id);

struct AssignmentSave {
    bool duplicate = false; // refused by the catalogue; nothing was written
    int added = 0;
    int deleted = 0;
};

// Writes the differences between marks ([artist][selection], as the grid shows them) and
// the stored flags in one transaction: a removed mark deletes its row, a new mark adds one
// with the artist's trimmed name and instrument and the selection's Composer and Title.
// Marks beyond the loaded artists or selections are ignored. A duplicate key is answered
// after the rollback; any other engine error is thrown after it.
AssignmentSave SaveArtistAssignments(const QString& label, const QString& id,
                                     const ArtistAssignments& loaded,
                                     const QList<QList<bool>>& marks);
