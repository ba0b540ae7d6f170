// The grid shows a dynaset's rows and tells where a click fell.
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/DataGrid.h"
#include "platform/ui/KeyCodes.h"
#include "support/CatalogueFixture.h"

namespace {

// Fills the grid from queries and checks its cells, selection, events and the region under a
// point. The fixture builds on the catalogue one, adds three labels to its database and shows the
// grid; each test then calls setSource before it reads or clicks. Row clicks are sent to the
// viewport in viewport coordinates, while mouseMove, whereIs and rowAt work in the grid's own, so
// the tests map points from one to the other.
class GridFixture : public vtest::CatalogueFixture {
protected:
    void SetUp() override {
        // The base SetUp must come first, as the inserts below need its database.
        vtest::CatalogueFixture::SetUp();
        for (const auto& [label, company] :
             {std::pair{"Aurora", "Nordic Sound"}, std::pair{"Bellweather", "Nordic Sound"},
              std::pair{"Céleste", "Maison Céleste"}})
            db.execute(QStringLiteral("INSERT INTO Labels (LabelName, RecordCo) VALUES (?, ?)"),
                       {QString::fromUtf8(label), QString::fromUtf8(company)});
        grid.resize(400, 300);
        grid.show();
    }
    // The row must exist and be in view, since the click goes to the centre of its first cell.
    // With Ctrl in mods the row joins the selection instead of replacing it.
    void clickRow(int row, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods,
                          grid.visualRect(grid.model()->index(row, 0)).center());
    }
    ui::DataGrid grid;
};

TEST_F(GridFixture, ShowsTheRowsOfTheQueryAndFollowsRefresh) {
    grid.setSource(db, QStringLiteral("SELECT * FROM Labels ORDER BY LabelName"));
    ASSERT_EQ(grid.rows(), 3);
    ASSERT_EQ(grid.cols(), 2);
    EXPECT_EQ(grid.caption(0), QStringLiteral("LabelName"));
    EXPECT_EQ(grid.cellText(2, 0), QStringLiteral("Céleste"));
    EXPECT_EQ(grid.cellText(2, 1), QStringLiteral("Maison Céleste"));
    EXPECT_EQ(grid.selCount(), 0);
    grid.setCaption(0, QStringLiteral("Label"));
    grid.setColumnWidthTwips(0, 1500);
    EXPECT_EQ(grid.columnWidthTwips(0), 1500);

    // Delos sorts after Céleste and so lands in row 3; its RecordCo is left out and stays Null.
    db.execute(QStringLiteral("INSERT INTO Labels (LabelName) VALUES (?)"), {"Delos"});
    grid.refresh();
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.cellText(3, 0), QStringLiteral("Delos"));
    EXPECT_EQ(grid.cellText(3, 1), QString());           // Null shows as nothing
    EXPECT_EQ(grid.caption(0), QStringLiteral("Label")); // the window's captions stay

    // User text reaches the query as a parameter.
    grid.setSource(db, QStringLiteral("SELECT LabelName FROM Labels WHERE RecordCo = ?"),
                   {QStringLiteral("Nordic Sound")});
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.cols(), 1);
    // Bound as one value, the quotes and the OR are just part of a company name that no row has,
    // so nothing matches. Pasted into the SQL text, the condition would hold for every row.
    grid.setSource(db, QStringLiteral("SELECT LabelName FROM Labels WHERE RecordCo = ?"),
                   {QStringLiteral("x' OR '1'='1")});
    EXPECT_EQ(grid.rows(), 0);
}

TEST_F(GridFixture, SelectsWholeRowsOneOrSeveral) {
    grid.setSource(db, QStringLiteral("SELECT * FROM Labels ORDER BY LabelName"));
    QSignalSpy selChanges(&grid, &ui::DataGrid::selChange);
    QSignalSpy clicks(&grid, &ui::DataGrid::click);
    clickRow(1);
    EXPECT_EQ(grid.selCount(), 1);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.text(0), QStringLiteral("Bellweather"));
    clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(grid.selCount(), 2);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{1, 2}));
    EXPECT_EQ(clicks.count(), 2);
    // Only a minimum is checked, so a click may give more than one selection signal.
    EXPECT_GE(selChanges.count(), 2);
    grid.clearSelection();
    EXPECT_EQ(grid.selCount(), 0);
    grid.selectRow(0);
    EXPECT_EQ(grid.selectedRows(), QList<int>{0});

    QList<int> codes;
    QObject::connect(&grid, &ui::DataGrid::keyDown, [&](int& code, int) { codes.append(code); });
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(codes, QList<int>{ui::vbKeyDelete});
    QSignalSpy dbl(&grid, &ui::DataGrid::dblClick);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {},
                       grid.visualRect(grid.model()->index(0, 1)).center());
    EXPECT_EQ(dbl.count(), 1);
}

// The standard scores editor resets when a click falls outside the rows.
TEST_F(GridFixture, TellsRowsFromHeaderAndEmptyArea) {
    grid.setSource(db, QStringLiteral("SELECT * FROM Labels ORDER BY LabelName"));
    QPoint last;
    QObject::connect(&grid, &ui::DataGrid::mouseMove,
                     [&](int, int, int x, int y) { last = QPoint(x, y); });
    // The row's centre is mapped out of the viewport because mouseMove reports grid coordinates;
    // without this the header above the rows would shift the y value.
    const QPoint onRow =
        grid.viewport()->mapTo(&grid, grid.visualRect(grid.model()->index(1, 0)).center());
    QTest::mouseMove(grid.viewport(), grid.visualRect(grid.model()->index(1, 0)).center());
    EXPECT_EQ(last, onRow);
    EXPECT_EQ(grid.whereIs(last), ui::DataGrid::RegionRow);
    EXPECT_EQ(grid.rowAt(last.x(), last.y()), 1);

    const QHeaderView* header = grid.horizontalHeader();
    const QPoint onHeader = header->mapTo(&grid, QPoint(header->sectionPosition(0) + 5, 5));
    EXPECT_EQ(grid.whereIs(onHeader), ui::DataGrid::RegionColumnHeader);
    EXPECT_EQ(grid.rowAt(onHeader.x(), onHeader.y()), -1);

    // Row 2 is the last of the three, and 20 pixels under it still lies inside the 300 pixel high
    // grid, so the point falls on empty space.
    const QRect lastRow = grid.visualRect(grid.model()->index(2, 0));
    const QPoint below =
        grid.viewport()->mapTo(&grid, QPoint(lastRow.center().x(), lastRow.bottom() + 20));
    EXPECT_EQ(grid.whereIs(below), ui::DataGrid::RegionEmpty);
    EXPECT_EQ(grid.rowAt(below.x(), below.y()), -1);

    QSignalSpy clicks(&grid, &ui::DataGrid::click);
    // Sent to the header's own viewport, 5 pixels into the first column. It must raise click yet
    // leave the selection empty.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionPosition(0) + 5, 5));
    EXPECT_EQ(clicks.count(), 1); // a header click is a grid click too
    EXPECT_EQ(grid.selCount(), 0);
}

} // namespace
