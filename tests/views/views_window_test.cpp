// The Views window as the user drives it: its state after loading on QuickView 1, the
// category and path boxes, the QuickViews and Record, building with Plus and Minus, a view
// too large for the outline walked through More, and Remove.
#include <QLabel>
#include <QMouseEvent>

#include "platform/ui/Frame.h"
#include "platform/ui/ToggleButton.h"
#include "views_window_support.h"

namespace views_test {

namespace {

class ViewsWindow : public ViewsWindowFixture {
protected:
    // Composer "Brahms" with works W01.. each of three movements.
    void bigComposer(int works, int movements = 3) {
        insert(QStringLiteral("Composers"), {{"ComposerName", "Brahms"}});
        ComposerNames << QStringLiteral("Brahms");
        for (int w = 1; w <= works; ++w) {
            const QString title = QStringLiteral("W%1").arg(w, 2, 10, QLatin1Char('0'));
            insert(QStringLiteral("Works"), {{"Composer", "Brahms"}, {"Title", title}});
            for (int m = 1; m <= movements; ++m)
                insert(QStringLiteral("Movements"), {{"Composer", "Brahms"},
                                                     {"WorkTitle", title},
                                                     {"Sequence", m},
                                                     {"Level", 1},
                                                     {"Title1", QStringLiteral("M%1").arg(m)}});
        }
    }
    // The box has the focus with its whole text selected, as a tab into it leaves it.
    static void focusAllSelected(ui::ComboBox* box) {
        box->setFocus();
        QApplication::processEvents();
        box->setSelStart(0);
        box->setSelLength(int(box->text().size()));
    }
    static bool shown(QWidget* w) { return w->isVisibleTo(w->parentWidget()) && w->isEnabled(); }
    static bool hidden(QWidget* w) { return !w->isVisibleTo(w->parentWidget()) && !w->isEnabled(); }
};

// At load: the window list entry, QuickView 1's category, items and path, an empty outline
// and counts, and every outline button off until an item is picked.
TEST_F(ViewsWindow, LoadsOnQuickViewOne) {
    frmViews* v = openViews();
    EXPECT_EQ(v->caption(), QStringLiteral("Views"));
    EXPECT_EQ(WindowList[g_iWindowListCount].FormKey, QStringLiteral("frmViews"));
    EXPECT_EQ(v->tag(), QString::number(g_iWindowListCount));
    EXPECT_EQ(entries(*v->cmbView1),
              (QStringList{"Artist", "Composer", "Genre", "Instrument", "Label"}));
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Composer"));
    EXPECT_EQ(entries(*v->lstView1), (QStringList{"Bach", "Mozart"}));
    EXPECT_EQ(v->lstView1->listIndex(), -1);
    EXPECT_EQ(v->cmbView2->text(), QStringLiteral("Work"));
    EXPECT_EQ(v->cmbView2->count(), 13);
    EXPECT_EQ(v->outline().count(), 0);
    EXPECT_TRUE(v->lblCounts->text().isEmpty());
    for (QWidget* b : {(QWidget*)v->btnOpen, (QWidget*)v->btnRemove, (QWidget*)v->btnPrint,
                       (QWidget*)v->btnRefresh})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QWidget* b : {(QWidget*)v->btnMore, (QWidget*)v->btnPlus, (QWidget*)v->btnMinus})
        EXPECT_TRUE(hidden(b)) << b->objectName().toStdString();
    // Standing alone, it keeps its design size; Plus and Minus share one place.
    EXPECT_EQ(v->btnPlus->geometry(), v->btnMinus->geometry());

