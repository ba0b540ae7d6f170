#pragma once
// Saving a recording's header: the checks of the header boxes, then one transaction that
// writes the Recordings row and, when the key changed, moves every row of the five child
// tables to the new key. A recording's key is repeated in all of them, so they move
// together or not at all.
//
// The function answers what happened; the window shows it. No engine error is passed over:
// whatever fails, nothing is kept.

#include <QString>
#include <QStringList>
#include <optional>

#include "recordings/RecordingHeader.h"

enum class RecordingSaveState { Edit, New };

// How the window shows a refusal.
enum class RefusalShown {
    StopBox,  // a message box with the stop icon, OK only, titled "Error!"
    PlainBox, // a message box without an icon, OK only, titled "Error!"
    Status,   // the status panel
};

// The check that refused, counted from 1 in the order they are made.
struct HeaderRefusal {
    int Check = 0;
    QString Text;
    RecordingHeaderBox Box = RecordingHeaderBox::Label;
    RefusalShown Shown = RefusalShown::Status;
};

struct RecordingSaveResult {
    enum class Outcome { Saved, Refused, Duplicate, Failed };
    Outcome outcome = Outcome::Failed;
    HeaderRefusal refusal; // Refused
    int errorNumber = 0;   // Duplicate (3022) and Failed
    QString description;   // Failed: the engine's description
    bool rekeyed = false;  // Saved: the child rows moved to the new key
    RecordingKey savedKey; // Saved: the key as stored now (the trimmed key boxes)
};

// The checks of a save, in their order; nullopt when the boxes pass. The Control Center's
// boxes are checked as it trims them in place (label, ID, title and medium), the single
// window's as typed. media is the medium box's list, in its (sorted) order.
std::optional<HeaderRefusal> CheckRecordingHeader(RecordingWindowKind kind,
                                                  const RecordingHeader& boxes,
                                                  const QStringList& media);

// True when the trimmed key boxes name another recording than the stored key; letter case
// alone is no key change.
bool RecordingKeyChanged(const RecordingKey& stored, const RecordingHeader& boxes);

// Moves every row of the five child tables from one recording key to another; runs inside
// the caller's transaction. A row already under the new key makes it fail with 3022.
void RekeyRecordingChildren(const RecordingKey& from, const RecordingKey& to);

// The header save. In edit state stored names the row to write; in new state a row is
// added and RecordingCount goes up by one once the transaction is committed.
RecordingSaveResult SaveRecordingHeader(RecordingWindowKind kind, RecordingSaveState state,
                                        const RecordingKey& stored, const RecordingHeader& boxes,
                                        const QStringList& media);
