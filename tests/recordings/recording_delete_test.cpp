// Deleting a recording: the counts of its question come from the database, every child row
// goes with it, orphans included, its neighbours keep theirs, and a failure at any write
// changes nothing.
#include <gtest/gtest.h>

#include "recording_data_catalogue.h"
#include "recordings/RecordingDelete.h"

namespace {

using recording_test::RecordingCatalogue;
using Outcome = RecordingDeleteResult::Outcome;

class RecordingDeleteTest : public RecordingCatalogue {
protected:
    // DG 200 has 2 artists, 3 selections with movement times and assignments, and 1 note;
    // DG 100 and DG 2000 sort right before and after it.
    void fill() {
        fullRecording("DG", "200", 3, 2, 2, 1);
        fullRecording("DG", "100", 1, 2, 1, 1);
        fullRecording("DG", "2000", 2, 1, 1, 2);
        RecordingCount = 3;
    }
    QString neighbours() { return keyRows("DG", "100") + u'/' + keyRows("DG", "2000"); }
};

TEST_F(RecordingDeleteTest, TheQuestionCountsArtistsSelectionsAndNotesAndYesTakesEveryRow) {
    fill();
    const QString before = neighbours();
    const RecordingChildCounts counts = CountRecordingChildren({"dg", "200"});
    EXPECT_EQ(RecordingDeleteQuestion(counts),
              QStringLiteral("This Recording has 2 Artists, 3 Selections, and 1 Notes which will "
                             "be deleted. \nContinue with Delete?"));

    EXPECT_EQ(DeleteRecording({"DG", "200"}).outcome, Outcome::Deleted);
    EXPECT_EQ(keyRows("DG", "200"), "0,0,0,0,0,0");
    EXPECT_EQ(neighbours(), before);
    EXPECT_EQ(RecordingCount, 2);
    EXPECT_FALSE(g_db.inTransaction());
}

TEST_F(RecordingDeleteTest, ABareHeaderCountsThreeZerosAndOnlyItsRowGoes) {
    fill();
    recording("DG", "150");
    const QString before = neighbours();
    const RecordingChildCounts counts = CountRecordingChildren({"DG", "150"});
    EXPECT_EQ(counts.Artists, 0);
    EXPECT_EQ(counts.Selections, 0);
    EXPECT_EQ(counts.Notes, 0);
    EXPECT_EQ(DeleteRecording({"DG", "150"}).outcome, Outcome::Deleted);
    EXPECT_EQ(keyRows("DG", "150"), "0,0,0,0,0,0");
    EXPECT_EQ(keyRows("DG", "200"), "1,3,6,2,6,1");
    EXPECT_EQ(neighbours(), before);
}

// A window's grid or title list once decided whether artists and notes were counted and
// deleted, and movement times went only with counted selections; rows the window did not
// show outlived their recording. Everything goes by the key in the database now.
TEST_F(RecordingDeleteTest, OrphanRowsAndRowsInAnotherLetterCaseGoToo) {
    fill();
    recording("DG", "300");
    mvtTime("DG", "300", 4, 1); // no selection 4
    mvtTime("dg", "300", 4, 2);
    assignment("DG", "300", 5, 1); // no artist 5
    note("Dg", "300", QStringLiteral("Lost"));
    insert("RecordingArtists", {{"Label", "dG"},
                                {"ID", "300"},
                                {"Seq", 0},
                                {"ArtistName", "Anna"},
                                {"Instrument", "Harp"},
                                {"Role", " "}});
    const RecordingChildCounts counts = CountRecordingChildren({"DG", "300"});
    EXPECT_EQ(counts.Artists, 1);
    EXPECT_EQ(counts.Selections, 0);
    EXPECT_EQ(counts.Notes, 1);
    const QString before = neighbours();
    EXPECT_EQ(DeleteRecording({"DG", "300"}).outcome, Outcome::Deleted);
    EXPECT_EQ(query("SELECT Count(*) FROM RecordingMvtTimes WHERE ID = '300'"), QStringList{"0"});
    for (const char* label : {"DG", "dg", "Dg", "dG"})
        EXPECT_EQ(keyRows(QString::fromLatin1(label), "300"), "0,0,0,0,0,0") << label;
    EXPECT_EQ(neighbours(), before);
    EXPECT_EQ(keyRows("DG", "200"), "1,3,6,2,6,1");
}

TEST_F(RecordingDeleteTest, ARecordingNoLongerThereDeletesNothing) {
    fill();
    const QStringList before = recordingTables();
    EXPECT_FALSE(RecordingExists({"DG", "150"}));
    EXPECT_EQ(DeleteRecording({"DG", "150"}).outcome, Outcome::NotFound);
    EXPECT_EQ(recordingTables(), before);
    EXPECT_EQ(RecordingCount, 3);
}

TEST_F(RecordingDeleteTest, AFailureAtAnyWriteChangesNothing) {
    fill();
    const QStringList before = recordingTables();
    g_tblRecordings.setIndex(QStringLiteral("PrimaryKey"));
    constexpr int kWrites = 6; // five child tables, then the row
    for (int n = 1; n <= kWrites; ++n) {
        SCOPED_TRACE(n);
        // The handle stands elsewhere, as the window left it; a failed delete returns it to
        // the recording's row.
        g_tblRecordings.moveFirst();
        vdb::failNthWrite(n, vdb::ErrEngine);
        const RecordingDeleteResult r = DeleteRecording({"DG", "200"});
        vdb::clearInjectedFaults();
        EXPECT_EQ(r.outcome, Outcome::Failed);
        EXPECT_EQ(r.errorNumber, vdb::ErrEngine);
        EXPECT_EQ(recordingTables(), before);
        EXPECT_EQ(RecordingCount, 3);
        EXPECT_FALSE(g_db.inTransaction());
        ASSERT_TRUE(g_tblRecordings.hasCurrent());
        EXPECT_EQ(g_tblRecordings.field(QStringLiteral("ID")).toString(), QStringLiteral("200"));
    }
    vdb::failNthWrite(kWrites + 1, vdb::ErrEngine);
    EXPECT_EQ(DeleteRecording({"DG", "200"}).outcome, Outcome::Deleted);
    vdb::clearInjectedFaults();
    EXPECT_EQ(RecordingCount, 2);
}

} // namespace