    EXPECT_TRUE(v->btnClose->isEnabled());
    const int entry = v->tag().toInt();
    QTest::mouseClick(v->btnClose, Qt::LeftButton);
    EXPECT_TRUE(v->isUnloaded());
    EXPECT_EQ(WindowList[entry].Closed, -1);
}

// A category whose name cache is empty lists no items and offers its paths all the same.
TEST_F(ViewsWindow, CategoriesFillItemsAndPaths) {
    GenreNames.clear();
    frmViews* v = openViews();
    const struct {
        const char* category;
        QStringList items;
        int paths;
        const char* preset;
    } cases[] = {
        {"Artist", {"Anna", "Berlin Phil", "Cantus", "Duo"}, 3, "Composer-Work-Recording"},
        {"Genre", {}, 3, "Composer-Work"},
        {"Instrument", {"Viola", "Violin"}, 3, "Artist-Recording-Composer-Work"},
        {"Label", {"DG", "Philips"}, 4, "Recording-Artist-Composer-Work"},
        {"Composer", {"Bach", "Mozart"}, 13, "Work"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        chooseCategory(v, c.category);
        EXPECT_EQ(entries(*v->lstView1), c.items);
        EXPECT_EQ(v->cmbView2->count(), c.paths);
        EXPECT_EQ(v->cmbView2->text(), QString::fromLatin1(c.preset));
        EXPECT_FALSE(v->btnPrint->isEnabled());
    }
}

// The QuickViews: no backslash does nothing; an unknown category empties both lists and
// leaves the path as stored; with Record down the boxes' texts are stored as they are
// (a lone backslash for two empty boxes), Record comes up and nothing is built.
TEST_F(ViewsWindow, QuickViewsAndRecord) {
    frmViews* v = openViews();
    QuickViewPaths.Path[2] = QStringLiteral("Composer");
    QuickViewPaths.Path[3] = QStringLiteral("Nothing\\Some-Path");
    QTest::mouseClick(v->btnView[2], Qt::LeftButton);
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Composer"));
    EXPECT_EQ(v->lstView1->count(), 2);

    QTest::mouseClick(v->btnView[3], Qt::LeftButton);
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Nothing"));
    EXPECT_EQ(v->lstView1->count(), 0);
    EXPECT_EQ(v->cmbView2->count(), 0);
    EXPECT_EQ(v->cmbView2->text(), QStringLiteral("Some-Path"));

    QTest::mouseClick(v->btnView[5], Qt::LeftButton); // Label, its default path
    pickItem(v, "DG");
    ASSERT_GT(v->outline().count(), 0);
    QTest::mouseClick(v->btnRecord, Qt::LeftButton);
    EXPECT_TRUE(v->btnRecord->value());
    choosePath(v, "Recording-Artist"); // a click in a box lets Record up
    EXPECT_FALSE(v->btnRecord->value());
    const int rows = v->outline().count();
    QTest::mouseClick(v->btnRecord, Qt::LeftButton);
    QTest::mouseClick(v->btnView[4], Qt::LeftButton);
    EXPECT_EQ(QuickViewPaths.Path[4], QStringLiteral("Label\\Recording-Artist"));
    EXPECT_EQ(QuickViewPaths.Changed, -1);
    EXPECT_FALSE(v->btnRecord->value());
    EXPECT_EQ(v->outline().count(), rows);

    v->cmbView1->setText(QString());
    v->cmbView2->setText(QString());
    QTest::mouseClick(v->btnRecord, Qt::LeftButton);
    QTest::mouseClick(v->btnView[1], Qt::LeftButton);
    EXPECT_EQ(QuickViewPaths.Path[1], QStringLiteral("\\"));

    // The recorded QuickView sets category and path, and builds nothing until an item.
    QTest::mouseClick(v->btnView[4], Qt::LeftButton);
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Label"));
    EXPECT_EQ(v->cmbView2->text(), QStringLiteral("Recording-Artist"));
    EXPECT_EQ(v->outline().count(), 0);
    EXPECT_FALSE(v->btnPrint->isEnabled());

    // Real movements, which Qt passes on to the control beneath when one is ignored: the
    // strip under the buttons used to empty each hint as soon as it was shown.
    const auto moveOver = [](QWidget* w) {
        QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), w->mapToGlobal(QPointF(6, 6)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    };
    moveOver(v->btnView[4]);
    EXPECT_EQ(shell.statusText(), QStringLiteral("QuickView4: Label\\Recording-Artist"));
    moveOver(v->btnRecord);
    EXPECT_EQ(shell.statusText(),
              QStringLiteral("Record: Used to assign views to QuickView buttons"));
    moveOver(v->Frame3D1);
    EXPECT_TRUE(shell.statusText().isEmpty());
}

// "Artis" shows "Artist" with "t" selected; "t" typed over it changes no text. Its
// completion used to stay pending and replace the Delete that came next.
TEST_F(ViewsWindow, SameLetterOverTheCompletionLeavesNothingPending) {
    frmViews* v = openViews();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    focusAllSelected(v->cmbView1);
    QTest::keyClicks(v->cmbView1, QStringLiteral("Artist"));
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Artist"));
    QTest::keyClick(v->cmbView1, Qt::Key_Home);
    QTest::keyClick(v->cmbView1, Qt::Key_Delete);
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("rtist"));
}

// Typing in the boxes: a prefix of a category is taken as typed and names no category; a text
// no category begins with brings the previous one back with a beep, the box keeping the
// focus; after a category change Esc in the path box brings back the preset path.
TEST_F(ViewsWindow, TypingInTheBoxes) {
    frmViews* v = openViews();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    focusAllSelected(v->cmbView1);
    QTest::keyClicks(v->cmbView1, QStringLiteral("Ar"));
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Artist"));
    EXPECT_EQ(v->cmbView1->selText(), QStringLiteral("tist"));
    QTest::keyClick(v->cmbView1, Qt::Key_Delete);
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Ar"));
    v->lstView1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Ar"));
    EXPECT_EQ(v->lstView1->count(), 0);
    EXPECT_EQ(v->cmbView2->count(), 0);

    v->cmbView1->setFocus();
    QApplication::processEvents();
    v->cmbView1->setSelStart(0);
    v->cmbView1->setSelLength(2);
    const int beeps = shell.beeps();
    QTest::keyClicks(v->cmbView1, QStringLiteral("Xy"));
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Xy"));
    QTest::keyClick(v->cmbView1, Qt::Key_Return);
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Ar"));
    EXPECT_EQ(shell.beeps(), beeps + 1);

    // Enter on a whole category name takes it.
    v->cmbView1->setSelStart(0);
    v->cmbView1->setSelLength(2);
    QTest::keyClicks(v->cmbView1, QStringLiteral("Ge"));
    QTest::keyClick(v->cmbView1, Qt::Key_Return);
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Genre"));
    EXPECT_EQ(v->cmbView1->selText(), QStringLiteral("Genre"));
    EXPECT_EQ(v->lstView1->count(), 3);
    EXPECT_EQ(v->cmbView2->text(), QStringLiteral("Composer-Work"));

    v->cmbView2->setFocus();
    QApplication::processEvents();
    v->cmbView2->setSelStart(0);
    v->cmbView2->setSelLength(int(v->cmbView2->text().size()));
    QTest::keyClicks(v->cmbView2, QStringLiteral("Composer-Work-Recording-A"));
    QTest::keyClick(v->cmbView2, Qt::Key_Escape);
    EXPECT_EQ(v->cmbView2->text(), QStringLiteral("Composer-Work"));

    // Leaving with a text that no path begins with: the box keeps the focus.
    v->cmbView2->setSelStart(0);
    v->cmbView2->setSelLength(int(v->cmbView2->text().size()));
    QTest::keyClicks(v->cmbView2, QStringLiteral("Zz"));
    v->lstView1->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(v->cmbView2->text(), QStringLiteral("Composer-Work"));
    EXPECT_TRUE(v->cmbView2->hasFocus());
}

// A view of top-level rows only shows neither Plus nor Minus; a path click without an item
// clears the outline and turns Print, Refresh, Plus, Minus and More off.
TEST_F(ViewsWindow, BuildSetsTheButtons) {
    frmViews* v = openViews();
    pickItem(v, "Bach");
    EXPECT_EQ(lines(v->outline()),
              (QStringList{"1:Cantata BWV 140", "1:Mass in B minor \\ BWV 232", "1:Partita 2",
                           "1:Suite 1", "1:Toccata \\ BWV 565"}));
    EXPECT_EQ(v->lblCounts->text(), QStringLiteral("5 Works"));
    EXPECT_TRUE(v->btnPrint->isEnabled());
    EXPECT_TRUE(v->btnRefresh->isEnabled());
    EXPECT_TRUE(hidden(v->btnPlus));
    EXPECT_TRUE(hidden(v->btnMinus));
    EXPECT_EQ(v->outView2->count(), 5);

    choosePath(v, "Work-Movements");
    EXPECT_TRUE(shown(v->btnPlus));
    EXPECT_EQ(v->outView2->count(), 5); // built with its groups closed
    QTest::mouseClick(v->btnPlus, Qt::LeftButton);
    // The groups open; the movements' own sub-movements stay folded.
    EXPECT_EQ(v->outView2->count(), 7);
    EXPECT_TRUE(hidden(v->btnPlus));
    EXPECT_TRUE(shown(v->btnMinus));
    selectRow(v, rowOf(v, 2, "I Kyrie"));
    EXPECT_TRUE(v->btnRemove->isEnabled());
    QTest::mouseClick(v->btnMinus, Qt::LeftButton);
    EXPECT_FALSE(v->btnRemove->isEnabled());
    EXPECT_EQ(v->outView2->count(), 5);
    EXPECT_TRUE(shown(v->btnPlus));
    EXPECT_TRUE(hidden(v->btnMinus));

    // An item with nothing to show: counts as the builder words them, Print and Refresh off.
    pickItem(v, "Mozart");
    choosePath(v, "Work-Movements");
    EXPECT_EQ(v->lblCounts->text(), QStringLiteral("2 Works, 0 Movements"));
    chooseCategory(v, "Instrument");
    EXPECT_FALSE(v->btnPrint->isEnabled());
    choosePath(v, "Composer-Work");
    EXPECT_EQ(v->outline().count(), 0);
    pickItem(v, "Viola");
    EXPECT_EQ(v->outline().count(), 0);
    EXPECT_FALSE(v->btnPrint->isEnabled());
    EXPECT_FALSE(v->btnRefresh->isEnabled());
    EXPECT_EQ(v->lblCounts->text(), QStringLiteral("0 Composers, 0 Works"));
    pickItem(v, "Violin");
    ASSERT_GT(v->outline().count(), 0);
    v->lstView1->setListIndex(-1);
    choosePath(v, "Composer-Work");
    EXPECT_EQ(v->outline().count(), 0);
    EXPECT_FALSE(v->btnPrint->isEnabled());
    EXPECT_FALSE(v->btnRefresh->isEnabled());
    EXPECT_TRUE(hidden(v->btnPlus));
    EXPECT_TRUE(hidden(v->btnMore));
}

// Groups opened one by one turn Plus into Minus when the last closed one opens, and back
// when the last open one closes; a mix changes nothing. Above 250 rows folding one group
// leaves the buttons alone, while Plus and Minus still work.
TEST_F(ViewsWindow, PlusAndMinusFollowTheGroups) {
    frmViews* v = openViews();
    showView(v, "Composer", "Bach", "Work-Recording");
    QList<int> groups;
    for (int r = 0; r < v->outline().count(); ++r)
        if (v->outline().indent(r) == 1 && v->outline().model().hasSubItems(r))
            groups << r;
    ASSERT_EQ(groups.size(), 4);
    for (int i = 0; i < groups.size(); ++i) {
        toggleRow(v, groups[i]);
        EXPECT_EQ(shown(v->btnMinus), i == groups.size() - 1) << i;
        EXPECT_EQ(shown(v->btnPlus), i < groups.size() - 1) << i;
    }
    selectRow(v, groups[0] + 1);
    EXPECT_TRUE(v->btnRemove->isEnabled());
    for (int i = 0; i < groups.size(); ++i) {
        toggleRow(v, groups[i]);
        EXPECT_FALSE(v->btnRemove->isEnabled()); // a fold turns Remove off
        EXPECT_EQ(shown(v->btnPlus), i == groups.size() - 1) << i;
        EXPECT_EQ(shown(v->btnMinus), i < groups.size() - 1) << i;
    }

    bigComposer(70); // 280 rows
    chooseCategory(v, "Composer");
    choosePath(v, "Work-Movements");
    pickItem(v, "Brahms");
    ASSERT_GT(v->outline().count(), frmViews::kExpandButtonsRowLimit);
    for (int r = 0; r < v->outline().count(); ++r)
        if (v->outline().indent(r) == 1)
            toggleRow(v, r);
    EXPECT_TRUE(shown(v->btnPlus));
    EXPECT_TRUE(hidden(v->btnMinus));
    QTest::mouseClick(v->btnMinus, Qt::LeftButton); // hidden: nothing
    QTest::mouseClick(v->btnPlus, Qt::LeftButton);
    EXPECT_TRUE(shown(v->btnMinus));
    EXPECT_EQ(v->outView2->count(), 280);
    toggleRow(v, 0);
    EXPECT_TRUE(shown(v->btnMinus));
    EXPECT_TRUE(hidden(v->btnPlus));
}

// An outline of 10 rows: the group that did not fit is gone, the counts are empty, More is
// offered with its hint and a beep; More walks the view to its end, each work shown once,
// the last part with the whole view's counts; another item starts at its first group.
TEST_F(ViewsWindow, OverflowAndMore) {
    bigComposer(6);
    frmViews* v = openViews();
    v->outline().setCapacity(10);
    chooseCategory(v, "Composer");
    choosePath(v, "Work-Movements");
    const int beeps = shell.beeps();
    pickItem(v, "Brahms");
    EXPECT_EQ(lines(v->outline()), (QStringList{"1:W01", "2: M1", "2: M2", "2: M3", "1:W02",
                                                "2: M1", "2: M2", "2: M3"}));
    EXPECT_TRUE(v->lblCounts->text().isEmpty());
    EXPECT_TRUE(shown(v->btnMore));
    EXPECT_EQ(shell.beeps(), beeps + 1);
    EXPECT_EQ(shell.statusText(),
              QStringLiteral("Click on More to see additional information for this view"));
    EXPECT_TRUE(v->btnPrint->isEnabled());
    EXPECT_TRUE(shown(v->btnPlus));

    QStringList works;
    for (int part = 0; part < 10; ++part) {
        for (int r = 0; r < v->outline().count(); ++r)
            if (v->outline().indent(r) == 1)
                works << v->outline().text(r);
        if (!shown(v->btnMore))
            break;
        QTest::mouseClick(v->btnMore, Qt::LeftButton);
    }
    EXPECT_EQ(works, (QStringList{"W01", "W02", "W03", "W04", "W05", "W06"}));
    EXPECT_TRUE(shell.statusText().isEmpty()); // More starts as a path click does
    EXPECT_EQ(v->lblCounts->text(), QStringLiteral("6 Works, 18 Movements"));

    pickItem(v, "Bach");
    pickItem(v, "Brahms");
    EXPECT_EQ(v->outline().text(0), QStringLiteral("W01"));
    QTest::mouseClick(v->btnMore, Qt::LeftButton);
    EXPECT_EQ(v->outline().text(0), QStringLiteral("W03"));
    QTest::mouseClick(v->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(v->outline().text(0), QStringLiteral("W01"));
}

// A build that fails keeps the rows it added, beeps and shows the standard box; the counts
// stay empty, Open, Remove, More, Plus and Minus off, Print and Refresh as they were. With no
// composers at all a build ends without a word.
TEST_F(ViewsWindow, AFailedBuildSaysSoAndKeepsItsRows) {
    frmViews* v = openViews();
    chooseCategory(v, "Composer");
    choosePath(v, "Work-Recording-Artist");
    pickItem(v, "Bach");
    const int full = v->outline().count();
    ASSERT_TRUE(v->btnPrint->isEnabled());
    vdb::failNthRead(6, vdb::ErrEngine);
    const int beeps = shell.beeps();
    shell.expect(QStringLiteral("Error number "));
    QTest::mouseClick(v->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(shell.beeps(), beeps + 1);
    EXPECT_GT(v->outline().count(), 0);
    EXPECT_LT(v->outline().count(), full);
    EXPECT_TRUE(v->lblCounts->text().isEmpty());
    EXPECT_TRUE(v->btnPrint->isEnabled());
    EXPECT_TRUE(v->btnRefresh->isEnabled());
    EXPECT_FALSE(v->btnOpen->isEnabled());
    EXPECT_TRUE(hidden(v->btnPlus));
    EXPECT_TRUE(hidden(v->btnMore));
    EXPECT_FALSE(shell.isBusy());

    db.execute(QStringLiteral("DELETE FROM Composers"));
    vdb::failNthRead(1, vdb::ErrNoCurrentRecord);
    pickItem(v, "Mozart");
    EXPECT_EQ(shell.pendingExpectations(), 0);
    EXPECT_TRUE(v->lblCounts->text().isEmpty());
    EXPECT_FALSE(shell.isBusy());
}

// Remove takes a row with its sub-rows off the display only; the counts stay, and every
// recording row left still opens its own recording.
TEST_F(ViewsWindow, RemoveKeepsRecordingRowsOpeningTheirRecordings) {
    frmViews* v = openViews();
    showView(v, "Composer", "Bach", "Work-Recording-Artist");
    const QString counts = v->lblCounts->text();
    QTest::mouseClick(v->btnPlus, Qt::LeftButton);
    const auto everyRecordingRowOpensItsOwn = [&] {
        for (int r = 0; r < v->outline().count(); ++r) {
            const views::ViewRowKeys k = v->outline().keys(r);
            if (k.kind != views::ViewRowKind::Recording)
                continue;
            SCOPED_TRACE(v->outline().text(r).toStdString());
            selectRow(v, r);
            ASSERT_TRUE(v->btnOpen->isEnabled());
            QTest::mouseClick(v->btnOpen, Qt::LeftButton);
            ASSERT_FALSE(StandIn::made().isEmpty());
            StandIn* w = StandIn::made().last();
            ASSERT_TRUE(w);
            EXPECT_EQ(w->key1 + u' ' + w->key2, k.label + u' ' + k.id);
            w->unload();
            StandIn::made().clear();
        }
    };
    const int before = v->outline().count();
    // An artist row inside DG 100's rows under the cantata.
    const int viola = rowOf(v, 3, "Anna \\ Viola");
    ASSERT_GE(viola, 0);
    selectRow(v, viola);
    EXPECT_TRUE(v->btnRemove->isEnabled());
    QTest::mouseClick(v->btnRemove, Qt::LeftButton);
    EXPECT_EQ(v->outline().count(), before - 1);
    EXPECT_EQ(v->lblCounts->text(), counts);
    everyRecordingRowOpensItsOwn();

    // A whole group: the mass with its recordings and artists.
    const int mass = rowOf(v, 1, "Mass in B minor \\ BWV 232");
    selectRow(v, mass);
    QTest::mouseClick(v->btnRemove, Qt::LeftButton);
    EXPECT_EQ(rowOf(v, 1, "Mass in B minor \\ BWV 232"), -1);
    EXPECT_EQ(v->outline().count(), before - 1 - 6);
    EXPECT_EQ(v->lblCounts->text(), counts);
    // The row that took the removed one's place is selected, and the buttons follow it.
    EXPECT_EQ(v->outline().model().listIndex(), mass);
    EXPECT_TRUE(v->btnRemove->isEnabled());
    everyRecordingRowOpensItsOwn();
    EXPECT_TRUE(nothingClaimed());

    // Removing the last rows leaves nothing selected: Open and Remove go off.
    while (v->outline().count() > 0) {
        selectRow(v, v->outline().count() - 1);
        while (v->outline().indent(v->outline().model().listIndex()) > 1)
            selectRow(v, v->outline().model().listIndex() - 1);
        QTest::mouseClick(v->btnRemove, Qt::LeftButton);
    }
    EXPECT_FALSE(v->btnRemove->isEnabled());
    EXPECT_FALSE(v->btnOpen->isEnabled());
    EXPECT_TRUE(v->btnPrint->isEnabled());
}

} // namespace

} // namespace views_test
