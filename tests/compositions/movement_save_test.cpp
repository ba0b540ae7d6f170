// Loading and saving a work's movements on a real catalogue: the Movements rows renumbered,
// the recorded movement times following their movements (the unique indexes fail any step at
// which two rows would share a key), the close question, and a failure at any write leaving
// everything as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compositions/MovementOutline.h"
#include "compositions/MovementSave.h"
#include "support/OpenCatalogueFixture.h"

namespace {

using vtest::Row;

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// The seeded recordings spell this key partly as "BRAHMS" and "symphony 4", so a save that
// compared it with regard to letter case would leave the EMI times behind.
const QString C = QStringLiteral("Brahms");
const QString T = QStringLiteral("Symphony 4");

// A shell that answers every box with OK or Yes and keeps the texts, for runs whose boxes
// depend on where an injected failure strikes.
class KeepingShell : public ScriptedShell {
public:
    // The mask keeps only the low three bits, which hold the button set, so flags in higher bits
    // don't change the answer: a Yes/No/Cancel box gets Yes, anything else OK.
    int messageBox(const QString& text, int buttons, int icon, const QString& title) override {
        boxes << text;
        titles << title;
        icons << icon;
        return (buttons & 7) == vbYesNoCancel ? vbYes : vbOK;
    }
    // The three lists grow together, so the entries at one index describe the same box.
    QStringList boxes, titles;
    QList<int> icons;
};

// Tests load the seeded work into an outline, edit it, save it, and compare both tables as text.
// No two seeded times are equal, so a recorded row can still be recognised by its Time after its
// numbers have changed.
class MovementSave : public vtest::OpenCatalogueFixture {
protected:
    // A fatal assertion in the base set-up returns only from that function, so it has to be asked
    // about here; otherwise seeding would go on with a catalogue that may not be open.
    void SetUp() override {
        OpenCatalogueFixture::SetUp();
        if (!HasFatalFailure())
            seed();
    }

    void seed() {
        const char* titles[] = {"Allegro non troppo", "Andante moderato", "Allegro giocoso",
                                "Allegro energico"};
        for (int s = 1; s <= 4; ++s)
            movement(C, T, s, 1, QStringLiteral("I").repeated(s).toUtf8().constData(),
                     titles[s - 1]);
        // Another work of the composer, and one sorting just after: neither may be touched.
        movement(C, q("Symphony 3"), 1, 1, "I", "Allegro con brio");
        // The title begins with the whole of the work's own title, so a match by prefix, or a key
        // range that runs one row too far, would show up here.
        movement(C, q("Symphony 4a"), 1, 1, "I", "Other");
        // Two recordings hold the work (one under other letter case); the first also holds
        // Symphony 3, whose times must stay.
        selection("DG", "410", 1, "Brahms", "Symphony 4");
        selection("DG", "410", 2, "Brahms", "Symphony 3");
        selection("EMI", "7", 3, "BRAHMS", "symphony 4");
        // The times come out as 610, 620, 630 and 640. Only movement 2 has Indent 2, so a test can
        // also see that Indent travels with its row.
        for (int k = 1; k <= 4; ++k)
            time("DG", "410", 1, k, k, k == 2 ? 2 : 1, 600 + 10 * k);
        time("DG", "410", 2, 1, 1, 1, 501);
        time("DG", "410", 2, 2, 2, 1, 502);
        time("EMI", "7", 3, 1, 1, 1, 701);
        time("EMI", "7", 3, 2, 2, 1, 702);
        // This recording leaves out movement 3: its third line points at movement 4. The two
        // numberings therefore differ, and a save that renumbered one by the other would give
        // wrong rows.
        time("EMI", "7", 3, 3, 4, 1, 704);
    }

