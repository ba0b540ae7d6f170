// The movement outline without a window: the line format, each editing operation with the
// outline's level rules and the line numbers the saved movements follow, the change test and
// the dropping of blank lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compositions/MovementOutline.h"
#include "compositions/MovementSave.h"
#include "platform/Shell.h"

namespace {

// One movement as a test writes it. The titles default to empty text, so {1, "II"} is a movement
// with a designator alone, and its line reads "II" followed by the two separating blanks.
struct Mvt {
    int level;
    const char* designator;
    const char* title1 = "";
    const char* title2 = "";
};

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// An outline as loaded from these movements.
void seed(MovementOutline& m, const std::vector<Mvt>& mvts) {
    // Clearing first lets a test seed the same outline twice, as the delete test does.
    m.m_aSavedMovements.clear();
    int16_t n = 0;
    for (const Mvt& v : mvts) {
        ++n;
        // The same number goes in first and last, as Sequence and as NewSequence, so a freshly
        // loaded movement points at its own line. Counting starts at 1, which leaves 0 free to
        // mean that the line is gone.
        m.m_aSavedMovements.append(
            {n, int16_t(v.level), q(v.designator), q(v.title1), q(v.title2), n});
    }
    // The lines are built from the saved movements here; without this call the outline would still
    // hold what it held before.
    m.RestoreMovementOutline();
}

// The lines as "level:text" joined by " / ".
std::string lines(const MovementOutline& m) {
    std::string s;
    for (int i = 0; i < m.outMovements.count(); ++i) {
        if (i)
            s += " / ";
        // The level comes first, then the raw text: "1:I  Allegro / 2:a  Theme". A movement
        // without titles keeps its two trailing blanks, which is why expected strings read "1:1
        // / 1:2  ".
        s += std::to_string(m.outMovements.indent(i)) + ":" + m.outMovements.text(i).toStdString();
    }
    return s;
}

// The position in the result is the loaded order and the value is the current line number, counted
// from 1, or 0 for a deleted movement. {0, 0, 0, 0, 1} means the first four are gone and the fifth
// is now the first line.
std::vector<int> newSequences(const MovementOutline& m) {
    std::vector<int> v;
    for (const SavedMovement& s : m.m_aSavedMovements)
        v.push_back(s.NewSequence);
    return v;
}

// What must hold after every operation: the first line at level 1, no line more than one level
// deeper than the line above, every line shown (the outline stays expanded), and each saved
// movement still pointing at its own line while its line is kept.
void expectSound(const MovementOutline& m) {
    const ui::OutlineModel& o = m.outMovements;
    ASSERT_GT(o.count(), 0);
    EXPECT_EQ(o.indent(0), 1) << lines(m);
    for (int i = 0; i < o.count(); ++i) {
        if (i > 0) {
            // Only the way down is limited. Going back up may skip levels, as from i at level 3 to
            // II at level 1.
            EXPECT_LE(o.indent(i), o.indent(i - 1) + 1) << "line " << i << ": " << lines(m);
        }
        EXPECT_TRUE(o.isVisible(i)) << "line " << i;
    }
    // Kept numbers must rise strictly in loaded order, so two movements on one line, or a swapped
    // pair, fail. Deleted ones are skipped and leave the comparison value as it was.
    int previous = 0;
    for (const SavedMovement& s : m.m_aSavedMovements) {
        if (s.NewSequence == 0)
            continue;
        EXPECT_GT(s.NewSequence, previous);
        previous = s.NewSequence;
        // Numbers count from 1 and lines from 0, hence the subtraction. The line is compared with
        // the saved texts, so this check suits only outlines whose saved lines have not been given
        // other text by UpdateMovementLine.
        EXPECT_EQ(o.text(s.NewSequence - 1), FormatMovementLine(s.Designator, s.Title1, s.Title2))
            << "movement " << s.Sequence;
    }
}

TEST(MovementLine, FormatAndParse) {
    EXPECT_EQ(FormatMovementLine(q("I"), q("Allegro"), q("")), q("I  Allegro"));
    EXPECT_EQ(FormatMovementLine(q("I"), q("Allegro"), q("con brio")), q("I  Allegro \\ con brio"));
    // The separating blanks are written even when every part is empty. A line can therefore be
    // blank in two ways, "" when newly added and "  " when emptied, and code that looks for blank
    // lines has to accept both.
    EXPECT_EQ(FormatMovementLine(q(""), q(""), q("")), q("  "));
    // One blank from the designator, two from the separator and one from the title make the four
    // in the middle.
    EXPECT_EQ(FormatMovementLine(q(" a "), q(" b"), q("")), q(" a    b")); // untrimmed

    struct Case {
        const char* line;
        const char* designator;
        const char* title1;
        const char* title2;
    };
    for (const Case& c : std::vector<Case>{
             {"I  Allegro \\ con brio", "I", "Allegro", "con brio"},
             {"I  Allegro", "I", "Allegro", ""},
             {"  Allegro", "", "Allegro", ""},
             {"", "", "", ""},
             {"  ", "", "", ""},
             {"  \\ ", "", "", ""},
             // two blanks inside a designator cut it there; the rest joins the first title
             {"No.  1  Allegro", "No.", "1  Allegro", ""},
             // a backslash in the designator is text: the search starts after the blanks
             {"a\\b  Andante \\ x", "a\\b", "Andante", "x"},
             {" II   Scherzo  \\  Trio ", "II", "Scherzo", "Trio"},
             {"Finale", "Finale", "", ""},
         }) {
        SCOPED_TRACE(c.line);
        const MovementParts p = ParseMovementText(q(c.line));
        EXPECT_EQ(p.Designator, q(c.designator));
        EXPECT_EQ(p.Title1, q(c.title1));
        EXPECT_EQ(p.Title2, q(c.title2));
    }
}

// The own text comes from the line, whatever its parents' texts or levels hold.
TEST(MovementLine, ParseTakesTheLinesOwnText) {
    MovementOutline m(WorkWindowKind::Single);
    seed(m, {{1, "Act|1", "Overture"}, {3, "Sc", "Duet"}});
    // The argument is a line index from 0 while Sequence counts from 1: index 1 gives 2, and index
    // 5 gives 6 although the outline has two lines.
    m.ParseMovementLine(1);
    EXPECT_EQ(m.m_tParsedMovement.Sequence, 2);
    EXPECT_EQ(m.m_tParsedMovement.Level, 3);
    EXPECT_EQ(m.m_tParsedMovement.Designator, q("Sc"));
    EXPECT_EQ(m.m_tParsedMovement.Title1, q("Duet"));
    m.ParseMovementLine(5); // past the end: empty texts, level as it was
    EXPECT_EQ(m.m_tParsedMovement.Sequence, 6);
    EXPECT_EQ(m.m_tParsedMovement.Level, 3);
    EXPECT_TRUE(m.m_tParsedMovement.Designator.isEmpty());
    EXPECT_TRUE(m.m_tParsedMovement.Title1.isEmpty());
}

class Outline : public ::testing::Test {
protected:
    // I, with a and b under it (b with i under it), then II.
    void SetUp() override {
        // The levels read 1 2 2 3 1 at indexes 0 to 4. The tests built on this fixture name lines
        // by these indexes.
        seed(m, {{1, "I", "Allegro"},
                 {2, "a", "Theme"},
                 {2, "b", "Var"},
                 {3, "i", "Coda"},
                 {1, "II", "Adagio", "Lento"}});
        expectSound(m);
    }
    MovementOutline m{WorkWindowKind::Single};
};

// Delete sets a movement's NewSequence to 0 but keeps its entry in the saved list, so the restore
// can bring i back with its old number.
TEST_F(Outline, RestoreSelectsTheFirstLineAndShowsIt) {
    m.outMovements.setListIndex(3);
    m.Delete();
    const MovementParts p = m.RestoreMovementOutline();
    EXPECT_EQ(m.outMovements.listIndex(), 0);
    EXPECT_EQ(p.Designator, q("I"));
    EXPECT_EQ(p.Title1, q("Allegro"));
    EXPECT_EQ(newSequences(m), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(m.MovementsChanged());
    expectSound(m);
}

TEST_F(Outline, NextAppendsOnlyAfterTheLastLine) {
    m.outMovements.setListIndex(1);
    MovementParts p = m.Next();
    EXPECT_EQ(m.outMovements.listIndex(), 2);
    EXPECT_EQ(p.Designator, q("b"));
    EXPECT_EQ(m.outMovements.count(), 5);

    m.outMovements.setListIndex(4);
    p = m.Next();
    EXPECT_TRUE(p.isBlank());
    EXPECT_EQ(m.outMovements.listIndex(), 5);
    EXPECT_EQ(m.outMovements.indent(5), 1); // the level of the last line
    EXPECT_EQ(m.outMovements.text(5), q(""));
    EXPECT_EQ(newSequences(m), (std::vector<int>{1, 2, 3, 4, 5}));
    expectSound(m);

    // The blank line under II goes from level 1 to 2, and the line appended next takes that level.
    // Next copies the last line's level even when that line is blank.
    ASSERT_TRUE(m.Right());
    m.Next();
    EXPECT_EQ(m.outMovements.indent(6), 2);
    expectSound(m);
}

// With no line to copy a level from, Next starts at level 1 and selects the new line.
TEST(OutlineNext, EmptyTabbedOutlineWithNothingSelectedGetsALevelOneLine) {
    MovementOutline m(WorkWindowKind::Tabbed);
    m.Next();
    EXPECT_EQ(lines(m), "1:");
    EXPECT_EQ(m.outMovements.listIndex(), 0);
}

// The new line takes the selected index and pushes the selected line down. Its level comes from
// the line above, not from the one pushed down: at index 4 it gets 3 from i, and II moves from
// number 5 to 6. At index 0 nothing stands above, so the level is 1.
TEST_F(Outline, InsertTakesTheLevelAboveAndShiftsTheNumbersBelow) {
    struct Case {
        int at;
        int level;
        std::vector<int> numbers;
    };
    for (const Case& c : std::vector<Case>{{0, 1, {2, 3, 4, 5, 6}},
                                           {1, 1, {1, 3, 4, 5, 6}}, // above is I at level 1
                                           {4, 3, {1, 2, 3, 4, 6}}, // above is i at level 3
                                           {3, 2, {1, 2, 3, 5, 6}}}) {
        SCOPED_TRACE(c.at);
        // Each case starts from the loaded outline again; otherwise the inserted lines would pile
        // up and the expected numbers would not fit.
        m.RestoreMovementOutline();
        m.outMovements.setListIndex(c.at);
        EXPECT_TRUE(m.Insert().isBlank());
        EXPECT_EQ(m.outMovements.listIndex(), c.at);
        EXPECT_EQ(m.outMovements.text(c.at), q(""));
        EXPECT_EQ(m.outMovements.indent(c.at), c.level);
        EXPECT_EQ(newSequences(m), c.numbers);
        expectSound(m);
    }
}

// The lines that follow go too as long as they are deeper than the deleted one. At index 2, b at
// level 2 takes i at level 3 with it; II at level 1 stops the run and drops from number 5 to 3.
// When the last line goes, the selection falls back to the line above.
TEST_F(Outline, DeleteTakesSubLinesAndSelectsTheLineInItsPlace) {
    struct Case {
        int at;
        std::vector<int> numbers;
        const char* left;
        int selected;
    };
    for (const Case& c : std::vector<Case>{
             {0, {0, 0, 0, 0, 1}, "1:II  Adagio \\ Lento", 0},
             {2, {1, 2, 0, 0, 3}, "1:I  Allegro / 2:a  Theme / 1:II  Adagio \\ Lento", 2},
             {3,
              {1, 2, 3, 0, 4},
              "1:I  Allegro / 2:a  Theme / 2:b  Var / 1:II  Adagio \\ Lento",
              3},
             {4, {1, 2, 3, 4, 0}, "1:I  Allegro / 2:a  Theme / 2:b  Var / 3:i  Coda", 3},
         }) {
        SCOPED_TRACE(c.at);
        m.RestoreMovementOutline();
        m.outMovements.setListIndex(c.at);
        const MovementParts p = m.Delete();
        EXPECT_EQ(newSequences(m), c.numbers);
        EXPECT_EQ(lines(m), c.left);
        EXPECT_EQ(m.outMovements.listIndex(), c.selected);
        // Delete returns the parts of the line that is selected afterwards, not of the one
        // removed.
        EXPECT_EQ(p.Designator, ParseMovementText(m.outMovements.text(c.selected)).Designator);
        expectSound(m);
    }
}

TEST(OutlineDelete, TheOnlyLineLeavesOneBlankLineAndThirdThenFirst) {
    MovementOutline m(WorkWindowKind::Tabbed);
    seed(m, {{1, "1"}});
    m.outMovements.setListIndex(0);
    EXPECT_TRUE(m.Delete().isBlank());
    EXPECT_EQ(lines(m), "1:");
    EXPECT_EQ(m.outMovements.listIndex(), 0);
    EXPECT_EQ(newSequences(m), std::vector<int>{0});

    seed(m, {{1, "1"}, {1, "2"}, {1, "3"}});
    m.outMovements.setListIndex(2);
    m.Delete();
    m.outMovements.setListIndex(0);
    m.Delete();
    // After the first deletion the numbers are {1, 2, 0}. The second lowers 2 to 1 but must leave
    // the 0 alone, because 0 marks a deleted movement and is not a line number to shift.
    EXPECT_EQ(newSequences(m), (std::vector<int>{0, 1, 0}));
    expectSound(m);
}

// Left must take the sub-lines along: with b at level 1 and i still at 3, i would be two levels
// below its parent. Right needs no such step, since a line moving deeper cannot open a gap beneath
// it. Left on a, which has no sub-lines, leaves b at level 2, so b becomes its sub-line.
TEST_F(Outline, LeftAndRight) {
    struct Case {
        const char* op;
        int at;
        bool done;
        const char* levels;
    };
    auto levels = [&] {
        std::string s;
        for (int i = 0; i < m.outMovements.count(); ++i)
            s += std::to_string(m.outMovements.indent(i));
        return s;
    };
    for (const Case& c : std::vector<Case>{
             {"L", 0, false, "12231"}, // level 1
             {"L", 2, true, "12121"},  // b takes its group: i follows it up
             {"L", 3, true, "12221"},  // no sub-lines: only itself
             {"L", 1, true, "11231"},
             {"R", 0, false, "12231"}, // the first line
             {"R", 1, false, "12231"}, // already one deeper than the line above
             {"R", 3, false, "12231"},
             {"R", 2, true, "12331"}, // its sub-line stays where it is
             {"R", 4, true, "12232"},
         }) {
        SCOPED_TRACE(std::string(c.op) + std::to_string(c.at));
        m.RestoreMovementOutline();
        m.outMovements.setListIndex(c.at);
        EXPECT_EQ(*c.op == 'L' ? m.Left() : m.Right(), c.done);
        EXPECT_EQ(levels(), c.levels);
        EXPECT_EQ(newSequences(m), (std::vector<int>{1, 2, 3, 4, 5}));
        expectSound(m);
    }
    // With nothing selected, both report that nothing was moved.
    m.outMovements.setListIndex(-1);
    EXPECT_FALSE(m.Right());
    EXPECT_FALSE(m.Left());
}

TEST_F(Outline, ACollapseIsUndone) {
    m.outMovements.setExpanded(0, false);
    m.outMovements.setExpanded(2, false);
    m.Collapsed(0);
    expectSound(m);
}

// Line numbers through a mixed run of inserts, deletes, appends and outdents.
TEST_F(Outline, NumbersFollowTheirLinesThroughMixedEdits) {
    struct Step {
        char op;
        int at;
        std::vector<int> numbers;
    };
    for (const Step& s :
         std::vector<Step>{{'I', 0, {2, 3, 4, 5, 6}},
                           {'I', 3, {2, 3, 5, 6, 7}},
                           {'D', 2, {2, 0, 4, 5, 6}}, // a: no sub-lines
                           {'N', 5, {2, 0, 4, 5, 6}},
                           {'I', 6, {2, 0, 4, 5, 6}},
                           {'D', 0, {1, 0, 3, 4, 5}}, // the first blank line
                           {'L', 3, {1, 0, 3, 4, 5}},
                           {'D', 1, {1, 0, 2, 3, 4}}, // b is no sub-line of it
                           {'I', 1, {1, 0, 3, 4, 5}},
                           {'D', 1, {1, 0, 0, 0, 2}}}) { // the new line and b, i under it
        SCOPED_TRACE(std::string(1, s.op) + std::to_string(s.at));
        // Nothing is restored between steps, so each index refers to the outline the step before
        // left. After the first two inserts the lines are blank, I, a, blank, b, i, II, hence {2,
        // 3, 5, 6, 7}. In the last step the blank line has level 1 from I, so b and i at level 2
        // count as its sub-lines and go with it.
        m.outMovements.setListIndex(s.at);
        switch (s.op) {
        case 'I':
            m.Insert();
            break;
        case 'D':
            m.Delete();
            break;
        case 'N':
            m.Next();
            break;
        case 'L':
            EXPECT_TRUE(m.Left());
            break;
        }
        EXPECT_EQ(newSequences(m), s.numbers) << lines(m);
        expectSound(m);
    }
}

// The test for changes looks at texts and levels, but passes over letter case and blank lines.
TEST_F(Outline, ChangeTest) {
    struct Case {
        const char* name;
        std::function<void(MovementOutline&)> edit;
        bool changed;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing", [](MovementOutline&) {}, false},
             {"letter case only",
              [](MovementOutline& o) {
                  o.outMovements.setListIndex(4);
                  o.UpdateMovementLine(q("ii"), q("ADAGIO"), q("lento"));
              },
              false},
             {"blank lines added",
              [](MovementOutline& o) {
                  o.outMovements.setListIndex(4);
                  o.Next();
                  o.outMovements.setListIndex(0);
                  o.Insert();
                  o.UpdateMovementLine(q(""), q(""), q("")); // emptied boxes: "  "
              },
              false},
             {"a deletion and two blank lines",
              [](MovementOutline& o) {
                  // Six lines stand against five saved movements, but only four carry text. The
                  // added blank lines must not hide that i is gone.
                  o.outMovements.setListIndex(3);
                  o.Delete();
                  o.Insert();
                  o.Insert();
              },
              true},
             {"a level",
              [](MovementOutline& o) {
                  // II goes from level 1 to 2 with its text untouched, so a level alone must count
                  // as a change.
                  o.outMovements.setListIndex(4);
                  (void)o.Right();
              },
              true},
             {"a second title",
              [](MovementOutline& o) {
                  o.outMovements.setListIndex(0);
                  o.UpdateMovementLine(q("I"), q("Allegro"), q("vivace"));
              },
              true},
             {"a new line",
              [](MovementOutline& o) {
                  o.outMovements.setListIndex(4);
                  o.Next();
                  // The line added by Next counts as a change only once it has text.
                  o.UpdateMovementLine(q("III"), q(""), q(""));
              },
              true},
         }) {
        SCOPED_TRACE(c.name);
        m.RestoreMovementOutline();
        c.edit(m);
        EXPECT_EQ(m.MovementsChanged(), c.changed);
    }
}

// Restoring with nothing saved leaves one blank line at level 1, already selected, since the
// update below writes to it without a selection being made.
TEST(OutlineChange, AnEmptyOutlineAgainstNoMovements) {
    MovementOutline m(WorkWindowKind::Tabbed);
    m.RestoreMovementOutline();
    EXPECT_EQ(lines(m), "1:");
    EXPECT_FALSE(m.MovementsChanged());
    m.UpdateMovementLine(q("1"), q(""), q(""));
    EXPECT_TRUE(m.MovementsChanged());
}

TEST(OutlineUpdate, RewritesTheSelectedLineAndShowsIt) {
    MovementOutline m(WorkWindowKind::Single);
    seed(m, {{1, "I"}, {1, "II"}});
    m.outMovements.setListIndex(1);
    ASSERT_TRUE(m.Right());
    m.outMovements.setExpanded(0, false);
    m.UpdateMovementLine(q("2"), q("Presto"), q("x"));
    EXPECT_EQ(lines(m), "1:I   / 2:2  Presto \\ x");
    EXPECT_TRUE(m.outMovements.isVisible(1));
    m.UpdateMovementLine(q(""), q(""), q(""));
    EXPECT_TRUE(m.IsBlankLine(1));
    EXPECT_TRUE(m.SelectedParts().isBlank());
}

// Blank lines go at the save; their sub-lines stay in place at the blank line's level.
TEST(BlankLines, DroppedWithTheirSubLinesFlattened) {
    struct Case {
        const char* name;
        WorkWindowKind kind;
        std::vector<Mvt> loaded;
        std::vector<std::pair<int, int>> blanks; // (index, level) to insert, top first
        const char* left;
        std::vector<int> numbers;
    };
    const std::vector<Mvt> three{{1, "1"}, {2, "2"}, {3, "3"}};
    for (const Case& c : std::vector<Case>{
             {"sub-lines of a blank line",
              WorkWindowKind::Tabbed,
              three,
              {{1, 1}},
              "1:1   / 1:2   / 1:3  ",
              {1, 2, 3}},
             {"as the last lines",
              WorkWindowKind::Tabbed,
              {{1, "1"}, {1, "2"}, {2, "3"}, {3, "4"}},
              {{2, 1}},
              "1:1   / 1:2   / 1:3   / 1:4  ",
              {1, 2, 3, 4}},
             {"nested blank lines",
              WorkWindowKind::Tabbed,
              three,
              {{1, 1}, {2, 2}},
              "1:1   / 1:2   / 1:3  ",
              {1, 2, 3}},
             {"a trailing blank line",
              WorkWindowKind::Single,
              three,
              {{3, 3}},
              "1:1   / 2:2   / 3:3  ",
              {1, 2, 3}},
         }) {
        SCOPED_TRACE(c.name);
        MovementOutline m(c.kind);
        seed(m, c.loaded);
        // The order matters because each index counts the blank lines already put in. {1, 1} and
        // then {2, 2} give 1, blank, blank, 2, 3.
        for (const auto& [at, level] : c.blanks) {
            m.outMovements.setListIndex(at);
            m.Insert();
            // Insert has taken the level of the line above; the case sets its own here. Without
            // this both nested blank lines would be at level 1.
            m.outMovements.setIndent(at, level);
        }
        // Sub-lines drop to the blank line's own level instead of moving up by one: under a blank
        // line at level 1, movements at levels 2 and 3 both end at 1.
        RemoveBlankMovementLines(m);
        EXPECT_EQ(lines(m), c.left);
        EXPECT_EQ(newSequences(m), c.numbers);
        expectSound(m);
    }
}

TEST(BlankLines, AMovementWhoseLineWasEmptiedIsDeleted) {
    MovementOutline m(WorkWindowKind::Tabbed);
    seed(m, {{1, "1"}, {1, "2"}, {1, "3"}, {1, "4"}});
    m.outMovements.setListIndex(1);
    m.UpdateMovementLine(q(""), q(""), q(""));
    m.outMovements.setListIndex(0);
    m.Insert();
    m.outMovements.setListIndex(4);
    m.Insert(); // above 4
    // lines: "", 1, "  ", 3, "", 4
    RemoveBlankMovementLines(m);
    EXPECT_EQ(lines(m), "1:1   / 1:3   / 1:4  ");
    // The emptied movement gets 0, the same mark a deletion leaves, and the others close up to 1,
    // 2 and 3.
    EXPECT_EQ(newSequences(m), (std::vector<int>{1, 0, 2, 3}));
}

// The window kind decides what is left. The tabbed outline ends with no lines at all, while the
// single one keeps its blank line although the movement behind it is marked as deleted.
TEST(BlankLines, ALoneBlankLine) {
    MovementOutline tabbed(WorkWindowKind::Tabbed);
    tabbed.RestoreMovementOutline();
    RemoveBlankMovementLines(tabbed);
    EXPECT_EQ(tabbed.outMovements.count(), 0);

    MovementOutline single(WorkWindowKind::Single);
    seed(single, {{1, "1"}});
    single.outMovements.setListIndex(0);
    single.UpdateMovementLine(q(""), q(""), q(""));
    RemoveBlankMovementLines(single);
    EXPECT_EQ(lines(single), "1:  ");
    EXPECT_EQ(newSequences(single), std::vector<int>{0}); // still counts as deleted
}

// Without changes the window closes whatever the other two values are. With changes the answer
// counts only in the rows where ask is -1; with 0 or 1 the step is Save even when the answer is
// Cancel or No.
TEST(CloseDecision, Table) {
    struct Case {
        bool changed;
        int16_t ask;
        int answer;
        MovementCloseStep step;
    };
    for (const Case& c : std::vector<Case>{{false, -1, vbYes, MovementCloseStep::Close},
                                           {false, 0, vbCancel, MovementCloseStep::Close},
                                           {true, -1, vbYes, MovementCloseStep::Save},
                                           {true, -1, vbNo, MovementCloseStep::Discard},
                                           {true, -1, vbCancel, MovementCloseStep::Stay},
                                           {true, 0, vbCancel, MovementCloseStep::Save},
                                           {true, 1, vbNo, MovementCloseStep::Save}}) {
        SCOPED_TRACE(std::to_string(c.changed) + std::to_string(c.ask) + std::to_string(c.answer));
        EXPECT_EQ(DecideMovementClose(c.changed, c.ask, c.answer), c.step);
    }
}

} // namespace
