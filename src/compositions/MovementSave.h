#pragma once
// Saving a work's movement outline: the Movements rows renumbered 1..n in outline order and,
// in the same transaction, every recorded movement time carried to its movement's new number,
// the times of deleted movements removed and the gaps they leave in each selection closed.
// The order of the moves keeps both unique indexes of RecordingMvtTimes free of a repeated key
// at every step, which SQLite checks row by row.

#include <QString>
#include <cstdint>

#include "compositions/MovementOutline.h"
#include "core/EditorStates.h"

// The composition window's flags that the movement save reads and sets (true is -1).
struct MovementSaveFlags {
    int16_t m_iWorkState = static_cast<int16_t>(EditorState::Browse); // read: the state as a number
    int16_t m_bQuietSave = 0;    // read: -1 leaves the beep to the caller
    int16_t m_bSaveFailed = 0;   // set: -1 after a failed save
    int16_t m_bTransOpen = 0;    // set (tabbed window): -1 while the save's transaction is open
    int16_t m_bMvtDiscarded = 0; // set: -1 when the user declined to save the movements
    int16_t m_bAskNote = 0;      // set to 0 once the close question was shown

    EditorState workState() const { return static_cast<EditorState>(m_iWorkState); }
};

enum class MovementSaveResult {
    Saved,        // rows written and committed
    NoChanges,    // nothing differed from the saved list; nothing written
    DuplicateKey, // refused with the duplicate-key box; rolled back
    Failed,       // another error, shown in the standard box; rolled back
};

// Drops the blank lines: first every saved entry's NewSequence follows the lines that go
// (an entry whose own line is blank is deleted), then, from the bottom up, each blank line's
// sub-lines take its level and the blank line goes. The single window keeps a lone line.
void RemoveBlankMovementLines(MovementOutline& mvts);

// Carries the saved list's renumbering into RecordingMvtTimes for every selection of the
// work (composer, title), inside the caller's transaction. Answers the time rows deleted.
int RemapRecordingMovementTimes(const QString& composer, const QString& title,
                                const QList<SavedMovement>& saved);

// Fills and stores the Movements row just begun (addNew) for line sequence - 1.
void WriteMovementRecord(MovementOutline& mvts, const QString& composer, const QString& title,
                         int16_t sequence);

// Saves the outline under the work key the caller has just saved (composer, title). With
// bCheck -1 only when MovementsChanged; otherwise unconditionally. Shows its own boxes and
// status text; sets the Movements stamp only when it committed.
MovementSaveResult SaveMovements(MovementOutline& mvts, MovementSaveFlags& flags,
                                 const QString& composer, const QString& title, int16_t bCheck);

// What the close question makes of the movements.
enum class MovementCloseStep {
    Close,   // nothing to save, or the user said No: the window may close
    Save,    // save them; the answer is the save's
    Discard, // No: close without saving, the movements marked discarded
    Stay,    // Cancel: keep the window open
};
// (changed, bAsk, answer) to the step: nothing changed closes; bAsk other than -1 counts as
// Yes; answer is the box's (vbYes, vbNo, vbCancel), read only when asked.
MovementCloseStep DecideMovementClose(bool changed, int16_t bAsk, int answer);

// The close question about the movements (its text in g_sMsg when bAsk is -1): true lets the
// close go on, false keeps the window open.
bool ConfirmSaveMovements(MovementOutline& mvts, MovementSaveFlags& flags, const QString& composer,
                          const QString& title, int16_t bAsk);

// The duplicate-key box text of each window.
QString MovementDuplicateKeyText(WorkWindowKind kind);
