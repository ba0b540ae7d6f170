// Deleting an artist and removing one artist row of a recording: the positions of the
// recording's later artists close up in both tables, rows of other recordings keep theirs,
// and a failure at any write leaves every table as it was.
#include <gtest/gtest.h>

#include "core/RecordingArtistOps.h"
#include "deletes_catalogue.h"
#include "reference/PersonDelete.h"

namespace {

using deletes_test::DeletesCatalogue;

// Runs DeleteArtist and DeleteRecordingArtist on a small set of recordings and compares the tables
// afterwards with written-out rows or with a picture taken before the call. Most tests start with
// fill(), then script the answers on shell, which has to happen before the delete that raises the
// boxes. artists() and assignments() then read one recording back as sorted strings, so a wrong
// position, a lost row or a swapped artist shows up as a plain difference. The two tables are
// linked by Label, ID and Seq, and both must be renumbered alike.
class ArtistDelete : public DeletesCatalogue {
protected:
    // Copies name and instrument from the artist row at this position, so the two tables agree
    // from the start. That row must already exist: call artist() for the same label, id and seq
    // first.
    void assignment(const char* label, const char* id, int seq, int ws) {
        vdb::Recordset a = db.openDynaset(
            QStringLiteral(
                "SELECT ArtistName, Instrument FROM RecordingArtists WHERE Label = ? AND "
                "ID = ? AND Seq = ?"),
            {label, id, seq});
        insert("RecordingArtistSelections", {{"Label", label},
                                             {"ID", id},
                                             {"Seq", seq},
                                             {"WorkSequence", ws},
                                             {"ArtistName", a.field(QStringLiteral("ArtistName"))},
                                             {"Instrument", a.field(QStringLiteral("Instrument"))},
                                             {"Composer", "Bach"},
                                             {"Title", "Mass"}});
    }

    // DG 100 has Anna, Xavier (violin), Bea and Xavier again (piano) at 0 to 3; DG 101, whose
    // key sorts right after it, has Xavier at 0 and Anna at 1; DG 102 has Xavier alone.
    void fill() {
        // Solo gets an artist row but no recording and no note, which makes it the case with
        // nothing attached.
        for (const char* a : {"Anna", "Bea", "Solo", "Xavier"})
            addArtist(QString::fromLatin1(a));
        artist("DG", "100", 0, "Anna", "Violin");
        artist("DG", "100", 1, "Xavier", "Violin");
        artist("DG", "100", 2, "Bea", "Cello");
        artist("DG", "100", 3, "Xavier", "Piano");
        // The pairs are artist position and work sequence. Only the first names its type, the rest
        // take it from there. Xavier gets three of the six: two at position 1 and one at position
        // 3.
        for (const auto& [seq, ws] : {std::pair{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}, {3, 1}})
            assignment("DG", "100", seq, ws);
        artist("DG", "101", 0, "Xavier", "Flute");
        artist("DG", "101", 1, "Anna", "Oboe");
        assignment("DG", "101", 0, 1);
        assignment("DG", "101", 1, 1);
        // The lower-case spelling is deliberate test data: this row counts towards Xavier's 4 and
        // must go with him, so names have to match without regard to case.
        artist("DG", "102", 0, "xavier", "Harp");
        insert("ArtistNotes", {{"ArtistName", "Xavier"}, {"Title", "Bio"}, {"Notes", "Paris"}});
        insert("ArtistNotes", {{"ArtistName", "Anna"}, {"Title", "Bio"}, {"Notes", "Rome"}});
    }

