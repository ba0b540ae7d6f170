// Saving a work's header on a real catalogue: the change test, the checks in their order, the
// Works row with its years, the score replaced from the grid, and the rename that carries the
// key into six tables in one transaction, whatever the new key sorts before or after.
#include <gtest/gtest.h>

#include "core/NameCaches.h"
#include "work_catalogue.h"

namespace {

using vtest::q;

// Runs the header save against real tables, starting from two Brahms symphonies and three
// recordings that SetUp stores. A typical test takes the boxes that match the stored row, alters a
// few, passes them to SaveWorkHeader together with the key the work is stored under, and then
// reads the tables back. The stored key is the thread through it all: once a rename succeeds, the
// next save has to start from the new key. Tests of refusals and failures compare a snapshot of
// the tables from before and after. Global change stamps and the current row of g_tblWorks are
// shared state, so stamps are read just before the save and a seek precedes each direct use of the
// change test.
class WorkSave : public vtest::WorkCatalogue {
protected:
    void SetUp() override {
        WorkCatalogue::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the rows below would be written to a catalogue that was not set up.
        if (HasFatalFailure())
            return;
        workRow(C, T, q("in E minor"), 1884, 1885, 1886, q("Symphony"));
        workChildren(C, T);
        workRow(C, q("Symphony 3"));
        workChildren(C, q("Symphony 3"));
        // The work stands second on the first recording and first on the other two. The EMI
        // selection keeps the key in other letter case, so a save that matched keys by exact
        // spelling would miss it.
        recording("DG", "410", 1, {q("Jupiter"), q("W"), q("Prague")});
        recording("EMI", "7", 2, {q("W")}, q("BRAHMS"), q("symphony 4"));
        recording("Naxos", "1", 3, {q("W"), q("Symphony 3")});
    }

    // The boxes as the window shows the stored row.
    WorkHeaderBoxes shown() const {
        // These values have to agree with the workRow call in SetUp. If the two drift apart, the
        // "as shown" case counts as a change and other tests save more than they mean to.
        return {C,     T,         q("in E minor"), q(""),    q("Symphony"),
                q(""), q("1884"), q("1885"),       q("1886")};
    }
    // Saves over the stored Symphony 4. With scoreReplaced at 0 the grid is not meant to replace
    // the stored score. Because the stored key here is the fixture's, a test that has already
    // renamed the work fills its own WorkSaveInput instead.
    WorkSaveResult save(const WorkHeaderBoxes& boxes, int16_t scoreReplaced = 0,
                        const QList<WorkScoreRow>& score = {},
                        WorkWindowKind kind = WorkWindowKind::Tabbed) {
        WorkSaveInput in;
        in.kind = kind;
        in.stored = work;
        in.boxes = boxes;
        in.score = score;
        in.scoreReplaced = scoreReplaced;
        return SaveWorkHeader(in);
    }
    // WorkHeaderChanged compares the boxes with the row g_tblWorks stands on, so the seek must
    // come first. The seek is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    bool changed(const WorkHeaderBoxes& boxes, const WorkKey& key, int16_t scoreReplaced = 0) {
        EXPECT_TRUE(SeekStoredWork(key));
        return WorkHeaderChanged(g_tblWorks, boxes, scoreReplaced);
    }
};

