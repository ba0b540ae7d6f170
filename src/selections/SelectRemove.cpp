/*
 * Inserts the row chosen in outWorks, with the rows below it, into the list outSel1, and removes
 * the highlighted row from that list. Rows are indented 1 for a composer, 2 for a work and 3 or
 * more for movements; a row's key is a RowRef holding an index into SelectionStates or
 * MovementTimeStates. A removal marks records instead of erasing them, so the indexes held by
 * other rows stay right. InsertSelection finds the place, splits a selection if it must, and
 * undoes everything if a movement is repeated. Both operations call renumberFromRows once the rows
 * stand.
 */
#include <map>
#include <set>
#include <utility>

#include "platform/Shell.h"
#include "platform/db/Value.h"
#include "selections/SelectionState.h"

namespace {

// The pointer form of any_cast gives null for a key of another type instead of throwing; such a
// row gets a default RowRef.
RowRef RefAt(const ui::OutlineModel& outline, int row) {
    if (const RowRef* ref = std::any_cast<RowRef>(&outline.key(row)))
        return *ref;
    return {};
}

bool SameLevels(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!vdb::textEquals(a[i], b[i]))
            return false;
    return true;
}

// The key travels with the row, so a row that is taken out and put back still leads to its own
// record.
struct SavedRow {
    QString text;
    int indent;
    bool expanded;
    std::any key;
};

// Both ends are included. A last below first gives no rows, as for an empty outline, where last is
// -1.
std::vector<SavedRow> RowsOf(const ui::OutlineModel& outline, int first, int last) {
    std::vector<SavedRow> rows;
    for (int r = first; r <= last; ++r)
        rows.push_back({outline.text(r), outline.indent(r), outline.expanded(r), outline.key(r)});
    return rows;
}

// A negative at appends each row; otherwise the rows go in one after another, so three rows put at
// 5 land on 5, 6 and 7.
void PutRows(ui::OutlineModel& outline, const std::vector<SavedRow>& rows, int at) {
    for (const SavedRow& row : rows) {
        const int r = outline.addItem(row.text, row.indent, at < 0 ? -1 : at++, row.key);
        outline.setExpanded(r, row.expanded);
    }
}

} // namespace

// A refused Select puts back the list as it was before it.
struct SelectionsModel::Snapshot {
    // The keys in these rows are indexes into the two vectors below, so rows and records must be
    // taken and put back together.
    std::vector<SavedRow> rows;
    int listIndex = -1;
    std::vector<SelectionState> selections;
    std::vector<MovementTimeState> movements;
};

SelectionsModel::Snapshot SelectionsModel::snapshot() const {
    return {RowsOf(outSel1, 0, outSel1.count() - 1), outSel1.listIndex(), SelectionStates,
            MovementTimeStates};
}

void SelectionsModel::restore(const Snapshot& s) {
    outSel1.clear();
    PutRows(outSel1, s.rows, -1);
    // Only after the rows are back does the saved index point at a row.
    outSel1.setListIndex(s.listIndex);
    SelectionStates = s.selections;
    MovementTimeStates = s.movements;
}

// Climbs from the row to its composer and puts each text in front, so a movement row gives
// composer, work, movement. A row outside the list gives an empty path.
QStringList SelectionsModel::SelectionLevels(int row) const {
    QStringList levels;
    for (int r = row; r >= 0 && r < outSel1.count(); r = outSel1.parent(r))
        levels.prepend(outSel1.text(r));
    return levels;
}

// Counts the leading levels that the chosen row's path in WorksLevels shares with the given one.
// Composer and work alike but different movements give 2; different composers give 0, even if the
// works have the same title.
int SelectionsModel::commonDepth(const QStringList& selectionLevels) const {
    int k = 0;
    while (k < WorksLevels.size() && k < selectionLevels.size() &&
           vdb::textEquals(WorksLevels[k], selectionLevels[k]))
        ++k;
    // Without the parent movements every movement of the list stands at indent 3, so levels
    // below the work cannot be compared.
    if (!CopyLevels && k >= 3)
        k = 2;
    return k;
}

