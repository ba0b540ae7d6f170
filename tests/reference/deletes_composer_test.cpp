// Deleting a composer: the question and its counts, what goes, the renumbering of the
// selections left on each recording, and the rollback of a failure at any write.
#include <gtest/gtest.h>

#include "deletes_catalogue.h"
#include "reference/PersonDelete.h"

namespace {

using deletes_test::DeletesCatalogue;
using persons_test::Row;

// Deletes composers with DeleteComposer and checks the question, the outcome and the rows left in
// each table that refers to a composer. The helpers insert selections, their movement times and
// their artist assignments, three tables tied together by Label, ID and WorkSequence. When a
// selection goes, the later ones of that recording move down and their child rows must move with
// them. selections(), times() and assignments() read one recording back in key order for
// comparison. Answers are scripted on shell before the call, except where failEveryWrite supplies
// its own shell.
class ComposerDelete : public DeletesCatalogue {
protected:
    void selection(const char* label, const char* id, int ws, const char* composer,
                   const char* title) {
        insert("RecordingSelections", {{"Label", label},
                                       {"ID", id},
                                       {"WorkSequence", ws},
                                       {"Composer", composer},
                                       {"Title", title},
                                       {"Time", 0},
                                       {"Venue", 0},
                                       {"YearRecorded", 0}});
    }
    // Uses rms for both RecMvtSeq and MvtSequence, so the two agree in these rows. Only
    // WorkSequence is expected to change when selections are renumbered.
    void movementTime(const char* label, const char* id, int ws, int rms, int time) {
        insert("RecordingMvtTimes", {{"Label", label},
                                     {"ID", id},
                                     {"WorkSequence", ws},
                                     {"RecMvtSeq", rms},
                                     {"MvtSequence", rms},
                                     {"Indent", 1},
                                     {"Time", time}});
    }
    // The artist's name follows from seq: Anna at 0, Ben at any other position. The artist() calls
    // for the same recording must use the same order, as nothing here looks the name up.
    void assignment(const char* label, const char* id, int seq, int ws, const char* composer,
                    const char* title) {
        insert("RecordingArtistSelections", {{"Label", label},
                                             {"ID", id},
                                             {"Seq", seq},
                                             {"WorkSequence", ws},
                                             {"ArtistName", seq == 0 ? "Anna" : "Ben"},
                                             {"Instrument", "Violin"},
                                             {"Composer", composer},
                                             {"Title", title}});
    }