// Letter case is judged per field: it counts as a change in the title but not in the genre, and
// blanks around a text do not count at all.
TEST_F(WorkSave, TheChangeTestFieldByField) {
    // A row with every optional field Null, and one with empty texts.
    workRow(q("Bach"), q("Nulls"));
    // The years are left out here, so this row differs from the one above in having empty texts,
    // while its years are still not given.
    insert(q("Works"), {{"Composer", "Bach"},
                        {"Title", "Empties"},
                        {"Sub-title", ""},
                        {"Identifier", ""},
                        {"Genre", ""},
                        {"Key", ""}});
    struct Case {
        const char* name;
        WorkHeaderBoxes boxes;
        bool changed;
    };
    const WorkHeaderBoxes base = shown();
    // Each case gets a fresh copy of the shown boxes, so an edit made for one case cannot leak
    // into the next.
    auto with = [&](auto change) {
        WorkHeaderBoxes b = base;
        change(b);
        return b;
    };
    const Case cases[] = {
        {"as shown", base, false},
        {"blanks, and the genre's letter case", with([](auto& b) {
             b.Title = q(" Symphony 4 ");
             b.Genre = q("symphony  ");
         }),
         false},
        {"title's letter case", with([](auto& b) { b.Title = q("SYMPHONY 4"); }), true},
        {"composer's accents (the Composers row's spelling is taken)",
         with([](auto& b) { b.Composer = q("Bráhms"); }), false},
        {"title", with([](auto& b) { b.Title = q("Symphony 5"); }), true},
        {"composer", with([](auto& b) { b.Composer = q("Brahms J"); }), true},
        {"sub-title blanked", with([](auto& b) { b.SubTitle = q("  "); }), true},
        {"identifier given", with([](auto& b) { b.Identifier = q("Op. 98"); }), true},
        {"start year", with([](auto& b) { b.YrStart = q("1883"); }), true},
        {"end year blanked", with([](auto& b) { b.YrEnd = q(""); }), true},
        {"published year blanked", with([](auto& b) { b.YrPublished = q(" "); }), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(changed(c.boxes, work), c.changed) << c.name;
    // The boxes are exactly as shown, so only the score flag can make this a change. A test on the
    // boxes alone would lose a refilled score.
    EXPECT_TRUE(changed(base, work, -1)) << "score refilled";

    // Null and empty stored texts both match blank boxes; a Null year only an empty box.
    const WorkHeaderBoxes blank{q("Bach"), q("Nulls"), q(""), q(" "), q(""),
                                q(""),     q(""),      q(""), q("")};
    EXPECT_FALSE(changed(blank, {q("Bach"), q("Nulls")}));
    WorkHeaderBoxes empties = blank;
    empties.Title = q("Empties");
    EXPECT_FALSE(changed(empties, {q("Bach"), q("Empties")}));
    // The reverse direction: a text or year typed where the row holds Null must be seen as a
    // change, although a comparison with Null in the SQL manner would yield neither yes nor no.
    WorkHeaderBoxes typed = blank;
    typed.SubTitle = q("x");
    EXPECT_TRUE(changed(typed, {q("Bach"), q("Nulls")}));
    typed = blank;
    typed.YrPublished = q("1700");
    EXPECT_TRUE(changed(typed, {q("Bach"), q("Nulls")}));
}

// The check number and the box are the same for both windows; only the wording differs.
TEST_F(WorkSave, TheChecksInOrderWithEachWindowsTexts) {
    struct Case {
        const char* name;
        WorkHeaderBoxes boxes;
        int check; // 0: passes
        WorkHeaderBox box;
        const char* tabbed;
        const char* single;
    };
    // Takes just the boxes the checks look at in these cases; identifier, genre and key stay
    // empty.
    auto boxes = [](const char* c, const char* t, const char* start, const char* end,
                    const char* published, const char* sub = "") {
        return WorkHeaderBoxes{q(c),  q(t),     q(sub), q(""),       q(""),
                               q(""), q(start), q(end), q(published)};
    };
    // Several rows break more than one rule so that the reported number proves the order. With no
    // composer, no title and years 1900, 1800, 1700 the answer is 1; with 1900, 1899, 1700 both
    // year rules are broken and 3 wins over 4. Equal years pass, an end year of 1900 after a
    // published year of 1850 passes, and an empty start year switches both comparisons off. The
    // box given for a passing row is only a filler and is not compared.
    const Case cases[] = {
        {"no composer", boxes("", "", "1900", "1800", "1700"), 1, WorkHeaderBox::Composer,
         "Composer field cannot be blank!", "Composer cannot be blank!"},
        {"blanks for composer", boxes("  ", "T", "", "", ""), 1, WorkHeaderBox::Composer,
         "Composer field cannot be blank!", "Composer cannot be blank!"},
        {"no title", boxes("C", " ", "1900", "1800", ""), 2, WorkHeaderBox::Title,
         "Title field cannot be blank!", "Title cannot be blank!"},
        {"end before start", boxes("C", "T", "1900", "1899", "1700"), 3, WorkHeaderBox::YrStart,
         "Start Year must be before End Year!", "Start year must be before End year!"},
        {"published before start", boxes("C", "T", "1900", "", "1899"), 4, WorkHeaderBox::YrStart,
         "Start Year cannot be after Published Year!",
         "Start year cannot be after Published year!"},
        {"equal years", boxes("C", "T", "1900", "1900", "1900"), 0, WorkHeaderBox::Composer, "",
         ""},
        {"end after published", boxes("C", "T", "1800", "1900", "1850"), 0, WorkHeaderBox::Composer,
         "", ""},
        {"no start year", boxes("C", "T", "", "1800", "1700"), 0, WorkHeaderBox::Composer, "", ""},
        {"a pasted control character", boxes("C", "T", "", "", "", "a\tb"), 5,
         WorkHeaderBox::SubTitle, "Invalid character", "Invalid character"},
        {"a pasted letter in a year", boxes("C", "T", "", "19x0", ""), 5, WorkHeaderBox::YrEnd,
         "Invalid character", "Invalid character"},
    };
    for (const Case& c : cases) {
        for (WorkWindowKind kind : {WorkWindowKind::Tabbed, WorkWindowKind::Single}) {
            SCOPED_TRACE(c.name);
            const std::optional<WorkHeaderRefusal> r = CheckWorkHeader(kind, c.boxes);
            if (c.check == 0) {
                EXPECT_FALSE(r.has_value());
                continue;
            }
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->Check, c.check);
            EXPECT_EQ(r->Box, c.box);
            EXPECT_EQ(r->Text, q(kind == WorkWindowKind::Tabbed ? c.tabbed : c.single));
            // Only the refused character is marked StatusOnly; the blank and year refusals are
            // not.
            EXPECT_EQ(r->StatusOnly, c.check == 5);
        }
    }
    // A refused save writes nothing.
    const QStringList before = everything();
    // The key is the stored one and both texts are filled, so the first rule broken is 1886
    // against 1885, which is check 3.
    const WorkSaveResult r = save(boxes("Brahms", "Symphony 4", "1886", "1885", ""));
    EXPECT_EQ(r.outcome, WorkSaveResult::Outcome::Refused);
    EXPECT_EQ(r.refusal.Check, 3);
    EXPECT_EQ(everything(), before);
}

// Both ways of leaving a year blank are tried, an empty box and a single space, and both must end
// as Null instead of zero or a failed conversion.
TEST_F(WorkSave, TheWorksRowTrimmedWithBlankYearsAsNull) {
    WorkHeaderBoxes b = shown();
    b.SubTitle = q("  in E minor, Op. 98 ");
    b.Identifier = q(" Op. 98");
    b.Key = q("E minor ");
    b.YrStart = q("");
    b.YrEnd = q(" ");
    // The Works stamp moves when a key is added, renamed or deleted. A save that only alters other
    // fields must leave it alone.
    const TableStamp stamp = TableChangeStamps.Works;
    const WorkSaveResult r = save(b);
    ASSERT_EQ(r.outcome, WorkSaveResult::Outcome::Saved);
    EXPECT_FALSE(r.renamed);
    EXPECT_EQ(r.trimmed.SubTitle, q("in E minor, Op. 98"));
    EXPECT_EQ(TableChangeStamps.Works, stamp) << "no new key";
    // The two ones are the IS NULL results for the start and end years, while 1886 shows that the
    // published year survived. Columns come back joined by commas, so the comma inside the
    // sub-title is written with a backslash in the expected text and turned into a plain one
    // before comparing.
    EXPECT_EQ(query(q("SELECT Composer, Title, \"Sub-title\", Identifier, Genre, Key, "
                      "ComposeStart IS NULL, ComposeEnd IS NULL, PublishedYear FROM Works "
                      "WHERE Title = ?"),
                    {T}),
              QStringList{q("Brahms,Symphony 4,in E minor\\, Op. 98,Op. 98,Symphony,E "
                            "minor,1,1,1886")}
                  .replaceInStrings(q("\\,"), q(",")));
    // The same boxes find no change against what was stored.
    EXPECT_FALSE(changed(b, work));
}

// A spelling corrected in letter case or accents alone is one key to the tables, so it used
// to be no change at all, or to reach Works.Title alone while the movements, notes, score
// and recordings kept the old spelling. It is a rename now, with no duplicate refusal
// against the work itself; the selection kept in another letter case takes it too.
TEST_F(WorkSave, ASpellingCorrectedInCaseOrAccentsIsCarriedEverywhere) {
    // This count ignores letter case, so it already includes the EMI selection stored as BRAHMS
    // and symphony 4.
    const int before = rowsOfKey(C, T);
    const int other = rowsOfKey(C, q("Symphony 3"));
    // Each round renames from the spelling the round before left behind: to lower case, then to an
    // accented letter, then back to the original.
    WorkKey stored = work;
    for (const WorkKey& to :
         {WorkKey{C, q("symphony 4")}, WorkKey{C, q("Sýmphony 4")}, WorkKey{C, T}}) {
        SCOPED_TRACE((to.Composer + u'/' + to.Title).toStdString());
        WorkSaveInput in;
        in.stored = stored;
        in.boxes = shown();
        in.boxes.Composer = to.Composer;
        in.boxes.Title = to.Title;
        // The change test reads the current row, so the table is placed on the work again after
        // the previous round's save.
        ASSERT_TRUE(SeekStoredWork(stored));
        EXPECT_TRUE(WorkHeaderChanged(g_tblWorks, in.boxes, 0));
        const WorkSaveResult r = SaveWorkHeader(in);
        ASSERT_EQ(r.outcome, WorkSaveResult::Outcome::Saved);
        EXPECT_TRUE(r.renamed);
        EXPECT_EQ(r.savedKey.Title, to.Title);
        // The extra argument asks for the exact spelling. The default count also matches other
        // letter case, so it would reach the same number even if some tables had kept the old
        // spelling.
        EXPECT_EQ(rowsOfKey(to.Composer, to.Title, true), before);
        stored = to;
    }
    EXPECT_EQ(rowsOfKey(C, q("Symphony 3")), other); // the other work is untouched
}

// The composer is a Composers row: typed in another case it is saved as the row spells it,
// and a work whose rows hold an older spelling of it takes the row's spelling everywhere.
TEST_F(WorkSave, TheComposerTakesTheComposersRowsSpelling) {
    // Gives the save a Composers row whose spelling it can take over from the box.
    insert(q("Composers"), {{"ComposerName", "Brahms"}});
    const int before = rowsOfKey(C, T);
    WorkHeaderBoxes b = shown();
    b.Composer = q("BRAHMS");
    b.SubTitle = q("in E minor, Op. 98");
    // Typing BRAHMS over a stored Brahms is no rename, because the typed name is replaced by the
    // row's spelling before the keys are compared. The altered sub-title gives this save something
    // to store.
    WorkSaveResult r = save(b);
    ASSERT_EQ(r.outcome, WorkSaveResult::Outcome::Saved);
    EXPECT_FALSE(r.renamed);
    EXPECT_EQ(r.savedKey.Composer, C);
    EXPECT_EQ(r.trimmed.Composer, C);
    // Two, because both symphonies in the fixture belong to Brahms.
    EXPECT_EQ(exactly(q("Works"), q("Composer"), C), 2);

    // Puts an older spelling into the Works row behind the save's back. The box still says BRAHMS,
    // the same as the stored key, yet the save must report a rename since the Composers row says
    // Brahms.
    db.execute(q("UPDATE Works SET Composer = 'BRAHMS' WHERE Title = ?"), {T});
    b.SubTitle = q("in E minor");
    WorkSaveInput in;
    in.stored = {q("BRAHMS"), T};
    in.boxes = b;
    r = SaveWorkHeader(in);
    ASSERT_EQ(r.outcome, WorkSaveResult::Outcome::Saved);
    EXPECT_TRUE(r.renamed);
    // Counted by exact spelling, so the EMI selection, which has been in other letter case since
    // SetUp, must have been brought into line too.
    EXPECT_EQ(rowsOfKey(C, T, true), before);
}

// Both directions matter because rows rewritten while being walked in key order can be met a
// second time or throw the walk off, depending on where the new key sorts.
TEST_F(WorkSave, ARenameCarriesTheKeyIntoEveryTable) {
    // New keys sorting before and after the old one, by title and by composer.
    const WorkKey keys[] = {
        {C, q("Aaa")}, {C, q("Zzz")}, {q("Aalto"), T}, {q("Zemlinsky"), q("X")}};
    const int before = rowsOfKey(C, T);
    // One Works row, three movements, two score rows, two notes, three selections and five artist
    // assignments. The literal sum guards the test itself: a helper that counted nothing would
    // otherwise make before and after agree at zero.
    ASSERT_EQ(before, 1 + 3 + 2 + 2 + 3 + 5);
    // Rows of the other works, kept to show that the renames pass them by. The same queries run at
    // the end with X, the title the work carries by then.
    const QStringList others = query(q("SELECT * FROM Movements WHERE WorkTitle <> ?"), {T}) +
                               query(q("SELECT * FROM RecordingSelections WHERE Title <> ?"), {T});
    WorkKey stored = work;
    for (const WorkKey& to : keys) {
        SCOPED_TRACE((to.Composer + u'/' + to.Title).toStdString());
        WorkSaveInput in;
        in.stored = stored;
        in.boxes = shown();
        // A blank is added after the composer and before the title, so the saved key has to come
        // back trimmed and the rows must be found under the trimmed key.
        in.boxes.Composer = to.Composer + u' ';
        in.boxes.Title = u' ' + to.Title;
        const TableStamp stamp = TableChangeStamps.Works;
        const WorkSaveResult r = SaveWorkHeader(in);
        ASSERT_EQ(r.outcome, WorkSaveResult::Outcome::Saved);
        EXPECT_TRUE(r.renamed);
        EXPECT_EQ(r.savedKey.Composer, to.Composer);
        EXPECT_EQ(r.savedKey.Title, to.Title);
        EXPECT_GT(TableChangeStamps.Works, stamp);
        // Together with the next count this shows a move: nothing stays under the old key, and as
        // many rows as before stand under the new one.
        EXPECT_EQ(rowsOfKey(stored.Composer, stored.Title), 0);
        EXPECT_EQ(rowsOfKey(to.Composer, to.Title), before);
        // The next rename starts from here; the fixture's key no longer names a row.
        stored = to;
    }
    // The selection under other letter case moved too; nothing else did.
    EXPECT_EQ(query(q("SELECT Composer, Title FROM RecordingSelections WHERE Label = 'EMI'")),
              QStringList{q("Zemlinsky,X")});
    EXPECT_EQ(query(q("SELECT * FROM Movements WHERE WorkTitle <> ?"), {q("X")}) +
                  query(q("SELECT * FROM RecordingSelections WHERE Title <> ?"), {q("X")}),
              others);
    // Movement times and numbers are untouched by a rename.
    EXPECT_EQ(selections("DG", "410"), (QStringList{q("1,1001"), q("2,1002"), q("3,1003")}));
}

// SYMPHONY 3 differs from the other work's title only in letter case, and the tables treat the two
// as one key. The transaction must be closed as well as undone, or the second round would begin
// inside the first one's.
TEST_F(WorkSave, ARenameOntoAnotherWorkLeavesEveryTableAsItWas) {
    const QStringList before = everything();
    for (WorkWindowKind kind : {WorkWindowKind::Tabbed, WorkWindowKind::Single}) {
        WorkHeaderBoxes b = shown();
        b.Title = q("SYMPHONY 3");
        const WorkSaveResult r = save(b, 0, {}, kind);
        EXPECT_EQ(r.outcome, WorkSaveResult::Outcome::Duplicate);
        EXPECT_EQ(r.errorNumber, vdb::ErrDuplicateKey);
        EXPECT_EQ(everything(), before);
        EXPECT_FALSE(g_db.inTransaction());
    }
    EXPECT_EQ(WorkDuplicateKeyText(WorkWindowKind::Tabbed),
              q("Duplicate key for Composition record: Save not allowed. \nChange Title or "
                "cancel."));
    EXPECT_EQ(WorkDuplicateKeyText(WorkWindowKind::Single),
              q("Duplicate key for work record: Save not allowed. \nChange Title or cancel."));
}

// No Works row has this title, so a check of the Works table alone would let the rename through
// and mix the stray movement with the work's own.
TEST_F(WorkSave, RowsLeftUnderTheNewKeyRefuseTheRename) {
    // A movement row of a key no work has (left behind by an older delete).
    insert(q("Movements"),
           {{"Composer", C}, {"WorkTitle", "Symphony 5"}, {"Sequence", 2}, {"Level", 1}});
    const QStringList before = everything();
    WorkHeaderBoxes b = shown();
    b.Title = q("Symphony 5");
    EXPECT_EQ(save(b).outcome, WorkSaveResult::Outcome::Duplicate);
    EXPECT_EQ(everything(), before);
}

// Three grid rows take the place of the two stored ones while the title changes, so the old score
// must neither stay under the old title nor be carried along to the new one.
TEST_F(WorkSave, ARefilledScoreIsStoredUnderTheNewKey) {
    WorkHeaderBoxes b = shown();
    b.Title = q("Symphony No. 4");
    const QList<WorkScoreRow> grid{
        {q("Oboe"), q("Ensemble")}, {q("Piano"), q("Solo")}, {q("Violin"), q("Ensemble")}};
    ASSERT_EQ(save(b, -1, grid).outcome, WorkSaveResult::Outcome::Saved);
    EXPECT_EQ(query(q("SELECT Instrument, Role FROM WorkScore WHERE WorkTitle = ? ORDER BY "
                      "Instrument"),
                    {b.Title}),
              (QStringList{q("Oboe,Ensemble"), q("Piano,Solo"), q("Violin,Ensemble")}));
    EXPECT_TRUE(query(q("SELECT * FROM WorkScore WHERE WorkTitle = ?"), {T}).isEmpty());
    // Without a rename the grid replaces the score under the same key; an empty grid empties it.
    WorkSaveInput in;
    // The work was renamed just above, so the stored key is now the new title.
    in.stored = {C, b.Title};
    in.boxes = b;
    // The score list is left empty on purpose. With the flag set, an empty grid means that the
    // score is to be emptied, not that there is nothing to do.
    in.scoreReplaced = -1;
    ASSERT_EQ(SaveWorkHeader(in).outcome, WorkSaveResult::Outcome::Saved);
    EXPECT_TRUE(query(q("SELECT * FROM WorkScore WHERE WorkTitle = ?"), {b.Title}).isEmpty());
    // The other work's score is untouched throughout.
    EXPECT_EQ(query(q("SELECT Count(*) FROM WorkScore WHERE WorkTitle = 'Symphony 3'")),
              QStringList{q("2")});
}

TEST_F(WorkSave, ANewWorkWithItsScore) {
    WorkSaveInput in;
    // A new work has no stored key, so in.stored is left alone. The score flag is not set either,
    // yet the grid's rows must be stored.
    in.state = WorkSaveState::New;
    in.boxes = {q("Bruckner"), q("Symphony 7"), q(""), q(""), q("Symphony"),
                q(""),         q("1881"),       q(""), q("")};
    in.score = {{q("Horn"), q("Ensemble")}, {q("Tuba"), q("Ensemble")}};
    const TableStamp stamp = TableChangeStamps.Works;
    const WorkSaveResult r = SaveWorkHeader(in);
    ASSERT_EQ(r.outcome, WorkSaveResult::Outcome::Saved);
    EXPECT_GT(TableChangeStamps.Works, stamp);
    EXPECT_EQ(query(q("SELECT Title, ComposeStart, ComposeEnd IS NULL FROM Works WHERE Composer = "
                      "'Bruckner'")),
              QStringList{q("Symphony 7,1881,1")});
    EXPECT_EQ(query(q("SELECT Instrument FROM WorkScore WHERE Composer = 'Bruckner' ORDER BY 1")),
              (QStringList{q("Horn"), q("Tuba")}));
    // A new work onto an existing key, or a grid holding a row twice, writes nothing.
    const QStringList before = everything();
    // The existing key in other letter case is still the same key.
    in.boxes.Composer = q("brahms");
    in.boxes.Title = q("symphony 4");
    EXPECT_EQ(SaveWorkHeader(in).outcome, WorkSaveResult::Outcome::Duplicate);
    // Symphony 1 is a free title, so only the second Horn and Ensemble row can cause the refusal.
    // The snapshot then shows that neither the Works row nor the first score rows remained.
    in.boxes.Title = q("Symphony 1");
    in.score.append({q("Horn"), q("Ensemble")});
    EXPECT_EQ(SaveWorkHeader(in).outcome, WorkSaveResult::Outcome::Duplicate);
    EXPECT_EQ(everything(), before);
}

TEST_F(WorkSave, AnOverlongTitleFailsAndWritesNothing) {
    const QStringList before = everything();
    WorkHeaderBoxes b = shown();
    // One character more than the column's defined size, which is read from the database so the
    // test follows the schema. The header checks do not catch this length: the outcome is Failed
    // with an error number, not Refused.
    b.Title = QString(g_db.definedSize(q("Works"), q("Title")) + 1, u'x');
    const WorkSaveResult r = save(b);
    EXPECT_EQ(r.outcome, WorkSaveResult::Outcome::Failed);
    EXPECT_NE(r.errorNumber, 0);
    EXPECT_EQ(everything(), before);
}

TEST_F(WorkSave, AFailureAtAnyWriteOfARenameLeavesEveryTableAsItWas) {
    // Changing both key parts and refilling the score brings the recording tables, the Works row,
    // the score and the child tables into one save, so the loop reaches each kind of write.
    WorkHeaderBoxes b = shown();
    b.Composer = q("Aalto");
    b.Title = q("Zzz");
    const QList<WorkScoreRow> grid{{q("Oboe"), q("Ensemble")}};
    const QStringList before = everything();
    const TableStamp stamp = TableChangeStamps.Works;
    int n = 1;
    // The loop has no upper bound: it ends when the save has fewer than n writes and the armed
    // fault is not reached. The assertion on Failed stops it if some other outcome turns up.
    for (;; ++n) {
        vdb::failNthWrite(n, vdb::ErrEngine);
        const WorkSaveResult r = save(b, -1, grid);
        // Cleared on each round, the last included, because a fault that was armed but not reached
        // would otherwise hit a later write.
        vdb::clearInjectedFaults();
        if (r.outcome == WorkSaveResult::Outcome::Saved)
            break;
        SCOPED_TRACE(n);
        ASSERT_EQ(r.outcome, WorkSaveResult::Outcome::Failed);
        EXPECT_EQ(r.errorNumber, vdb::ErrEngine);
        // Also what the next round relies on: each attempt has to start from the same rows, or the
        // count of writes would shift.
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(TableChangeStamps.Works, stamp);
        EXPECT_FALSE(g_db.inTransaction());
    }
    // Two recording tables, the row, the score's delete and add, three child tables.
    EXPECT_EQ(n, 9);
    EXPECT_EQ(rowsOfKey(C, T), 0);
    // Fifteen rows against sixteen before: the grid's single row has replaced the two stored score
    // rows.
    EXPECT_EQ(rowsOfKey(q("Aalto"), q("Zzz")), 1 + 3 + 2 + 1 + 3 + 5);
}

TEST_F(WorkSave, AGenreAddedOnYes) {
    insert(q("Genres"), {{"Genre", "Symphony"}});
    EXPECT_TRUE(GenreExists(q("SYMPHONY")));
    EXPECT_FALSE(GenreExists(q("Serenade")));
    EXPECT_EQ(GenreAddQuestion(q("Serenade")),
              q("No matching Genre. Add Serenade to Genres Table?"));
    // The cached list is set by hand so that its content is known. AddGenre must put the new name
    // at its end, which is why Serenade is expected after Symphony and not in alphabetical order.
    GenreNames = {q("Symphony")};
    const TableStamp stamp = TableChangeStamps.Genres;
    AddGenre(q("Serenade"));
    EXPECT_TRUE(GenreExists(q("Serenade")));
    EXPECT_EQ(GenreNames, (QStringList{q("Symphony"), q("Serenade")}));
    EXPECT_GT(TableChangeStamps.Genres, stamp);
    // A genre already there, or one holding a refused character, adds nothing.
    const TableStamp added = TableChangeStamps.Genres;
    // The empty name is refused like the other two. The exception must come without the cached
    // list or the stamp having moved, or open windows would offer a genre the table does not hold.
    for (const char* g : {"symphony", "Se\"renade", ""}) {
        EXPECT_THROW(AddGenre(q(g)), vdb::Error) << g;
        EXPECT_EQ(GenreNames.size(), 2);
        EXPECT_EQ(TableChangeStamps.Genres, added);
    }
    // Symphony and Serenade; none of the refused names reached the table.
    EXPECT_EQ(column(q("Genres"), q("Genre")).size(), 2);
}

// The seek finds the work in any letter case, and for a title that is not there it answers false
// instead of throwing.
TEST_F(WorkSave, TheStoredWorkIsSoughtFirst) {
    EXPECT_TRUE(SeekStoredWork({q("brahms"), q("SYMPHONY 4")}));
    EXPECT_FALSE(SeekStoredWork({C, q("Symphony 9")}));
    EXPECT_EQ(StoredWorkMissingText(),
              q("Serious problems here. \nNoMatch when seeking Work record changed by edit.'"));
}

} // namespace
