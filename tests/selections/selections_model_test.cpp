// The recording selections model on a real catalogue: the load into outSel1 and the
// records, the works browser, Select and Remove, the structure and information saves (the
// unique indexes fail any write at which two rows would share a key), and the sums.
#include <gtest/gtest.h>

#include <functional>

#include "selections_catalogue.h"

namespace {

using selections_test::KeepingShell;
using selections_test::q;
using selections_test::Selections;

// Rows in both outlines count from 0 and are written as indent:text, with 1 for a composer, 2 for
// a work and 3 or 4 for movements. BRAHMS stands as a group of its own because the Dvorak group
// parts it from Brahms. Many later tests use these row numbers: Symphony 4 at 1, Symphony 9 at 7,
// Serenade at 11.
TEST_F(Selections, LoadShowsGroupsRowsAndRecords) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(rowsOf(m.outSel1),
              (QStringList{q("1:Brahms"), q("2:Symphony 4"), q("3:I Mvt"), q("3:II Mvt"),
                           q("3:III Mvt"), q("3:IIII Mvt"), q("1:Dvorak"), q("2:Symphony 9"),
                           q("3:I Adagio"), q("3:II Largo"), q("1:BRAHMS"), q("2:Serenade")}));
    // Times are kept in seconds and shown as minutes and seconds: 754 gives 12:34 and 200 gives
    // 3:20. A movement with no time, such as I Adagio, gets no suffix.
    EXPECT_EQ(m.outSel2.text(1), q("Symphony 4 (12:34)"));
    EXPECT_EQ(m.outSel2.text(3), q("II Mvt (3:20)"));
    EXPECT_EQ(m.outSel2.text(8), q("I Adagio"));
    ASSERT_EQ(m.SelectionStates.size(), 3u);
    ASSERT_EQ(m.MovementTimeStates.size(), 6u);
    // Each record carries the outSel1 row it is shown at. Selection 1 is Symphony 9 at row 7, and
    // movement record 5, after Symphony 4's four and I Adagio, is II Largo at row 9.
    EXPECT_EQ(m.SelectionStates[1].Sel1Row, 7);
    EXPECT_EQ(m.MovementTimeStates[5].Sel1Row, 9);
    EXPECT_EQ(m.MovementTimeStates[5].CurRecMvtSeq, 2);
    EXPECT_FALSE(m.StructureChanged());
    EXPECT_FALSE(m.InfoTabChanged());
    EXPECT_EQ(m.FirstMovementOfSelection(5), 4);
    EXPECT_EQ(m.TopOfParentChain(2), 1);
    EXPECT_EQ(m.TopOfParentChain(3), 3);
    // The result is the 1-based position of the opening parenthesis: "Suite " takes 6 characters,
    // "(1920) " takes 7 more, so the time starts at 14. Zero means no time suffix. A year in
    // parentheses has no colon and must stay part of the title.
    EXPECT_EQ(SelectionsModel::FindTimeSuffix(q("Suite (1920) (12:34)")), 14);
    EXPECT_EQ(SelectionsModel::FindTimeSuffix(q("Suite (1920a)")), 0);
    // The suffix is still recognised with # in the place of digits, and the space before it goes
    // with it.
    EXPECT_EQ(SelectionsModel::WithoutTimeSuffix(q("Suite (1920) (1##:##)")), q("Suite (1920)"));
}

// The bad row has to be stored before Open, which reports it in a critical box and returns false,
// so that the dialog does not come up on records it cannot match to a movement.
TEST_F(Selections, AMovementTimeNamingAMissingMovementRefusesTheDialog) {
    time(3, 1, 7, 3, 0);
    shell.expectExact(OutOfSynchText(), vbOK);
    SelectionsModel m;
    EXPECT_FALSE(m.Open());
    EXPECT_EQ(shell.lastBox().icon, vbCritical);
}

TEST_F(Selections, MovementTexts) {
    EXPECT_EQ(SelectionMovementText(q("I"), q("Allegro"), q("x")), q("I Allegro"));
    EXPECT_EQ(SelectionMovementText(q("I"), q(""), q("x")), q("I"));
    EXPECT_EQ(SelectionMovementText(q(""), q("Allegro"), q("x")), q("Allegro"));
    EXPECT_EQ(SelectionMovementText(q(""), q(""), q("Trio")), q("Trio"));
}