    // Bach's works are on three recordings. DG 100 holds Bach, Handel, Bach, Handel; its
    // second selection has neither movement times nor artists. DG 200 holds Bach alone.
    // EMI 1, the last recording of the catalogue, has Bach (written "bach") second of three.
    void fill() {
        for (const char* c : {"Bach", "Handel", "Zelenka"})
            addComposer(QString::fromLatin1(c));
        // "BACH" differs from the composer's row only in case. It makes Bach's count 3 and must be
        // deleted with the others. Prelude is used by no recording.
        for (const auto& [c, t] : {std::pair{"Bach", "Mass"},
                                   {"Bach", "Suite"},
                                   {"BACH", "Prelude"},
                                   {"Handel", "Messiah"},
                                   {"Handel", "Water"}})
            insert("Works", {{"Composer", c}, {"Title", t}});
        // Both of Bach's movements belong to Mass, which gives the 2 in the question.
        for (int s : {1, 2})
            insert("Movements",
                   {{"Composer", "Bach"}, {"WorkTitle", "Mass"}, {"Sequence", s}, {"Level", 1}});
        insert("Movements",
               {{"Composer", "Handel"}, {"WorkTitle", "Messiah"}, {"Sequence", 1}, {"Level", 1}});
        insert("WorkScore", {{"Composer", "Bach"},
                             {"WorkTitle", "Mass"},
                             {"Instrument", "Violin"},
                             {"Role", "Solo"}});
        insert("WorkScore", {{"Composer", "Handel"},
                             {"WorkTitle", "Water"},
                             {"Instrument", "Oboe"},
                             {"Role", "Solo"}});
        insert("ComposerNotes", {{"Composer", "Bach"}, {"Title", "Bio"}, {"Notes", "Leipzig"}});
        insert("ComposerNotes", {{"Composer", "Handel"}, {"Title", "Bio"}, {"Notes", "London"}});
        insert("WorkNotes", {{"Composer", "Bach"},
                             {"WorkTitle", "Mass"},
                             {"Title", "About"},
                             {"Notes", "B minor"}});

        selection("DG", "100", 1, "Bach", "Mass");
        // Has no child rows, so moving it from 2 to 1 changes RecordingSelections alone. Code that
        // expects to find movement times or assignments for each selection would stumble here.
        selection("DG", "100", 2, "Handel", "Messiah");
        selection("DG", "100", 3, "Bach", "Suite");
        selection("DG", "100", 4, "Handel", "Water");
        // The digits of each time tell where the row began: recording (1 for DG 100, 2 for DG 200,
        // 9 for EMI 1), selection, movement. So 142 is DG 100, selection 4, movement 2, and it can
        // still be recognised after renumbering.
        movementTime("DG", "100", 1, 1, 111);
        movementTime("DG", "100", 1, 2, 112);
        movementTime("DG", "100", 3, 1, 131);
        movementTime("DG", "100", 4, 1, 141);
        movementTime("DG", "100", 4, 2, 142);
        artist("DG", "100", 0, "Anna");
        artist("DG", "100", 1, "Ben");
        assignment("DG", "100", 0, 1, "Bach", "Mass");
        assignment("DG", "100", 0, 3, "Bach", "Suite");
        // Handel's Water has both artists, so renumbering selection 4 has to reach rows under two
        // different Seq values.
        assignment("DG", "100", 0, 4, "Handel", "Water");
        assignment("DG", "100", 1, 1, "Bach", "Mass");
        assignment("DG", "100", 1, 4, "Handel", "Water");

        // Bach's work is the only one, so the recording ends up with no selections and nothing to
        // renumber.
        selection("DG", "200", 1, "Bach", "Mass");
        movementTime("DG", "200", 1, 1, 211);
        artist("DG", "200", 0, "Anna");
        assignment("DG", "200", 0, 1, "Bach", "Mass");

        selection("EMI", "1", 1, "Handel", "Messiah");
        // Lower case again, this time in a recording's selection. It is the fourth of Bach's
        // selections, after two on DG 100 and one on DG 200.
        selection("EMI", "1", 2, "bach", "Suite");
        selection("EMI", "1", 3, "Handel", "Water");
        movementTime("EMI", "1", 1, 1, 911);
        movementTime("EMI", "1", 2, 1, 921);
        movementTime("EMI", "1", 3, 1, 931);
        artist("EMI", "1", 0, "Anna");
        // Composer and title repeat those of the three selections above, so the title read back
        // later shows whether an assignment stayed with its work.
        for (int ws : {1, 2, 3})
            assignment("EMI", "1", 0, ws, ws == 2 ? "bach" : "Handel",
                       ws == 1   ? "Messiah"
                       : ws == 2 ? "Suite"
                                 : "Water");
    }