// The result is the new record's index, to be stored in the RowRef of its row.
int SelectionsModel::newSelection() {
    SelectionStates.push_back(SelectionState{});
    return int(SelectionStates.size()) - 1;
}

int SelectionsModel::newMovement(int16_t mvtSequence, int16_t indent) {
    MovementTimeState m;
    m.MvtSequence = mvtSequence;
    m.Indent = indent;
    MovementTimeStates.push_back(m);
    return int(MovementTimeStates.size()) - 1;
}

// Moves insertRow on by one, so that successive calls place their rows in order. A row directly
// above with a smaller indent is the new row's parent and is expanded to show it.
int SelectionsModel::addRow(int& insertRow, const QString& text, int indent, RowRef ref) {
    const int row = outSel1.addItem(text, indent, insertRow, ref);
    if (row > 0 && outSel1.indent(row - 1) < indent)
        outSel1.expand(row - 1);
    ++insertRow;
    return row;
}

// The numbers follow the rows: the work rows are the selections 1..n in row order, and the
// movement rows under each are its movements 1..m. Removed records are on no row and keep
// what the removal gave them.
void SelectionsModel::renumberFromRows() {
    int16_t work = 0;
    int16_t movement = 0;
    for (int r = 0; r < outSel1.count(); ++r) {
        const RowRef ref = RefAt(outSel1, r);
        if (ref.selection >= 0) {
            SelectionState& s = SelectionStates[size_t(ref.selection)];
            // For composer, work, movement, movement, work, movement, the works get 1 and 2 and
            // the movements 1, 2 and again 1, because the count restarts at each work row.
            s.CurWorkSeq = ++work;
            s.Sel1Row = int16_t(r);
            movement = 0;
        } else if (ref.movement >= 0) {
            MovementTimeState& m = MovementTimeStates[size_t(ref.movement)];
            m.CurWorkSeq = work;
            m.CurRecMvtSeq = ++movement;
            m.Sel1Row = int16_t(r);
        }
    }
}

// One selection holding one movement twice would break the unique idxMvtSeq at the save.
bool SelectionsModel::holdsRepeatedMovement() const {
    // Relies on renumberFromRows having just run. Movement 5 may stand in works 1 and 2, as the
    // pairs differ, but a second pair of work 2 and movement 5 is refused. Removed movements have
    // the number 0 and are passed over.
    std::set<std::pair<int, int>> held;
    for (const MovementTimeState& m : MovementTimeStates)
        if (m.CurRecMvtSeq > 0 && !held.insert({m.CurWorkSeq, m.MvtSequence}).second)
            return true;
    return false;
}

