// The three dialogs of the Artists tab driven through their controls: the assignment grid
// (toggles by click and key, rows and columns marked or cleared at once, the save of the
// differences), the order list with its arrows, and the tip with its setting.
#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "artist_data_catalogue.h"
#include "core/cRegistry.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/UnboundGrid.h"
#include "recordings/frmAssignArtTip.h"
#include "recordings/frmAssignArtists.h"
#include "recordings/frmReorderArtists.h"
#include "support/MemorySettings.h"
#include "support/PrintedPages.h"

namespace {

using artist_data_test::ArtistDataCatalogue;

// DG 100: selections 1-3; Anna (0, "Ensemble member") and Cy (2) on all three, Bea (1, no
// role) on 1 only, Di (3) on none.
class ArtistDialogs : public ArtistDataCatalogue {
protected:
    void SetUp() override {
        ArtistDataCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        selection("DG", "100", 1, "Bach", "Mass");
        selection("DG", "100", 2, "Haydn", "Creation");
        selection("DG", "100", 3, "Bach", "Magnificat");
        artist("DG", "100", 0, "Anna", "Violin", "Ensemble member");
        artist("DG", "100", 1, "Bea", "Cello");
        artist("DG", "100", 2, "Cy", "Piano", "Solo");
        artist("DG", "100", 3, "Di", "Harp", "Accompanist");
        for (int ws : {1, 2, 3}) {
            assign("DG", "100", 0, ws);
            assign("DG", "100", 2, ws);
        }
        assign("DG", "100", 1, 1);
        DialogArgs = {};
        DialogArgs.Text1 = QStringLiteral("DG");
        DialogArgs.Text2 = QStringLiteral("100");
        DialogArgs.ArtistCount = 99; // never trusted: the rows read decide
    }
    void TearDown() override {
        assignDlg.reset();
        orderDlg.reset();
        ArtistDataCatalogue::TearDown();
    }
    frmAssignArtists& openAssign() {
        assignDlg = std::make_unique<frmAssignArtists>();
        assignDlg->show();
        QApplication::setActiveWindow(assignDlg.get());
        return *assignDlg;
    }
    frmReorderArtists& openOrder() {
        orderDlg = std::make_unique<frmReorderArtists>();
        orderDlg->show();
        QApplication::setActiveWindow(orderDlg.get());
        return *orderDlg;
    }
    // The mark cells of one row of the assignment grid, "X" or ".".
    static QString marksOf(const ui::UnboundGrid& g, int row) {
        QString out;
        for (int c = 3; c < g.cols(); ++c)
            out += g.cellText(row, c).isEmpty() ? u'.' : u'X';
        return out;
    }
    static QStringList allMarks(const ui::UnboundGrid& g) {
        QStringList out;
        for (int r = 0; r < g.rows(); ++r)
            out.append(marksOf(g, r));
        return out;
    }
    static void clickCell(ui::UnboundGrid& g, int row, int col) {
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                          g.visualRect(g.model()->index(row, col)).center());
    }
    std::unique_ptr<frmAssignArtists> assignDlg;
    std::unique_ptr<frmReorderArtists> orderDlg;
};

TEST_F(ArtistDialogs, AssignOpensOnTheStoredMarksAndAnUnchangedSaveWritesNothing) {
    frmAssignArtists& d = openAssign();
    EXPECT_EQ(d.caption(), QStringLiteral("Assign Artists to Selections for DG 100"));
    EXPECT_EQ(DialogArgs.SelectionCount, 3);
    ui::UnboundGrid& g = *d.grdAssign;
    ASSERT_EQ(g.rows(), 4);
    ASSERT_EQ(g.cols(), 6);
    EXPECT_EQ(allMarks(g), (QStringList{"XXX", "X..", "XXX", "..."}));
    EXPECT_EQ(g.cellText(0, 2), QStringLiteral("Mem"));
    EXPECT_EQ(g.cellText(1, 2), QStringLiteral(" ")); // a role of one blank shows blank
    EXPECT_EQ(g.cellText(2, 2), QStringLiteral("Solo"));
    EXPECT_EQ(g.cellText(3, 2), QStringLiteral("Accompanist"));
    EXPECT_EQ(g.caption(5), QStringLiteral("3"));
    EXPECT_EQ(d.grdWorks->rows(), 3);
    EXPECT_EQ(d.grdWorks->cellText(1, 1), QStringLiteral("Haydn"));
    EXPECT_FALSE(d.btnSelect->isEnabled());
    EXPECT_FALSE(d.btnClear->isEnabled());

    const QStringList before = bothTables();
    d.btnSave->click();
    EXPECT_EQ(bothTables(), before);
    EXPECT_EQ(DialogArgs.Saved, 0);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Changes saved"));
    EXPECT_TRUE(d.isUnloaded());
}