    void movement(const QString& c, const QString& t, int seq, int level, const char* des,
                  const char* t1, vdb::Value t2 = vdb::Value()) {
        insert(QStringLiteral("Movements"), {{"Composer", c},
                                             {"WorkTitle", t},
                                             {"Sequence", seq},
                                             {"Level", level},
                                             {"Designator", des},
                                             {"Title1", t1},
                                             {"Title2", t2}});
    }
    void selection(const char* label, const char* id, int ws, const char* c, const char* t) {
        insert(QStringLiteral("RecordingSelections"),
               {{"Label", label}, {"ID", id}, {"WorkSequence", ws}, {"Composer", c}, {"Title", t}});
    }
    // recSeq is the line's place within the recorded selection and mvtSeq the Sequence of the
    // movement it belongs to. A save may have to change either one without the other.
    void time(const char* label, const char* id, int ws, int recSeq, int mvtSeq, int indent,
              int seconds) {
        insert(QStringLiteral("RecordingMvtTimes"), {{"Label", label},
                                                     {"ID", id},
                                                     {"WorkSequence", ws},
                                                     {"RecMvtSeq", recSeq},
                                                     {"MvtSequence", mvtSeq},
                                                     {"Indent", indent},
                                                     {"Time", seconds}});
    }

    // One selection's time rows as "RecMvtSeq:MvtSequence:Indent:Time" in RecMvtSeq order.
    QStringList times(const char* label, int ws) {
        // The commas between the columns become colons for easier reading. Commas inside a value
        // would change too, so the seeded texts have none.
        QStringList out;
        for (const QString& r :
             query(q("SELECT RecMvtSeq, MvtSequence, Indent, Time FROM RecordingMvtTimes "
                     "WHERE Label = ? AND WorkSequence = ? ORDER BY RecMvtSeq"),
                   {label, ws}))
            out << QString(r).replace(u',', u':');
        return out;
    }
    // The work's Movements rows as "Sequence:Level:Designator:Title1:Title2".
    QStringList stored(const QString& title = T) {
        QStringList out;
        for (const QString& r : query(q("SELECT Sequence, Level, Designator, Title1, Title2 FROM "
                                        "Movements WHERE Composer = ? AND WorkTitle = ? ORDER "
                                        "BY Sequence"),
                                      {C, title}))
            out << QString(r).replace(u',', u':');
        return out;
    }
    // Back to the catalogue as seeded.
    void reseed() {
        // Rows a test added to these three tables go as well, whatever work they belong to. Tables
        // not named here keep what they hold.
        for (const char* t : {"Movements", "RecordingSelections", "RecordingMvtTimes"})
            db.execute(QStringLiteral("DELETE FROM ") + q(t));
        seed();
    }

    // The rows of all works are included, so comparing this before and after a save also shows
    // that no neighbouring work was touched.
    QStringList both() { return rows(q("Movements")) + rows(q("RecordingMvtTimes")); }

    // The saved list as "S>N level des/t1/t2" texts.
    static QStringList list(const MovementOutline& m) {
        // The number before ">" is the movement's Sequence, the one after it NewSequence. The two
        // agree after a load, as in "2>2 2 b//" for a line at level 2 with designator b and no
        // titles.
        QStringList out;
        for (const SavedMovement& s : m.m_aSavedMovements)
            out << QStringLiteral("%1>%2 %3 %4/%5/%6")
                       .arg(s.Sequence)
                       .arg(s.NewSequence)
                       .arg(s.Level)
                       .arg(s.Designator, s.Title1, s.Title2);
        return out;
    }

    MovementSaveResult save(MovementOutline& m, int16_t check = -1) {
        return SaveMovements(m, flags, C, T, check);
    }

