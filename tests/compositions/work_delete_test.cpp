// Deleting a work on a real catalogue: the counts and the question, and one transaction that
// takes the work off every recording, closes each recording's gaps with its movement times and
// assignments, and removes every row of the work's key, whatever a window loaded.
#include <gtest/gtest.h>

#include "work_catalogue.h"

namespace {

using vtest::q;

class WorkDelete : public vtest::WorkCatalogue {
protected:
    void SetUp() override {
        WorkCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        workRow(C, T);
        // Movements that do not start at Sequence 1: a window loads none of them.
        workChildren(C, T, 2);
        workRow(C, q("Symphony 3"));
        workChildren(C, q("Symphony 3"));
        // At position 2 of 5; at 2 and 4 of 5; the last of 3; the first of 3 (other case).
        recording("DG", "1", 1, {q("A"), q("W"), q("B"), q("C"), q("D")});
        recording("DG", "2", 2, {q("A"), q("W"), q("Symphony 3"), q("W"), q("D")});
        recording("EMI", "1", 3, {q("A"), q("B"), q("W")});
        recording("EMI", "2", 4, {q("W"), q("B"), q("C")}, q("BRAHMS"), q("symphony 4"));
        // A recording without the work.
        recording("Naxos", "1", 5, {q("A"), q("B")});
    }
};

TEST_F(WorkDelete, TheCountsAndTheQuestion) {
    const WorkDeleteCounts c = CountWorkRows({q("brahms"), q("symphony 4")});
    EXPECT_EQ(c.Movements, 3);
    EXPECT_EQ(c.Score, 2);
    EXPECT_EQ(c.Notes, 2);
    EXPECT_EQ(c.Selections, 5) << "twice on one recording counts twice";
    EXPECT_EQ(WorkDeleteQuestion(c),
              q("This Work has 3 Movements, 2 Score records, and 2 Notes which will be deleted. "
                "\nIn addition, it is a selection on 5 recordings for which it will be "
                "de-selected.\n\nContinue with Delete?"));
    EXPECT_EQ(WorkDeleteQuestion({0, 12, 1, 0}),
              q("This Work has 0 Movements, 12 Score records, and 1 Notes which will be "
                "deleted. \n\nContinue with Delete?"));
    EXPECT_EQ(WorkDeleteMissingText(), q("Can't find Work record. \nSerious problems here."));
}

TEST_F(WorkDelete, EachRecordingClosesUpFromItsOwnFirstFreedPosition) {
    const QStringList untouched =
        selections("Naxos", "1") + times("Naxos", "1") + assignments("Naxos", "1");
    const TableStamp stamp = TableChangeStamps.Works;
    ASSERT_EQ(DeleteStoredWork(work).outcome, WorkDeleteResult::Outcome::Deleted);
    EXPECT_GT(TableChangeStamps.Works, stamp);
    expectSound();

    // Position 2 of 5: the former 3, 4 and 5 carry 2, 3 and 4, with their times and artists.
    EXPECT_EQ(selections("DG", "1"),
              (QStringList{q("1,1001"), q("2,1003"), q("3,1004"), q("4,1005")}));
    EXPECT_EQ(times("DG", "1"),
              (QStringList{q("1,10011"), q("1,10012"), q("2,10031"), q("2,10032"), q("3,10041"),
                           q("3,10042"), q("4,10051"), q("4,10052")}));
    EXPECT_EQ(assignments("DG", "1"),
              (QStringList{q("0,1,A1,A"), q("1,1,B,A"), q("0,2,A3,B"), q("1,2,B,B"), q("0,3,A4,C"),
                           q("0,4,A5,D"), q("1,4,B,D")}));
    // Positions 2 and 4 of 5: the former 3 and 5 become 2 and 3, whatever work they name.
    EXPECT_EQ(selections("DG", "2"), (QStringList{q("1,2001"), q("2,2003"), q("3,2005")}));
    EXPECT_EQ(assignments("DG", "2"),
              (QStringList{q("0,1,A1,A"), q("1,1,B,A"), q("0,2,A3,Symphony 3"),
                           q("1,2,B,Symphony 3"), q("0,3,A5,D"), q("1,3,B,D")}));
    // The last one: nothing renumbered.
    EXPECT_EQ(selections("EMI", "1"), (QStringList{q("1,3001"), q("2,3002")}));
    EXPECT_EQ(times("EMI", "1").size(), 4);
    // The first one, stored in other letter case.
    EXPECT_EQ(selections("EMI", "2"), (QStringList{q("1,4002"), q("2,4003")}));
    EXPECT_EQ(times("EMI", "2"),
              (QStringList{q("1,40021"), q("1,40022"), q("2,40031"), q("2,40032")}));
    EXPECT_EQ(selections("Naxos", "1") + times("Naxos", "1") + assignments("Naxos", "1"),
              untouched);

    // Every row of the key went, the movements no window loaded included; the other work of
    // the composer kept all of its own.
    EXPECT_EQ(rowsOfKey(C, T), 0);
    EXPECT_EQ(query(q("SELECT Count(*) FROM RecordingMvtTimes WHERE Time / 10 IN (1002, 2002, "
                      "2004, 3003, 4001)")),
              QStringList{q("0")});
    EXPECT_EQ(rowsOfKey(C, q("Symphony 3")), 1 + 3 + 2 + 2);
    EXPECT_FALSE(SeekStoredWork(work));
}

TEST_F(WorkDelete, AWorkOnNoRecording) {
    const WorkKey other{q("Mozart"), q("Requiem")};
    workRow(other.Composer, other.Title);
    workChildren(other.Composer, other.Title);
    const WorkDeleteCounts c = CountWorkRows(other);
    EXPECT_EQ(c.Selections, 0);
    const QStringList recordings = rows(q("RecordingSelections")) + rows(q("RecordingMvtTimes")) +
                                   rows(q("RecordingArtistSelections"));
    ASSERT_EQ(DeleteStoredWork(other).outcome, WorkDeleteResult::Outcome::Deleted);
    EXPECT_EQ(rowsOfKey(other.Composer, other.Title), 0);
    EXPECT_EQ(rows(q("RecordingSelections")) + rows(q("RecordingMvtTimes")) +
                  rows(q("RecordingArtistSelections")),
              recordings);
}

TEST_F(WorkDelete, AWorkThatIsGoneDeletesNothing) {
    const QStringList before = everything();
    const WorkDeleteResult r = DeleteStoredWork({C, q("Symphony 9")});
    EXPECT_EQ(r.outcome, WorkDeleteResult::Outcome::NotFound);
    EXPECT_EQ(everything(), before);
}

TEST_F(WorkDelete, AssignmentsAtTheFreedNumbersGoWhateverWorkTheyName) {
    // An assignment on the work's selection that names another work (written before the
    // selection was changed): it belongs to the selection by its number and goes with it,
    // so the moved-down selection's assignment can take that number.
    assignment("DG", "1", 1, 2, q("X"), q("Mozart"), q("A"));
    ASSERT_EQ(DeleteStoredWork(work).outcome, WorkDeleteResult::Outcome::Deleted);
    expectSound();
    EXPECT_EQ(assignments("DG", "1").filter(q("X")), QStringList{});
}

TEST_F(WorkDelete, AFailureAtAnyWriteLeavesEveryTableAsItWas) {
    const QStringList before = everything();
    const TableStamp stamp = TableChangeStamps.Works;
    int n = 1;
    for (;; ++n) {
        ASSERT_TRUE(SeekStoredWork(work));
        const QByteArray at = g_tblWorks.bookmark();
        vdb::failNthWrite(n, vdb::ErrEngine);
        const WorkDeleteResult r = DeleteStoredWork(work);
        vdb::clearInjectedFaults();
        if (r.outcome == WorkDeleteResult::Outcome::Deleted)
            break;
        SCOPED_TRACE(n);
        ASSERT_EQ(r.outcome, WorkDeleteResult::Outcome::Failed);
        EXPECT_EQ(r.errorNumber, vdb::ErrEngine);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(TableChangeStamps.Works, stamp);
        EXPECT_FALSE(g_db.inTransaction());
        EXPECT_EQ(g_tblWorks.bookmark(), at) << "back on the work's row";
    }
    EXPECT_GE(n, 11);
    expectSound();
    EXPECT_EQ(rowsOfKey(C, T), 0);
}

} // namespace