TEST_F(ArtistDialogs, ClicksAndKeysToggleCellsAndSaveWritesTheDifference) {
    frmAssignArtists& d = openAssign();
    ui::UnboundGrid& g = *d.grdAssign;
    clickCell(g, 0, 4); // Anna off selection 2
    clickCell(g, 3, 3); // Di on selection 1
    EXPECT_EQ(allMarks(g), (QStringList{"X.X", "X..", "XXX", "X.."}));

    // A key in a selection cell toggles it; in the Artist column it only beeps; Tab moves on.
    g.setFocus();
    g.setRow(1);
    g.setCol(5);
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(marksOf(g, 1), QStringLiteral("X.X"));
    QTest::keyClick(&g, Qt::Key_X);
    EXPECT_EQ(marksOf(g, 1), QStringLiteral("X.."));
    g.setCol(0);
    const int beeps = shell.beeps();
    QTest::keyClick(&g, Qt::Key_A);
    EXPECT_EQ(shell.beeps(), beeps + 1);
    EXPECT_EQ(g.cellText(1, 0), QStringLiteral("Bea"));
    g.setCol(3);
    QTest::keyClick(&g, Qt::Key_Tab);
    EXPECT_EQ(g.col(), 4);
    EXPECT_EQ(marksOf(g, 1), QStringLiteral("X.."));

    d.btnSave->click();
    EXPECT_EQ(DialogArgs.Saved, -1);
    EXPECT_EQ(
        assignmentsOf("DG", "100"),
        (QStringList{"0,1,Anna,Violin,Bach,Mass", "0,3,Anna,Violin,Bach,Mass",
                     "1,1,Bea,Cello,Bach,Mass", "2,1,Cy,Piano,Bach,Mass", "2,2,Cy,Piano,Bach,Mass",
                     "2,3,Cy,Piano,Bach,Mass", "3,1,Di,Harp,Bach,Mass"}));
    // The added row carries the selection's own composer and title.
    frmAssignArtists& again = openAssign();
    clickCell(*again.grdAssign, 3, 4); // Di on selection 2
    again.btnSave->click();
    EXPECT_TRUE(assignmentsOf("DG", "100").contains(QStringLiteral("3,2,Di,Harp,Haydn,Creation")));
}

TEST_F(ArtistDialogs, SelectAndClearWorkOnWholeRowsOrColumns) {
    frmAssignArtists& d = openAssign();
    ui::UnboundGrid& g = *d.grdAssign;
    g.setRow(2);
    g.selectRow(1);
    g.selectRow(3);
    EXPECT_TRUE(d.btnSelect->isEnabled());
    EXPECT_TRUE(d.btnClear->isEnabled());
    d.btnSelect->click();
    EXPECT_EQ(allMarks(g), (QStringList{"XXX", "XXX", "XXX", "XXX"}));
    EXPECT_EQ(g.row(), 2); // back on the row it was on

    // A click on a mark cell first drops the row selection.
    clickCell(g, 0, 3);
    EXPECT_TRUE(g.selectedRows().isEmpty());
    EXPECT_EQ(marksOf(g, 0), QStringLiteral(".XX"));
    EXPECT_FALSE(d.btnSelect->isEnabled());

    g.setRow(1);
    g.selectCol(3);
    g.selectCol(5);
    EXPECT_EQ(d.CountSelCols(), 2);
    d.btnClear->click();
    EXPECT_EQ(allMarks(g), (QStringList{".X.", ".X.", ".X.", ".X."}));
    EXPECT_EQ(g.row(), 1);

    // A click drops the selected mark columns but keeps a selected Artist column.
    g.selectCol(0);
    clickCell(g, 2, 4);
    EXPECT_EQ(g.selectedCols(), QList<int>{0});
    EXPECT_EQ(marksOf(g, 2), QStringLiteral("..."));
}

