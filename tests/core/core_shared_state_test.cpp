/*
 * Checks the global tables that windows share: the window list, the open works and recordings, the
 * window slots, the change stamps and the fixed lists. RegisterWindow hands out an index that the
 * window later gives back to MarkWindowClosed, while works and recordings are claimed, renamed and
 * released by their two texts. Because this state outlives a test, the fixture calls
 * InitSharedState before each one, and expected indexes such as 1 depend on that. The fixed lists
 * are filled by their own test and need no fixture.
 */
#include <gtest/gtest.h>

#include "core/SharedState.h"
#include "core/Startup.h"
#include "support/ScriptedShell.h"

namespace {

class SharedStateTest : public ::testing::Test {
protected:
    void SetUp() override { InitSharedState(); }
    // A member is built before SetUp runs, so the scripted shell is already in place when the
    // state is initialised.
    ScriptedShell shell;
};

TEST_F(SharedStateTest, AWindowOpenedTwiceHasTwoEntries) {
    const int16_t first = RegisterWindow("frmLabels");
    // The index may be given as text, as here, or as a number, as further down. Closing keeps the
    // entry and sets Closed to -1, which is why the second opening gets index 2.
    MarkWindowClosed(QString::number(first));
    const int16_t second = RegisterWindow("frmLabels");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    ASSERT_EQ(g_iWindowListCount, 2);
    EXPECT_EQ(WindowList[1].Closed, -1);
    EXPECT_EQ(WindowList[2].Closed, 0);
    EXPECT_TRUE(IsWindowOpen("FRMLABELS")); // by the second entry
    MarkWindowClosed(second);
    EXPECT_FALSE(IsWindowOpen("frmLabels"));
}

TEST_F(SharedStateTest, AnEmptiedListStartsAgainAtOne) {
    for (const char* key : {"frmViews", "frmComposers", "frmtabRecSingle1"})
        MarkWindowClosed(RegisterWindow(key));
    // With all three entries closed nothing has to be kept, so the count drops to 0 and the next
    // window gets index 1.
    EmptyWindowList();
    EXPECT_EQ(g_iWindowListCount, 0);
    EXPECT_EQ(RegisterWindow("frmGenres"), 1);
    EXPECT_EQ(WindowList[1].FormKey, "frmGenres");
    EXPECT_EQ(g_iWindowListCount, 1);
}

// A window that refused to close while the list was emptied must still find its own
// entry when it unloads later, and no newer window may be handed its index.
TEST_F(SharedStateTest, EmptyingKeepsTheEntryOfAWindowStillLoaded) {
    MarkWindowClosed(RegisterWindow("frmViews"));
    // This entry has index 2, between two closed ones. It is the one still in use when the list is
    // emptied, so the next window may get another index but not 2.
    const int16_t refusing = RegisterWindow("frmComposers");
    MarkWindowClosed(RegisterWindow("frmLabels"));
    EmptyWindowList();
    const int16_t next = RegisterWindow("frmGenres");
    EXPECT_NE(next, refusing);
    EXPECT_EQ(WindowList[refusing].FormKey, "frmComposers");
    MarkWindowClosed(refusing);
    EXPECT_EQ(WindowList[refusing].Closed, -1);
    // Closing the kept entry must leave the newer window's entry open.
    EXPECT_EQ(WindowList[next].Closed, 0);
}

TEST_F(SharedStateTest, SlotNumberFromTheWindowKey) {
    const int16_t a = RegisterWindow("frmtabRecSingle3");
    const int16_t b = RegisterWindow("frmTabWorksSingle10");
    const int16_t c = RegisterWindow("frmTabRecording");
    // The prefix is matched without regard to case and the rest of the key is read as the number,
    // so "frmTabWorksSingle10" gives 10 and not 1. A key without the prefix, or an index with no
    // entry such as 99, gives 0, which is no slot because slots start at 1.
    EXPECT_EQ(WindowSlotFromKey(a, "frmTabRecSingle"), 3);
    EXPECT_EQ(WindowSlotFromKey(b, "frmTabWorksSingle"), 10);
    EXPECT_EQ(WindowSlotFromKey(c, "frmtabRecSingle"), 0);
    EXPECT_EQ(WindowSlotFromKey(99, "frmtabRecSingle"), 0);
}

TEST_F(SharedStateTest, OpenWorksAreMatchedWithoutCaseAndTheTableFills) {
    EXPECT_TRUE(IsWorkOpen("", "")); // a free slot holds two empty texts
    // Claims take the first free slot, so "Cantata 2" lands in slot 2 and "Cantata 4" in slot 4;
    // the index checks below rely on this.
    for (int i = 1; i <= g_iWorkSlots; ++i)
        ASSERT_TRUE(ClaimOpenWork("Bach", QStringLiteral("Cantata %1").arg(i)));
    // With no free slot left, the pair of empty texts matches nothing.
    EXPECT_FALSE(IsWorkOpen("", ""));
    EXPECT_FALSE(ClaimOpenWork("Brahms", "Requiem")); // full: nothing changes
    EXPECT_FALSE(IsWorkOpen("Brahms", "Requiem"));
    EXPECT_TRUE(IsWorkOpen("BACH", "cantata 3"));
    // Case is ignored but blanks are not: the trailing one makes this a different title.
    EXPECT_FALSE(IsWorkOpen("Bach", "Cantata 3 "));

    // A rename works in place, so the work stays in slot 2 and the old title is gone. Renaming
    // from that old title again finds no entry and returns false.
    EXPECT_TRUE(RenameOpenWork("bach", "CANTATA 2", "Bach", "Magnificat"));
    EXPECT_FALSE(IsWorkOpen("Bach", "Cantata 2"));
    EXPECT_EQ(OpenWorksTable[2].Title, "Magnificat");
    EXPECT_FALSE(RenameOpenWork("Bach", "Cantata 2", "Bach", "Mass"));

    // Releasing empties slot 4, so a second release finds nothing, and the table, full until now,
    // can take one more work.
    EXPECT_TRUE(ReleaseOpenWork("bach", "cantata 4"));
    EXPECT_FALSE(ReleaseOpenWork("Bach", "Cantata 4"));
    EXPECT_TRUE(ClaimOpenWork("Brahms", "Requiem"));
    EXPECT_EQ(OpenWorksTable[4].Composer, "Brahms"); // the freed slot is the first free one
}

TEST_F(SharedStateTest, OpenRecordingsFollowTheSameRules) {
    // The numbers are "4" followed by the slot number, so "43" sits in slot 3 and "41" in slot 1,
    // the slot Decca gets once it is released.
    for (int i = 1; i <= g_iRecordingSlots; ++i)
        ASSERT_TRUE(ClaimOpenRecording("DG", QStringLiteral("4%1").arg(i)));
    EXPECT_FALSE(ClaimOpenRecording("Decca", "1"));
    EXPECT_TRUE(IsRecordingOpen("dg", "43"));
    EXPECT_TRUE(RenameOpenRecording("Dg", "43", "DG", "43X"));
    EXPECT_TRUE(IsRecordingOpen("DG", "43x"));
    EXPECT_TRUE(ReleaseOpenRecording("dg", "41"));
    EXPECT_FALSE(ReleaseOpenRecording("DG", "41"));
    EXPECT_TRUE(ClaimOpenRecording("Decca", "1"));
    EXPECT_EQ(OpenRecordingTable[1].Label, "Decca");
}

TEST_F(SharedStateTest, FirstFreeWindowSlot) {
    EXPECT_EQ(FirstFreeWindowSlot(WorkWindowSlots), 1);
    // A taken slot holds -1 and a free one 0. With 1 and 3 taken the answer is 2; with everything
    // taken it is 0, meaning none.
    WorkWindowSlots[1] = -1;
    WorkWindowSlots[3] = -1;
    EXPECT_EQ(FirstFreeWindowSlot(WorkWindowSlots), 2);
    WorkWindowSlots.fill(-1);
    EXPECT_EQ(FirstFreeWindowSlot(WorkWindowSlots), 0);
}

// A change made in the same millisecond as another window's refill used to be missed
// (stamps to the second): every change taken after a refresh is later than it.
TEST_F(SharedStateTest, AChangeInTheSameInstantAsARefreshIsLater) {
    // Initialising gives these tables one common stamp, so none of them looks newer than another
    // at the start.
    const TableStamp start = TableChangeStamps.Composers;
    EXPECT_EQ(TableChangeStamps.Labels, start);
    EXPECT_EQ(TableChangeStamps.Recordings, start);

    const TableStamp lastRefresh = StampNow(); // a window fills its lists
    EXPECT_FALSE(TableChangeStamps.Composers > lastRefresh);
    TableChangeStamps.Composers = StampNow(); // same clock reading, a moment later
    // The Time parts are equal, so another part of the stamp has to decide the order. A window
    // that compares Time alone would miss this change.
    EXPECT_EQ(TableChangeStamps.Composers.Time, lastRefresh.Time);
    EXPECT_TRUE(TableChangeStamps.Composers > lastRefresh);
    EXPECT_FALSE(TableChangeStamps.Genres > lastRefresh);

    // A refresh taken after the change is later than it, so the same change does not cause a
    // second refill.
    const TableStamp refreshedAgain = StampNow();
    EXPECT_FALSE(TableChangeStamps.Composers > refreshedAgain);
}

TEST_F(SharedStateTest, StartingValues) {
    // Values are moved away from their starting state first, so that a reset which forgets one of
    // them shows up below.
    g_iExiting = -1;
    g_iExitRefused = -1;
    ClaimOpenWork("Bach", "Mass");
    ClaimOpenRecording("DG", "1");
    RecordingWindowSlots[2] = -1;
    QuickViewPaths.Changed = -1;
    RegisterWindow("frmViews");
    InitSharedState();
    EXPECT_EQ(g_iExiting, 0);
    EXPECT_EQ(g_iExitRefused, 0);
    EXPECT_EQ(g_sLF, "\n");
    EXPECT_FALSE(IsWorkOpen("Bach", "Mass"));
    EXPECT_FALSE(IsRecordingOpen("DG", "1"));
    EXPECT_EQ(RecordingWindowSlots[2], 0);
    EXPECT_EQ(QuickViewPaths.Changed, 0);
    EXPECT_EQ(g_iWindowListCount, 0);
}

TEST(FixedLists, KeysRolesAndRatings) {
    FillKeyList();
    FillRoleList();
    FillRatingList();
    ASSERT_EQ(KeyList.size(), 30);
    // This is the last index, 29 for 30 keys, whereas the role and rating variables hold counts,
    // so loops over them need different bounds.
    EXPECT_EQ(g_iKeyListLast, 29);
    EXPECT_EQ(KeyList[0], "A flat major");
    EXPECT_EQ(KeyList[18], "E flat minor");
    EXPECT_EQ(KeyList[19], "D sharp minor");
    EXPECT_EQ(KeyList[29], "G sharp minor");
    EXPECT_EQ(RoleList, (QStringList{"Accompanist", "Ensemble", "Ensemble member", "Solo"}));
    EXPECT_EQ(g_iRoleCount, 4);
    ASSERT_EQ(RatingList.size(), 5);
    EXPECT_EQ(g_iRatingCount, 5);
    // Codes start at 1 and indexes at 0: "Very Good" at index 3 has code 4.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RatingList[i].Code, i + 1);
    EXPECT_EQ(RatingList[3].Text, "Very Good");
}

} // namespace