    QStringList artists(const char* label, const char* id) {
        return query(QStringLiteral("SELECT Seq, ArtistName, Instrument FROM RecordingArtists "
                                    "WHERE Label = ? AND ID = ? ORDER BY Seq"),
                     {label, id});
    }
    // ArtistName is selected along with Seq so that a row moved to the wrong position is seen to
    // belong to another artist.
    QStringList assignments(const char* label, const char* id) {
        return query(QStringLiteral("SELECT Seq, WorkSequence, ArtistName FROM "
                                    "RecordingArtistSelections WHERE Label = ? AND ID = ? ORDER "
                                    "BY Seq, WorkSequence"),
                     {label, id});
    }
};

// The first number counts artist rows, not distinct recordings: two on DG 100, one on DG 101 and
// one on DG 102 make 4. The 4 selections are the three assignments on DG 100 and the one on DG
// 101.
const QString kXavierQuestion = QStringLiteral(
    "This Artist is attached to 4 Recordings, \n4 Recording Selections, and 1 Notes, \nall of "
    "which will be deleted. \n\nContinue with Delete?");

TEST_F(ArtistDelete, YesRemovesEveryPlaceOfTheArtistAndClosesUpTheOthers) {
    fill();
    shell.expectExact(kXavierQuestion, vbYes);
    // Taken before the call, because the test can only tell that the stamp moved by comparing it
    // with its earlier value.
    const TableStamp stampBefore = TableChangeStamps.Artists;
    QStringList order;
    PersonDeleteHooks hooks;
    hooks.deleting = [&] { order << QStringLiteral("deleting"); };
    hooks.deleted = [&] { order << QStringLiteral("deleted"); };

    EXPECT_EQ(DeleteArtist(QStringLiteral("Xavier"), hooks), PersonDeleteOutcome::Deleted);

    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Careful!"));
    EXPECT_EQ(shell.lastBox().icon, vbQuestion);
    EXPECT_EQ(order, (QStringList{"deleting", "deleted"}));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Record deleted"));
    EXPECT_TRUE(TableChangeStamps.Artists > stampBefore);
    EXPECT_EQ(column("Artists", "ArtistName"), (QStringList{"Anna", "Bea", "Solo"}));
    EXPECT_EQ(query("SELECT ArtistName FROM ArtistNotes"), QStringList{"Anna"});
    // Both of Xavier's rows, 1 and 3, are gone. Bea had one of them before her, so she moves from
    // 2 to 1, and her assignment 2,2 becomes 1,2 below.
    EXPECT_EQ(artists("DG", "100"), (QStringList{"0,Anna,Violin", "1,Bea,Cello"}));
    EXPECT_EQ(assignments("DG", "100"), (QStringList{"0,1,Anna", "0,2,Anna", "1,2,Bea"}));
    // Xavier was first here, so Anna moves from 1 to 0. Positions are closed up within each
    // recording separately.
    EXPECT_EQ(artists("DG", "101"), QStringList{"0,Anna,Oboe"});
    EXPECT_EQ(assignments("DG", "101"), QStringList{"0,1,Anna"});
    EXPECT_TRUE(artists("DG", "102").isEmpty());
}

// With all three counts at zero no box appears, so none is scripted here. DeleteComposer differs:
// it asks even when its counts are all zero.
TEST_F(ArtistDelete, AnArtistWithNothingAttachedGoesWithoutAQuestion) {
    fill();
    EXPECT_EQ(DeleteArtist(QStringLiteral("Solo")), PersonDeleteOutcome::Deleted);
    EXPECT_TRUE(shell.boxes().isEmpty());
    EXPECT_EQ(column("Artists", "ArtistName"), (QStringList{"Anna", "Bea", "Xavier"}));
    // The 4, 2 and 1 artist rows of the three recordings are all still there.
    EXPECT_EQ(rows("RecordingArtists").size(), 7);
}

TEST_F(ArtistDelete, NoOrAMissingArtistRowChangesNothing) {
    fill();
    // A note whose artist has no row in Artists. It gives the delete something to count and remove
    // before it finds that the artist itself is missing. It is inserted before the picture is
    // taken, so its survival is checked too.
    insert("ArtistNotes", {{"ArtistName", "Ghost"}, {"Title", "Left over"}, {"Notes", "x"}});
    const QStringList before = everything();
    const TableStamp stampBefore = TableChangeStamps.Artists;
    {
        SCOPED_TRACE("No to the question");
        shell.expectExact(kXavierQuestion, vbNo);
        EXPECT_EQ(DeleteArtist(QStringLiteral("Xavier")), PersonDeleteOutcome::Declined);
    }
    {
        SCOPED_TRACE("the artist's row is missing: the deletes already made are rolled back");
        // Two boxes in this order: the question, recognised by a part of its text, then the error,
        // compared whole.
        shell.expect(QStringLiteral("1 Notes"), vbYes)
            .expectExact(QStringLiteral("Serious problems here. \nNoMatch when seeking Artist "
                                        "record to delete it.'"));
        EXPECT_EQ(DeleteArtist(QStringLiteral("Ghost")), PersonDeleteOutcome::NotFound);
        EXPECT_EQ(shell.lastBox().icon, vbCritical);
        EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
    }
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(TableChangeStamps.Artists > stampBefore);
    EXPECT_FALSE(shell.isBusy());
}

TEST_F(ArtistDelete, AFailureAtAnyWriteLeavesEveryTableAsItWas) {
    fill();
    // No answers are scripted, since the helper puts its own shell in place that says Yes. Each
    // failed run must restore the tables, so the next one starts from the same rows.
    const int writes = failEveryWrite([&] {
        const PersonDeleteOutcome out = DeleteArtist(QStringLiteral("Xavier"));
        if (out != PersonDeleteOutcome::Deleted) {
            EXPECT_EQ(out, PersonDeleteOutcome::Failed);
        }
        // False makes the helper go on to the next write. True ends the loop, and the number of
        // writes is returned.
        return out == PersonDeleteOutcome::Deleted;
    });
    // The helper answers -1 when one of its checks fails, so this also catches a loop that stopped
    // early.
    EXPECT_GT(writes, 10);
    // The last run had no failure and really deleted Xavier, so the closed-up rows are visible
    // here.
    EXPECT_EQ(artists("DG", "100"), (QStringList{"0,Anna,Violin", "1,Bea,Cello"}));
}

TEST_F(ArtistDelete, OneArtistRowOfARecordingGoesAndTheLaterOnesMoveDown) {
    struct Case {
        const char* what;
        int seq;
        QStringList artists;     // DG 100 afterwards
        QStringList assignments; // DG 100 afterwards
    };
    // Taking out position 1 drops assignments 1,1 and 1,2; Bea's 2,2 becomes 1,2 and the second
    // Xavier's 3,1 becomes 2,1. The instrument tells which of the two Xaviers is left, which the
    // name alone could not.
    const Case cases[] = {
        {"the second of four",
         1,
         {"0,Anna,Violin", "1,Bea,Cello", "2,Xavier,Piano"},
         {"0,1,Anna", "0,2,Anna", "1,2,Bea", "2,1,Xavier"}},
        {"the last: nothing is renumbered",
         3,
         {"0,Anna,Violin", "1,Xavier,Violin", "2,Bea,Cello"},
         {"0,1,Anna", "0,2,Anna", "1,1,Xavier", "1,2,Xavier", "2,2,Bea"}},
        {"the first",
         0,
         {"0,Xavier,Violin", "1,Bea,Cello", "2,Xavier,Piano"},
         {"0,1,Xavier", "0,2,Xavier", "1,2,Bea", "2,1,Xavier"}},
    };
    fill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = everything();
        {
            // Never committed, so leaving the block undoes the delete and one fill() serves all
            // the cases. The checks must stay inside the block to see the changed rows.
            vdb::ScopedTransaction tx(g_db);
            // The label is given in lower case although the rows hold "DG", so the lookup has to
            // ignore case.
            DeleteRecordingArtist(QStringLiteral("dg"), QStringLiteral("100"), int16_t(c.seq));
            EXPECT_EQ(artists("DG", "100"), c.artists);
            EXPECT_EQ(assignments("DG", "100"), c.assignments);
            // DG 101 sorts directly after DG 100, so a renumbering that ran past the end of its
            // recording would show here.
            EXPECT_EQ(artists("DG", "101"), (QStringList{"0,Xavier,Flute", "1,Anna,Oboe"}));
            EXPECT_EQ(assignments("DG", "101"), (QStringList{"0,1,Xavier", "1,1,Anna"}));
        } // rolled back for the next case
        EXPECT_EQ(everything(), before);
    }
}