// With the highlighted row h (not a composer row) and its levels split: moves the highlight
// to the row above the place where the new rows go, at the border of the deepest level they
// share with h, and splits the selection they fall inside.
void SelectionsModel::findInsertionPoint(int& insertRow, int& depth) {
    const int h = outSel1.listIndex();
    QStringList levels = SelectionLevels(h);
    // Moving the highlight also refreshes levels and depth, so the tests after a call see the new
    // row's values.
    const auto highlight = [&](int row) {
        outSel1.setListIndex(row);
        levels = SelectionLevels(row);
        depth = commonDepth(levels);
    };
    // A movement chosen from the very work that is highlighted belongs inside that work, so the
    // search starts on the row below the work row if there is one. The depth that follows is still
    // measured on the path of h.
    const int chosenIndent = outWorks.indent(outWorks.listIndex());
    if (outSel1.indent(h) == 2 && chosenIndent != 2 && levels.size() >= 2 &&
        WorksLevels.size() >= 2 && vdb::textEquals(WorksLevels[0], levels[0]) &&
        vdb::textEquals(WorksLevels[1], levels[1]) && h + 1 < outSel1.count())
        outSel1.setListIndex(h + 1);
    depth = commonDepth(levels);
    int r = outSel1.listIndex();
    int t = TopOfParentChain(r);
    if (outSel1.indent(t) < depth) {
        // Climbs to the nearest row at the shared depth and inserts right below it: with depth 2,
        // directly under the work row.
        int row = r;
        while (row > 0 && outSel1.indent(row) != depth)
            --row;
        outSel1.setListIndex(row);
        insertRow = row + 1;
    } else if (t < r) {
        // Tries the place just below t first. If the level of t itself is not shared, the new rows
        // go above it. A composer row found there, unless it is row 0, is stepped over as well:
        // with t at 5 and a composer on row 4, the highlight goes to 3 and insertRow to 4.
        highlight(t);
        insertRow = t + 1;
        if (depth < outSel1.indent(t)) {
            highlight(t - 1);
            insertRow = t;
            const int above = outSel1.listIndex();
            if (outSel1.indent(above) == 1 && above != 0) {
                highlight(above - 1);
                insertRow = above;
            }
        }
    } else {
        // Kept because highlight overwrites depth. The row above r is tried; if it shares less
        // than r did, the place goes back to just below r, except where r is a work row sharing
        // both composer and work. With r at 6 sharing 1 level and row 5 sharing none, insertRow
        // becomes 7.
        const int e = depth;
        int above = r - 1;
        if (above > 0 && outSel1.indent(above) == 1 && e == 0)
            --above;
        highlight(above);
        insertRow = above + 1;
        if ((e != 2 || outSel1.indent(r) != 2) && depth < e) {
            highlight(above + 1);
            ++insertRow;
        }
        r = outSel1.listIndex();
        t = TopOfParentChain(r);
    }
    // A split is needed only where following rows would lose a parent. For a highlighted path of
    // composer, work and movement, a shared depth of 1 calls for a copy of the work; at depth 2
    // the movements below can stay under their work, so nothing is copied.
    const int hl = outSel1.listIndex();
    if (insertRow >= outSel1.count() || depth >= outSel1.indent(t) || hl <= 0 ||
        depth + 1 >= levels.size())
        return;
    splitAt(insertRow, depth);
}

// The rows from insertRow on get copies of their parent levels below the shared depth, taken
// from their own enclosing rows, so that they stay a well-formed part of the list: a copied
// work row starts a new selection, copied movements head the rows below them.
void SelectionsModel::splitAt(int insertRow, int depth) {
    const int d = outSel1.indent(insertRow);
    struct Copy {
        int level;
        QString text;
        RowRef ref;
    };
    std::vector<Copy> copies;
    int row = insertRow - 1;
    // Collects the parents from the deepest up. With the row at insertRow on indent 4 and depth 1,
    // these are the rows at levels 3 and 2. A level that has no row of its own is skipped, and row
    // stays where it is for the next level.
    for (int level = d - 1; level > depth; --level) {
        while (row >= 0 && outSel1.indent(row) > level)
            --row;
        if (row < 0 || outSel1.indent(row) != level)
            continue;
        copies.push_back({level, outSel1.text(row), RefAt(outSel1, row)});
    }
    // Each copy goes in at the same insertRow and pushes the earlier one down, so levels collected
    // as 3, 2 end up in the order 2, 3. The caller's insertRow is unchanged, and its new rows go
    // in front of the copies.
    for (const Copy& c : copies) {
        RowRef ref;
        if (c.level == 2) {
            ref.selection = newSelection();
        } else if (c.level >= 3) {
            // The copy gets a record of its own but names the same movement as the row it was
            // copied from.
            const int16_t mvt =
                c.ref.movement >= 0 ? MovementTimeStates[size_t(c.ref.movement)].MvtSequence : 0;
            ref.movement = newMovement(mvt, int16_t(c.level));
        }
        outSel1.addItem(c.text, c.level, insertRow, ref);
    }
    for (size_t i = 0; i < copies.size(); ++i)
        outSel1.expand(insertRow + int(i));
    if (insertRow > 0 && outSel1.indent(insertRow - 1) < outSel1.indent(insertRow))
        outSel1.expand(insertRow - 1);
}