// A row another window added after the dialog opened makes the save a duplicate: the
// delete made before it is undone too, and the marks stay for another try.
TEST_F(ArtistDialogs, ADuplicateOnSaveChangesNothingAndKeepsTheDialogOpen) {
    frmAssignArtists& d = openAssign();
    ui::UnboundGrid& g = *d.grdAssign;
    clickCell(g, 0, 3); // Anna off 1: a delete
    clickCell(g, 1, 4); // Bea on 2: an add that will collide
    assign("DG", "100", 1, 2);
    const QStringList before = bothTables();
    shell.expectExact(QStringLiteral("Duplicate key: Save not allowed. \nChange key or edit "
                                     "existing record."));
    d.btnSave->click();
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
    EXPECT_EQ(bothTables(), before);
    EXPECT_FALSE(d.isUnloaded());
    EXPECT_EQ(DialogArgs.Saved, 0);
    EXPECT_EQ(marksOf(g, 1), QStringLiteral("XX."));
}

TEST_F(ArtistDialogs, AHundredSelectionsWidenTheNumberColumnsFromTheHundredth) {
    for (int ws = 4; ws <= 101; ++ws)
        selection("DG", "100", ws, "Bach", "Mass");
    frmAssignArtists& d = openAssign();
    const ui::UnboundGrid& g = *d.grdAssign;
    ASSERT_EQ(g.cols(), 3 + 101);
    EXPECT_GT(g.columnWidth(2 + 100), g.columnWidth(2 + 99));
    EXPECT_EQ(g.columnWidth(2 + 101), g.columnWidth(2 + 100));
    EXPECT_GT(d.grdWorks->columnWidth(0), 0);
}

TEST(AssignDialogSizing, GridsGrowOnlyWhereTheirRowsNeedIt) {
    struct Case {
        int mainHeight, artists, works;
        AssignDialogExtras expected;
    };
    // Rows of 240 twips; either grid holds about ten of them as designed.
    const Case cases[] = {
        {6000, 40, 40, {0, 0}},        // 0.85 of the frame leaves no room beyond the design
        {12000, 5, 5, {0, 0}},         // both grids hold their rows
        {12000, 30, 5, {4272, 0}},     // only the artists lack room: all of the extra
        {12000, 12, 5, {1428, 0}},     //   or what they need and four rows to spare
        {12000, 5, 14, {0, 1908}},     // the works alone
        {12000, 30, 30, {2136, 2136}}, // both: half each
    };
    for (const Case& c : cases) {
        const AssignDialogExtras e =
            AssignDialogGrowth(c.mainHeight, {c.artists, 240, 2412}, {c.works, 240, 2412});
        EXPECT_EQ(e.artists, c.expected.artists) << c.mainHeight << " " << c.artists;
        EXPECT_EQ(e.works, c.expected.works) << c.mainHeight << " " << c.works;
    }
}

