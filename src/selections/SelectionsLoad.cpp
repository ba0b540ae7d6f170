#include <exception>
#include <map>

#include "core/CatalogueTables.h"
#include "core/Conversions.h"
#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "selections/SelectionState.h"

namespace {

RowRef RefOf(const ui::OutlineModel& outline, int row) {
    const std::any& key = outline.key(row);
    if (const RowRef* ref = std::any_cast<RowRef>(&key))
        return *ref;
    return {};
}

} // namespace

QString SelectionMovementText(const QString& designator, const QString& title1,
                              const QString& title2) {
    if (!designator.isEmpty())
        return title1.isEmpty() ? designator : designator + u' ' + title1;
    return title1.isEmpty() ? title2 : title1;
}

QString OutOfSynchText() {
    return QStringLiteral("Database is out of synch for this recording. ") + g_sLF +
           QStringLiteral("Delete this recording and reenter.");
}

QString DuplicateMovementKeyText() {
    return QStringLiteral("Duplicate key for movement record: Save not allowed. ") + g_sLF +
           QStringLiteral("Serious problems here.");
}

SelectionsModel::SelectionsModel() {
    outSel1.setPathSeparator(QStringLiteral("\\"));
    outSel2.setPathSeparator(QStringLiteral("\\"));
}

bool SelectionsModel::Open() {
    platform::shell().setStatusText(QString());
    StructureSaved = 0;
    RecordingLabel = DialogArgs.Text1;
    RecordingID = DialogArgs.Text2;
    outWorks.clear();
    WorksRowMap.clear();
    LoadedComposer.clear();
    LoadedGenre.clear();
    if (!LoadSelections())
        return false;
    BuildInfoOutline();
    EditedTotalTime = DialogArgs.Seconds;
    return true;
}

