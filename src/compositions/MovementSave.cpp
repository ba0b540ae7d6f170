#include "compositions/MovementSave.h"

#include <optional>
#include <vector>

#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/KeyedRows.h"
#include "core/SharedState.h"
#include "platform/Shell.h"

namespace {

const QString kRecMvtSeq = QStringLiteral("RecMvtSeq");

// The (Label, ID, WorkSequence) of every selection of the work, in idxComposer order. The
// remap changes no selection, so one walk serves every entry it handles.
QList<KeyValues> WorkSelections(const QString& composer, const QString& title) {
    g_tblRecordingSelections.setIndex(QStringLiteral("idxComposer"));
    return CollectRows(
        g_tblRecordingSelections, vdb::SeekOp::GreaterEqual, {composer, title}, 2,
        {QStringLiteral("Label"), QStringLiteral("ID"), QStringLiteral("WorkSequence")});
}

// The numbers go in as lists of one: QList's single-element append moves through a temporary
// Value, on which GCC 12 at -O3 reports a false -Wmaybe-uninitialized; a list is copied in place.
KeyValues WithNumber(const KeyValues& selection, int number) {
    KeyValues key = selection;
    key.append(KeyValues{number});
    return key;
}

// The time rows of one selection are changed by keyed statements: a save renumbers
// thousands of them, and each through the table handle cost a seek, a read of the whole row
// and a read of it again after the write.
QList<vdb::Value> SelectionKeyWith(const KeyValues& selection, int first, int second) {
    QList<vdb::Value> params{first};
    params.append(selection);
    params.append(KeyValues{second});
    return params;
}

int DeleteMovementTimes(const QList<KeyValues>& selections, int sequence) {
    int deleted = 0;
    for (const KeyValues& sel : selections)
        deleted += g_db.execute(QStringLiteral("DELETE FROM RecordingMvtTimes WHERE Label = ?1 "
                                               "AND ID = ?2 AND WorkSequence = ?3 AND "
                                               "MvtSequence = ?4"),
                                WithNumber(sel, sequence));
    return deleted;
}

// The time of movement from on each selection follows it to its new number to.
void MoveMovementTimes(const QList<KeyValues>& selections, int from, int to) {
    for (const KeyValues& sel : selections)
        g_db.execute(QStringLiteral("UPDATE RecordingMvtTimes SET MvtSequence = ?1 WHERE Label = "
                                    "?2 AND ID = ?3 AND WorkSequence = ?4 AND MvtSequence = ?5"),
                     SelectionKeyWith(sel, to, from));
}

// Numbers a selection's time rows 1..m in their order. The k-th row never gets a number above
// its own, so the number it takes is always free; the numbers are read first, so no row moving
// in the index being walked is skipped or met twice.
void RenumberSelectionTimes(const KeyValues& selection) {
    g_tblRecordingMvtTimes.setIndex(QStringLiteral("PrimaryKey"));
    const QList<KeyValues> rows = CollectRows(g_tblRecordingMvtTimes, vdb::SeekOp::GreaterEqual,
                                              WithNumber(selection, 1), 3, {kRecMvtSeq});
    int k = 1;
    for (const KeyValues& row : rows) {
        const int old = int(row.first().toInt());
        if (old != k)
            g_db.execute(QStringLiteral("UPDATE RecordingMvtTimes SET RecMvtSeq = ?1 WHERE Label = "
                                        "?2 AND ID = ?3 AND WorkSequence = ?4 AND RecMvtSeq = ?5"),
                         SelectionKeyWith(selection, k, old));
        ++k;
    }
}

// Every Movements row of the work goes before the new rows are written: the numbers loaded
// first, each missing one reported, then any row the load never reached (after a gap in the
// numbers, or numbers not starting at 1), which would otherwise stay as a stray movement or
// make the write of its number fail as a duplicate.
void RemoveStoredMovements(const QString& composer, const QString& title, int loadedCount) {
    g_tblMovements.setIndex(QStringLiteral("PrimaryKey"));
    for (int s = 1; s <= loadedCount; ++s) {
        g_tblMovements.seek(vdb::SeekOp::Equal, {composer, title, s});
        if (g_tblMovements.noMatch())
            platform::shell().messageBox(QStringLiteral("Couldn't delete mvt that was read in !?!"),
                                         vbOKOnly, vbCritical);
        else
            g_tblMovements.deleteRecord();
    }
    const QList<KeyValues> strays = CollectRows(
        g_tblMovements, vdb::SeekOp::GreaterEqual, {composer, title}, 2,
        {QStringLiteral("Composer"), QStringLiteral("WorkTitle"), QStringLiteral("Sequence")});
    for (const KeyValues& key : strays)
        DeleteRowByKey(g_tblMovements, key);
}

void AddLineIfEmpty(MovementOutline& mvts) {
    if (mvts.outMovements.count() > 0)
        return;
    mvts.outMovements.addItem(QString(), 1);
    mvts.outMovements.expand(0);
    mvts.outMovements.setListIndex(0);
}

// A handle that a write left with no row at all is put on the last row while the table holds
// any, so its next user finds a current row.
void SettleMovementsHandle() {
    if (g_tblMovements.bof() && g_tblMovements.eof() && g_tblMovements.recordCount() > 0)
        g_tblMovements.moveLast();
}

void ReportSaveError(WorkWindowKind kind, const std::exception& e) {
    platform::shell().beep();
    if (ErrorNumberOf(e) == vdb::ErrDuplicateKey)
        platform::shell().messageBox(MovementDuplicateKeyText(kind), vbOKOnly, vbCritical,
                                     QStringLiteral("Error!"));
    else
        ShowErrorBox(e);
}

} // namespace

