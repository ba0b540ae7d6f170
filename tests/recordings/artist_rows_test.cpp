// Adding, changing and removing one artist row of a recording: the position Seq comes from
// the table, a new artist plays on every selection, a rename carries into the artist's own
// assignments and nowhere else, a duplicate writes nothing, and a failure at any write
// leaves both tables as they were.
#include <gtest/gtest.h>

#include "artist_data_catalogue.h"
#include "recordings/RecordingArtistRows.h"

namespace {

using artist_data_test::ArtistDataCatalogue;

// Two recordings with neighbouring keys are filled before each test, so a change whose key range
// runs past 100 shows up in the rows of 101. The three artists of DG 100 hold different numbers of
// assignments (three, two and one), which makes the expected rows and write counts tell the
// artists apart.
class ArtistRows : public ArtistDataCatalogue {
protected:
    // DG 100: three selections, Anna, Bea and Carl at 0 to 2, each on the selections given;
    // DG 101, whose key sorts right after it, has Anna at 0 on its one selection.
    void SetUp() override {
        ArtistDataCatalogue::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this check is
        // needed to keep the inserts below from running on a catalogue that was not set up.
        if (HasFatalFailure())
            return;
        selection("DG", "100", 1, "Bach", "Mass");
        selection("DG", "100", 2, "Bach", "Cantata");
        selection("DG", "100", 3, "Haydn", "Creation");
        artist("DG", "100", 0, "Anna", "Violin", "Solo");
        artist("DG", "100", 1, "Bea", "Cello");
        artist("DG", "100", 2, "Carl", "Piano");
        // Each pair is Seq and selection number: Anna on 1, 2 and 3, Bea on 1 and 3, Carl on 2.
        // The first pair names its type because bare braces alone would give the loop nothing to
        // deduce from.
        for (const auto& [seq, ws] : {std::pair{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 3}, {2, 2}})
            assign("DG", "100", seq, ws);
        selection("DG", "101", 1, "Bach", "Mass");
        artist("DG", "101", 0, "Anna", "Violin");
        assign("DG", "101", 0, 1);
    }
};

TEST_F(ArtistRows, AFourthArtistGoesLastAndPlaysOnEverySelection) {
    const QStringList otherBefore = assignmentsOf("DG", "101");
    // The blanks around " Dora " and "Harp " are trimmed before storing, while the empty role is
    // stored as one blank. Seq 0 to 2 are taken, so the new row reads "3,Dora,Harp, ".
    EXPECT_EQ(AddRecordingArtist("DG", "100",
                                 {QStringLiteral(" Dora "), QStringLiteral("Harp "), QString()}),
              ArtistRowSave::Saved);
    EXPECT_EQ(artistsOf("DG", "100").last(), QStringLiteral("3,Dora,Harp, "));
    QStringList dora;
    // The lines begin with Seq and selection number. The comma belongs to the prefix, as a bare
    // "3" would also match a Seq such as 30.
    for (const QString& a : assignmentsOf("DG", "100"))
        if (a.startsWith(QStringLiteral("3,")))
            dora << a;
    // Composer and title are taken from each selection's own row, so the third line carries Haydn
    // and not the Bach of the first two.
    EXPECT_EQ(dora, (QStringList{QStringLiteral("3,1,Dora,Harp,Bach,Mass"),
                                 QStringLiteral("3,2,Dora,Harp,Bach,Cantata"),
                                 QStringLiteral("3,3,Dora,Harp,Haydn,Creation")}));
    EXPECT_EQ(assignmentsOf("DG", "101"), otherBefore);
}

// The position is the number of rows the recording holds, whatever a grid shows; a
// recording without artists or selections gets Seq 0 and no assignment.
TEST_F(ArtistRows, TheNewPositionIsCountedInTheTableOfThatRecordingOnly) {
    // DG 101 holds one artist, so Bea gets Seq 1; a count that also took in the three of DG 100
    // would give 4.
    EXPECT_EQ(AddRecordingArtist(
                  "DG", "101",
                  {QStringLiteral("Bea"), QStringLiteral("Cello"), QStringLiteral("Ensemble")}),
              ArtistRowSave::Saved);
    EXPECT_EQ(artistsOf("DG", "101"), (QStringList{QStringLiteral("0,Anna,Violin, "),
                                                   QStringLiteral("1,Bea,Cello,Ensemble")}));
    EXPECT_EQ(
        AddRecordingArtist("EMI", "7", {QStringLiteral("Bea"), QStringLiteral("Cello"), QString()}),
        ArtistRowSave::Saved);
    EXPECT_EQ(artistsOf("EMI", "7"), QStringList{QStringLiteral("0,Bea,Cello, ")});
    EXPECT_TRUE(assignmentsOf("EMI", "7").isEmpty());
}

TEST_F(ArtistRows, ARoleAloneChangesTheArtistRowAndNoAssignment) {
    const QStringList before = assignmentsOf("DG", "100");
    // The snapshot is the row as it stood when the edit began. Against it the new boxes differ in
    // letter case and role only, which does not count as a rename: the artist row takes "bea" and
    // "cello", the assignments keep "Bea" and "Cello".
    const ArtistRowFields snapshot{QStringLiteral("Bea"), QStringLiteral("Cello"), QString()};
    EXPECT_EQ(EditRecordingArtist("DG", "100", 1, snapshot,
                                  {QStringLiteral("bea"), QStringLiteral("cello"),
                                   QStringLiteral("Ensemble member")}),
              ArtistRowSave::Saved);
    EXPECT_EQ(artistsOf("DG", "100").at(1), QStringLiteral("1,bea,cello,Ensemble member"));
    EXPECT_EQ(assignmentsOf("DG", "100"), before);
}

// A rename reaches every assignment of the row, and neither the assignments of the next
// artist nor those of the recording that sorts after it.
TEST_F(ArtistRows, ARenameCarriesIntoTheRowsOwnAssignmentsOnly) {
    const QStringList other = assignmentsOf("DG", "101");
    const ArtistRowFields snapshot{QStringLiteral("Bea"), QStringLiteral("Cello"), QString()};
    EXPECT_EQ(EditRecordingArtist("DG", "100", 1, snapshot,
                                  {QStringLiteral("Berta"), QStringLiteral("Viola"), QString()}),
              ArtistRowSave::Saved);
    EXPECT_EQ(artistsOf("DG", "100").at(1), QStringLiteral("1,Berta,Viola, "));
    // The fixture's assignments all read Bach and Mass, even where selections 2 and 3 say
    // otherwise. They stay so here: a rename replaces artist and instrument and does not refresh
    // composer or title.
    EXPECT_EQ(assignmentsOf("DG", "100"),
              (QStringList{QStringLiteral("0,1,Anna,Violin,Bach,Mass"),
                           QStringLiteral("0,2,Anna,Violin,Bach,Mass"),
                           QStringLiteral("0,3,Anna,Violin,Bach,Mass"),
                           QStringLiteral("1,1,Berta,Viola,Bach,Mass"),
                           QStringLiteral("1,3,Berta,Viola,Bach,Mass"),
                           QStringLiteral("2,2,Carl,Piano,Bach,Mass")}));
    EXPECT_EQ(assignmentsOf("DG", "101"), other);
}

// The position kept when Edit filled the boxes decides the row, not the grid's current row,
// which a reload may have moved onto another artist meanwhile.
TEST_F(ArtistRows, AnEditAfterTheGridReloadedChangesItsOwnRow) {
    const QList<RecordingArtistRow> grid = LoadRecordingArtists("DG", "100");
    const int current = 2; // Edit on Carl's row
    // Seq is copied out before the reload, because the row index means nothing once the cursor has
    // moved. With the cursor back on row 0, an edit by current row would overwrite Anna instead of
    // Carl.
    const int16_t kept = grid.at(current).seq;
    const ArtistRowFields snapshot{grid.at(current).artist, grid.at(current).instrument,
                                   grid.at(current).role};
    // The reload puts the grid's cursor back on its first row.
    ASSERT_EQ(LoadRecordingArtists("DG", "100").first().artist, QStringLiteral("Anna"));
    EXPECT_EQ(EditRecordingArtist("DG", "100", kept, snapshot,
                                  {QStringLiteral("Carl"), QStringLiteral("Organ"), QString()}),
              ArtistRowSave::Saved);
    EXPECT_EQ(artistsOf("DG", "100"),
              (QStringList{QStringLiteral("0,Anna,Violin,Solo"), QStringLiteral("1,Bea,Cello, "),
                           QStringLiteral("2,Carl,Organ, ")}));
}

TEST_F(ArtistRows, ADuplicateArtistAndInstrumentWritesNothing) {
    const QStringList before = bothTables();
    // Artist and instrument together must be unique within a recording, compared without regard to
    // letter case. The role plays no part: "Ensemble" against Anna's stored "Solo" is still a
    // duplicate. Anna with another instrument is accepted, as the last add of this test shows.
    EXPECT_EQ(AddRecordingArtist(
                  "DG", "100",
                  {QStringLiteral("anna"), QStringLiteral("VIOLIN"), QStringLiteral("Ensemble")}),
              ArtistRowSave::Duplicate);
    EXPECT_EQ(bothTables(), before);
    // An edit is held to the same rule against the other rows: Bea at Seq 1 may not become the
    // Carl and Piano already at Seq 2.
    EXPECT_EQ(EditRecordingArtist("DG", "100", 1,
                                  {QStringLiteral("Bea"), QStringLiteral("Cello"), QString()},
                                  {QStringLiteral("Carl"), QStringLiteral("Piano"), QString()}),
              ArtistRowSave::Duplicate);
    EXPECT_EQ(bothTables(), before);
    // The handles are usable again: no edit or add is left pending.
    EXPECT_EQ(AddRecordingArtist("DG", "100",
                                 {QStringLiteral("Anna"), QStringLiteral("Viola"), QString()}),
              ArtistRowSave::Saved);
}

TEST_F(ArtistRows, BoxesNoStoredRowMayHoldAreRefusedBeforeAnyWrite) {
    struct Case {
        ArtistRowFields boxes;
        ArtistRowSave answer;
    };
    // A name of blanks only counts as blank, and an empty role is allowed. Tab, bar, backslash and
    // double quote are refused, whichever of the three boxes holds them.
    const Case cases[] = {
        {{QStringLiteral("  "), QStringLiteral("Harp"), QString()}, ArtistRowSave::BlankArtist},
        {{QStringLiteral("Dora"), QString(), QString()}, ArtistRowSave::BlankInstrument},
        {{QStringLiteral("Do\tra"), QStringLiteral("Harp"), QString()},
         ArtistRowSave::InvalidCharacter},
        {{QStringLiteral("Dora"), QStringLiteral("Harp|Lute"), QString()},
         ArtistRowSave::InvalidCharacter},
        {{QStringLiteral("Dora"), QStringLiteral("Harp"), QStringLiteral("So\\lo")},
         ArtistRowSave::InvalidCharacter},
        {{QStringLiteral("\"Dora\""), QStringLiteral("Harp"), QString()},
         ArtistRowSave::InvalidCharacter},
    };
    const QStringList before = bothTables();
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (c.boxes.artist + u'/' + c.boxes.instrument + u'/' + c.boxes.role).toStdString());
        // Add and edit must give the same answer for the same boxes, so each case goes through
        // both. The tables are compared once after the loop, which covers all twelve calls.
        EXPECT_EQ(AddRecordingArtist("DG", "100", c.boxes), c.answer);
        EXPECT_EQ(EditRecordingArtist("DG", "100", 1,
                                      {QStringLiteral("Bea"), QStringLiteral("Cello"), QString()},
                                      c.boxes),
                  c.answer);
    }
    EXPECT_EQ(bothTables(), before);
}