TEST_F(Selections, WorksOutlineListsEveryGenreUnderAll) {
    SelectionsModel m;
    // The composer is given in lower case and still finds the works, so the match ignores case. No
    // genre is set here, which is why several genre groups are listed.
    m.ComposerText = q("brahms");
    m.LoadWorksOutline();
    EXPECT_EQ(rowsOf(m.outWorks),
              (QStringList{q("1:(No type specified)"), q("2:Serenade"), q("3:I Allegro"), q("4:a"),
                           q("3:Finale"), q("1:(No type specified)"), q("2:Lieder"),
                           q("3:No.1\\a Song"), q("4:x Verse"), q("1:Symphony"),
                           q("2:Symphony 4 \\ Op. 98"), q("3:I Mvt"), q("3:II Mvt"), q("3:III Mvt"),
                           q("3:IIII Mvt"), q("1:Zyklus"), q("2:Zigeunerlieder \\ Op. 103")}));
    // When several genres are listed the groups start closed. The map holds an entry for each
    // movement row but none for genre or work rows: 3 under Serenade, 2 under Lieder and 4 under
    // Symphony 4 make 9.
    EXPECT_FALSE(m.outWorks.expanded(0));
    EXPECT_EQ(m.WorksRowMap.size(), 9u);
    // The argument is a row of outWorks and the result is the movement's number within its work:
    // row 3 is "a", the second movement of Serenade. Row 1 is a work, not a movement, and gives 0.
    EXPECT_EQ(m.FindMovementSequence(3), 2);
    EXPECT_EQ(m.FindMovementSequence(4), 3);
    EXPECT_EQ(m.FindMovementSequence(14), 4);
    EXPECT_EQ(m.FindMovementSequence(1), 0);

    // A designator holding a backslash stays one level.
    m.SplitWorksPath(8);
    EXPECT_EQ(m.WorksLevels,
              (QStringList{q("brahms"), q("Lieder"), q("No.1\\a Song"), q("x Verse")}));
    // A work's path starts at the composer as typed and leaves the genre out, and the part after
    // the spaced backslash, "Op. 98", is dropped from the title. A genre row gives the composer
    // and the genre instead.
    m.SplitWorksPath(10);
    EXPECT_EQ(m.WorksLevels, (QStringList{q("brahms"), q("Symphony 4")}));
    m.SplitWorksPath(9);
    EXPECT_EQ(m.WorksLevels, (QStringList{q("brahms"), q("Symphony")}));
    EXPECT_EQ(m.LastPathLevel(10), q("Symphony 4"));
    // The search starts at the highlighted row and its argument is the indent wanted. From "x
    // Verse" at indent 4, the ancestor at indent 3 is "No.1\a Song", movement 1 of Lieder.
    m.outWorks.setListIndex(8);
    EXPECT_EQ(m.FindAncestorMovementSequence(3), 1);
    m.outWorks.setListIndex(2);
    EXPECT_EQ(m.FindAncestorMovementSequence(4), 0); // never into another work

    m.GenreText = q("symphony");
    m.LoadWorksOutline();
    // With a genre named, its group alone is listed and starts open: the genre row, the work and
    // four movements make 6 rows. An unknown composer then leaves the outline empty, so each load
    // also clears what was there before.
    EXPECT_EQ(m.outWorks.count(), 6);
    EXPECT_TRUE(m.outWorks.expanded(0));
    m.ComposerText = q("Nobody");
    m.LoadWorksOutline();
    EXPECT_EQ(m.outWorks.count(), 0);
}

TEST_F(Selections, SelectAtTheEndJoinsTheLastSelectionAndRefusesAMovementItHolds) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    // No row is highlighted after the load, so the choice goes to the end. "Brahms" matches the
    // last group's "BRAHMS" and "a" belongs to Serenade, so neither a composer row nor a work row
    // is added. The new record takes selection 3, first place, and keeps 2 as the movement's
    // number within the work.
    ASSERT_TRUE(choose(m, q("Brahms"), q("a")));
    EXPECT_EQ(rowsOf(m.outSel1).mid(10), (QStringList{q("1:BRAHMS"), q("2:Serenade"), q("3:a")}));
    EXPECT_EQ(m.MovementTimeStates.back().CurWorkSeq, 3);
    EXPECT_EQ(m.MovementTimeStates.back().CurRecMvtSeq, 1);
    EXPECT_EQ(m.MovementTimeStates.back().MvtSequence, 2);
    EXPECT_EQ(m.outSel1.listIndex(), -1);

    const QStringList before = rowsOf(m.outSel1);
    // A refusal has to leave both the rows and the records alone. The count stays at 7, the six
    // loaded plus the one just added, and the user gets a status text and one beep but no box.
    EXPECT_FALSE(choose(m, q("Brahms"), q("a")));
    EXPECT_EQ(rowsOf(m.outSel1), before);
    EXPECT_EQ(shell.statusText(), q("Movement already in this selection"));
    EXPECT_EQ(shell.beeps(), 1);
    EXPECT_EQ(m.MovementTimeStates.size(), 7u);

    // With the parent movements copied, the chosen sub-movement's parent comes first.
    m.CopyLevels = true;
    ASSERT_TRUE(choose(m, q("Brahms"), q("x Verse")));
    EXPECT_EQ(rowsOf(m.outSel1).mid(13),
              (QStringList{q("2:Lieder"), q("3:No.1\\a Song"), q("4:x Verse")}));
}

