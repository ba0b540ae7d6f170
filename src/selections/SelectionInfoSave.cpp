/*
 * Saves or takes back the edited times, venues, locations and years, and the recording's total
 * time. Each record holds a current and a stored value: SaveSelectionInfo writes the ones that
 * differ in a single transaction and copies current to stored after the commit, while
 * RevertInfoEdits copies the other way. Changes to the list's structure are not written here.
 */
#include <exception>

#include "core/CatalogueTables.h"
#include "core/Conversions.h"
#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "selections/SelectionState.h"
#include "selections/SelectionWrites.h"

namespace {

// Location goes through vdb::textEquals, so a difference which that comparison ignores does not
// count as a change.
bool InfoChanged(const SelectionState& s) {
    return s.CurTime != s.StoredTime || s.CurVenue != s.StoredVenue ||
           !vdb::textEquals(s.CurLocation, s.StoredLocation) || s.CurYear != s.StoredYear;
}

// A record the structure save has not yet put into the database has no row to write: its
// values wait for that save.
bool Writable(const SelectionState& s) {
    // RemoveSelection sets the current work number to 0, so a removed selection is not written
    // either.
    return s.CurWorkSeq >= 1 && s.StoredWorkSeq >= 1 && InfoChanged(s);
}
bool Writable(const MovementTimeState& m) {
    return m.CurWorkSeq >= 1 && m.StoredRecMvtSeq >= 1 && m.CurTime != m.StoredTime;
}

} // namespace

// Every row is found by its stored key, so the save is right while structure changes are
// still pending.
SaveOutcome SelectionsModel::SaveSelectionInfo() {
    platform::BusyPointer busy;
    platform::Shell& shell = platform::shell();
    int count = 0;
    // DialogArgs.Seconds holds the total as last saved. The answer is kept because it is needed
    // again after the commit.
    const bool total = EditedTotalTime != DialogArgs.Seconds;
    try {
        vdb::ScopedTransaction trans(g_db);
        for (const SelectionState& s : SelectionStates) {
            if (!Writable(s))
                continue;
            // The key is the stored number and not the current one: a work moved from place 2 to 1
            // is still row 2 in the database until the structure is saved.
            ExecuteOneRow(
                QStringLiteral("UPDATE RecordingSelections SET Time = ?, Venue = ?, "
                               "Location = ?, YearRecorded = ? WHERE Label = ? AND ID = ? "
                               "AND WorkSequence = ?"),
                {s.CurTime, s.CurVenue, s.CurLocation, s.CurYear, RecordingLabel, RecordingID,
                 s.StoredWorkSeq});
            ++count;
        }
        for (const MovementTimeState& m : MovementTimeStates) {
            if (!Writable(m))
                continue;
            ExecuteOneRow(
                QStringLiteral("UPDATE RecordingMvtTimes SET Time = ? WHERE Label = ? AND "
                               "ID = ? AND WorkSequence = ? AND RecMvtSeq = ?"),
                {m.CurTime, RecordingLabel, RecordingID, m.StoredWorkSeq, m.StoredRecMvtSeq});
            ++count;
        }
        if (total) {
            ExecuteOneRow(QStringLiteral("UPDATE Recordings SET TotalTime = ? WHERE Label = ? AND "
                                         "ID = ?"),
                          {EditedTotalTime, RecordingLabel, RecordingID});
            ++count;
        }
        trans.commit();
    } catch (const std::exception& e) {
        // The stored values have not been touched yet, so the same edits still count as changes at
        // the next save.
        return ReportFailedSave(e);
    }
    // Done only after the commit. Nothing has changed since the first pass, so Writable picks the
    // same records again, and those waiting for the structure save keep their difference.
    for (SelectionState& s : SelectionStates) {
        if (!Writable(s))
            continue;
        s.StoredTime = s.CurTime;
        s.StoredVenue = s.CurVenue;
        s.StoredLocation = s.CurLocation;
        s.StoredYear = s.CurYear;
    }
    for (MovementTimeState& m : MovementTimeStates)
        if (Writable(m))
            m.StoredTime = m.CurTime;
    if (total)
        DialogArgs.Seconds = EditedTotalTime;
    shell.beep();
    // The beep above sounds in either case; only a save that wrote something sets
    // DialogArgs.Saved.
    if (count == 0) {
        shell.setStatusText(QStringLiteral("No changes to save"));
        return SaveOutcome::NoChanges;
    }
    DialogArgs.Saved = -1;
    shell.setStatusText(QStringLiteral("Changes saved"));
    return SaveOutcome::Saved;
}

void SelectionsModel::RevertInfoEdits() {
    for (SelectionState& s : SelectionStates) {
        if (s.CurTime != s.StoredTime) {
            // The time is also shown in the row of outSel2, so that text is put back along with
            // the value. The row number is checked against the count before it is used.
            if (s.Sel2Row != kNoRow && s.Sel2Row < outSel2.count())
                setSuffix(outSel2, s.Sel2Row, s.StoredTime);
            s.CurTime = s.StoredTime;
        }
        s.CurVenue = s.StoredVenue;
        s.CurLocation = s.StoredLocation;
        s.CurYear = s.StoredYear;
    }
    for (MovementTimeState& m : MovementTimeStates) {
        if (m.CurTime == m.StoredTime || m.Sel2Row == kNoRow)
            continue;
        if (m.Sel2Row < outSel2.count())
            setSuffix(outSel2, m.Sel2Row, m.StoredTime);
        m.CurTime = m.StoredTime;
    }
    EditedTotalTime = DialogArgs.Seconds;
}

// Throws unless exactly one row was changed. A row no longer found under its key thus ends the
// save before its commit, instead of passing unnoticed.
void ExecuteOneRow(const QString& sql, const QList<vdb::Value>& params) {
    if (g_db.execute(sql, params) != 1)
        throw vdb::Error(vdb::ErrNoCurrentRecord, QStringLiteral("No current record."));
}

// To be called from a catch block. A duplicate key gets its own message and result, so the caller
// can tell it from other failures, which go to the general error box.
SaveOutcome ReportFailedSave(const std::exception& e) {
    platform::shell().beep();
    if (ErrorNumberOf(e) == vdb::ErrDuplicateKey) {
        platform::shell().messageBox(DuplicateMovementKeyText(), vbOKOnly, vbCritical,
                                     QStringLiteral("Error!"));
        g_sMsg.clear();
        return SaveOutcome::DuplicateKey;
    }
    ShowErrorBox(e);
    return SaveOutcome::Failed;
}