TEST_F(ArtistDialogs, ReorderMovesTheLastArtistToTheTop) {
    frmReorderArtists& d = openOrder();
    ASSERT_EQ(d.lstArtists->count(), 4);
    EXPECT_EQ(d.lstArtists->itemText(0), QStringLiteral("Anna \\ Violin \\ Ensemble member"));
    EXPECT_EQ(d.lstArtists->itemText(1), QStringLiteral("Bea \\ Cello \\  "));
    d.lstArtists->setListIndex(3);
    d.btnUp->click();
    d.btnUp->click();
    d.btnUp->click();
    EXPECT_EQ(d.lstArtists->listIndex(), 0);
    EXPECT_EQ(d.lstArtists->itemText(0), QStringLiteral("Di \\ Harp \\ Accompanist"));
    g_iAnswer = 0;
    d.btnSave->click();
    EXPECT_EQ(g_iAnswer, -1);
    EXPECT_EQ(shell.statusText(), QStringLiteral("New artist order saved"));
    EXPECT_TRUE(d.isUnloaded());
    EXPECT_EQ(artistsOf("DG", "100"),
              (QStringList{"0,Di,Harp,Accompanist", "1,Anna,Violin,Ensemble member",
                           "2,Bea,Cello, ", "3,Cy,Piano,Solo"}));
    // Di had no assignment rows; every other artist's rows followed its new Seq.
    EXPECT_EQ(assignmentsOf("DG", "100").first(), QStringLiteral("1,1,Anna,Violin,Bach,Mass"));
    EXPECT_EQ(assignmentsOf("DG", "100").filter(QStringLiteral("Cy")).size(), 3);
    EXPECT_TRUE(assignmentsOf("DG", "100").filter(QStringLiteral("Cy")).first().startsWith("3,"));
}

TEST_F(ArtistDialogs, ReorderArrowsBeepAtTheEndsAndWithNothingHighlighted) {
    frmReorderArtists& d = openOrder();
    int beeps = shell.beeps();
    d.btnUp->click();
    d.btnDown->click();
    EXPECT_EQ(shell.beeps(), beeps + 2);
    d.lstArtists->setListIndex(0);
    d.btnUp->click();
    d.lstArtists->setListIndex(3);
    d.btnDown->click();
    EXPECT_EQ(shell.beeps(), beeps + 4);
    EXPECT_EQ(d.lstArtists->itemText(0), QStringLiteral("Anna \\ Violin \\ Ensemble member"));

    // Down and back up: nothing to write, the save is reported all the same.
    d.lstArtists->setListIndex(1);
    d.btnDown->click();
    d.btnUp->click();
    const QStringList before = bothTables();
    g_iAnswer = 0;
    d.btnSave->click();
    EXPECT_EQ(bothTables(), before);
    EXPECT_EQ(g_iAnswer, -1);
    EXPECT_EQ(shell.statusText(), QStringLiteral("New artist order saved"));
}

TEST_F(ArtistDialogs, AFailedReorderLeavesBothTablesAndTheListAsTheyWere) {
    frmReorderArtists& d = openOrder();
    d.lstArtists->setListIndex(0);
    d.btnDown->click();
    const QStringList before = bothTables();
    vdb::failNthWrite(3, vdb::ErrEngine);
    shell.expect(QStringLiteral("Error number"));
    g_iAnswer = 0;
    d.btnSave->click();
    vdb::clearInjectedFaults();
    EXPECT_EQ(bothTables(), before);
    EXPECT_EQ(g_iAnswer, 0);
    EXPECT_FALSE(d.isUnloaded());
    EXPECT_EQ(d.lstArtists->itemText(1), QStringLiteral("Anna \\ Violin \\ Ensemble member"));
}

TEST_F(ArtistDialogs, TheTipTickedOnceNeverShowsAgain) {
    MemorySettings store;
    g_oRegistry = std::make_unique<cRegistry>();
    {
        frmAssignArtTip tip;
        tip.show();
        tip.btnOK->click(); // not ticked: the tip stays on
        EXPECT_EQ(Registry().Options_AssignArtistTip(), -1);
    }
    {
        frmAssignArtTip tip;
        tip.show();
        tip.chkDisplay->setValue(1);
        tip.btnOK->click();
        EXPECT_TRUE(tip.isUnloaded());
    }
    EXPECT_EQ(store.value("Options", "AssignArtistTip"), QStringLiteral("False"));
    EXPECT_EQ(Registry().Options_AssignArtistTip(), 0);
    ShowAssignArtistTip(); // shows nothing now: a modal tip would hang the test
    g_oRegistry.reset();
}

} // namespace