// Two statements read the recording's rows: its selections, then every movement time with
// the movement it names (the movement's fields Null when it is missing). The work's row is
// not needed: a selection shows its own Composer and Title.
bool SelectionsModel::LoadSelections() {
    SelectionStates.clear();
    MovementTimeStates.clear();
    outSel1.clear();
    try {
        vdb::Query sel = g_db.prepareQuery(QStringLiteral(
            "SELECT WorkSequence, Composer, Title, Time, Venue, Location, YearRecorded FROM "
            "RecordingSelections WHERE Label = ? AND ID = ? ORDER BY WorkSequence"));
        sel.run({RecordingLabel, RecordingID});
        std::map<int, int> recordOf; // WorkSequence -> record
        QString previousComposer;
        bool first = true;
        while (sel.next()) {
            const QString composer = sel.text(1);
            if (first || !vdb::textEquals(composer, previousComposer)) {
                outSel1.addItem(composer, 1);
                previousComposer = composer;
                first = false;
            }
            SelectionState s;
            s.StoredWorkSeq = int16_t(sel.integer(0));
            s.StoredTime = int32_t(sel.integer(3));
            s.StoredVenue = int16_t(sel.integer(4));
            s.StoredLocation = sel.text(5);
            s.StoredYear = int16_t(sel.integer(6));
            s.CurWorkSeq = s.StoredWorkSeq;
            s.CurTime = s.StoredTime;
            s.CurVenue = s.StoredVenue;
            s.CurLocation = s.StoredLocation;
            s.CurYear = s.StoredYear;
            const int row =
                outSel1.addItem(sel.text(2), 2, -1, RowRef{int(SelectionStates.size()), -1});
            s.Sel1Row = s.Sel2Row = int16_t(row);
            recordOf[s.StoredWorkSeq] = int(SelectionStates.size());
            SelectionStates.push_back(s);
        }

        vdb::Query times = g_db.prepareQuery(QStringLiteral(
            "SELECT t.WorkSequence, t.RecMvtSeq, t.MvtSequence, t.Indent, t.Time, m.Sequence, "
            "m.Designator, m.Title1, m.Title2 FROM RecordingMvtTimes t JOIN RecordingSelections "
            "s ON s.Label = t.Label AND s.ID = t.ID AND s.WorkSequence = t.WorkSequence LEFT "
            "JOIN Movements m ON m.Composer = s.Composer AND m.WorkTitle = s.Title AND "
            "m.Sequence = t.MvtSequence WHERE t.Label = ? AND t.ID = ? ORDER BY t.WorkSequence, "
            "t.RecMvtSeq"));
        times.run({RecordingLabel, RecordingID});
        // Movement rows go under their work row; the selections' rows were added above in
        // the same order, so each selection's movements are inserted after its last row.
        std::vector<std::vector<MovementTimeState>> bySelection(SelectionStates.size());
        std::vector<QStringList> texts(SelectionStates.size());
        while (times.next()) {
            if (times.isNull(5)) {
                platform::shell().messageBox(OutOfSynchText(), vbOKOnly, vbCritical);
                return false;
            }
            const auto found = recordOf.find(int(times.integer(0)));
            if (found == recordOf.end())
                continue;
            MovementTimeState m;
            m.StoredWorkSeq = int16_t(times.integer(0));
            m.StoredRecMvtSeq = int16_t(times.integer(1));
            m.MvtSequence = int16_t(times.integer(2));
            m.Indent = int16_t(times.integer(3));
            m.StoredTime = m.CurTime = int32_t(times.integer(4));
            m.CurWorkSeq = m.StoredWorkSeq;
            m.CurRecMvtSeq = m.StoredRecMvtSeq;
            bySelection[size_t(found->second)].push_back(m);
            texts[size_t(found->second)]
                << SelectionMovementText(times.text(6), times.text(7), times.text(8));
        }
        int shift = 0;
        for (size_t i = 0; i < SelectionStates.size(); ++i) {
            SelectionState& s = SelectionStates[i];
            s.Sel1Row = s.Sel2Row = int16_t(s.Sel1Row + shift);
            int row = s.Sel1Row + 1;
            for (size_t k = 0; k < bySelection[i].size(); ++k) {
                MovementTimeState m = bySelection[i][k];
                outSel1.addItem(texts[i][qsizetype(k)], m.Indent, row,
                                RowRef{-1, int(MovementTimeStates.size())});
                m.Sel1Row = m.Sel2Row = int16_t(row);
                MovementTimeStates.push_back(m);
                ++row;
            }
            shift += int(bySelection[i].size());
        }
        // Each composer group opens on its works; a work shows its movements when opened.
        for (int r = 0; r < outSel1.count(); ++r)
            if (outSel1.indent(r) == 1)
                outSel1.expand(r);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
    return true;
}

void SelectionsModel::setSuffix(ui::OutlineModel& outline, int row, int32_t seconds) {
    QString text = WithoutTimeSuffix(outline.text(row));
    if (seconds > 0)
        text += QStringLiteral(" (") + SecondsToTimeText(seconds) + u')';
    outline.setText(row, text);
}

void SelectionsModel::BuildInfoOutline() {
    ++InfoOutlineBuilds;
    outSel2.clear();
    for (int r = 0; r < outSel1.count(); ++r) {
        const RowRef ref = RefOf(outSel1, r);
        QString text = outSel1.text(r);
        int32_t stored = 0;
        if (ref.selection >= 0) {
            SelectionState& s = SelectionStates[size_t(ref.selection)];
            stored = s.StoredTime;
            s.Sel2Row = int16_t(r);
        } else if (ref.movement >= 0) {
            MovementTimeState& m = MovementTimeStates[size_t(ref.movement)];
            stored = m.StoredTime;
            m.Sel2Row = int16_t(r);
        }
        if (stored > 0)
            text += QStringLiteral(" (") + SecondsToTimeText(stored) + u')';
        outSel2.addItem(text, outSel1.indent(r), -1, ref);
        if (r > 0)
            outSel2.expand(r - 1);
    }
}

bool SelectionsModel::StructureChanged() const {
    for (const SelectionState& s : SelectionStates)
        if (s.StoredWorkSeq != s.CurWorkSeq)
            return true;
    for (const MovementTimeState& m : MovementTimeStates)
        if (m.StoredRecMvtSeq != m.CurRecMvtSeq || m.StoredWorkSeq != m.CurWorkSeq)
            return true;
    return false;
}

bool SelectionsModel::InfoTabChanged() const {
    for (const SelectionState& s : SelectionStates)
        if (s.CurWorkSeq != 0 &&
            (s.CurTime != s.StoredTime || s.CurVenue != s.StoredVenue ||
             !vdb::textEquals(s.CurLocation, s.StoredLocation) || s.CurYear != s.StoredYear))
            return true;
    for (const MovementTimeState& m : MovementTimeStates)
        if (m.CurWorkSeq > 0 && m.CurTime != m.StoredTime)
            return true;
    return EditedTotalTime != DialogArgs.Seconds;
}

bool SelectionsModel::ConfirmUnsavedChanges() {
    const bool structure = StructureChanged();
    if (!structure && !InfoTabChanged())
        return true;
    const int answer = platform::shell().messageBox(
        QStringLiteral("Do you want to save changes to current record?"), vbYesNoCancel, vbQuestion,
        QStringLiteral("Varneth"));
    g_sMsg.clear();
    if (answer == vbYes) {
        if (structure)
            SaveSelectionStructure();
        else
            SaveSelectionInfo();
        // Whatever is still unsaved was refused by the save or by its both-tabs question.
        return !StructureChanged() && !InfoTabChanged();
    }
    if (answer == vbNo) {
        platform::shell().beep();
        platform::shell().setStatusText(QStringLiteral("Changes were not saved"));
        return true;
    }
    return false;
}

void SelectionsModel::Unload() {
    if (StructureSaved == -1)
        DialogArgs.Saved = -1;
}

int SelectionsModel::FirstMovementOfSelection(int n) const {
    if (n <= 0 || size_t(n) >= MovementTimeStates.size())
        return n < 0 ? 0 : n;
    const int16_t w = MovementTimeStates[size_t(n)].StoredWorkSeq;
    int k = n;
    while (k > 0 && MovementTimeStates[size_t(k - 1)].StoredWorkSeq == w)
        --k;
    return k;
}

int SelectionsModel::TopOfParentChain(int row) const {
    int k = row > 0 ? row - 1 : 0;
    int i = outSel1.indent(row);
    while (k >= 0 && outSel1.indent(k) != 1 && outSel1.indent(k) < i) {
        i = outSel1.indent(k);
        --k;
    }
    return k + 1;
}

int SelectionsModel::FindTimeSuffix(const QString& text) {
    const qsizetype p = text.lastIndexOf(u'(');
    if (p < 0)
        return 0;
    const qsizetype e = text.indexOf(u')', p + 1);
    if (e < 0)
        return int(p + 1);
    for (qsizetype i = p + 1; i < e; ++i) {
        const QChar c = text.at(i);
        if (!c.isDigit() && c != u'#' && QString(c) != g_sTimeSep)
            return 0;
    }
    return int(p + 1);
}

QString SelectionsModel::WithoutTimeSuffix(const QString& text) {
    const int p = FindTimeSuffix(text);
    return p > 0 ? text.left(qMax(0, p - 2)) : text;
}
