// The structure save writes by a plan made from the records, in one transaction:
//   1. the rows of removed selections (with their assignments) and of removed movements go;
//      rows that a split moved under another selection are live and stay;
//   2. movement rows whose key changes apart from their selection's row are parked on their
//      negated stored numbers, which no live row can hold;
//   3. each moving selection goes with its assignments (and the movement rows that travel
//      with it) straight to its number once no row holds that, a ring broken by parking one;
//      then the parked movement rows go to their final keys;
//   4. new selections are added with one assignment per artist of the recording, then new
//      movement rows.
// Every step moves a row only into a key no row holds at that moment, whatever mix of
// removals, insertions, splits and renumbering the commands made. The records take the new
// numbers as stored only after the commit, so after a rollback they are exactly as before and
// a retry writes everything again.
#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>

#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "selections/SelectionState.h"
#include "selections/SelectionWrites.h"

namespace {

// "?, ?, ?" for n values.
QString Marks(qsizetype n) {
    QString marks = QStringLiteral("?, ").repeated(n);
    marks.chop(2);
    return marks;
}

// A write that must change exactly rows rows.
void ExecuteRows(const QString& sql, const QList<vdb::Value>& params, int rows) {
    if (g_db.execute(sql, params) != rows)
        throw vdb::Error(vdb::ErrNoCurrentRecord, QStringLiteral("No current record."));
}

// Adds the rows whose values follow one another in values, columns at a time, a hundred rows
// to a statement.
void InsertRows(const QString& head, const QString& row, int columns,
                const QList<vdb::Value>& values) {
    constexpr qsizetype kRowsPerStatement = 100;
    for (qsizetype at = 0; at < values.size(); at += kRowsPerStatement * columns) {
        const qsizetype n = std::min(kRowsPerStatement, (values.size() - at) / columns);
        QString sql = head + (row + QStringLiteral(", ")).repeated(n);
        sql.chop(2);
        g_db.execute(sql, values.mid(at, n * columns));
    }
}

struct ArtistRow {
    vdb::Value seq, artist, instrument;
};

// The stored movement rows of one selection, when they share one fate: target 0 when they
// all go, else the selection they all move to keeping their RecMvtSeq.
struct MovementGroup {
    int rows = 0;
    int target = -1;
};

std::map<int, MovementGroup> GroupMovements(const std::vector<MovementTimeState>& movements) {
    std::map<int, MovementGroup> groups;
    std::set<int> mixed;
    for (const MovementTimeState& m : movements) {
        if (m.StoredRecMvtSeq <= 0)
            continue;
        int target = -1;
        if (m.CurRecMvtSeq == 0)
            target = 0;
        else if (m.CurRecMvtSeq == m.StoredRecMvtSeq && m.CurWorkSeq != m.StoredWorkSeq)
            target = m.CurWorkSeq;
        MovementGroup& g = groups[m.StoredWorkSeq];
        if (g.rows == 0)
            g.target = target;
        else if (g.target != target)
            g.target = -1;
        ++g.rows;
        if (target < 0)
            mixed.insert(m.StoredWorkSeq);
    }
    for (auto it = groups.begin(); it != groups.end();)
        it = (it->second.target < 0 || mixed.count(it->first)) ? groups.erase(it) : ++it;
    return groups;
}

bool MovedSelection(const SelectionState& s) {
    return s.StoredWorkSeq > 0 && s.CurWorkSeq > 0 && s.StoredWorkSeq != s.CurWorkSeq;
}
bool MovedMovement(const MovementTimeState& m) {
    return m.StoredRecMvtSeq > 0 && m.CurRecMvtSeq > 0 &&
           (m.StoredWorkSeq != m.CurWorkSeq || m.StoredRecMvtSeq != m.CurRecMvtSeq);
}

// The plan's own check: live selections numbered 1..n once each, and in each of them the
// live movements numbered 1..m once each, no movement held twice.
bool PlanHoldsEveryKeyOnce(const std::vector<SelectionState>& selections,
                           const std::vector<MovementTimeState>& movements) {
    std::set<int> works;
    for (const SelectionState& s : selections)
        if (s.CurWorkSeq > 0 && !works.insert(s.CurWorkSeq).second)
            return false;
    if (!works.empty() && (*works.begin() != 1 || *works.rbegin() != int(works.size())))
        return false;
    std::map<int, std::set<int>> numbers, held;
    for (const MovementTimeState& m : movements) {
        if (m.CurRecMvtSeq <= 0)
            continue;
        if (!works.count(m.CurWorkSeq) || !numbers[m.CurWorkSeq].insert(m.CurRecMvtSeq).second ||
            !held[m.CurWorkSeq].insert(m.MvtSequence).second)
            return false;
    }
    for (const auto& [work, seqs] : numbers)
        if (*seqs.begin() != 1 || *seqs.rbegin() != int(seqs.size()))
            return false;
    return true;
}

} // namespace