// Returns false when no row is chosen or the insertion is refused; after a refusal the list is as
// it was before.
bool SelectionsModel::InsertSelection() {
    const int chosen = outWorks.listIndex();
    if (chosen < 0 || chosen >= outWorks.count())
        return false;
    // Taken before anything else, as finding the place already moves the highlight and may split a
    // selection.
    const Snapshot before = snapshot();
    const int h = outSel1.listIndex();
    // The highlight is remembered as a path, since row numbers shift when rows are inserted.
    const QStringList remembered = h >= 0 ? SelectionLevels(h) : QStringList();
    int depth = 0;
    // commonDepth compares against WorksLevels, so the chosen row's path has to be there before
    // the first depth is measured.
    SplitWorksPath(chosen);
    const int levelCount = int(WorksLevels.size());
    int insertRow = 0;
    if (outSel1.count() == 0) {
        insertRow = 0;
    } else if (h < 0) {
        // With no highlight the rows go to the end, continuing the last group as far as the paths
        // agree: another work of the last composer has depth 1 and needs no second composer row.
        outSel1.setListIndex(outSel1.count() - 1);
        insertRow = outSel1.count();
        depth = commonDepth(SelectionLevels(outSel1.count() - 1));
    } else if (outSel1.indent(h) == 1) {
        // A highlighted heading of another composer gets the new rows in front of it, measured
        // against the row above so that a matching group there is continued. Under a heading of
        // the same composer they become its first rows.
        if (!vdb::textEquals(outSel1.text(h), ComposerText)) {
            insertRow = h;
            if (h > 0) {
                outSel1.setListIndex(h - 1);
                depth = commonDepth(SelectionLevels(h - 1));
            }
        } else {
            depth = 1;
            insertRow = h + 1;
        }
    } else {
        findInsertionPoint(insertRow, depth);
        const int hl = outSel1.listIndex();
        // The search can end on a composer row too, which then gets the same two treatments.
        if (hl >= 0 && outSel1.indent(hl) == 1) {
            if (!vdb::textEquals(outSel1.text(hl), ComposerText)) {
                insertRow = hl;
            } else {
                depth = 1;
                insertRow = hl + 1;
            }
        }
    }

    // The levels above the chosen row that the list lacks: the composer and the work always,
    // the movements above a chosen movement only with "Copy all 'parent' movements".
    for (int level = depth + 1; level <= levelCount - 1; ++level) {
        if (!CopyLevels && level >= 3)
            break;
        RowRef ref;
        if (level == 2)
            ref.selection = newSelection();
        else if (level >= 3)
            ref.movement = newMovement(FindAncestorMovementSequence(level), int16_t(level));
        // Levels count from 1 and the list from 0. A path of 4 levels with depth 1 gets rows here
        // for levels 2 and 3; the chosen row itself follows below.
        addRow(insertRow, WorksLevels[level - 1], level, ref);
    }
    const int chosenIndent = outWorks.indent(chosen);
    const auto addWorksRow = [&](int worksRow, const QString& text, int indent) {
        RowRef ref;
        if (indent == 2)
            ref.selection = newSelection();
        else if (indent >= 3)
            ref.movement = newMovement(FindMovementSequence(worksRow), int16_t(indent));
        addRow(insertRow, text, indent, ref);
    };
    if (chosenIndent != 1)
        addWorksRow(chosen, WorksLevels.last(), (CopyLevels || levelCount < 3) ? levelCount : 3);
    for (int r = chosen + 1; r < outWorks.count() && outWorks.indent(r) > chosenIndent; ++r) {
        // Without the parent movements a chosen movement stands at 3, and the rows under it move
        // up by the same amount: chosen at 5, a row at 6 goes to 6 - 5 + 3 = 4.
        const int indent = (CopyLevels || chosenIndent < 4) ? outWorks.indent(r)
                                                            : outWorks.indent(r) - chosenIndent + 3;
        addWorksRow(r, LastPathLevel(r), indent);
    }

    // Must come before the check, which reads the work and movement numbers given here.
    renumberFromRows();
    if (holdsRepeatedMovement()) {
        restore(before);
        platform::shell().beep();
        platform::shell().setStatusText(QStringLiteral("Movement already in this selection"));
        return false;
    }

    if (remembered.isEmpty()) {
        outSel1.setListIndex(-1);
    } else if (!SameLevels(SelectionLevels(outSel1.listIndex()), remembered)) {
        // Inserted rows can only push the remembered row down, so the search starts at its old
        // place. If the path is not found, nothing is highlighted.
        int found = -1;
        for (int r = qMax(h, 0); r < outSel1.count() && found < 0; ++r)
            if (SameLevels(SelectionLevels(r), remembered))
                found = r;
        outSel1.setListIndex(found);
    }
    return true;
}

