// The order of a recording's artists: the list lines, moves up and down through the
// position table, and the save that renumbers Seq in both tables through Seq + 10000 in
// one transaction.
#include <gtest/gtest.h>

#include "artist_data_catalogue.h"
#include "recordings/ArtistOrder.h"

namespace {

using artist_data_test::ArtistDataCatalogue;

class Order : public ArtistDataCatalogue {
protected:
    // DG 100: Anna (0) on three selections, Bea (1) on none, Carl (2) on one; DG 101 sorts
    // after it with one artist.
    void SetUp() override {
        ArtistDataCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        artist("DG", "100", 0, "Anna", "Violin", "Solo");
        artist("DG", "100", 1, "Bea", "Cello");
        artist("DG", "100", 2, "Carl", "Piano", "Accompanist");
        for (int ws = 1; ws <= 3; ++ws)
            assign("DG", "100", 0, ws);
        assign("DG", "100", 2, 2);
        artist("DG", "101", 0, "Dora", "Harp");
        assign("DG", "101", 0, 1);
    }
    QStringList seqOfArtists() {
        return query(QStringLiteral("SELECT ArtistName, Seq FROM RecordingArtistSelections "
                                    "WHERE Label = 'DG' AND ID = '100' ORDER BY ArtistName, "
                                    "WorkSequence"));
    }
};

TEST_F(Order, TheListReadsNameInstrumentAndRole) {
    insert("RecordingArtists", {{"Label", "EMI"},
                                {"ID", "1"},
                                {"Seq", 0},
                                {"ArtistName", "Eva"},
                                {"Instrument", "Lute"}}); // no role at all
    EXPECT_EQ(
        LoadArtistOrder("DG", "100").lines,
        (QStringList{QStringLiteral("Anna \\ Violin \\ Solo"), QStringLiteral("Bea \\ Cello \\  "),
                     QStringLiteral("Carl \\ Piano \\ Accompanist")}));
    EXPECT_EQ(LoadArtistOrder("EMI", "1").lines, QStringList{QStringLiteral("Eva \\ Lute")});
}

TEST_F(Order, MovesAtTheEndsOrWithNothingHighlightedChangeNothing) {
    ArtistOrder o = LoadArtistOrder("DG", "100");
    const ArtistOrder before = o;
    EXPECT_FALSE(o.moveUp(0));
    EXPECT_FALSE(o.moveDown(2));
    EXPECT_FALSE(o.moveUp(-1));
    EXPECT_FALSE(o.moveDown(-1));
    EXPECT_EQ(o.lines, before.lines);
    EXPECT_EQ(o.position, before.position);
    EXPECT_FALSE(o.anyMoved());
}

// The last of three moved to the top: the artists that held 2, 0, 1 get 0, 1, 2 in both
// tables, Bea without any assignment included, and the next recording keeps its own.
TEST_F(Order, TheLastArtistMovedToTheTopRenumbersBothTables) {
    const QStringList other = assignmentsOf("DG", "101");
    ArtistOrder o = LoadArtistOrder("DG", "100");
    ASSERT_TRUE(o.moveUp(2));
    ASSERT_TRUE(o.moveUp(1));
    EXPECT_EQ(o.lines.first(), QStringLiteral("Carl \\ Piano \\ Accompanist"));
    EXPECT_EQ(o.position, (QList<int>{1, 2, 0}));
    SaveArtistOrder("DG", "100", o);
    EXPECT_EQ(artistsOf("DG", "100"),
              (QStringList{QStringLiteral("0,Carl,Piano,Accompanist"),
                           QStringLiteral("1,Anna,Violin,Solo"), QStringLiteral("2,Bea,Cello, ")}));
    EXPECT_EQ(seqOfArtists(), (QStringList{QStringLiteral("Anna,1"), QStringLiteral("Anna,1"),
                                           QStringLiteral("Anna,1"), QStringLiteral("Carl,0")}));
    EXPECT_EQ(assignmentsOf("DG", "101"), other);
}

TEST_F(Order, DownAndBackUpWritesNothing) {
    ArtistOrder o = LoadArtistOrder("DG", "100");
    ASSERT_TRUE(o.moveDown(0));
    ASSERT_TRUE(o.moveUp(1));
    EXPECT_FALSE(o.anyMoved());
    const QStringList before = bothTables();
    vdb::failNthWrite(1, vdb::ErrEngine); // any write would fail the save
    SaveArtistOrder("DG", "100", o);
    EXPECT_EQ(bothTables(), before);
}

// Whichever write of the four passes fails, both tables are as before and no temporary
// number is left behind.
TEST_F(Order, AFailureInAnyPassLeavesBothTablesAsBefore) {
    ArtistOrder o = LoadArtistOrder("DG", "100");
    ASSERT_TRUE(o.moveUp(2));
    ASSERT_TRUE(o.moveUp(1));
    EXPECT_EQ(failEachWrite([&] { SaveArtistOrder("DG", "100", o); }),
              3 + 3 + 4 + 4); // every artist moved: two passes each over artists and rows
    EXPECT_TRUE(query(QStringLiteral("SELECT Seq FROM RecordingArtists WHERE Seq >= 10000 "
                                     "UNION ALL SELECT Seq FROM RecordingArtistSelections "
                                     "WHERE Seq >= 10000"))
                    .isEmpty());
    EXPECT_EQ(artistsOf("DG", "100").first(), QStringLiteral("0,Carl,Piano,Accompanist"));
}

// Positions that do not start at 0 or have gaps are listed in Seq order and saved dense.
TEST_F(Order, GapsAreListedInOrderAndSavedFromZero) {
    artist("EMI", "1", 2, "Eva", "Lute");
    artist("EMI", "1", 5, "Finn", "Oboe");
    assign("EMI", "1", 5, 1);
    ArtistOrder o = LoadArtistOrder("EMI", "1");
    EXPECT_EQ(o.lines, (QStringList{QStringLiteral("Eva \\ Lute \\  "),
                                    QStringLiteral("Finn \\ Oboe \\  ")}));
    EXPECT_TRUE(o.anyMoved());
    SaveArtistOrder("EMI", "1", o);
    EXPECT_EQ(artistsOf("EMI", "1"),
              (QStringList{QStringLiteral("0,Eva,Lute, "), QStringLiteral("1,Finn,Oboe, ")}));
    EXPECT_EQ(assignmentsOf("EMI", "1").first().left(4), QStringLiteral("1,1,"));
}

} // namespace