TEST_F(Selections, SelectAboveAHighlightedWorkAndSplitInsideASelection) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    // A work chosen with Symphony 9 highlighted goes above it, after the Brahms group.
    m.outSel1.setListIndex(7);
    // Both copies of Symphony 9 end up under one Dvorak row, since the composer is the same. The
    // copy that was highlighted has moved down from row 7 to row 10.
    ASSERT_TRUE(choose(m, q("Dvorak"), q("Symphony 9")));
    EXPECT_EQ(rowsOf(m.outSel1).mid(6, 6),
              (QStringList{q("1:Dvorak"), q("2:Symphony 9"), q("3:I Adagio"), q("3:II Largo"),
                           q("2:Symphony 9"), q("3:I Adagio")}));
    EXPECT_EQ(m.outSel1.text(m.outSel1.listIndex()), q("Symphony 9"));
    // Found again by its levels: the first row from the highlighted one on that has them.
    EXPECT_EQ(m.outSel1.listIndex(), 7);

    // Another work inside Symphony 4's movements splits it.
    SelectionsModel n;
    ASSERT_TRUE(n.Open());
    n.outSel1.setListIndex(4); // III Mvt
    // The rows from III Mvt on cannot stay under the old heading once another work stands between
    // them, so the Brahms and Symphony 4 rows are repeated above them.
    ASSERT_TRUE(choose(n, q("Dvorak"), q("Symphony 9")));
    EXPECT_EQ(rowsOf(n.outSel1).mid(0, 12),
              (QStringList{q("1:Brahms"), q("2:Symphony 4"), q("3:I Mvt"), q("3:II Mvt"),
                           q("1:Dvorak"), q("2:Symphony 9"), q("3:I Adagio"), q("3:II Largo"),
                           q("1:Brahms"), q("2:Symphony 4"), q("3:III Mvt"), q("3:IIII Mvt")}));
    // The stored key stays as loaded while the current numbers follow the list. The first half of
    // Symphony 4 is selection 1, the inserted work 2 and the split-off half 3, so III Mvt goes
    // from selection 1, place 3 to selection 3, place 1. The two loaded selections below move to 4
    // and 5.
    const MovementTimeState& third = n.MovementTimeStates[2];
    EXPECT_EQ(third.StoredWorkSeq, 1);
    EXPECT_EQ(third.CurWorkSeq, 3);
    EXPECT_EQ(third.CurRecMvtSeq, 1);
    EXPECT_EQ(n.SelectionStates[1].CurWorkSeq, 4);
    EXPECT_EQ(n.SelectionStates[2].CurWorkSeq, 5);
}

// Each case opens a new model, highlights one row (-1 for none), chooses one row of the works
// browser and compares a slice of the list. An empty list of expected rows means that the choice
// must be refused.
TEST_F(Selections, WhereSelectPutsTheRows) {
    struct Case {
        const char* name;
        int highlight;
        const char* composer;
        const char* row;
        int from; // the rows compared, from this one on
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"a genre row adds its works, not itself",
         -1,
         "Dvorak",
         "Symphony",
         10,
         {q("1:BRAHMS"), q("2:Serenade"), q("1:Dvorak"), q("2:Symphony 9"), q("3:I Adagio"),
          q("3:II Largo")}},
        {"another composer above the first group",
         0,
         "Dvorak",
         "Symphony 9",
         0,
         {q("1:Dvorak"), q("2:Symphony 9"), q("3:I Adagio"), q("3:II Largo"), q("1:Brahms"),
          q("2:Symphony 4")}},
        {"the same composer right under its row",
         0,
         "Brahms",
         "Finale",
         0,
         {q("1:Brahms"), q("2:Serenade"), q("3:Finale"), q("2:Symphony 4"), q("3:I Mvt")}},
        {"a movement the highlighted work holds is refused", 1, "Brahms", "IIII Mvt", 0, {}},
        {"a sub-movement without its parents stands at indent 3",
         -1,
         "Brahms",
         "x Verse",
         10,
         {q("1:BRAHMS"), q("2:Serenade"), q("2:Lieder"), q("3:x Verse")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionsModel m;
        ASSERT_TRUE(m.Open());
        m.outSel1.setListIndex(c.highlight);
        const bool refused = c.rows.isEmpty();
        ASSERT_EQ(choose(m, q(c.composer), q(c.row)), !refused);
        if (refused) {
            // Symphony 4 holds that movement already: nothing changes.
            EXPECT_EQ(shell.statusText(), q("Movement already in this selection"));
            continue;
        }
        EXPECT_EQ(rowsOf(m.outSel1).mid(c.from, c.rows.size()), c.rows);
        // The numbers follow the rows.
        int16_t work = 0;
        // Selections are numbered from 1 in the order of their work rows, across composer groups.
        // Counting the rows at indent 2 gives the number that the record pointing at that row must
        // have.
        for (int r = 0; r < m.outSel1.count(); ++r) {
            if (m.outSel1.indent(r) != 2)
                continue;
            ++work;
            for (const SelectionState& s : m.SelectionStates) {
                if (s.Sel1Row == r) {
                    EXPECT_EQ(s.CurWorkSeq, work);
                }
            }
        }
        EXPECT_EQ(m.SaveSelectionStructure(), SaveOutcome::Saved);
        expectSound();
        // The save above has changed the stored rows, so the catalogue is set up again for the
        // next case. The refused case can skip this because it saves nothing.
        reseed();
    }
}

TEST_F(Selections, ADuplicateKeyAtTheSaveGetsItsBoxAndChangesNothing) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    m.outSel1.setListIndex(7);
    m.RemoveSelection();
    const QStringList before = structure();
    shell.expectExact(DuplicateMovementKeyText(), vbOK);
    // The fault stands in for a key clash at the third write, after two writes have gone through,
    // so the unchanged structure shows that those two were rolled back.
    vdb::failNthWrite(3, vdb::ErrDuplicateKey);
    EXPECT_EQ(m.SaveSelectionStructure(), SaveOutcome::DuplicateKey);
    vdb::clearInjectedFaults();
    EXPECT_EQ(shell.lastBox().title, q("Error!"));
    EXPECT_EQ(shell.lastBox().icon, vbCritical);
    EXPECT_EQ(structure(), before);
    EXPECT_EQ(DialogArgs.Saved, 0);
    // The same model saves on the second attempt. A failed save must therefore leave the records'
    // pending changes as they were, or this call would find nothing to write.
    EXPECT_EQ(m.SaveSelectionStructure(), SaveOutcome::Saved);
    expectSound();
    // What was deleted shows nowhere any more.
    EXPECT_EQ(m.SelectionStates[1].Sel2Row, kNoRow);
    EXPECT_EQ(m.MovementTimeStates[4].Sel2Row, kNoRow);
    EXPECT_EQ(m.outSel2.count(), m.outSel1.count());
}