    QStringList selections(const char* label, const char* id) {
        return query(QStringLiteral("SELECT WorkSequence, Composer, Title FROM RecordingSelections "
                                    "WHERE Label = ? AND ID = ? ORDER BY WorkSequence"),
                     {label, id});
    }
    // Time is read with the keys because it is the part that does not change, and so identifies
    // the row.
    QStringList times(const char* label, const char* id) {
        return query(QStringLiteral("SELECT WorkSequence, RecMvtSeq, Time FROM RecordingMvtTimes "
                                    "WHERE Label = ? AND ID = ? ORDER BY WorkSequence, RecMvtSeq"),
                     {label, id});
    }
    // Selects the title rather than the artist: here WorkSequence is renumbered, while Seq must
    // stay as it was.
    QStringList assignments(const char* label, const char* id) {
        return query(
            QStringLiteral("SELECT Seq, WorkSequence, Title FROM RecordingArtistSelections "
                           "WHERE Label = ? AND ID = ? ORDER BY Seq, WorkSequence"),
            {label, id});
    }
};

// The 3 works include the one stored as "BACH", and the 4 selections the one stored as "bach". The
// counts must match names as the deletes do, or the question would announce fewer rows than go.
const QString kBachQuestion = QStringLiteral(
    "This Composer has 3 Works, 2 Movements, \n1 Scores, 1 Composer Notes, 1 Work Notes, and\n"
    "4 Recording Selections which will be deleted. \nContinue with Delete?");

TEST_F(ComposerDelete, YesRemovesTheComposersRowsAndRenumbersEachRecordingsSelections) {
    fill();
    shell.expectExact(kBachQuestion, vbYes);
    const TableStamp stampBefore = TableChangeStamps.Composers;
    QStringList order;
    PersonDeleteHooks hooks;
    hooks.deleting = [&] { order << QStringLiteral("deleting"); };
    // Records the status text at the moment the hook runs. The bare "deleted:" expected below
    // shows that the hook comes before "Record deleted" is put in the status line.
    hooks.deleted = [&] { order << QStringLiteral("deleted:") + shell.statusText(); };

    EXPECT_EQ(DeleteComposer(QStringLiteral("Bach"), hooks), PersonDeleteOutcome::Deleted);

    // Asserted rather than expected, since the next lines index the first box and would read past
    // an empty list.
    ASSERT_EQ(shell.boxes().size(), 1);
    EXPECT_EQ(shell.boxes()[0].buttons, vbYesNo);
    EXPECT_EQ(shell.boxes()[0].icon, vbQuestion);
    EXPECT_EQ(shell.boxes()[0].title, QStringLiteral("Careful!"));
    EXPECT_EQ(order, (QStringList{"deleting", "deleted:"}));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Record deleted"));
    EXPECT_TRUE(TableChangeStamps.Composers > stampBefore);
    EXPECT_FALSE(shell.isBusy());
    EXPECT_TRUE(g_sMsg.isEmpty());

    EXPECT_EQ(column("Composers", "ComposerName"), (QStringList{"Handel", "Zelenka"}));
    // Prelude is gone too, although its composer was written in capitals.
    EXPECT_EQ(query("SELECT Title FROM Works ORDER BY Title"), (QStringList{"Messiah", "Water"}));
    EXPECT_EQ(query("SELECT WorkTitle FROM Movements"), QStringList{"Messiah"});
    EXPECT_EQ(query("SELECT WorkTitle FROM WorkScore"), QStringList{"Water"});
    EXPECT_EQ(query("SELECT Composer FROM ComposerNotes"), QStringList{"Handel"});
    EXPECT_TRUE(rows("WorkNotes").isEmpty());

    // Selection 2 (no movement times, no artists) becomes 1 and selection 4 becomes 2,
    // each keeping its own child rows.
    EXPECT_EQ(selections("DG", "100"), (QStringList{"1,Handel,Messiah", "2,Handel,Water"}));
    // 141 and 142 began under selection 4 and now stand under 2. The movement numbers within the
    // selection are untouched.
    EXPECT_EQ(times("DG", "100"), (QStringList{"2,1,141", "2,2,142"}));
    // Only the work sequence went from 4 to 2; Seq still tells Anna's row from Ben's. Handel's
    // Messiah, now selection 1, had no assignments and gains none.
    EXPECT_EQ(assignments("DG", "100"), (QStringList{"0,2,Water", "1,2,Water"}));
    EXPECT_TRUE(selections("DG", "200").isEmpty());
    EXPECT_TRUE(times("DG", "200").isEmpty());
    EXPECT_TRUE(assignments("DG", "200").isEmpty());
    EXPECT_EQ(selections("EMI", "1"), (QStringList{"1,Handel,Messiah", "2,Handel,Water"}));
    // 921 went with Bach's selection, and 931 moved from 3 to 2. 911 stood before the gap and
    // keeps its place.
    EXPECT_EQ(times("EMI", "1"), (QStringList{"1,1,911", "2,1,931"}));
    EXPECT_EQ(assignments("EMI", "1"), (QStringList{"0,1,Messiah", "0,2,Water"}));
    // The artists of the recordings stay.
    EXPECT_EQ(rows("RecordingArtists").size(), 4);
}

TEST_F(ComposerDelete, NoAndAMissingNameChangeNothing) {
    fill();
    const QStringList before = everything();
    {
        SCOPED_TRACE("No to the question");
        shell.expectExact(kBachQuestion, vbNo);
        EXPECT_EQ(DeleteComposer(QStringLiteral("Bach")), PersonDeleteOutcome::Declined);
        EXPECT_EQ(shell.statusText(), QString());
    }
    {
        SCOPED_TRACE("a name the table lacks");
        // Drops what the first part recorded, so the box and the single beep checked below come
        // from this call.
        shell.clearRecords();
        shell.expectExact(QStringLiteral("Can't find Composer record. \nDatabase is out of synch."),
                          vbOK);
        // One letter too many. The composer is looked up before any question is asked, so the
        // message above is the only box scripted.
        EXPECT_EQ(DeleteComposer(QStringLiteral("Bachh")), PersonDeleteOutcome::NotFound);
        EXPECT_EQ(shell.lastBox().icon, vbExclamation);
        EXPECT_EQ(shell.lastBox().title, QStringLiteral("Varneth"));
        EXPECT_EQ(shell.beeps(), 1);
    }
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(shell.isBusy());
}

TEST_F(ComposerDelete, AComposerWithNothingAttachedIsAskedWithZerosAndOnlyItsRowGoes) {
    fill();
    shell.expectExact(QStringLiteral("This Composer has 0 Works, 0 Movements, \n0 Scores, 0 "
                                     "Composer Notes, 0 Work Notes, and\n0 Recording Selections "
                                     "which will be deleted. \nContinue with Delete?"),
                      vbYes);
    // Zelenka is stored with a capital, so the lookup of the composer's own row ignores case as
    // well.
    EXPECT_EQ(DeleteComposer(QStringLiteral("zelenka")), PersonDeleteOutcome::Deleted);
    EXPECT_EQ(column("Composers", "ComposerName"), (QStringList{"Bach", "Handel"}));
    // All 5 works and, below, all 8 selections (4, 1 and 3 on the three recordings) belong to
    // others and must remain.
    EXPECT_EQ(rows("Works").size(), 5);
    EXPECT_EQ(rows("RecordingSelections").size(), 8);
}

TEST_F(ComposerDelete, AFailureAtAnyWriteLeavesEveryTableAsItWas) {
    fill();
    const TableStamp stampBefore = TableChangeStamps.Composers;
    // Declared outside the repeated runs. It may turn true only in the run that completes, so one
    // early call of the hook would show in the failed run where it happened.
    bool deletedHookRan = false;
    PersonDeleteHooks hooks;
    hooks.deleted = [&] { deletedHookRan = true; };
    const int writes = failEveryWrite([&] {
        const PersonDeleteOutcome out = DeleteComposer(QStringLiteral("Bach"), hooks);
        // Checked in failed runs only. The stamp and the hook tell the rest of the program that
        // the data changed, so neither may act when the delete is rolled back.
        if (out != PersonDeleteOutcome::Deleted) {
            EXPECT_EQ(out, PersonDeleteOutcome::Failed);
            EXPECT_FALSE(deletedHookRan);
            EXPECT_FALSE(TableChangeStamps.Composers > stampBefore);
        }
        return out == PersonDeleteOutcome::Deleted;
    });
    // Each table's delete and each step of the renumbering is one statement and one write,
    // so a failure was tried at each of them.
    EXPECT_GE(writes, 15);
    // The last run went through, so Bach is really gone here and the selections are closed up as
    // in a normal delete.
    EXPECT_EQ(selections("DG", "100"), (QStringList{"1,Handel,Messiah", "2,Handel,Water"}));
}

TEST_F(ComposerDelete, TheSameWorkTwiceAndALastSelectionEachTakeOnlyTheirOwnRows) {
    addComposer(QStringLiteral("Bach"));
    addComposer(QStringLiteral("Handel"));
    // DG 300 holds Bach's Suite twice around a Handel work; DG 400 ends with Bach.
    const struct {
        // The two Suites on DG 300 differ only in WorkSequence, so child rows have to be matched
        // by that number, not by composer and title. On DG 400 Bach comes last, so nothing after
        // it needs to move.
        const char* id;
        int ws;
        const char* composer;
        const char* title;
    } held[] = {{"300", 1, "Bach", "Suite"},   {"300", 2, "Handel", "Water"},
                {"300", 3, "Bach", "Suite"},   {"400", 1, "Handel", "Messiah"},
                {"400", 2, "Handel", "Water"}, {"400", 3, "Bach", "Mass"}};
    artist("DG", "300", 0, "Anna");
    artist("DG", "400", 0, "Anna");
    for (const auto& h : held) {
        selection("DG", h.id, h.ws, h.composer, h.title);
        // Selection 2 gets the time 201, which marks its origin once the number itself has
        // changed.
        movementTime("DG", h.id, h.ws, 1, h.ws * 100 + 1);
        assignment("DG", h.id, 0, h.ws, h.composer, h.title);
    }
    // Two selections on DG 300 and one on DG 400. Only this part of the question is compared, and
    // the test adds no works, movements or notes.
    shell.expect(QStringLiteral("3 Recording Selections"), vbYes);
    EXPECT_EQ(DeleteComposer(QStringLiteral("Bach")), PersonDeleteOutcome::Deleted);
    EXPECT_EQ(selections("DG", "300"), QStringList{"1,Handel,Water"});
    // Selection 2 became 1 and kept its own time, 201. A 101 or 301 here would mean that a row of
    // one of the deleted Suites had survived.
    EXPECT_EQ(times("DG", "300"), QStringList{"1,1,201"});
    EXPECT_EQ(assignments("DG", "300"), QStringList{"0,1,Water"});
    EXPECT_EQ(selections("DG", "400"), (QStringList{"1,Handel,Messiah", "2,Handel,Water"}));
    EXPECT_EQ(times("DG", "400"), (QStringList{"1,1,101", "2,1,201"}));
    EXPECT_EQ(assignments("DG", "400"), (QStringList{"0,1,Messiah", "0,2,Water"}));
}

} // namespace
