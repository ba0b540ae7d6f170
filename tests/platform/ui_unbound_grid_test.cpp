// The grid a window fills cell by cell: whole rows and columns selected through the
// headers only, clicks and keys on cells that move the current cell and nothing else.
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/KeyCodes.h"
#include "platform/ui/UnboundGrid.h"

namespace {

// Each test starts with a fresh grid of four columns and three rows, already shown, and drives it
// both through its own calls and through simulated mouse and key events. Clicks are aimed by two
// helpers, one finding the middle of a cell and the other the middle of a header section. The
// tests then read back the current cell, the selected rows and columns and the signals raised,
// since a click on a cell and a click on a header must have different effects.
class UnboundGridTest : public ::testing::Test {
protected:
    // The column count comes first because the captions and rows are laid against it. The rows
    // differ in length on purpose: four values fit exactly, two leave cells to fill, and five are
    // one more than the columns.
    void SetUp() override {
        grid.setCols(4);
        for (int c = 0; c < 4; ++c)
            grid.setCaption(c, QString::number(c));
        grid.addRow({"Ada", "Violin", "", "X"});
        grid.addRow({"Bo", "Cello"});
        grid.addRow({"Cy", "Piano", "Solo", "X", "dropped"});
        grid.resize(500, 300);
        grid.show();
    }
    // visualRect answers in viewport coordinates, so the point must be sent to grid.viewport(),
    // not to the grid itself.
    QPoint cellCentre(int row, int col) const {
        return grid.visualRect(grid.model()->index(row, col)).center();
    }
    // The section's middle is measured along the header, with scrolling taken into account: a
    // section starting at 100 and 80 wide gives 140. That is x for the column header and y for the
    // row header.
    void clickHeader(QHeaderView* h, int section, Qt::KeyboardModifiers mods = {}) {
        const int pos = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
        const QPoint at = h->orientation() == Qt::Horizontal ? QPoint(pos, h->height() / 2)
                                                             : QPoint(h->width() / 2, pos);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, at);
    }
    ui::UnboundGrid grid;
};

TEST_F(UnboundGridTest, KeepsTheCellsItIsGivenRowByRow) {
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.cellText(0, 3), QStringLiteral("X"));
    EXPECT_EQ(grid.cellText(1, 2), QString()); // a short row is padded with empty cells
    EXPECT_EQ(grid.cellText(2, 2), QStringLiteral("Solo"));
    EXPECT_EQ(grid.cellText(7, 0), QString()); // outside the grid
    EXPECT_EQ(grid.row(), 0);                  // the first row becomes current
    grid.setRow(2);
    grid.setCol(3);
    EXPECT_EQ(grid.text(), QStringLiteral("X"));
    grid.setText(QString());
    EXPECT_EQ(grid.cellText(2, 3), QString());
    grid.setCellText(9, 9, QStringLiteral("nowhere")); // ignored, no crash
    // Centring is set before the row is added, so this checks that a later row takes it over; the
    // new row has index 3.
    grid.setColumnCentred(3, true);
    grid.addRow({"Di", "Harp", "", "X"});
    EXPECT_EQ(grid.item(3, 3)->textAlignment(), int(Qt::AlignCenter));
    grid.setColumnWidthTwips(0, 2400);
    // A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips and 2400 twips are 160 pixels. The
    // tolerance allows for rounding to whole pixels.
    EXPECT_NEAR(grid.columnWidthTwips(0), 2400, 15);
    EXPECT_GT(grid.rowHeightTwips(), 0);
    grid.removeAllRows();
    EXPECT_EQ(grid.rows(), 0);
    EXPECT_EQ(grid.caption(1), QStringLiteral("1"));
}

