// Which artists play on which selections: the flags read match assignment rows to artists
// by Seq and to selections by WorkSequence, rows naming neither are left out, and the save
// writes only the differences in one transaction.
#include <gtest/gtest.h>

#include "artist_data_catalogue.h"
#include "recordings/ArtistAssignments.h"

namespace {

using artist_data_test::ArtistDataCatalogue;

class Assignments : public ArtistDataCatalogue {
protected:
    // DG 100: selections 1 and 2; Anna (0) on both, Bea (1) on 1 only.
    void SetUp() override {
        ArtistDataCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        selection("DG", "100", 1, "Bach", "Mass");
        selection("DG", "100", 2, "Haydn", "Creation");
        artist("DG", "100", 0, "Anna", "Violin", "Ensemble member");
        artist("DG", "100", 1, "Bea", "Cello");
        assign("DG", "100", 0, 1);
        assign("DG", "100", 0, 2);
        assign("DG", "100", 1, 1);
    }
};

TEST_F(Assignments, AllMarkedAndUnchangedWritesNothing) {
    const ArtistAssignments a = LoadArtistAssignments("DG", "100");
    ASSERT_EQ(a.artists.size(), 2);
    ASSERT_EQ(a.selections.size(), 2);
    EXPECT_EQ(a.selections.at(1).composer, QStringLiteral("Haydn"));
    EXPECT_EQ(a.artists.at(0).role, QStringLiteral("Ensemble member"));
    EXPECT_EQ(a.stored, (QList<QList<bool>>{{true, true}, {true, false}}));
    const QStringList before = bothTables();
    vdb::failNthWrite(1, vdb::ErrEngine); // any write would fail the save
    const AssignmentSave r = SaveArtistAssignments("DG", "100", a, a.stored);
    EXPECT_FALSE(r.duplicate);
    EXPECT_EQ(r.added + r.deleted, 0);
    EXPECT_EQ(bothTables(), before);
}

TEST_F(Assignments, OneRemovedAndOneAddedInOneSave) {
    const ArtistAssignments a = LoadArtistAssignments("DG", "100");
    const AssignmentSave r = SaveArtistAssignments("DG", "100", a, {{true, false}, {true, true}});
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(assignmentsOf("DG", "100"),
              (QStringList{QStringLiteral("0,1,Anna,Violin,Bach,Mass"),
                           QStringLiteral("1,1,Bea,Cello,Bach,Mass"),
                           QStringLiteral("1,2,Bea,Cello,Haydn,Creation")}));
}

// A row that another window added after the flags were read makes the add a duplicate:
// the delete made before it in the same save is undone too.
TEST_F(Assignments, ADuplicateChangesNothing) {
    const ArtistAssignments a = LoadArtistAssignments("DG", "100");
    assign("DG", "100", 1, 2);
    const QStringList before = bothTables();
    const AssignmentSave r = SaveArtistAssignments("DG", "100", a, {{false, true}, {true, true}});
    EXPECT_TRUE(r.duplicate);
    EXPECT_EQ(bothTables(), before);
}

TEST_F(Assignments, AFailureAtEitherWriteLeavesTheTableAsItWas) {
    const ArtistAssignments a = LoadArtistAssignments("DG", "100");
    EXPECT_EQ(failEachWrite([&] {
                  SaveArtistAssignments("DG", "100", a, {{true, false}, {true, true}});
              }),
              2);
}

// Positions with a gap, rows of an artist or a selection the recording lacks, and marks
// for more artists and selections than were read: each row lands on its own artist and
// selection, and nothing outside them is read or written.
TEST_F(Assignments, DisagreeingCountsAndRowsOutOfRangeDoNoHarm) {
    artist("DG", "100", 3, "Carl", "Piano"); // no artist at 2
    assign("DG", "100", 3, 2);
    assign("DG", "100", 7, 1); // no artist at 7
    assign("DG", "100", 1, 9); // no selection 9
    DialogArgs.ArtistCount = 2;
    DialogArgs.SelectionCount = 7;
    const ArtistAssignments a = LoadArtistAssignments("DG", "100");
    ASSERT_EQ(a.artists.size(), 3);
    EXPECT_EQ(a.artists.at(2).seq, 3);
    EXPECT_EQ(a.stored, (QList<QList<bool>>{{true, true}, {true, false}, {false, true}}));
    const AssignmentSave r = SaveArtistAssignments(
        "DG", "100", a, {{true, true, true}, {true, false}, {true, true}, {true, true}});
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.deleted, 0);
    EXPECT_EQ(query(QStringLiteral("SELECT Seq, WorkSequence, ArtistName FROM "
                                   "RecordingArtistSelections WHERE Seq = 3 ORDER BY "
                                   "WorkSequence")),
              (QStringList{QStringLiteral("3,1,Carl"), QStringLiteral("3,2,Carl")}));
    // Anna's two, Bea's one and her row of no selection, Carl's two, the row of no artist.
    EXPECT_EQ(assignmentsOf("DG", "100").size(), 7);
}

} // namespace