QString MovementDuplicateKeyText(WorkWindowKind kind) {
    const QString first = QStringLiteral("Duplicate key for movement record: Save not allowed. ");
    if (kind == WorkWindowKind::Tabbed)
        return first + g_sLF + QStringLiteral("Serious problems here.");
    QString text;
    for (const QString& line :
         {first, QStringLiteral("Serious problems here."),
          QStringLiteral("This work may have been changed in another window. "),
          QStringLiteral("after this one was opened. "),
          QStringLiteral("If that is possible, try closing and reopening this "),
          QStringLiteral("window in order to pick up any other changes.")})
        text += line + g_sLF;
    return text;
}

void RemoveBlankMovementLines(MovementOutline& mvts) {
    ui::OutlineModel& out = mvts.outMovements;
    const int lines = out.count();
    std::vector<bool> blank(std::size_t(lines), false);
    for (int i = 0; i < lines; ++i)
        blank[std::size_t(i)] = mvts.IsBlankLine(i);

    // Line numbers: b blank lines met so far, so an entry's N + b is its line as numbered before
    // any removal.
    int b = 0;
    for (int p = 1; p <= lines; ++p) {
        if (!blank[std::size_t(p - 1)])
            continue;
        for (SavedMovement& m : mvts.m_aSavedMovements) {
            if (m.NewSequence <= 0)
                continue;
            if (m.NewSequence + b == p)
                m.NewSequence = 0;
            else if (m.NewSequence + b > p)
                --m.NewSequence;
        }
        ++b;
    }

    if (mvts.kind() == WorkWindowKind::Single && lines < 2)
        return; // its lone line stays, blank or not
    // Removal, bottom up: a blank line's sub-lines first take its level, so removing the line
    // takes only itself and they stay in place.
    for (int i = lines - 1; i >= 0; --i) {
        if (!blank[std::size_t(i)])
            continue;
        const int level = out.indent(i);
        for (int s = out.lastSubItem(i); s > i; --s)
            out.setIndent(s, level);
        out.removeItem(i);
    }
}

int RemapRecordingMovementTimes(const QString& composer, const QString& title,
                                const QList<SavedMovement>& saved) {
    const QList<KeyValues> selections = WorkSelections(composer, title);
    if (selections.isEmpty())
        return 0;
    int deleted = 0;
    for (const SavedMovement& m : saved)
        if (m.NewSequence == 0)
            deleted += DeleteMovementTimes(selections, m.Sequence);
    // A later number can only be held by a later entry that itself moves later: the last
    // entry moves first. Symmetrically for earlier numbers, from the first entry.
    for (qsizetype j = saved.size() - 1; j >= 0; --j)
        if (saved[j].NewSequence > 0 && saved[j].NewSequence > saved[j].Sequence)
            MoveMovementTimes(selections, saved[j].Sequence, saved[j].NewSequence);
    for (const SavedMovement& m : saved)
        if (m.NewSequence > 0 && m.NewSequence < m.Sequence)
            MoveMovementTimes(selections, m.Sequence, m.NewSequence);
    if (deleted > 0)
        for (const KeyValues& sel : selections)
            RenumberSelectionTimes(sel);
    return deleted;
}