// What a structure save writes, in the order it writes it. Made from the records alone;
// the rows are only touched when it is written.
struct StructurePlan {
    struct GroupMove {
        int from, to, rows;
    };
    struct MovementMove {
        int fromWork, fromSeq, toWork, toSeq;
    };
    struct SelectionMove {
        int from, to;
        int travellingRows; // the movement rows that go with it as one set, 0 for none
    };
    struct NewSelection {
        int work;
        QString composer, title;
    };
    struct NewMovement {
        int work, recMvtSeq, mvtSequence, indent;
    };

    // 1. Removed selections with their assignments, and removed movements: whole sets of
    // one stored selection, then single rows.
    QList<vdb::Value> goneSelections;
    QList<vdb::Value> goneMovementSets;
    int goneMovementSetRows = 0;
    std::vector<std::pair<int, int>> goneMovements; // WorkSequence, RecMvtSeq
    // 2. Movement rows parked on their negated numbers.
    std::vector<GroupMove> parkedSets;
    std::vector<MovementMove> parkedMovements;
    // 3. The selection moves in an order that never meets a held number, then the parked
    // movement rows to their final keys.
    std::vector<SelectionMove> selectionMoves;
    std::vector<GroupMove> unparkedSets;
    std::vector<MovementMove> unparkedMovements;
    // 4. New selections (one assignment per artist of the recording each), new movements.
    std::vector<NewSelection> newSelections;
    std::vector<NewMovement> newMovements;
    // How many records the save changes; none: "No changes to save".
    int written = 0;
};

std::optional<SaveOutcome> SelectionsModel::AskSaveStructure(bool bothTabs) const {
    platform::Shell& shell = platform::shell();
    if (bothTabs) {
        shell.setBusy(false);
        const int answer = shell.messageBox(
            QStringLiteral("There are unsaved changes from both tabs.") + g_sLF +
                QStringLiteral("The Selection Information changes will be saved after changes ") +
                g_sLF + QStringLiteral("on the Selections Tab are saved.") + g_sLF + g_sLF +
                QStringLiteral("Continue?"),
            vbOKCancel, vbNoIcon, QStringLiteral("Varneth"));
        shell.setBusy(true);
        if (answer != vbOK) {
            shell.beep();
            shell.setStatusText(QStringLiteral("Changes not saved"));
            return SaveOutcome::Cancelled;
        }
    }
    if (!PlanHoldsEveryKeyOnce(SelectionStates, MovementTimeStates)) {
        shell.beep();
        shell.messageBox(DuplicateMovementKeyText(), vbOKOnly, vbCritical,
                         QStringLiteral("Error!"));
        return SaveOutcome::DuplicateKey;
    }
    return std::nullopt;
}