// Two neighbouring groups of one composer, left by a removal between them, become one: the
// lower composer row goes and its rows stand under the upper one.
void SelectionsModel::joinComposerGroups() {
    // Acts only when the highlight has come to rest on a composer row other than the first, and
    // the nearest composer row above has the same text.
    const int hl = outSel1.listIndex();
    if (hl <= 0 || outSel1.indent(hl) != 1)
        return;
    int upper = hl - 1;
    while (upper > 0 && outSel1.indent(upper) != 1)
        --upper;
    if (outSel1.indent(upper) != 1 || !vdb::textEquals(outSel1.text(upper), outSel1.text(hl)))
        return;
    // Saved before the heading is removed and put back where it stood: for a heading on 6 with
    // rows 7 and 8, these return as 6 and 7.
    const std::vector<SavedRow> rows = RowsOf(outSel1, hl + 1, outSel1.lastSubItem(hl));
    outSel1.removeItem(hl);
    PutRows(outSel1, rows, hl);
    outSel1.setListIndex(hl < outSel1.count() ? hl : outSel1.count() - 1);
}

// Takes the highlighted row and everything under it off the list, then tidies the composer rows,
// renumbers and chooses a new highlight.
void SelectionsModel::RemoveSelection() {
    const int h = outSel1.listIndex();
    if (h < 0)
        return;
    const int removedIndent = outSel1.indent(h);
    for (int r = h; r <= outSel1.lastSubItem(h); ++r) {
        const RowRef ref = RefAt(outSel1, r);
        if (ref.selection >= 0) {
            SelectionState& s = SelectionStates[size_t(ref.selection)];
            s.CurWorkSeq = 0;
            s.Sel1Row = kNoRow;
        } else if (ref.movement >= 0) {
            MovementTimeState& m = MovementTimeStates[size_t(ref.movement)];
            m.CurRecMvtSeq = 0;
            m.Sel1Row = kNoRow;
            // Removing a work or a composer clears the movements' work number too. A movement
            // removed from a work that stays keeps it.
            if (removedIndent <= 2)
                m.CurWorkSeq = 0;
        }
    }
    outSel1.removeItem(h);
    int r = outSel1.listIndex();
    if (outSel1.count() > 0 && r >= 0) {
        // A composer row is never left without works.
        if ((outSel1.indent(r) != 1 || outSel1.hasSubItems(r)) && r > 0 &&
            outSel1.indent(r - 1) == 1 && !outSel1.hasSubItems(r - 1))
            outSel1.removeItem(r - 1);
        else if (outSel1.indent(r) == 1 && !outSel1.hasSubItems(r))
            outSel1.removeItem(r);
        // An emptied composer row has to be gone first, as it would stand between the two groups
        // to be joined. Renumbering follows because joining shifts rows.
        joinComposerGroups();
        renumberFromRows();
        r = outSel1.listIndex();
        if (r < 0)
            return;
        // A row hidden under a collapsed parent is not highlighted. Otherwise the highlight stays
        // at the old position, or on the last row if that is past the end: with h at 7 and 7 rows
        // left it goes to 6.
        if (!outSel1.isVisible(r))
            outSel1.setListIndex(-1);
        else
            outSel1.setListIndex(h < outSel1.count() ? h : outSel1.count() - 1);
        return;
    }
    renumberFromRows();
}
