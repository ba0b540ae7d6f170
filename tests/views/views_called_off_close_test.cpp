// The Views window asked by an exit that an older window then calls off: it has no question
// and agrees, and stays as it was, its entry, its view and the windows it opened with
// their claims, so that opening the same recording from it again is still refused.
#include "support/CalledOffExit.h"
#include "views_window_support.h"

namespace views_test {

namespace {

class ViewsCalledOffClose : public ViewsWindowFixture {
protected:
    static QStringList rows(frmViews* v) {
        QStringList out;
        for (int r = 0; r < v->outline().count(); ++r)
            out << QString::number(v->outline().indent(r)) + u':' + v->outline().text(r);
        return out;
    }
};

TEST_F(ViewsCalledOffClose, AnExitCalledOffLeavesTheViewsWindowAsItWas) {
    vtest::OlderRefusingWindow older;
    frmViews* v = openViews();
    showView(v, "Label", "DG", "Recording-Artist-Composer-Work");
    const int row = rowOf(v, 1, "200");
    ASSERT_GE(row, 0);
    selectRow(v, row);
    QTest::mouseClick(v->btnOpen, Qt::LeftButton);
    ASSERT_EQ(StandIn::made().size(), 1);
    const QStringList shown = rows(v);
    const int index = v->tag().toInt();

    for (int exit = 1; exit <= 2; ++exit) {
        SCOPED_TRACE(exit);
        older.expectRefusal(shell);
        EXPECT_TRUE(vtest::ExitCalledOff(shell));
        EXPECT_TRUE(older.holdsItsEntry());
        EXPECT_FALSE(v->isUnloaded());
        EXPECT_EQ(WindowList[index].Closed, 0);
        EXPECT_EQ(rows(v), shown);
        EXPECT_FALSE(StandIn::made().first()->isUnloaded());
        EXPECT_TRUE(IsRecordingOpen(QStringLiteral("DG"), QStringLiteral("200")));
        selectRow(v, row);
        shell.expect(QStringLiteral("There is already a window open for this recording."));
        QTest::mouseClick(v->btnOpen, Qt::LeftButton);
        EXPECT_EQ(StandIn::made().size(), 1);
    }
    EXPECT_TRUE(StandIn::made().first()->unload());
    EXPECT_TRUE(v->unload());
    EXPECT_EQ(WindowList[index].Closed, -1);
    EXPECT_TRUE(nothingClaimed());
}

} // namespace

} // namespace views_test