StructurePlan SelectionsModel::PlanStructureSave() const {
    StructurePlan plan;
    // The movement rows of one stored selection that all go, or all move on together to
    // one selection keeping their numbers (the usual case), are written as one set with
    // their selection; any other mix row by row.
    const std::map<int, MovementGroup> groups = GroupMovements(MovementTimeStates);
    const auto whole = [&](int stored, int target) {
        const auto g = groups.find(stored);
        return g != groups.end() && g->second.target == target;
    };

    // 1. Removed selections with their assignments, and removed movements.
    for (const SelectionState& s : SelectionStates)
        if (s.StoredWorkSeq > 0 && s.CurWorkSeq == 0)
            plan.goneSelections << s.StoredWorkSeq;
    plan.written += int(plan.goneSelections.size());
    for (const auto& [stored, g] : groups)
        if (g.target == 0) {
            plan.goneMovementSets << stored;
            plan.goneMovementSetRows += g.rows;
        }
    for (const MovementTimeState& m : MovementTimeStates) {
        if (m.StoredRecMvtSeq <= 0 || m.CurRecMvtSeq != 0)
            continue;
        if (!whole(m.StoredWorkSeq, 0))
            plan.goneMovements.push_back({m.StoredWorkSeq, m.StoredRecMvtSeq});
        ++plan.written;
    }

    // 2. Movement rows that do not travel with their own selection's row are parked on
    // their negated numbers, which are distinct and which no live row holds.
    std::set<int> staying; // numbers that unmoved movement rows keep holding
    for (const MovementTimeState& m : MovementTimeStates)
        if (m.StoredRecMvtSeq > 0 && m.CurRecMvtSeq > 0 && !MovedMovement(m))
            staying.insert(m.StoredWorkSeq);
    const auto travels = [&](const SelectionState& sel) {
        return whole(sel.StoredWorkSeq, sel.CurWorkSeq) && !staying.count(sel.CurWorkSeq);
    };
    std::set<int> travelling;
    for (const SelectionState& sel : SelectionStates)
        if (MovedSelection(sel) && travels(sel))
            travelling.insert(sel.StoredWorkSeq);
    for (const auto& [stored, g] : groups)
        if (g.target > 0 && !travelling.count(stored))
            plan.parkedSets.push_back({stored, -stored, g.rows});
    for (const MovementTimeState& m : MovementTimeStates)
        if (MovedMovement(m) && !whole(m.StoredWorkSeq, m.CurWorkSeq))
            plan.parkedMovements.push_back(
                {m.StoredWorkSeq, m.StoredRecMvtSeq, -m.StoredWorkSeq, -m.StoredRecMvtSeq});

    // 3. Each moving selection goes, with its assignments and the movement rows that
    // travel with it, straight into its number as soon as no row holds that; a ring of
    // selections waiting on one another is broken by parking one of them on its negated
    // number first.
    std::set<int> held;
    for (const SelectionState& sel : SelectionStates)
        if (sel.StoredWorkSeq > 0 && sel.CurWorkSeq > 0)
            held.insert(sel.StoredWorkSeq);
    std::vector<std::pair<const SelectionState*, int>> pending; // with where it is now
    for (const SelectionState& sel : SelectionStates)
        if (MovedSelection(sel))
            pending.push_back({&sel, sel.StoredWorkSeq});
    const auto moveSelection = [&](const SelectionState& sel, int from, int to) {
        const int rows =
            travelling.count(sel.StoredWorkSeq) ? groups.at(sel.StoredWorkSeq).rows : 0;
        plan.selectionMoves.push_back({from, to, rows});
        held.erase(from);
        held.insert(to);
    };
    while (!pending.empty()) {
        auto ready = std::find_if(pending.begin(), pending.end(),
                                  [&](const auto& p) { return !held.count(p.first->CurWorkSeq); });
        if (ready == pending.end()) {
            auto& [sel, at] = pending.front();
            moveSelection(*sel, at, -sel->StoredWorkSeq);
            at = -sel->StoredWorkSeq;
            continue;
        }
        moveSelection(*ready->first, ready->second, ready->first->CurWorkSeq);
        pending.erase(ready);
        ++plan.written;
    }

    // The parked movement rows to their final keys: no row that stays holds one.
    for (const auto& [stored, g] : groups)
        if (g.target > 0 && !travelling.count(stored))
            plan.unparkedSets.push_back({-stored, g.target, g.rows});
    for (const MovementTimeState& m : MovementTimeStates) {
        if (!MovedMovement(m))
            continue;
        if (!whole(m.StoredWorkSeq, m.CurWorkSeq))
            plan.unparkedMovements.push_back(
                {-m.StoredWorkSeq, -m.StoredRecMvtSeq, m.CurWorkSeq, m.CurRecMvtSeq});
        ++plan.written;
    }

    // 4. New selections, then new movement rows.
    for (const SelectionState& s : SelectionStates) {
        if (s.StoredWorkSeq != 0 || s.CurWorkSeq <= 0)
            continue;
        plan.newSelections.push_back({s.CurWorkSeq, outSel1.text(outSel1.parent(s.Sel1Row)),
                                      outSel1.text(s.Sel1Row).trimmed()});
        ++plan.written;
    }
    for (const MovementTimeState& m : MovementTimeStates) {
        if (m.StoredRecMvtSeq != 0 || m.CurRecMvtSeq <= 0)
            continue;
        plan.newMovements.push_back({m.CurWorkSeq, m.CurRecMvtSeq, m.MvtSequence, m.Indent});
        ++plan.written;
    }
    return plan;
}