TEST_F(Selections, RemoveTakesSubRowsAndJoinsGroupsOfOneComposer) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    EXPECT_TRUE(m.outSel1.expanded(0));
    EXPECT_FALSE(m.outSel1.expanded(1));
    m.outSel1.expand(1);
    m.outSel1.setListIndex(3); // II Mvt
    m.RemoveSelection();
    // A removed movement keeps its record, marked by place 0, and still carries its selection
    // number. The movements after it close up, so IIII Mvt goes from place 4 to 3. The highlight
    // stays at row 3, which now shows III Mvt.
    EXPECT_EQ(m.MovementTimeStates[1].CurRecMvtSeq, 0);
    EXPECT_EQ(m.MovementTimeStates[1].CurWorkSeq, 1);
    EXPECT_EQ(m.MovementTimeStates[3].CurRecMvtSeq, 3);
    EXPECT_EQ(m.outSel1.listIndex(), 3);
    // Symphony 9 has moved up from row 7 to 6. Removing it takes its movements and the emptied
    // Dvorak row along, which makes Brahms and BRAHMS neighbours, and they join under the first
    // heading.
    m.outSel1.setListIndex(6); // Symphony 9, the only work of its composer
    m.RemoveSelection();
    EXPECT_EQ(rowsOf(m.outSel1), (QStringList{q("1:Brahms"), q("2:Symphony 4"), q("3:I Mvt"),
                                              q("3:III Mvt"), q("3:IIII Mvt"), q("2:Serenade")}));
    // Removing a whole selection sets the selection number to 0 in its own record and in those of
    // its movements, unlike the removal of a single movement. Serenade moves up from 3 to 2.
    EXPECT_EQ(m.SelectionStates[1].CurWorkSeq, 0);
    EXPECT_EQ(m.SelectionStates[2].CurWorkSeq, 2);
    EXPECT_EQ(m.MovementTimeStates[4].CurWorkSeq, 0);
    EXPECT_TRUE(m.StructureChanged());
}