TEST_F(ArtistRows, AnEditOfARowNoLongerThereFailsAndWritesNothing) {
    const QStringList before = bothTables();
    try {
        // DG 100 ends at Seq 2, so no row has Seq 5. This is reported by an exception and not by
        // an ArtistRowSave value, so callers must be ready for both.
        EditRecordingArtist("DG", "100", 5, {QStringLiteral("Bea"), QStringLiteral("Cello"), {}},
                            {QStringLiteral("Bea"), QStringLiteral("Viola"), {}});
        // Reached only when the call returns normally; without it a missing exception would let
        // the test pass. The failure is not fatal, so the tables are still compared below.
        ADD_FAILURE() << "no error";
    } catch (const vdb::Error& e) {
        EXPECT_EQ(e.number(), int(vdb::ErrNoCurrentRecord));
    }
    EXPECT_EQ(bothTables(), before);
}

TEST_F(ArtistRows, DeletingTheSecondArtistClosesUpBothTables) {
    // Bea's row and her two assignments go, and Carl moves from Seq 2 to 1 in both tables. If only
    // one table were renumbered, his assignment would point at a position no artist holds.
    DeleteArtistRow("DG", "100", 1);
    EXPECT_EQ(artistsOf("DG", "100"), (QStringList{QStringLiteral("0,Anna,Violin,Solo"),
                                                   QStringLiteral("1,Carl,Piano, ")}));
    EXPECT_EQ(assignmentsOf("DG", "100"),
              (QStringList{QStringLiteral("0,1,Anna,Violin,Bach,Mass"),
                           QStringLiteral("0,2,Anna,Violin,Bach,Mass"),
                           QStringLiteral("0,3,Anna,Violin,Bach,Mass"),
                           QStringLiteral("1,2,Carl,Piano,Bach,Mass")}));
    EXPECT_EQ(artistsOf("DG", "101").size(), 1);
}

