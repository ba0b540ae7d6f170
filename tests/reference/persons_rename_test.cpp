// Saving a person and carrying a new name into every table that repeats it, all at once.
#include <gtest/gtest.h>

#include "persons_catalogue.h"
#include "reference/PersonRename.h"

namespace persons_test {
namespace {

// One place where a person's name is repeated. The tests loop over arrays of these, so a further
// table that repeats a name needs an entry here as well as rows in seed().
struct NameTable {
    const char* table;
    const char* field;
    int rows; // rows of the renamed person seeded below
};

// The counts are Dvorak's rows in seed(). They are compared exactly, so a change to the seeded
// data has to be matched here.
const NameTable kComposerTables[] = {
    {"ComposerNotes", "Composer", 2},
    {"Works", "Composer", 2},
    {"WorkScore", "Composer", 1},
    {"Movements", "Composer", 2},
    {"WorkNotes", "Composer", 1},
    {"RecordingSelections", "Composer", 2},
    {"RecordingArtistSelections", "Composer", 2},
};

// RecordingArtistSelections is in both arrays because it repeats the composer and the artist in
// separate columns. Kubelik's three rows there are selections 1 and 2 of R1 and selection 1 of R2.
const NameTable kArtistTables[] = {
    {"ArtistNotes", "ArtistName", 2},
    {"RecordingArtists", "ArtistName", 2},
    {"RecordingArtistSelections", "ArtistName", 3},
};

// Seeds a small catalogue and runs saves and cascades against it. The checks count exact names per
// table, or compare whole columns taken before and after a save that must fail.
class PersonsRename : public PersonsCatalogue {
protected:
    // Two composers and two artists, each spread over every table that names them; the
    // second of each ("Brahms", "Zoe") must never be touched.
    void seed() {
        // Only Dvorak gets a short name, which lets the rollback test notice a person row that was
        // changed and not restored.
        insert("Composers", {{"ComposerName", "Dvorak"}, {"ShortName", "Dv"}, {"BornYr", 1841}});
        insert("Composers", {{"ComposerName", "Brahms"}});
        // Both composers get identical child rows, down to the titles, so only the composer name
        // tells them apart. A cascade that matched on anything else would change Brahms's counts.
        for (const char* c : {"Dvorak", "Brahms"}) {
            insert("ComposerNotes", {{"Composer", c}, {"Title", "Life"}, {"Notes", "x"}});
            insert("ComposerNotes", {{"Composer", c}, {"Title", "Letters"}, {"Notes", "y"}});
            insert("Works", {{"Composer", c}, {"Title", "Symphony 9"}});
            insert("Works", {{"Composer", c}, {"Title", "Cello Concerto"}});
            insert("WorkScore", {{"Composer", c},
                                 {"WorkTitle", "Symphony 9"},
                                 {"Instrument", "Orchestra"},
                                 {"Role", "Ensemble"}});
            insert("Movements",
                   {{"Composer", c}, {"WorkTitle", "Symphony 9"}, {"Sequence", 1}, {"Level", 1}});
            insert("Movements",
                   {{"Composer", c}, {"WorkTitle", "Symphony 9"}, {"Sequence", 2}, {"Level", 1}});
            insert("WorkNotes", {{"Composer", c},
                                 {"WorkTitle", "Symphony 9"},
                                 {"Title", "Premiere"},
                                 {"Notes", "z"}});
        }
        insert("Artists", {{"ArtistName", "Kubelik"}});
        insert("Artists", {{"ArtistName", "Zoe"}});
        insert("ArtistNotes", {{"ArtistName", "Kubelik"}, {"Title", "Life"}, {"Notes", "x"}});
        insert("ArtistNotes", {{"ArtistName", "Kubelik"}, {"Title", "Exile"}, {"Notes", "y"}});
        insert("ArtistNotes", {{"ArtistName", "Zoe"}, {"Title", "Life"}, {"Notes", "x"}});
        // Two recordings; Kubelik conducts on both, and plays twice on the second.
        const struct {
            const char* id;
            int seq;
            const char* artist;
            const char* instrument;
        } artists[] = {{"R1", 0, "Kubelik", "Conductor"},
                       {"R1", 1, "Zoe", "Cello"},
                       {"R2", 0, "Zoe", "Piano"},
                       {"R2", 1, "Kubelik", "Conductor"}};
        for (const auto& a : artists)
            insert("RecordingArtists", {{"Label", "DG"},
                                        {"ID", a.id},
                                        {"Seq", a.seq},
                                        {"ArtistName", a.artist},
                                        {"Instrument", a.instrument},
                                        {"Role", " "}});
        // Each row must agree with the data around it: id and seq pick the artist and instrument
        // from the array above, and sel picks the composer, 1 for Dvorak and 2 for Brahms, as in
        // RecordingSelections below.
        const struct {
            const char* id;
            int seq;
            int sel;
            const char* artist;
            const char* instrument;
            const char* composer;
        } assigned[] = {{"R1", 0, 1, "Kubelik", "Conductor", "Dvorak"},
                        {"R1", 0, 2, "Kubelik", "Conductor", "Brahms"},
                        {"R1", 1, 2, "Zoe", "Cello", "Brahms"},
                        {"R2", 1, 1, "Kubelik", "Conductor", "Dvorak"},
                        {"R2", 0, 2, "Zoe", "Piano", "Brahms"}};
        for (const char* id : {"R1", "R2"}) {
            insert("RecordingSelections", {{"Label", "DG"},
                                           {"ID", id},
                                           {"WorkSequence", 1},
                                           {"Composer", "Dvorak"},
                                           {"Title", "Symphony 9"}});
            insert("RecordingSelections", {{"Label", "DG"},
                                           {"ID", id},
                                           {"WorkSequence", 2},
                                           {"Composer", "Brahms"},
                                           {"Title", "Symphony 9"}});
        }
        for (const auto& a : assigned)
            insert("RecordingArtistSelections", {{"Label", "DG"},
                                                 {"ID", a.id},
                                                 {"Seq", a.seq},
                                                 {"WorkSequence", a.sel},
                                                 {"ArtistName", a.artist},
                                                 {"Instrument", a.instrument},
                                                 {"Composer", a.composer},
                                                 {"Title", "Symphony 9"}});
    }