// The expected strings list the stored selections as number,title and then the movements as
// selection.place=movement number. "1.1=2" says that the first movement of selection 1 is movement
// 2 of its work.
TEST_F(Selections, StructureSavesOfEveryKindLeaveSoundNumbers) {
    struct Case {
        const char* name;
        std::function<void(Selections&, SelectionsModel&)> change;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"remove the middle selection",
         [](Selections&, SelectionsModel& m) {
             m.outSel1.setListIndex(7);
             m.RemoveSelection();
         },
         {q("1,Symphony 4"), q("2,Serenade"), q("1.1=1"), q("1.2=2"), q("1.3=3"), q("1.4=4")}},
        {"a new selection at the top",
         [](Selections& t, SelectionsModel& m) {
             m.outSel1.setListIndex(0);
             t.choose(m, q("Dvorak"), q("II Largo"));
         },
         {q("1,Symphony 9"), q("2,Symphony 4"), q("3,Symphony 9"), q("4,Serenade"), q("1.1=2"),
          q("2.1=1"), q("2.2=2"), q("2.3=3"), q("2.4=4"), q("3.1=1"), q("3.2=2")}},
        // A selection that moves while a movement of its own goes and another is added.
        {"moving selection with removed and added movements",
         [](Selections& t, SelectionsModel& m) {
             m.outSel1.setListIndex(3);
             m.RemoveSelection(); // II Mvt of selection 1
             m.outSel1.setListIndex(0);
             t.choose(m, q("Brahms"), q("Finale")); // a new selection 1 above
             m.outSel1.setListIndex(-1);
             // "I Allegro" brings its sub-movement "a" along, which is why selection 4 ends with
             // both 4.1=1 and 4.2=2.
             t.choose(m, q("Brahms"), q("I Allegro")); // added to the last selection
         },
         {q("1,Serenade"), q("2,Symphony 4"), q("3,Symphony 9"), q("4,Serenade"), q("1.1=3"),
          q("2.1=1"), q("2.2=3"), q("2.3=4"), q("3.1=1"), q("3.2=2"), q("4.1=1"), q("4.2=2")}},
        // A split moves rows under a new selection; then the selection they came from goes.
        {"split then remove the selection split",
         [](Selections& t, SelectionsModel& m) {
             m.outSel1.setListIndex(4);
             t.choose(m, q("Dvorak"), q("Symphony 9"));
             m.outSel1.setListIndex(1);
             // III Mvt and IIII Mvt are still stored under selection 1, which this removal
             // deletes. The save has to carry them over to their new selection, 2.1=3 and 2.2=4,
             // without losing them along with their old parent.
             m.RemoveSelection();
         },
         {q("1,Symphony 9"), q("2,Symphony 4"), q("3,Symphony 9"), q("4,Serenade"), q("1.1=1"),
          q("1.2=2"), q("2.1=3"), q("2.2=4"), q("3.1=1"), q("3.2=2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionsModel m;
        ASSERT_TRUE(m.Open());
        c.change(*this, m);
        ASSERT_TRUE(m.StructureChanged());
        EXPECT_EQ(m.SaveSelectionStructure(), SaveOutcome::Saved);
        EXPECT_EQ(structure(), c.expected);
        expectSound();
        EXPECT_FALSE(m.StructureChanged());
        EXPECT_EQ(DialogArgs.Saved, -1);
        EXPECT_EQ(shell.statusText(), q("Changes saved"));
        // The records now stand for the stored rows: a reload shows the same list.
        SelectionsModel again;
        ASSERT_TRUE(again.Open());
        EXPECT_EQ(rowsOf(again.outSel1), rowsOf(m.outSel1));
        // A second save without edits must find nothing to write, which shows that the first one
        // brought the records' stored values level with their current ones.
        EXPECT_EQ(m.SaveSelectionStructure(), SaveOutcome::NoChanges);
        EXPECT_EQ(shell.statusText(), q("No changes to save"));
        reseed();
    }
}

// Select and Remove keep the selections' order, but the save does not rely on it: two
// selections that swap numbers wait on each other, and one is parked to let the other in.
TEST_F(Selections, SelectionsThatSwapNumbersAreSavedThroughAParkedNumber) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    m.SelectionStates[0].CurWorkSeq = 2;
    m.SelectionStates[1].CurWorkSeq = 1;
    // The movements have to follow their selections, so the same swap is made on them: stored 1
    // becomes 2, stored 2 becomes 1, and others stay. The choice goes by the stored number, which
    // the loop does not change.
    for (MovementTimeState& t : m.MovementTimeStates)
        t.CurWorkSeq = t.StoredWorkSeq == 1 ? 2 : t.StoredWorkSeq == 2 ? 1 : t.CurWorkSeq;
    EXPECT_EQ(m.SaveSelectionStructure(), SaveOutcome::Saved);
    EXPECT_EQ(structure(),
              (QStringList{q("1,Symphony 9"), q("2,Symphony 4"), q("3,Serenade"), q("1.1=1"),
                           q("1.2=2"), q("2.1=1"), q("2.2=2"), q("2.3=3"), q("2.4=4")}));
    // The times show that the stored rows travelled with Symphony 4 from selection 1 to 2 and were
    // not written anew without their times.
    EXPECT_EQ(query(q("SELECT Time FROM RecordingMvtTimes WHERE WorkSequence = 2 ORDER BY "
                      "RecMvtSeq")),
              (QStringList{q("100"), q("200"), q("300"), q("400")}));
    expectSound();
}

TEST_F(Selections, AFailureAtAnyWriteOfTheStructureSaveChangesNothingAndARetryWritesAll) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    // This mixes the kinds of write a structure save can need: a deleted movement, a new selection
    // that pushes the others down, and movements added to the last selection.
    m.outSel1.setListIndex(3);
    m.RemoveSelection();
    m.outSel1.setListIndex(0);
    ASSERT_TRUE(choose(m, q("Brahms"), q("Finale")));
    m.outSel1.setListIndex(-1);
    ASSERT_TRUE(choose(m, q("Brahms"), q("I Allegro")));
    // The dump also covers RecordingArtistSelections, so a rollback that missed that table would
    // show here.
    const QStringList before = dump(q("RecordingSelections")) + dump(q("RecordingMvtTimes")) +
                               dump(q("RecordingArtistSelections"));
    int n = 1;
    // Each round fails one write later than the round before, on the same model, until n is past
    // the last write and the save goes through. The fault is then still waiting, so it must be
    // cleared before anything else is written.
    for (;; ++n) {
        // A new shell for each round keeps the boxes and beeps of earlier failures out of the
        // counts.
        KeepingShell answering;
        vdb::failNthWrite(n, vdb::ErrEngine);
        const SaveOutcome r = m.SaveSelectionStructure();
        vdb::clearInjectedFaults();
        if (r == SaveOutcome::Saved)
            break;
        ASSERT_EQ(answering.boxes.size(), 1);
        EXPECT_TRUE(answering.boxes.first().contains(q("Error number 3000")));
        EXPECT_EQ(answering.beeps(), 1);
        SCOPED_TRACE(n);
        ASSERT_EQ(r, SaveOutcome::Failed);
        EXPECT_FALSE(g_db.inTransaction());
        EXPECT_EQ(dump(q("RecordingSelections")) + dump(q("RecordingMvtTimes")) +
                      dump(q("RecordingArtistSelections")),
                  before);
        EXPECT_TRUE(m.StructureChanged());
        EXPECT_EQ(DialogArgs.Saved, 0);
    }
    // The loop ends at one more than the number of writes, so at least 9 different writes have
    // each failed once. A save that stopped early would not reach this.
    EXPECT_GE(n, 10);
    expectSound();
    EXPECT_EQ(structure(),
              (QStringList{q("1,Serenade"), q("2,Symphony 4"), q("3,Symphony 9"), q("4,Serenade"),
                           q("1.1=3"), q("2.1=1"), q("2.2=3"), q("2.3=4"), q("3.1=1"), q("3.2=2"),
                           q("4.1=1"), q("4.2=2")}));
}