void SelectionsModel::WriteStructurePlan(const StructurePlan& plan) const {
    const QString& L = RecordingLabel;
    const QString& I = RecordingID;
    const QList<vdb::Value> recording{L, I};
    const auto moveMovement = [&](const StructurePlan::MovementMove& m) {
        ExecuteOneRow(QStringLiteral("UPDATE RecordingMvtTimes SET WorkSequence = ?, "
                                     "RecMvtSeq = ? WHERE Label = ? AND ID = ? AND "
                                     "WorkSequence = ? AND RecMvtSeq = ?"),
                      {m.toWork, m.toSeq, L, I, m.fromWork, m.fromSeq});
    };
    const auto moveGroup = [&](int from, int to, int rows) {
        ExecuteRows(QStringLiteral("UPDATE RecordingMvtTimes SET WorkSequence = ? WHERE "
                                   "Label = ? AND ID = ? AND WorkSequence = ?"),
                    {to, L, I, from}, rows);
    };

    // 1. Removed selections with their assignments, and removed movements.
    const QList<vdb::Value>& gone = plan.goneSelections;
    if (!gone.isEmpty()) {
        ExecuteRows(QStringLiteral("DELETE FROM RecordingSelections WHERE Label = ? AND ID = "
                                   "? AND WorkSequence IN (") +
                        Marks(gone.size()) + u')',
                    recording + gone, int(gone.size()));
        g_db.execute(QStringLiteral("DELETE FROM RecordingArtistSelections WHERE Label = ? "
                                    "AND ID = ? AND WorkSequence IN (") +
                         Marks(gone.size()) + u')',
                     recording + gone);
    }
    if (!plan.goneMovementSets.isEmpty())
        ExecuteRows(QStringLiteral("DELETE FROM RecordingMvtTimes WHERE Label = ? AND ID = ? "
                                   "AND WorkSequence IN (") +
                        Marks(plan.goneMovementSets.size()) + u')',
                    recording + plan.goneMovementSets, plan.goneMovementSetRows);
    for (const auto& [work, seq] : plan.goneMovements)
        ExecuteOneRow(QStringLiteral("DELETE FROM RecordingMvtTimes WHERE Label = ? AND "
                                     "ID = ? AND WorkSequence = ? AND RecMvtSeq = ?"),
                      {L, I, work, seq});

    // 2. Parked movement rows.
    for (const StructurePlan::GroupMove& g : plan.parkedSets)
        moveGroup(g.from, g.to, g.rows);
    for (const StructurePlan::MovementMove& m : plan.parkedMovements)
        moveMovement(m);

    // 3. Moving selections, then the parked movement rows to their final keys.
    for (const StructurePlan::SelectionMove& s : plan.selectionMoves) {
        ExecuteOneRow(QStringLiteral("UPDATE RecordingSelections SET WorkSequence = ? WHERE "
                                     "Label = ? AND ID = ? AND WorkSequence = ?"),
                      {s.to, L, I, s.from});
        g_db.execute(QStringLiteral("UPDATE RecordingArtistSelections SET WorkSequence = ? "
                                    "WHERE Label = ? AND ID = ? AND WorkSequence = ?"),
                     {s.to, L, I, s.from});
        if (s.travellingRows > 0)
            moveGroup(s.from, s.to, s.travellingRows);
    }
    for (const StructurePlan::GroupMove& g : plan.unparkedSets)
        moveGroup(g.from, g.to, g.rows);
    for (const StructurePlan::MovementMove& m : plan.unparkedMovements)
        moveMovement(m);

    // 4. New selections with their assignments, then new movement rows.
    std::vector<ArtistRow> artists;
    if (!plan.newSelections.empty()) {
        vdb::Query q = g_db.prepareQuery(
            QStringLiteral("SELECT Seq, ArtistName, Instrument FROM RecordingArtists "
                           "WHERE Label = ? AND ID = ? ORDER BY Seq"));
        q.run({L, I});
        while (q.next())
            artists.push_back({q.value(0), q.value(1), q.value(2)});
    }
    QList<vdb::Value> newSelections, newAssignments, newMovements;
    for (const StructurePlan::NewSelection& s : plan.newSelections) {
        newSelections << L << I << s.work << s.composer << s.title;
        for (const ArtistRow& a : artists)
            newAssignments << L << I << a.seq << s.work << a.artist << a.instrument << s.composer
                           << s.title;
    }
    for (const StructurePlan::NewMovement& m : plan.newMovements)
        newMovements << L << I << m.work << m.recMvtSeq << m.mvtSequence << m.indent;
    InsertRows(QStringLiteral("INSERT INTO RecordingSelections (Label, ID, WorkSequence, "
                              "Composer, Title, Time, Venue, Location, YearRecorded) VALUES "),
               QStringLiteral("(?, ?, ?, ?, ?, 0, 0, NULL, 0)"), 5, newSelections);
    InsertRows(QStringLiteral("INSERT INTO RecordingArtistSelections (Label, ID, Seq, "
                              "WorkSequence, ArtistName, Instrument, Composer, Title) VALUES "),
               QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)"), 8, newAssignments);
    InsertRows(QStringLiteral("INSERT INTO RecordingMvtTimes (Label, ID, WorkSequence, "
                              "RecMvtSeq, MvtSequence, Indent, Time) VALUES "),
               QStringLiteral("(?, ?, ?, ?, ?, ?, 0)"), 6, newMovements);
}