TEST_F(ArtistDelete, TheOnlyArtistOrOneWithoutAssignmentsLeavesNothingBehind) {
    fill();
    artist("DG", "103", 0, "Anna", "Violin");
    artist("DG", "103", 1, "Bea", "Cello");
    artist("DG", "103", 2, "Solo", "Lute");
    // Only Solo at position 2 has an assignment. Removing Bea at 1 therefore finds none to delete,
    // but must still move Solo's from 2,1 to 1,1.
    assignment("DG", "103", 2, 1);
    DeleteRecordingArtist(QStringLiteral("DG"), QStringLiteral("102"), 0);
    EXPECT_TRUE(artists("DG", "102").isEmpty());
    DeleteRecordingArtist(QStringLiteral("DG"), QStringLiteral("103"), 1);
    EXPECT_EQ(artists("DG", "103"), (QStringList{"0,Anna,Violin", "1,Solo,Lute"}));
    EXPECT_EQ(assignments("DG", "103"), QStringList{"1,1,Solo"});
}

TEST_F(ArtistDelete, AMissingArtistRowFailsWithNoCurrentRecord) {
    fill();
    const QStringList before = everything();
    try {
        // DG 100 has positions 0 to 3 only. The test opens no transaction around this call, so the
        // unchanged tables show that the error leaves no partial renumbering behind.
        DeleteRecordingArtist(QStringLiteral("DG"), QStringLiteral("100"), 7);
        ADD_FAILURE() << "no error";
    } catch (const vdb::Error& e) {
        EXPECT_EQ(e.number(), vdb::ErrNoCurrentRecord);
    }
    EXPECT_EQ(everything(), before);
}

// Counts were once 16-bit: an artist with more than 32,767 notes could never be deleted.
TEST_F(ArtistDelete, MoreThan32767AttachedRowsAreCountedAndDeleted) {
    addArtist(QStringLiteral("Prolific"));
    // One statement makes all the rows: the recursion starts at 1 and its last step turns 32999
    // into 33000. That is past 32,767, the largest signed 16-bit value.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 33000) INSERT INTO ArtistNotes (ArtistName, Title, Notes) "
                              "SELECT ?, 'Note ' || i, 'x' FROM n"),
               {QStringLiteral("Prolific")});
    shell.expect(QStringLiteral("and 33000 Notes"), vbYes);
    EXPECT_EQ(DeleteArtist(QStringLiteral("Prolific")), PersonDeleteOutcome::Deleted);
    EXPECT_TRUE(rows(QStringLiteral("ArtistNotes")).isEmpty());
}

} // namespace