TEST_F(ArtistRows, AFailureAtAnyWriteOfAddEditOrDeleteLeavesBothTablesAsTheyWere) {
    // failEachWrite returns the number of writes the action needs, and the action has gone through
    // by the time it returns. The three steps therefore build on each other: Dora is at Seq 3 when
    // Bea is renamed, and both changes are in place for the delete.
    const int addWrites = failEachWrite([] {
        AddRecordingArtist("DG", "100", {QStringLiteral("Dora"), QStringLiteral("Harp"), {}});
    });
    EXPECT_EQ(addWrites, 4); // the artist and three assignments
    const int editWrites = failEachWrite([] {
        EditRecordingArtist("DG", "100", 1, {QStringLiteral("Bea"), QStringLiteral("Cello"), {}},
                            {QStringLiteral("Berta"), QStringLiteral("Viola"), {}});
    });
    EXPECT_EQ(editWrites, 3); // the artist and its two assignments
    const int deleteWrites = failEachWrite([] { DeleteArtistRow("DG", "100", 0); });
    // Anna's row and three assignments make four writes, and the three artists behind her each
    // move up by one. Their assignments have to follow too, so this is a lower bound and not an
    // exact count.
    EXPECT_GE(deleteWrites, 4 + 3);
    // Berta at Seq 0 proves that the rename and the delete both took effect in the end.
    EXPECT_EQ(artistsOf("DG", "100").first(), QStringLiteral("0,Berta,Viola, "));
}

TEST(RoleShortForms, ThreeRolesShowShortAndTurnBack) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // "ensemble member" is recognised in lower case, while a role without a short form, the single
    // blank included, comes back unchanged.
    for (const Case& c : {Case{"Solo", "Solo"},
                          {"Ensemble", "Ens"},
                          {"ensemble member", "Mem"},
                          {"Accompanist", "Accompanist"},
                          {" ", " "}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(RoleShortForm(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(RoleFromShortForm(QStringLiteral("Ens")), QStringLiteral("Ensemble"));
    EXPECT_EQ(RoleFromShortForm(QStringLiteral("Mem")), QStringLiteral("Ensemble member"));
    EXPECT_EQ(RoleFromShortForm(QStringLiteral(" Solo ")), QStringLiteral("Solo"));
    // Turning back trims, so the blank shown for a missing role becomes an empty string and not
    // the one blank that is stored. The two directions are not exact inverses.
    EXPECT_EQ(RoleFromShortForm(QStringLiteral(" ")), QString());
}

} // namespace