TEST_F(Selections, BothTabsSaveStructureThenInformation) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    // The location belongs to the information tab and the removal below to the structure tab, so a
    // structure save first has to ask about both. Cancel writes neither.
    m.SelectionStates[2].CurLocation = q("Vienna");
    m.outSel1.setListIndex(7);
    m.RemoveSelection();
    shell.expect(q("There are unsaved changes from both tabs."), vbCancel);
    EXPECT_EQ(m.SaveSelectionStructure(), SaveOutcome::Cancelled);
    EXPECT_EQ(shell.statusText(), q("Changes not saved"));
    EXPECT_EQ(query(q("SELECT COUNT(*) FROM RecordingSelections")), QStringList{q("3")});

    // The information save fails (the recording's row is gone, so its total cannot be
    // written): the structure stays saved and the opener is told.
    m.EditedTotalTime = 99;
    db.execute(q("DELETE FROM Recordings"));
    shell.expect(q("There are unsaved changes from both tabs."), vbOK);
    shell.expect(q("Error number 3021"));
    // The two boxes come in this order: the question, then the error from the information save.
    // The result is still Saved because the structure had already been committed by then.
    EXPECT_EQ(m.SaveSelectionStructure(), SaveOutcome::Saved);
    insert(q("Recordings"), {{"Label", "DG"}, {"ID", "410"}, {"TotalTime", 0}});
    EXPECT_EQ(DialogArgs.Saved, -1);
    EXPECT_EQ(m.StructureSaved, -1);
    EXPECT_EQ(structure().mid(0, 2), (QStringList{q("1,Symphony 4"), q("2,Serenade")}));
    EXPECT_TRUE(m.InfoTabChanged());
    // The location waited in the record after the failure. Serenade is stored as selection 2 by
    // now, so this save has to use the new key, not the 3 it was loaded with.
    EXPECT_EQ(m.SaveSelectionInfo(), SaveOutcome::Saved);
    EXPECT_EQ(query(q("SELECT Location FROM RecordingSelections WHERE WorkSequence = 2")),
              QStringList{q("Vienna")});
}