void WriteMovementRecord(MovementOutline& mvts, const QString& composer, const QString& title,
                         int16_t sequence) {
    vdb::Recordset& t = g_tblMovements;
    t.setField(QStringLiteral("Composer"), TrimBlanks(composer));
    t.setField(QStringLiteral("WorkTitle"), TrimBlanks(title));
    t.setField(QStringLiteral("Sequence"), int(sequence));
    t.setField(QStringLiteral("Level"), mvts.outMovements.indent(sequence - 1));
    t.setField(QStringLiteral("Designator"), TrimBlanks(mvts.m_tParsedMovement.Designator));
    t.setField(QStringLiteral("Title1"), TrimBlanks(mvts.m_tParsedMovement.Title1));
    t.setField(QStringLiteral("Title2"), TrimBlanks(mvts.m_tParsedMovement.Title2));
    t.update();
}

MovementSaveResult SaveMovements(MovementOutline& mvts, MovementSaveFlags& flags,
                                 const QString& composer, const QString& title, int16_t bCheck) {
    const bool single = mvts.kind() == WorkWindowKind::Single;
    platform::Shell& sh = platform::shell();
    flags.m_bSaveFailed = 0;
    std::optional<vdb::ScopedTransaction> tx;
    MovementSaveResult result = MovementSaveResult::Saved;
    try {
        if (single)
            tx.emplace(g_db);
        RemoveBlankMovementLines(mvts);
        if (bCheck == -1 && !mvts.MovementsChanged()) {
            result = MovementSaveResult::NoChanges;
            if (single) {
                tx.reset(); // the empty transaction rolls back
                if (!flags.m_bQuietSave)
                    sh.beep();
                sh.setStatusText(QStringLiteral("No changes to save"));
            }
        } else {
            if (!single) {
                tx.emplace(g_db);
                flags.m_bTransOpen = -1;
            }
            RemapRecordingMovementTimes(composer, title, mvts.m_aSavedMovements);
            RemoveStoredMovements(composer, title, mvts.m_iSavedMovementCount());
            QList<SavedMovement> written;
            for (int i = 0; i < mvts.outMovements.count(); ++i) {
                mvts.ParseMovementLine(i);
                const SavedMovement& p = mvts.m_tParsedMovement;
                if (p.Designator.isEmpty() && p.Title1.isEmpty() && p.Title2.isEmpty())
                    continue; // the single window's lone blank line
                const int16_t count = int16_t(written.size() + 1);
                g_tblMovements.addNew();
                WriteMovementRecord(mvts, composer, title, count);
                written.append({count, int16_t(mvts.outMovements.indent(i)),
                                TrimBlanks(p.Designator), TrimBlanks(p.Title1),
                                TrimBlanks(p.Title2), count});
            }
            tx->commit();
            flags.m_bTransOpen = 0;
            mvts.m_aSavedMovements = written;
            TableChangeStamps.Movements = StampNow();
            if (!flags.m_bQuietSave)
                sh.beep();
            sh.setStatusText(single ? QStringLiteral("Movement changes saved")
                                    : QStringLiteral("Mvts changes saved"));
            SettleMovementsHandle();
        }
    } catch (const std::exception& e) {
        ReportSaveError(mvts.kind(), e);
        tx.reset();
        flags.m_bTransOpen = 0;
        flags.m_bSaveFailed = -1;
        return ErrorNumberOf(e) == vdb::ErrDuplicateKey ? MovementSaveResult::DuplicateKey
                                                        : MovementSaveResult::Failed;
    }
    if (single || flags.workState() != EditorState::Browse)
        AddLineIfEmpty(mvts);
    return result;
}

MovementCloseStep DecideMovementClose(bool changed, int16_t bAsk, int answer) {
    if (!changed)
        return MovementCloseStep::Close;
    if (bAsk != -1)
        answer = vbYes;
    if (answer == vbYes)
        return MovementCloseStep::Save;
    if (answer == vbNo)
        return MovementCloseStep::Discard;
    return MovementCloseStep::Stay;
}

bool ConfirmSaveMovements(MovementOutline& mvts, MovementSaveFlags& flags, const QString& composer,
                          const QString& title, int16_t bAsk) {
    const bool changed = mvts.MovementsChanged();
    int answer = vbYes;
    if (changed && bAsk == -1) {
        if (mvts.kind() == WorkWindowKind::Tabbed)
            platform::shell().beep();
        answer = platform::shell().messageBox(g_sMsg, vbYesNoCancel, vbQuestion,
                                              QStringLiteral("Varneth"));
        g_sMsg.clear();
        flags.m_bAskNote = 0;
    }
    switch (DecideMovementClose(changed, bAsk, answer)) {
    case MovementCloseStep::Close:
        return true;
    case MovementCloseStep::Save:
        return SaveMovements(mvts, flags, composer, title, 0) == MovementSaveResult::Saved;
    case MovementCloseStep::Discard:
        flags.m_bMvtDiscarded = -1;
        return true;
    case MovementCloseStep::Stay:
        break;
    }
    return false;
}
