#pragma once
// The order of a recording's artists: their Seq, which orders the artists grid and the
// synopsis. The order dialog's list and its position table are plain data here; the save
// renumbers RecordingArtists and the copies of Seq in RecordingArtistSelections in one
// transaction, passing every moved artist through Seq + 10000 so that no two rows ever
// share a key.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

struct ArtistOrder {
    QStringList lines;        // as the list shows them, in their current order
    QList<int16_t> storedSeq; // [k]: the Seq of the artist that was line k when loaded
    QList<int> position;      // [k]: that artist's current line

    // Swap the line with the one above (below); false, changing nothing, when there is no
    // such line or line is not one of the list's.
    bool moveUp(int line);
    bool moveDown(int line);
    // True when some artist no longer sits at the position its stored Seq names.
    bool anyMoved() const;

private:
    bool swapLines(int line, int other);
};

// The recording's artists in Seq order, each as "name \ instrument", with " \ " and the role
// when the role is not empty (one blank counts). A recording whose Seq do not start at 0 or
// have gaps is listed all the same, and saved as 0..n-1.
ArtistOrder LoadArtistOrder(const QString& label, const QString& id);

// Gives every artist the Seq of its current line, in both tables, in one transaction. Any
// error is thrown after the rollback, so neither table keeps a temporary number.
void SaveArtistOrder(const QString& label, const QString& id, const ArtistOrder& order);