// A click on a cell used to select it, so a toggle on click also changed the selection.
TEST_F(UnboundGridTest, ACellClickMovesTheCurrentCellWithoutSelecting) {
    QSignalSpy clicks(&grid, &ui::UnboundGrid::click);
    QPoint down;
    // The point is kept as the signal reports it, to prove that cellAt and whereIs accept a
    // handler's coordinates unchanged.
    QObject::connect(&grid, &ui::UnboundGrid::mouseDown,
                     [&](int, int, int x, int y) { down = QPoint(x, y); });
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 3));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 3);
    EXPECT_TRUE(grid.selectedRows().isEmpty());
    EXPECT_TRUE(grid.selectedCols().isEmpty());
    int r = -1, c = -1;
    ASSERT_TRUE(grid.cellAt(down.x(), down.y(), r, c));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(grid.whereIs(down.x(), down.y()), ui::UnboundGrid::RegionRow);
    const QHeaderView* hh = grid.horizontalHeader();
    // The header point is mapped to the grid's own coordinates, which include the headers, unlike
    // those of the viewport.
    const QPoint onHeader = hh->mapTo(&grid, QPoint(hh->sectionPosition(0) + 5, 5));
    EXPECT_EQ(grid.whereIs(onHeader.x(), onHeader.y()), ui::UnboundGrid::RegionColumnHeader);
    EXPECT_FALSE(grid.cellAt(onHeader.x(), onHeader.y(), r, c));
}

TEST_F(UnboundGridTest, HeadersSelectWholeRowsOrColumnsOneOrSeveral) {
    QSignalSpy selChanges(&grid, &ui::UnboundGrid::selChange);
    clickHeader(grid.verticalHeader(), 1);
    EXPECT_EQ(grid.selectedRows(), QList<int>{1});
    EXPECT_TRUE(grid.selectedCols().isEmpty());
    EXPECT_GE(selChanges.count(), 1);
    // selectRow adds to the row chosen by the header click instead of replacing it.
    grid.selectRow(2);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{1, 2}));

    grid.clearSelection();
    clickHeader(grid.horizontalHeader(), 3);
    EXPECT_EQ(grid.selectedCols(), QList<int>{3});
    EXPECT_TRUE(grid.selectedRows().isEmpty());
    grid.selectCol(1);
    EXPECT_EQ(grid.selectedCols(), (QList<int>{1, 3}));
    // Passing false takes out this one column and keeps the other.
    grid.selectCol(3, false);
    EXPECT_EQ(grid.selectedCols(), QList<int>{1});

    // Keys move the current cell and leave the selection alone.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.selectedCols(), QList<int>{1});
}

TEST_F(UnboundGridTest, KeysReachTheWindowFirst) {
    grid.setRow(0);
    grid.setCol(0);
    QList<int> downs;
    QList<int> presses;
    QObject::connect(&grid, &ui::UnboundGrid::keyDown, [&](int& code, int) { downs.append(code); });
    // The code arrives by reference, so writing 0 here cancels the character after it has been
    // recorded.
    QObject::connect(&grid, &ui::UnboundGrid::keyPress, [&](int& ascii) {
        presses.append(ascii);
        ascii = 0; // swallowed
    });
    QTest::keyClick(&grid, Qt::Key_X);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(presses, (QList<int>{'x', ' '}));
    EXPECT_EQ(grid.row(), 0);
    QTest::keyClick(&grid, Qt::Key_Tab); // types no character: the grid moves on
    EXPECT_EQ(presses.size(), 2);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_TRUE(downs.contains(ui::vbKeyTab));
}

TEST_F(UnboundGridTest, RedrawOffHoldsPaintingUntilTurnedOn) {
    grid.setRedraw(false);
    EXPECT_FALSE(grid.redraw());
    EXPECT_FALSE(grid.updatesEnabled());
    // A cell written while painting is held must still have its new text once painting resumes.
    grid.setCellText(0, 0, QStringLiteral("Changed"));
    grid.setRedraw(true);
    EXPECT_TRUE(grid.updatesEnabled());
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("Changed"));
}

} // namespace