SaveOutcome SelectionsModel::SaveSelectionStructure() {
    platform::BusyPointer busy;
    platform::Shell& shell = platform::shell();
    const bool bothTabs = InfoTabChanged();
    if (const std::optional<SaveOutcome> refused = AskSaveStructure(bothTabs))
        return *refused;

    int written = 0;
    try {
        const StructurePlan plan = PlanStructureSave();
        vdb::ScopedTransaction trans(g_db);
        WriteStructurePlan(plan);
        trans.commit();
        written = plan.written;
    } catch (const std::exception& e) {
        return ReportFailedSave(e);
    }

    // Committed: the current numbers are now the stored ones; what was deleted shows nowhere.
    for (SelectionState& s : SelectionStates) {
        if (s.CurWorkSeq == 0)
            s.Sel2Row = s.Sel1Row = kNoRow;
        s.StoredWorkSeq = s.CurWorkSeq;
    }
    for (MovementTimeState& m : MovementTimeStates) {
        if (m.CurRecMvtSeq == 0) {
            m.CurWorkSeq = 0;
            m.Sel2Row = m.Sel1Row = kNoRow;
        }
        m.StoredWorkSeq = m.CurWorkSeq;
        m.StoredRecMvtSeq = m.CurRecMvtSeq;
    }
    if (written > 0) {
        StructureSaved = -1;
        DialogArgs.Saved = -1;
    }
    if (bothTabs) {
        SaveSelectionInfo();
        BuildInfoOutline();
        return written > 0 ? SaveOutcome::Saved : SaveOutcome::NoChanges;
    }
    shell.beep();
    if (written > 0) {
        shell.setStatusText(QStringLiteral("Changes saved"));
        BuildInfoOutline();
        return SaveOutcome::Saved;
    }
    shell.setStatusText(QStringLiteral("No changes to save"));
    return SaveOutcome::NoChanges;
}
