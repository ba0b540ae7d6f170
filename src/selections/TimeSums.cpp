#include "core/Conversions.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "selections/SelectionState.h"

namespace {

void Refuse(const QString& status) {
    platform::shell().setStatusText(status);
    platform::shell().beep();
}

// A record the sums and the information save may reach: shown in outSel2 (a removal not
// yet saved still is) and in the database (one made since the last structure save is not,
// and has no row in outSel2 to rewrite).
bool Summable(const SelectionState& s) {
    return s.Sel2Row != kNoRow && s.StoredWorkSeq > 0;
}

// A movement time that goes into its selection's sum. A movement removed on the first tab
// keeps the selection number it had, and a later removal above it renumbers the selections,
// so that number may by now belong to another selection: it never counts.
bool CountsInto(const MovementTimeState& m, int16_t workSeq) {
    return m.Sel2Row != kNoRow && m.CurRecMvtSeq > 0 && m.CurWorkSeq == workSeq;
}

} // namespace

void SelectionsModel::RunTimeSums(const QString& option) {
    if (option.isEmpty())
        return;
    platform::BusyPointer busy;
    switch (option.toInt()) {
    case 0:
        SumSelectionTimes();
        SumTotalTime();
        break;
    case 1:
        SumTotalTime();
        break;
    case 2:
        SumSelectionTimes();
        break;
    case 3: {
        const int row = outSel2.listIndex();
        if (row < 0)
            return;
        if (outSel2.indent(row) < 2)
            Refuse(QStringLiteral("Nothing to sum"));
        else
            SumCurrentSelectionTime();
        break;
    }
    default:
        break;
    }
}

// The selections removed on the first tab but not yet saved still count, as the
// information outline still shows them.
void SelectionsModel::SumTotalTime() {
    int64_t sum = 0;
    for (const SelectionState& s : SelectionStates)
        if (Summable(s))
            sum += s.CurTime;
    if (sum >= 600000) {
        Refuse(QStringLiteral("Selection must be < 10000") + g_sZeroSeconds);
        return;
    }
    if (sum == 0) {
        Refuse(QStringLiteral("No selection times to summarize"));
        return;
    }
    EditedTotalTime = int32_t(sum);
}

// False when a limit stopped the walk.
bool SelectionsModel::SumSelectionTimes() {
    for (SelectionState& s : SelectionStates) {
        if (!Summable(s) || s.CurWorkSeq == 0)
            continue;
        int64_t sum = 0;
        for (const MovementTimeState& m : MovementTimeStates)
            if (CountsInto(m, s.CurWorkSeq))
                sum += m.CurTime;
        if (sum <= 0)
            continue;
        if (sum > 59999) {
            Refuse(QStringLiteral("Selections must be < 1000") + g_sTimeSep + QStringLiteral("00"));
            return false;
        }
        s.CurTime = int32_t(sum);
        setSuffix(outSel2, s.Sel2Row, s.CurTime);
        if (s.Sel2Row > 0 && outSel2.indent(s.Sel2Row - 1) < outSel2.indent(s.Sel2Row))
            outSel2.expand(s.Sel2Row - 1);
    }
    return true;
}

void SelectionsModel::SumCurrentSelectionTime() {
    int w = outSel2.listIndex();
    while (w >= 0 && outSel2.indent(w) != 2)
        --w;
    if (w < 0)
        return;
    SelectionState* s = nullptr;
    for (SelectionState& candidate : SelectionStates)
        if (candidate.Sel2Row == w && Summable(candidate)) {
            s = &candidate;
            break;
        }
    if (!s || s->CurWorkSeq == 0)
        return;
    int64_t sum = 0;
    for (const MovementTimeState& m : MovementTimeStates)
        if (CountsInto(m, s->CurWorkSeq))
            sum += m.CurTime;
    if (sum <= 0) {
        Refuse(QStringLiteral("No movement times to summarize"));
        return;
    }
    if (sum >= 60000) {
        Refuse(QStringLiteral("Selection must be < 1000") + g_sZeroSeconds);
        return;
    }
    s->CurTime = int32_t(sum);
    setSuffix(outSel2, w, s->CurTime);
    if (w > 0 && outSel2.indent(w - 1) < outSel2.indent(w))
        outSel2.expand(w - 1);
}

// Every selection, removed and new ones included: the information save writes the ones in
// the database and keeps the others' values for after the structure save.
void SelectionsModel::ApplyRecInfoToAll() {
    if (DialogArgs.Accepted != -1)
        return;
    for (SelectionState& s : SelectionStates) {
        s.CurLocation = DialogArgs.Text1;
        s.CurYear = DialogArgs.Text2.isEmpty() ? int16_t(0) : int16_t(DialogArgs.Text2.toInt());
        s.CurVenue = VenueCode(DialogArgs.Text3);
    }
}