TEST_F(Selections, InformationSaveByStoredKeysSkipsWhatIsNotStoredYet) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    // A new selection above the others; its values wait for the structure save.
    m.outSel1.setListIndex(0);
    ASSERT_TRUE(choose(m, q("Dvorak"), q("Symphony 9")));
    // ApplyRecInfoToAll takes its values from DialogArgs, so they are set first, with -1 for an
    // accepted dialog. The venue is given by name, "Live", and stored as its number, 2.
    DialogArgs.Accepted = -1;
    DialogArgs.Text1 = q("Berlin");
    DialogArgs.Text2 = q("1985");
    DialogArgs.Text3 = q("Live");
    m.ApplyRecInfoToAll();
    m.MovementTimeStates[0].CurTime = 61;
    m.EditedTotalTime = 3000;
    const auto writesBefore = query(q("SELECT COUNT(*) FROM RecordingSelections WHERE "
                                      "Location = 'Berlin'"));
    EXPECT_EQ(writesBefore, QStringList{q("0")});
    // Five writes are pending: three stored selections, one movement time and the total. Failing
    // each in turn shows that they go in one transaction, since "Berlin" is found nowhere even
    // when the last of them fails.
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        shell.expect(q("Error number 3000"));
        vdb::failNthWrite(n, vdb::ErrEngine);
        EXPECT_EQ(m.SaveSelectionInfo(), SaveOutcome::Failed);
        vdb::clearInjectedFaults();
        EXPECT_EQ(query(q("SELECT COUNT(*) FROM RecordingSelections WHERE Location = 'Berlin'")),
                  QStringList{q("0")});
    }
    EXPECT_EQ(m.SaveSelectionInfo(), SaveOutcome::Saved);
    EXPECT_EQ(query(q("SELECT WorkSequence, Location, YearRecorded, Venue FROM "
                      "RecordingSelections ORDER BY WorkSequence")),
              (QStringList{q("1,Berlin,1985,2"), q("2,Berlin,1985,2"), q("3,Berlin,1985,2")}));
    // The new selection has pushed Symphony 4 down to number 2 in the list, but its rows are still
    // stored under 1. Writing by the current number would put the 61 seconds on another work's
    // movement.
    EXPECT_EQ(query(q("SELECT Time FROM RecordingMvtTimes WHERE WorkSequence = 1 AND "
                      "RecMvtSeq = 1")),
              QStringList{q("61")});
    EXPECT_EQ(query(q("SELECT TotalTime FROM Recordings")), QStringList{q("3000")});
    EXPECT_EQ(DialogArgs.Seconds, 3000);
    EXPECT_EQ(DialogArgs.Saved, -1);
    // The new selection's values are still waiting, but it has no stored row to take them, so this
    // save has nothing to write. The structure save below still counts them as changes and asks
    // about both tabs.
    EXPECT_EQ(m.SaveSelectionInfo(), SaveOutcome::NoChanges);
    // After the structure save the new selection's values are written too.
    shell.expect(q("There are unsaved changes from both tabs."), vbOK);
    EXPECT_EQ(m.SaveSelectionStructure(), SaveOutcome::Saved);
    EXPECT_FALSE(m.InfoTabChanged());
    EXPECT_EQ(query(q("SELECT COUNT(*) FROM RecordingSelections WHERE Location = 'Berlin'")),
              QStringList{q("4")});
}