    // Lets one test seed several times. Without it the second seed() would meet the Brahms and Zoe
    // rows left by the first, and the row counts would no longer match the arrays.
    void clearAll() {
        for (const char* t : {"Composers", "ComposerNotes", "Works", "WorkScore", "Movements",
                              "WorkNotes", "RecordingSelections", "RecordingArtistSelections",
                              "Artists", "ArtistNotes", "RecordingArtists"})
            db.execute(QStringLiteral("DELETE FROM \"%1\"").arg(QString::fromLatin1(t)));
    }

    // Everything the cascades may touch, to prove a failed save left it all alone.
    QList<QStringList> everything() {
        // The result holds one list per column. ShortName is included because a failing save also
        // carries a new short name, which must be undone together with the name.
        QList<QStringList> all{column("Composers", "ComposerName"),
                               column("Composers", "ShortName"), column("Artists", "ArtistName")};
        // RecordingArtistSelections is read in both loops, once for its Composer column and once
        // for its ArtistName column.
        for (const NameTable& t : kComposerTables)
            all << column(t.table, t.field);
        for (const NameTable& t : kArtistTables)
            all << column(t.table, t.field);
        return all;
    }

    // Fills only the name and short name; the other boxes stay as a default PersonFields leaves
    // them.
    PersonFields person(const QString& name, const QString& shortName = QString()) {
        PersonFields f;
        f[pfName] = name;
        f[pfShortName] = shortName;
        return f;
    }
};

// Renaming changes the very value the rows are found by, so a renamed row may move ahead of or
// behind the rows still to be done. The three names try each direction.
TEST_F(PersonsRename, ComposerNameReachesAllSevenTablesWhereverItSorts) {
    // Before the old name, after it, and beside it (accents sort by their base letter).
    for (const QString& newName :
         {QStringLiteral("Antonin Dvorak"), QStringLiteral("Zdenek"), QStringLiteral("Dvořák")}) {
        SCOPED_TRACE(newName.toStdString());
        // The previous pass has already renamed Dvorak, so each name starts again from freshly
        // seeded tables.
        clearAll();
        seed();
        // Brahms's counts are read from the tables because they differ from Dvorak's:
        // RecordingArtistSelections holds three Brahms rows against two for Dvorak.
        QList<int> others;
        for (const NameTable& t : kComposerTables)
            others << exactly(t.table, t.field, QStringLiteral("Brahms"));
        // The name goes in with two blanks before it and one after. The exact matches below
        // therefore also show that it is trimmed before it reaches the person row and the cascade.
        SavePersonRow(
            PersonKind::Composer, PersonSaveMode::Edit, QStringLiteral("Dvorak"),
            person(QStringLiteral("  ") + newName + QStringLiteral(" "), QStringLiteral("Dv")),
            true);
        EXPECT_FALSE(g_db.inTransaction());
        EXPECT_EQ(exactly("Composers", "ComposerName", newName), 1);
        EXPECT_EQ(exactly("Composers", "ComposerName", QStringLiteral("Dvorak")), 0);
        // An index is used because others[i] holds the Brahms count for kComposerTables[i].
        for (int i = 0; i < int(std::size(kComposerTables)); ++i) {
            const NameTable& t = kComposerTables[i];
            EXPECT_EQ(exactly(t.table, t.field, QStringLiteral("Dvorak")), 0) << t.table;
            // No old name left means no row was skipped; the exact count of new names means none
            // was lost or added on the way.
            EXPECT_EQ(exactly(t.table, t.field, newName), t.rows) << t.table;
            EXPECT_EQ(exactly(t.table, t.field, QStringLiteral("Brahms")), others[i]) << t.table;
        }
    }
}

TEST_F(PersonsRename, ArtistNameReachesAllThreeTablesWhereverItSorts) {
    // Abbado sorts before both artists and Zubin after both, so the second rename carries
    // Kubelik's rows past Zoe's.
    for (const QString& newName : {QStringLiteral("Abbado"), QStringLiteral("Zubin")}) {
        SCOPED_TRACE(newName.toStdString());
        clearAll();
        seed();
        SavePersonRow(PersonKind::Artist, PersonSaveMode::Edit, QStringLiteral("Kubelik"),
                      person(newName), true);
        EXPECT_EQ(exactly("Artists", "ArtistName", newName), 1);
        for (const NameTable& t : kArtistTables) {
            EXPECT_EQ(exactly(t.table, t.field, QStringLiteral("Kubelik")), 0) << t.table;
            EXPECT_EQ(exactly(t.table, t.field, newName), t.rows) << t.table;
        }
        // Zoe plays on both recordings, at Seq 1 on R1 and Seq 0 on R2, and keeps both rows.
        EXPECT_EQ(exactly("RecordingArtists", "ArtistName", QStringLiteral("Zoe")), 2);
    }
}

// Here the cascades are called directly, without SavePersonRow. When only the case changes, a
// lookup that ignores case still finds the row after it is rewritten, so a loop that ran until no
// old name was left would not end.
TEST_F(PersonsRename, ACaseOnlyCascadeRewritesEachRowOnceInPlace) {
    seed();
    RenameComposerEverywhere(QStringLiteral("Dvorak"), QStringLiteral("DVORAK"));
    // The old name is given in lower case although the rows say Kubelik, which shows that the
    // cascade finds its rows whatever their case.
    RenameArtistEverywhere(QStringLiteral("kubelik"), QStringLiteral("KUBELIK"));
    for (const NameTable& t : kComposerTables)
        EXPECT_EQ(exactly(t.table, t.field, QStringLiteral("DVORAK")), t.rows) << t.table;
    for (const NameTable& t : kArtistTables)
        EXPECT_EQ(exactly(t.table, t.field, QStringLiteral("KUBELIK")), t.rows) << t.table;
    // The person rows are the caller's: the cascade leaves them as they were.
    EXPECT_EQ(exactly("Composers", "ComposerName", QStringLiteral("Dvorak")), 1);
}

TEST_F(PersonsRename, ARenameCascadeJoinsAnOpenTransaction) {
    seed();
    {
        // Nothing commits tx, so leaving the block undoes the cascade. That works only if the
        // cascade takes part in this transaction and leaves the commit to its caller.
        vdb::ScopedTransaction tx(g_db);
        RenameComposerEverywhere(QStringLiteral("Dvorak"), QStringLiteral("Zdenek"));
        EXPECT_TRUE(g_db.inTransaction()); // not committed behind the caller's back
    }                                      // rolled back
    // Two Dvorak works are back, the number seeded.
    EXPECT_EQ(exactly("Works", "Composer", QStringLiteral("Dvorak")), 2);
}

// A failure anywhere in the save, from the person row to the last cascaded row, used to
// leave the renamed person with works and recordings under the old name.
TEST_F(PersonsRename, AFailureAtAnyWriteLeavesEveryTableAsItWas) {
    seed();
    // The snapshot is taken once, before any fault. It serves every pass because each failed save
    // has to restore exactly this state.
    const QList<QStringList> before = everything();
    // The person row, then one statement for each of the seven tables that repeat the name.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // The fault is armed anew for each pass and hits the nth write: n = 1 stops the save at
        // the first one, n = 8 after seven have gone through. Dvorak must still exist for the next
        // pass, so a rollback that failed would upset the later passes as well.
        vdb::failNthWrite(n, vdb::ErrEngine);
        EXPECT_THROW(
            SavePersonRow(PersonKind::Composer, PersonSaveMode::Edit, QStringLiteral("Dvorak"),
                          person(QStringLiteral("Zdenek"), QStringLiteral("New short")), true),
            vdb::Error);
        // Injected faults are cleared before the checks, so that nothing left over can disturb
        // later database work.
        vdb::clearInjectedFaults();
        // A transaction left open would swallow the next save, so it has to be closed even when
        // the save throws.
        EXPECT_FALSE(g_db.inTransaction());
        EXPECT_EQ(everything(), before);
    }
    // With nothing injected the same save goes through: the 8 writes above were all of it.
    SavePersonRow(PersonKind::Composer, PersonSaveMode::Edit, QStringLiteral("Dvorak"),
                  person(QStringLiteral("Zdenek")), true);
    // This is the last table in kComposerTables, and both of Dvorak's rows in it carry the new
    // name.
    EXPECT_EQ(exactly("RecordingArtistSelections", "Composer", QStringLiteral("Zdenek")), 2);
}

// Follows one new composer from the boxes to the stored record and back to the boxes, then tries
// two saves that must be refused with their own error numbers.
TEST_F(PersonsRename, NewAndEditWriteTheBoxesAndRefuseDuplicatesAndMissingRows) {
    seed();
    PersonFields f = person(QStringLiteral(" Smetana "), QStringLiteral(" Sm "));
    // The trailing blank is deliberate: the state is stored as typed, while the name and short
    // name lose their outer blanks.
    f[pfBornState] = QStringLiteral("B ");
    // Date parts are typed as text and stored as numbers, so "03" becomes 3 and is shown again as
    // "3", without the zero.
    f[pfBornMo] = QStringLiteral("03");
    f[pfBornDay] = QStringLiteral("2");
    f[pfBornYr] = QStringLiteral("1824");
    f[pfNationality] = QStringLiteral("   ");
    SavePersonRow(PersonKind::Composer, PersonSaveMode::New, QString(), f, false);
    // The lookup ignores case and leaves the table on the record it found. The field() reads below
    // depend on that position, hence ASSERT rather than EXPECT.
    ASSERT_TRUE(FindPersonRecord(g_tblComposers, QStringLiteral("smetana")));
    EXPECT_EQ(g_tblComposers.field(QStringLiteral("ComposerName")).toString(),
              QStringLiteral("Smetana"));
    EXPECT_EQ(g_tblComposers.field(QStringLiteral("ShortName")).toString(), QStringLiteral("Sm"));
    EXPECT_EQ(g_tblComposers.field(QStringLiteral("BornState")).toString(), QStringLiteral("B "));
    EXPECT_EQ(g_tblComposers.field(QStringLiteral("BornMo")).toInt(), 3);
    // A box that was not filled in is stored as Null, for numbers and text alike.
    EXPECT_TRUE(g_tblComposers.field(QStringLiteral("DiedYr")).isNull());
    EXPECT_TRUE(g_tblComposers.field(QStringLiteral("BornCity")).isNull());
    // A box of blanks is not empty: it writes an empty text, not Null.
    EXPECT_FALSE(g_tblComposers.field(QStringLiteral("Nationality")).isNull());
    const PersonFields shown = ReadPersonFields(g_tblComposers, PersonKind::Composer);
    EXPECT_EQ(shown[pfBornMo], QStringLiteral("3"));
    EXPECT_EQ(shown[pfDiedYr], QString());

    // This row is inserted directly, without SavePersonRow, to have a stored 0 next to columns
    // that were given no value.
    insert("Composers", {{"ComposerName", "Suk"}, {"BornDay", 0}});
    // Moves the table from Smetana to Suk; ReadPersonFields reads whichever record is current.
    ASSERT_TRUE(FindPersonRecord(g_tblComposers, QStringLiteral("Suk")));
    const PersonFields suk = ReadPersonFields(g_tblComposers, PersonKind::Composer);
    EXPECT_EQ(suk[pfBornDay], QStringLiteral("0")); // a stored 0 is shown, Null is not
    EXPECT_EQ(suk[pfShortName], QString());
    EXPECT_EQ(suk[pfBornYr], QString());

    // BRAHMS differs from the seeded Brahms only in case and still counts as a duplicate key. A
    // try block is used instead of EXPECT_THROW because the error number has to be read as well.
    try {
        SavePersonRow(PersonKind::Composer, PersonSaveMode::New, QString(),
                      person(QStringLiteral("BRAHMS")), false);
        ADD_FAILURE() << "a second Brahms was saved";
    } catch (const vdb::Error& e) {
        EXPECT_EQ(e.number(), vdb::ErrDuplicateKey);
    }
    // An edit must find its row under the old name. With no Nobody to find, it fails instead of
    // adding X as a new artist.
    try {
        SavePersonRow(PersonKind::Artist, PersonSaveMode::Edit, QStringLiteral("Nobody"),
                      person(QStringLiteral("X")), true);
        ADD_FAILURE() << "an edit of a missing row was saved";
    } catch (const vdb::Error& e) {
        EXPECT_EQ(e.number(), vdb::ErrNoCurrentRecord);
    }
    // Neither refused save may leave its transaction open.
    EXPECT_FALSE(g_db.inTransaction());
    EXPECT_EQ(exactly("Artists", "ArtistName", QStringLiteral("X")), 0);
}

} // namespace
} // namespace persons_test