    // One set of flags serves all saves of a test, so what one save leaves here is still set when
    // the next begins, unless the save or the test resets it.
    MovementSaveFlags flags;
};

TEST_F(MovementSave, LoadReadsFromSequenceOneWhileTheKeyMatches) {
    MovementOutline single(WorkWindowKind::Single);
    movement(C, q("Symphony 2"), 1, 1, "", "Allegro", q("non troppo"));
    movement(C, q("Symphony 2"), 2, 2, "b", ""); // Null Title2
    insert(q("Movements"), {{"Composer", C},
                            {"WorkTitle", q("Symphony 2")},
                            {"Sequence", 3},
                            {"Level", 2}}); // every text Null
    // The key is given in other letter case than the rows were stored with, and all three rows
    // must still be found. A Single window gets the first movement's texts back for its edit
    // boxes; a Tabbed one gets blanks.
    MovementParts p = single.LoadMovements(q("BRAHMS"), q("symphony 2"));
    EXPECT_EQ(p.Title1, q("Allegro"));
    EXPECT_EQ(p.Title2, q("non troppo"));
    EXPECT_EQ(single.outMovements.count(), 3);
    // A line's text is the designator, two spaces and the title. With no title the spaces remain,
    // and with every text Null the line is the two spaces alone, as on the next line.
    EXPECT_EQ(single.outMovements.text(1), q("b  "));
    EXPECT_EQ(single.outMovements.text(2), q("  "));
    EXPECT_EQ(list(single),
              (QStringList{q("1>1 1 /Allegro/non troppo"), q("2>2 2 b//"), q("3>3 2 //")}));

    MovementOutline tabbed(WorkWindowKind::Tabbed);
    EXPECT_TRUE(tabbed.LoadMovements(C, T).isBlank()); // boxes stay empty until editing
    EXPECT_EQ(tabbed.outMovements.count(), 4);
    EXPECT_EQ(tabbed.outMovements.listIndex(), 0);

    // In these cases nothing is to be loaded. The first starts with the three lines loaded above
    // still in the outline, so it also shows that a load clears the old lines and leaves one
    // empty, selected line.
    struct Case {
        const char* name;
        QString title;
        bool loadRows;
    };
    movement(C, q("Symphony 1"), 2, 1, "II", "Andante"); // does not start at 1
    for (const Case& c : std::vector<Case>{{"no rows", q("Requiem"), true},
                                           {"rows not from 1", q("Symphony 1"), true},
                                           {"an empty title", QString(), true},
                                           {"a new work", T, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(single.LoadMovements(C, c.title, c.loadRows).isBlank());
        EXPECT_EQ(single.outMovements.count(), 1);
        EXPECT_EQ(single.outMovements.text(0), QString());
        EXPECT_EQ(single.outMovements.listIndex(), 0);
        EXPECT_EQ(single.m_iSavedMovementCount(), 0);
    }
    EXPECT_TRUE(shell.boxes().isEmpty());
}

// A read that fails part-way keeps the lines read so far and shows the standard box.
TEST_F(MovementSave, ALoadThatFailsShowsTheBoxAndKeepsTheLinesRead) {
    MovementOutline m(WorkWindowKind::Single);
    shell.expect(q("Error number 3000"));
    // The first two reads bring in movements 1 and 2 and the third fails, which is why both counts
    // below are 2 and the last line kept is movement II.
    vdb::failNthRead(3, vdb::ErrEngine);
    m.LoadMovements(C, T);
    vdb::clearInjectedFaults();
    EXPECT_EQ(shell.beeps(), 1);
    EXPECT_EQ(m.m_iSavedMovementCount(), 2);
    EXPECT_EQ(m.outMovements.count(), 2);
    EXPECT_EQ(m.outMovements.text(1), q("II  Andante moderato"));
    EXPECT_EQ(m.outMovements.listIndex(), 0);
}

TEST_F(MovementSave, NothingChangedWritesNothingAndSetsNoStamp) {
    const QStringList before = both();
    // Taken before the loop because neither window's save may move it: a changed stamp would
    // announce new movements when no row was written.
    const TableStamp stamp = TableChangeStamps.Movements;
    for (WorkWindowKind kind : {WorkWindowKind::Tabbed, WorkWindowKind::Single}) {
        MovementOutline m(kind);
        m.LoadMovements(C, T);
        m.outMovements.setListIndex(2);
        // Change detection ignores letter case, so this edit alone doesn't cause a save, and the
        // stored row keeps its old spelling.
        m.UpdateMovementLine(q("iii"), q("ALLEGRO GIOCOSO"), q("")); // letter case only
        // From the third line the first step reaches line four and the second adds an empty fifth.
        // The save drops that one before it looks for changes, so the count is back to 4.
        m.Next();
        m.Next(); // a blank line at the end
        // Cleared after the edits, so that the beeps and status texts checked below come from the
        // save alone.
        shell.clearRecords();
        EXPECT_EQ(save(m), MovementSaveResult::NoChanges);
        EXPECT_EQ(flags.m_bSaveFailed, 0);
        EXPECT_FALSE(g_db.inTransaction());
        EXPECT_EQ(both(), before);
        EXPECT_EQ(TableChangeStamps.Movements, stamp);
        EXPECT_EQ(m.outMovements.count(), 4); // the blank line went
        if (kind == WorkWindowKind::Single) {
            EXPECT_EQ(shell.statusHistory(), QStringList{q("No changes to save")});
            EXPECT_EQ(shell.beeps(), 1);
        } else {
            EXPECT_TRUE(shell.statusHistory().isEmpty()); // the Save button says it
        }
    }
    // A quiet save leaves the beep to its caller.
    MovementOutline m(WorkWindowKind::Single);
    m.LoadMovements(C, T);
    flags.m_bQuietSave = -1;
    shell.clearRecords();
    EXPECT_EQ(save(m), MovementSaveResult::NoChanges);
    EXPECT_EQ(shell.beeps(), 0);
}

TEST_F(MovementSave, RecordedTimesFollowTheirMovements) {
    // The lists are the expected rows after the save: the work's movements, then the recorded
    // times of the DG and EMI selections, in the formats of stored() and times().
    struct Case {
        const char* name;
        std::function<void(MovementOutline&)> edit;
        QStringList movements, dg, emi;
    };
    const std::vector<Case> cases{
        {"movement 2 of 4 deleted",
         [](MovementOutline& m) {
             // Index 1 is movement 2. Its recorded row (620) is deleted with it, and the following
             // row moves up in both numberings, from 3:3:1:630 to 2:2:1:630. In the EMI selection
             // 702 goes and 704 now points at movement 3.
             m.outMovements.setListIndex(1);
             m.Delete();
         },
         {q("1:1:I:Allegro non troppo:"), q("2:1:III:Allegro giocoso:"),
          q("3:1:IIII:Allegro energico:")},
         {q("1:1:1:610"), q("2:2:1:630"), q("3:3:1:640")},
         {q("1:1:1:701"), q("2:3:1:704")}},
        {"a movement inserted above the first",
         [](MovementOutline& m) {
             // Each old movement goes up by one, so a step that put movement 1 at 2 while 2 was
             // still taken would fail on the unique index. The new movement gets no recorded row,
             // so RecMvtSeq stays as it was. The spaces around the new texts are trimmed.
             m.outMovements.setListIndex(0);
             m.Insert();
             m.UpdateMovementLine(q(" Intro "), q("Sostenuto"), q(" x "));
         },
         {q("1:1:Intro:Sostenuto:x"), q("2:1:I:Allegro non troppo:"), q("3:1:II:Andante moderato:"),
          q("4:1:III:Allegro giocoso:"), q("5:1:IIII:Allegro energico:")},
         {q("1:2:1:610"), q("2:3:2:620"), q("3:4:1:630"), q("4:5:1:640")},
         {q("1:2:1:701"), q("2:3:1:702"), q("3:5:1:704")}},
        {"the first deleted and two inserted before the third",
         [](MovementOutline& m) {
             // This save renumbers in both directions: old movement 2 becomes 1, while 3 and 4
             // become 4 and 5. The second insert lands above the first, so Y comes before X.
             m.outMovements.setListIndex(0);
             m.Delete();
             m.outMovements.setListIndex(1);
             m.Insert();
             m.UpdateMovementLine(q("X"), q(""), q(""));
             m.Insert();
             m.UpdateMovementLine(q("Y"), q(""), q(""));
             // On failure this leaves only the lambda, not the test; the row comparison after the
             // save would then fail as well. Right() puts Y at level 2, below movement II.
             ASSERT_TRUE(m.Right());
         },
         {q("1:1:II:Andante moderato:"), q("2:2:Y::"), q("3:1:X::"), q("4:1:III:Allegro giocoso:"),
          q("5:1:IIII:Allegro energico:")},
         {q("1:1:2:620"), q("2:4:1:630"), q("3:5:1:640")},
         {q("1:1:1:702"), q("2:5:1:704")}},
    };
    const QStringList symphony3 = times("DG", 2);
    const QStringList others = stored(q("Symphony 3")) + stored(q("Symphony 4a"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the original numbers, and the outline must be loaded after this, or it
        // would describe the rows of the previous case.
        reseed();
        MovementOutline m(WorkWindowKind::Tabbed);
        m.LoadMovements(C, T);
        c.edit(m);
        shell.clearRecords();
        ASSERT_EQ(save(m), MovementSaveResult::Saved);
        EXPECT_EQ(stored(), c.movements);
        EXPECT_EQ(times("DG", 1), c.dg);
        EXPECT_EQ(times("EMI", 3), c.emi);
        EXPECT_EQ(times("DG", 2), symphony3);
        EXPECT_EQ(stored(q("Symphony 3")) + stored(q("Symphony 4a")), others);
        EXPECT_EQ(shell.statusHistory(), QStringList{q("Mvts changes saved")});
        EXPECT_TRUE(shell.boxes().isEmpty());
        // The list now describes the rows: the next change test compares with what is stored.
        EXPECT_EQ(m.m_iSavedMovementCount(), c.movements.size());
        for (const SavedMovement& s : m.m_aSavedMovements)
            EXPECT_EQ(s.NewSequence, s.Sequence);
        EXPECT_FALSE(m.MovementsChanged());
        // Loaded again, the outline is the one saved.
        MovementOutline again(WorkWindowKind::Tabbed);
        again.LoadMovements(C, T);
        EXPECT_EQ(list(again), list(m));
    }
}

TEST_F(MovementSave, ABlankLinesSubLinesAreSavedAtItsLevel) {
    // The levels become 1, 2, 3, 2, so II and IIII lie under I, and III lies under II.
    for (const auto& [seq, level] : {std::pair{2, 2}, {3, 3}, {4, 2}})
        db.execute(q("UPDATE Movements SET Level = ? WHERE WorkTitle = ? AND Sequence = ?"),
                   {level, T, seq});
    MovementOutline m(WorkWindowKind::Tabbed);
    m.LoadMovements(C, T);
    // I, [blank] { II { III }, IIII }: the blank line's group is the last lines.
    m.outMovements.setListIndex(1);
    // The blank line goes in above II at level 1 and so takes over II, III and IIII as its
    // sub-lines. It isn't stored itself; all three are saved at level 1, including III, which was
    // at 3.
    m.Insert();
    ASSERT_EQ(m.outMovements.indent(1), 1);
    // A blank line uses up no Sequence, so the movements keep 1 to 4 and the recorded rows must
    // not change. Their own Indent doesn't follow the new levels either.
    const QStringList dg = times("DG", 1);
    ASSERT_EQ(save(m), MovementSaveResult::Saved);
    EXPECT_EQ(stored(),
              (QStringList{q("1:1:I:Allegro non troppo:"), q("2:1:II:Andante moderato:"),
                           q("3:1:III:Allegro giocoso:"), q("4:1:IIII:Allegro energico:")}));
    EXPECT_EQ(times("DG", 1), dg); // nothing moved, nothing deleted
}

TEST_F(MovementSave, AnEmptiedOutline) {
    // linesAfter is what the outline shows once the emptied work is saved: no line in the Tabbed
    // window with work state 0, otherwise one line to type in.
    struct Case {
        WorkWindowKind kind;
        int16_t workState;
        int linesAfter;
    };
    for (const Case& c : std::vector<Case>{{WorkWindowKind::Tabbed, 0, 0},
                                           {WorkWindowKind::Tabbed, 1, 1},
                                           {WorkWindowKind::Single, 0, 1}}) {
        SCOPED_TRACE(c.workState);
        MovementOutline m(c.kind);
        m.LoadMovements(C, T);
        // The top line is deleted again and again until a single blank line is left, which is how
        // an outline without movements looks before the save.
        while (m.outMovements.count() > 1 || !m.IsBlankLine(0)) {
            m.outMovements.setListIndex(0);
            m.Delete();
        }
        flags.m_iWorkState = c.workState;
        ASSERT_EQ(save(m), MovementSaveResult::Saved);
        EXPECT_TRUE(stored().isEmpty());
        EXPECT_TRUE(times("DG", 1).isEmpty());
        EXPECT_TRUE(times("EMI", 3).isEmpty());
        // The times of Symphony 3 are in the same recording and must outlive the removal of the
        // work's own.
        EXPECT_EQ(times("DG", 2).size(), 2);
        EXPECT_EQ(m.outMovements.count(), c.linesAfter);
        // With no lines the index is -1, meaning no selection; with one line it is 0.
        EXPECT_EQ(m.outMovements.listIndex(), c.linesAfter - 1);
        EXPECT_EQ(m.m_iSavedMovementCount(), 0);
        // Put the four back for the next case, under their old numbers and times.
        for (int s = 1; s <= 4; ++s) {
            movement(C, T, s, 1, "M", "T");
            time("DG", "410", 1, s, s, 1, s);
        }
    }
}

TEST_F(MovementSave, SavedMovementsSetTheStampAndTheSingleWindowsTexts) {
    MovementOutline m(WorkWindowKind::Single);
    m.LoadMovements(C, T);
    m.UpdateMovementLine(q("I"), q("Allegro"), q(""));
    // The clock is moved on so that a stamp set by the save is sure to differ from the one read
    // next; without this the two could be equal.
    shell.advanceMs(5000);
    const TableStamp before = TableChangeStamps.Movements;
    shell.clearRecords();
    ASSERT_EQ(save(m), MovementSaveResult::Saved);
    EXPECT_GT(TableChangeStamps.Movements, before);
    EXPECT_EQ(shell.statusHistory(), QStringList{q("Movement changes saved")});
    EXPECT_EQ(shell.beeps(), 1);
    EXPECT_FALSE(g_db.inTransaction());
    EXPECT_EQ(stored().first(), q("1:1:I:Allegro:"));
}

// Stored rows the load never reached used to stay: a gap left the rows after it as strays,
// and rows not starting at 1 made the write of row 1's successors fail as duplicates.
TEST_F(MovementSave, RowsTheLoadDidNotReachAreGoneAfterASave) {
    movement(C, q("Symphony 1"), 2, 1, "II", "Andante");
    movement(C, q("Symphony 1"), 3, 1, "III", "Allegretto");
    MovementOutline m(WorkWindowKind::Tabbed);
    // The stored rows begin at 2, so the load finds nothing at 1 and stops with an empty list,
    // although two rows exist under this key.
    m.LoadMovements(C, q("Symphony 1"));
    ASSERT_EQ(m.m_iSavedMovementCount(), 0);
    m.UpdateMovementLine(q("I"), q("Un poco sostenuto"), q(""));
    // The second line will be saved as Sequence 2, which the stored "Andante" row still holds.
    // That row has to go before the new one is written, and row 3 must not be left over.
    m.Next();
    m.UpdateMovementLine(q("II"), q("Andante sostenuto"), q(""));
    ASSERT_EQ(SaveMovements(m, flags, C, q("Symphony 1"), -1), MovementSaveResult::Saved);
    EXPECT_EQ(stored(q("Symphony 1")),
              (QStringList{q("1:1:I:Un poco sostenuto:"), q("2:1:II:Andante sostenuto:")}));

    // A row missing under a loaded number is reported once; the save goes on, and the row the
    // load took for it (stored under 5) goes too.
    db.execute(q("UPDATE Movements SET Sequence = 5 WHERE Composer = ? AND WorkTitle = ? AND "
                 "Sequence = 4"),
               {C, T});
    MovementOutline g(WorkWindowKind::Tabbed);
    g.LoadMovements(C, T);
    // The load numbers the rows as it reads them, so the row stored under 5 counts as movement 4.
    // The save then looks for a row 4 to delete and doesn't find it.
    ASSERT_EQ(g.m_iSavedMovementCount(), 4);
    g.outMovements.setListIndex(0);
    // Without a real change the save would end with NoChanges and never come to the missing row.
    g.UpdateMovementLine(q("I"), q("Allegro"), q(""));
    shell.expectExact(q("Couldn't delete mvt that was read in !?!"));
    ASSERT_EQ(save(g), MovementSaveResult::Saved);
    EXPECT_EQ(shell.lastBox().icon, vbCritical);
    EXPECT_EQ(shell.lastBox().title, QString());
    EXPECT_EQ(stored(),
              (QStringList{q("1:1:I:Allegro:"), q("2:1:II:Andante moderato:"),
                           q("3:1:III:Allegro giocoso:"), q("4:1:IIII:Allegro energico:")}));
}

TEST_F(MovementSave, AFailureAtAnyWriteLeavesBothTablesAndTheListAsTheyWere) {
    for (WorkWindowKind kind : {WorkWindowKind::Tabbed, WorkWindowKind::Single}) {
        SCOPED_TRACE(int(kind));
        MovementOutline m(kind);
        m.LoadMovements(C, T);
        // Deletes, a later move, renumbered gaps and new rows in one save.
        m.outMovements.setListIndex(0);
        m.Delete();
        m.Insert();
        m.UpdateMovementLine(q("0"), q("New"), q(""));
        const QStringList before = both();
        const QStringList savedList = list(m);
        const TableStamp stamp = TableChangeStamps.Movements;
        // Each round fails one write later than the round before. Once n is larger than the number
        // of writes, the fault is never reached, the save succeeds and the loop ends, so n
        // finishes one above that number.
        int n = 1;
        for (;; ++n) {
            // A new shell for each round, so its boxes and beeps belong to that one save.
            KeepingShell answering;
            vdb::failNthWrite(n, vdb::ErrEngine);
            // The same outline is saved again after every failure. This works only if a failed
            // save puts its list back along with the tables, since otherwise the next try would
            // start from half-changed numbers.
            const MovementSaveResult r = save(m);
            vdb::clearInjectedFaults();
            if (r == MovementSaveResult::Saved)
                break;
            SCOPED_TRACE(n);
            ASSERT_EQ(r, MovementSaveResult::Failed);
            EXPECT_EQ(flags.m_bSaveFailed, -1);
            EXPECT_EQ(flags.m_bTransOpen, 0);
            EXPECT_FALSE(g_db.inTransaction());
            EXPECT_EQ(both(), before);
            EXPECT_EQ(list(m), savedList);
            EXPECT_EQ(TableChangeStamps.Movements, stamp);
            ASSERT_EQ(answering.boxes.size(), 1);
            EXPECT_TRUE(answering.boxes.first().contains(q("Error number 3000")));
            EXPECT_GT(answering.beeps(), 0);
        }
        // Every delete, move, renumbering and new row was a write that failed in turn above.
        EXPECT_GE(n, 10);
        EXPECT_EQ(flags.m_bSaveFailed, 0);
        // The deleted movement's 610 row is gone and RecMvtSeq has closed up to 1, 2, 3.
        // MvtSequence stays at 2, 3, 4 because the new movement took the place of the deleted one.
        EXPECT_EQ(times("DG", 1), (QStringList{q("1:2:2:620"), q("2:3:1:630"), q("3:4:1:640")}));
        EXPECT_EQ(stored().first(), q("1:1:0:New:"));
        reseed(); // for the other window
    }
}

TEST_F(MovementSave, ADuplicateKeyGetsEachWindowsBox) {
    for (WorkWindowKind kind : {WorkWindowKind::Tabbed, WorkWindowKind::Single}) {
        MovementOutline m(kind);
        m.LoadMovements(C, T);
        m.UpdateMovementLine(q("I"), q("Allegro"), q(""));
        const QStringList before = both();
        KeepingShell answering;
        // Two writes have already gone through when the third reports the duplicate, so the
        // unchanged tables below show that those were rolled back. It also means the second window
        // starts from the same rows.
        vdb::failNthWrite(3, vdb::ErrDuplicateKey);
        EXPECT_EQ(save(m), MovementSaveResult::DuplicateKey);
        vdb::clearInjectedFaults();
        EXPECT_EQ(both(), before);
        EXPECT_EQ(flags.m_bSaveFailed, -1);
        ASSERT_EQ(answering.boxes.size(), 1);
        EXPECT_EQ(answering.boxes.first(), MovementDuplicateKeyText(kind));
        EXPECT_EQ(answering.titles.first(), q("Error!"));
        EXPECT_EQ(answering.icons.first(), vbCritical);
        EXPECT_EQ(answering.beeps(), 1);
    }
    EXPECT_EQ(MovementDuplicateKeyText(WorkWindowKind::Tabbed),
              q("Duplicate key for movement record: Save not allowed. \nSerious problems here."));
    EXPECT_EQ(MovementDuplicateKeyText(WorkWindowKind::Single),
              q("Duplicate key for movement record: Save not allowed. \nSerious problems here.\n"
                "This work may have been changed in another window. \nafter this one was "
                "opened. \nIf that is possible, try closing and reopening this \nwindow in "
                "order to pick up any other changes.\n"));
}

TEST_F(MovementSave, TheCloseQuestion) {
    // ask is -1 to put the question and 0 when it has been answered elsewhere, in which case the
    // change is saved without a box. result is the value ConfirmSaveMovements returns: false after
    // Cancel and after a failed save.
    struct Case {
        const char* name;
        bool change;
        int16_t ask;
        int answer; // 0: no box expected
        bool fail;
        bool result;
        bool saved;
        int16_t discarded;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing changed", false, -1, 0, false, true, false, 0},
             {"Yes", true, -1, vbYes, false, true, true, 0},
             {"Yes and the save fails", true, -1, vbYes, true, false, false, 0},
             {"No", true, -1, vbNo, false, true, false, -1},
             {"Cancel", true, -1, vbCancel, false, false, false, 0},
             {"already answered", true, 0, 0, false, true, true, 0},
         }) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, because the statement that follows a saved case rewrites rows
        // and a single snapshot from the start would no longer match.
        const QStringList before = both();
        MovementOutline m(WorkWindowKind::Tabbed);
        m.LoadMovements(C, T);
        if (c.change)
            m.UpdateMovementLine(q("I"), q("Changed"), q(""));
        // Reset so that the discarded mark left by the "No" case can't be taken for a result of
        // the next one.
        flags = MovementSaveFlags{};
        flags.m_bAskNote = -1;
        ScriptedShell asked;
        if (c.answer)
            asked.expectExact(q("Save the movements?"), c.answer);
        // The question's text isn't passed as an argument; it is taken from this global, which
        // must be set before the call.
        g_sMsg = q("Save the movements?");
        if (c.fail) {
            vdb::failNthWrite(1, vdb::ErrEngine);
            asked.expect(q("Error number 3000"));
        }
        EXPECT_EQ(ConfirmSaveMovements(m, flags, C, T, c.ask), c.result);
        vdb::clearInjectedFaults();
        EXPECT_EQ(stored().first() == q("1:1:I:Changed:"), c.saved);
        EXPECT_EQ(flags.m_bMvtDiscarded, c.discarded);
        // Putting the question clears the flag whatever the answer is; when no box is shown it
        // keeps the -1 set above.
        EXPECT_EQ(flags.m_bAskNote, c.answer ? 0 : -1);
        if (c.answer) {
            EXPECT_EQ(asked.boxes().first().buttons, vbYesNoCancel);
            EXPECT_EQ(asked.boxes().first().icon, vbQuestion);
            EXPECT_EQ(asked.boxes().first().title, q("Varneth"));
        }
        if (!c.saved) {
            EXPECT_EQ(both(), before);
        } else { // put the first movement back for the next case
            db.execute(q("UPDATE Movements SET Title1 = 'Allegro non troppo' WHERE Sequence = 1"));
        }
    }
}

} // namespace