TEST_F(Selections, SumsAndTheirLimits) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    // The argument picks the sum: "0" does selections and total, "1" the total from the
    // selections, "2" the selections from their movements, and "3" the highlighted selection. Here
    // 100+200+300+400 gives 1000 seconds, shown as 16:40, in place of the loaded 754.
    m.RunTimeSums(q("0"));
    EXPECT_EQ(m.SelectionStates[0].CurTime, 1000);
    EXPECT_EQ(m.outSel2.text(1), q("Symphony 4 (16:40)"));
    EXPECT_EQ(m.SelectionStates[1].CurTime, 0); // movements without times: kept
    EXPECT_EQ(m.EditedTotalTime, 1000);
    EXPECT_TRUE(m.InfoTabChanged());

    // A removal not yet saved still counts; a selection made since the save does not.
    m.SelectionStates[2].CurTime = 500;
    m.outSel1.setListIndex(11);
    m.RemoveSelection();
    m.outSel1.setListIndex(4);
    ASSERT_TRUE(choose(m, q("Dvorak"), q("Symphony 9"))); // splits Symphony 4
    m.MovementTimeStates[2].CurTime = 7;                  // now under a selection not yet stored
    m.RunTimeSums(q("1"));
    // Symphony 4's 1000 and the removed Serenade's 500 make 1500.
    EXPECT_EQ(m.EditedTotalTime, 1500);
    m.RunTimeSums(q("2"));
    // The 7 seconds now belong to a selection made since the save. Their sum must not land on the
    // first row, which has to keep showing the composer.
    EXPECT_EQ(m.outSel2.text(0), q("Brahms"));

    struct Limit {
        int seconds;
        const char* status; // "" accepted
    };
    for (const Limit& l : {Limit{59999, ""}, Limit{60000, "Selections must be < 1000:00"}}) {
        SelectionsModel s;
        ASSERT_TRUE(s.Open());
        // The other three movements of Symphony 4 add 200+300+400 = 900 seconds, so this brings
        // the sum exactly to the limit tested. 59999 is 999:59 and passes; 60000 is 1000:00 and is
        // refused, which leaves the loaded 754 in place.
        s.MovementTimeStates[0].CurTime = l.seconds - 900;
        shell.setStatusText(QString());
        s.RunTimeSums(q("2"));
        EXPECT_EQ(shell.statusText(), q(l.status));
        EXPECT_EQ(s.SelectionStates[0].CurTime, *l.status ? 754 : l.seconds);
    }
    SelectionsModel t;
    ASSERT_TRUE(t.Open());
    // The total has a higher limit than a selection: 600000 seconds is exactly 10000:00, the first
    // value refused.
    t.SelectionStates[0].CurTime = 600000;
    t.RunTimeSums(q("1"));
    EXPECT_EQ(shell.statusText(), q("Selection must be < 10000:00"));
    t.outSel2.setListIndex(0);
    t.RunTimeSums(q("3"));
    EXPECT_EQ(shell.statusText(), q("Nothing to sum"));
    t.outSel2.setListIndex(8);
    t.RunTimeSums(q("3"));
    EXPECT_EQ(shell.statusText(), q("No movement times to summarize"));
    // A highlighted movement stands for its selection: II Mvt at row 3 sums the whole of Symphony
    // 4. A composer row has nothing to sum, and I Adagio's selection has no times.
    t.outSel2.setListIndex(3);
    t.RunTimeSums(q("3"));
    EXPECT_EQ(t.SelectionStates[0].CurTime, 1000);
    t.RevertInfoEdits();
    EXPECT_EQ(t.SelectionStates[0].CurTime, 754);
    EXPECT_EQ(t.outSel2.text(1), q("Symphony 4 (12:34)"));
    EXPECT_FALSE(t.InfoTabChanged());
}

// A movement removed on the first tab kept its selection number, and a selection removed
// above it handed that number to the next selection, which then summed the removed time.
TEST_F(Selections, ARemovedMovementCountsIntoNoSum) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    m.MovementTimeStates[4].CurTime = 50; // Dvorak I
    m.MovementTimeStates[5].CurTime = 30; // Dvorak II
    m.outSel1.expand(7);
    m.outSel1.setListIndex(8); // I Adagio
    m.RemoveSelection();
    // Of the 50 and 30 seconds, just the 30 of II Largo may count, because I Adagio now has place
    // 0.
    m.RunTimeSums(q("2"));
    EXPECT_EQ(m.SelectionStates[1].CurTime, 30);

    m.outSel1.setListIndex(1); // Symphony 4: Dvorak becomes 1, Serenade 2
    m.RemoveSelection();
    // Serenade now has number 2, the one I Adagio's record still carries. A sum that matched on
    // the selection number alone would give Serenade 50 seconds, so removed movements have to be
    // told apart by their place of 0.
    ASSERT_EQ(m.SelectionStates[2].CurWorkSeq, 2);
    m.RunTimeSums(q("2"));
    EXPECT_EQ(m.SelectionStates[1].CurTime, 30);
    EXPECT_EQ(m.SelectionStates[2].CurTime, 0);
    // The second tab's outline is not rebuilt by a removal, so the row comes from the record's
    // Sel2Row and not from the position in the first tab.
    m.outSel2.setListIndex(m.SelectionStates[2].Sel2Row);
    shell.setStatusText(QString());
    m.RunTimeSums(q("3"));
    EXPECT_EQ(shell.statusText(), q("No movement times to summarize"));
    EXPECT_EQ(m.SelectionStates[2].CurTime, 0);
}

// The result says whether the dialog may close. Cancel gives false and keeps the edits, so the
// same question can come again. Yes saves and gives true, and No gives true without saving.
TEST_F(Selections, TheCloseQuestion) {
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    EXPECT_TRUE(m.ConfirmUnsavedChanges()); // nothing changed: no box
    m.SelectionStates[0].CurYear = 1990;
    shell.expect(q("Do you want to save changes"), vbCancel);
    EXPECT_FALSE(m.ConfirmUnsavedChanges());
    shell.expect(q("Do you want to save changes"), vbYes);
    EXPECT_TRUE(m.ConfirmUnsavedChanges());
    EXPECT_EQ(query(q("SELECT YearRecorded FROM RecordingSelections WHERE WorkSequence = 1")),
              QStringList{q("1990")});
    // The first change was to the information and has been saved; this one is to the structure, so
    // the question is shown to cover both kinds.
    m.outSel1.setListIndex(11);
    m.RemoveSelection();
    shell.expect(q("Do you want to save changes"), vbNo);
    EXPECT_TRUE(m.ConfirmUnsavedChanges());
    EXPECT_EQ(shell.statusText(), q("Changes were not saved"));
}

} // namespace
