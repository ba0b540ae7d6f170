// Open from the Views outline: offered by the row's level, the Label view's fix-up, the
// person dialogs in Edit mode, and the single-item windows with their refusals and their
// claims, taken only for a window that came into being.
#include <QDialog>

#include "core/CatalogueTables.h"
#include "views/ViewsOpen.h"
#include "views_window_support.h"

namespace views_test {

namespace {

class ViewsOpen : public ViewsWindowFixture {
protected:
    struct Dialog {
        QString type;
        QString text1;
        QString text2;
    };
    // Presses Open on the row and answers what came up: a person dialog (closed again), or
    // the stand-in window made, or nothing.
    Dialog openRow(frmViews* v, int row) {
        Dialog seen;
        selectRow(v, row);
        if (!v->btnOpen->isEnabled())
            return {QStringLiteral("off"), {}, {}};
        const int made = int(StandIn::made().size());
        const auto watch = whenModalShows([&seen](QWidget* dlg) {
            seen = {QString::fromLatin1(dlg->metaObject()->className()), DialogArgs.Text1,
                    DialogArgs.Text2};
            static_cast<QDialog*>(dlg)->reject();
        });
        QTest::mouseClick(v->btnOpen, Qt::LeftButton);
        if (seen.type.isEmpty() && StandIn::made().size() > made) {
            StandIn* w = StandIn::made().last();
            seen = {QStringLiteral("window"), w->key1, w->key2};
            w->unload();
        }
        return seen;
    }
    static QString said(const Dialog& d) {
        if (d.type.isEmpty() || d.type == QStringLiteral("off"))
            return d.type.isEmpty() ? QStringLiteral("nothing") : d.type;
        return d.type + u':' + d.text1 + u'|' + d.text2;
    }
};

// Each level opens its own item; group, key, label, year and movement rows never open; a
// work's composer comes from the row, not from the item (an artist's view lists works of
// several composers).
TEST_F(ViewsOpen, EveryLevelOpensItsItem) {
    frmViews* v = openViews();
    const struct {
        const char* category;
        const char* item;
        const char* path;
        int indent;
        const char* row;
        const char* opens;
    } cases[] = {
        {"Artist", "Anna", "Composer-Work-Recording", 1, "Bach", "frmComposerModal:Bach|Edit"},
        {"Artist", "Anna", "Composer-Work-Recording", 2, "Requiem \\ K. 626",
         "window:Mozart|Requiem"},
        {"Artist", "Anna", "Composer-Work-Recording", 3, "Philips 050 \\ Partita",
         "window:Philips|050"},
        {"Artist", "Anna", "Label-Recording-Composer-Work", 1, "DG", "off"},
        {"Composer", "Bach", "Work-Recording-Artist", 3, "Berlin Phil \\ Orchestra",
         "frmArtistModal:Berlin Phil|Edit"},
        {"Composer", "Bach", "Work-Recording-Artist", 1, "Mass in B minor \\ BWV 232",
         "window:Bach|Mass in B minor"},
        {"Composer", "Bach", "ID", 1, "(No ID) \\ Partita 2", "window:Bach|Partita 2"},
        {"Composer", "Bach", "Genre-Work", 1, "Cantata", "off"},
        {"Composer", "Bach", "Key-Work", 1, "B minor", "off"},
        {"Composer", "Bach", "YearStart-Work", 1, "1704", "off"},
        {"Composer", "Bach", "Work-Movements", 2, "I Kyrie", "off"},
        {"Composer", "Bach", "Work-Movements", 3, "a Kyrie eleison \\ Chorus", "off"},
        {"Label", "DG", "Recording-Artist-Composer-Work", 4, "Requiem \\ K. 626",
         "window:Mozart|Requiem"},
        {"Label", "DG", "Recording-Artist-Composer-Work", 3, "Mozart",
         "frmComposerModal:Mozart|Edit"},
        {"Label", "DG", "Recording-Artist-Composer-Work", 2, "Duo", "frmArtistModal:Duo|Edit"},
        {"Label", "DG", "Recording-Artist-Composer-Work", 1, "200", "window:DG|200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1\\%2 of %3: %4")
                         .arg(c.category, c.path, c.item, c.row)
                         .toStdString());
        showView(v, c.category, c.item, c.path);
        QTest::mouseClick(v->btnPlus, Qt::LeftButton);
        const int row = rowOf(v, c.indent, c.row);
        ASSERT_GE(row, 0);
        const QString rows = lines(v->outline()).join(u'\n');
        EXPECT_EQ(said(openRow(v, row)), QString::fromUtf8(c.opens));
        // Remove is offered for any row, and nothing in the outline changed.
        EXPECT_TRUE(v->btnRemove->isEnabled());
        EXPECT_EQ(lines(v->outline()).join(u'\n'), rows);
    }
    EXPECT_TRUE(nothingClaimed());
}

// A title that holds the row separator opens the work of that title, not of the text before
// it (pasting lets " \ " into a title).
TEST_F(ViewsOpen, ATitleHoldingTheSeparatorOpensItsOwnWork) {
    insert(QStringLiteral("Works"), {{"Composer", "Bach"}, {"Title", "Air \\ Bourree"}});
    insert(QStringLiteral("Works"), {{"Composer", "Bach"}, {"Title", "Air"}});
    frmViews* v = openViews();
    showView(v, "Composer", "Bach", "Work");
    EXPECT_EQ(said(openRow(v, rowOf(v, 1, "Air \\ Bourree"))),
              QStringLiteral("window:Bach|Air \\ Bourree"));
    showView(v, "Composer", "Bach", "ID");
    EXPECT_EQ(said(openRow(v, rowOf(v, 1, "(No ID) \\ Air \\ Bourree"))),
              QStringLiteral("window:Bach|Air \\ Bourree"));
}

// The Label view's fix-up: below a recording either artists with composers and works below
// them, or composers with their works directly.
TEST(ViewsLabelFixUp, TellsTheTwoShapesOfARecordingApart) {
    views::ViewsOutline o;
    const auto add = [&](const char* text, int indent) {
        o.addRow(QString::fromLatin1(text), indent, views::ViewRowKeys());
    };
    add("100", 1);
    add("Anna", 2);
    add("Bach", 3);
    add("Mass", 4);
    add("200", 1); // no artists: composer and work one level up
    add("Bach", 2);
    add("Mass", 3);
    add("300", 1);
    add("Mozart", 2);
    add("Requiem", 3); // the last rows: the walk reaches the end
    const QStringList original{QString(), QStringLiteral("Rec"), QStringLiteral("Artist"),
                               QStringLiteral("Composer"), QStringLiteral("Work")};
    const struct {
        int row;
        const char* category;
        const char* level2;
        const char* level3;
    } cases[] = {
        {2, "Label", "Artist", "Composer"},  {3, "Label", "Artist", "Composer"},
        {6, "Label", "Composer", "Work"},    {9, "label", "Composer", "Work"},
        {1, "Label", "Artist", "Composer"},  // indent 2: left alone
        {6, "Artist", "Artist", "Composer"}, // another category: left alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QStringList levels = original;
        views::LabelFixUp(levels, QString::fromLatin1(c.category),
                          QStringLiteral("Recording-Artist-Composer-Work"), o, c.row);
        EXPECT_EQ(levels[2], QString::fromLatin1(c.level2));
        EXPECT_EQ(levels[3], QString::fromLatin1(c.level3));
    }
}

// Four recording windows at most: a fifth is refused before the duplicate test, even for
// one of the four; with fewer open a recording shown already (also by the Control Center)
// is refused; none of the refusals takes anything.
TEST_F(ViewsOpen, RecordingWindowRefusals) {
    frmViews* v = openViews();
    showView(v, "Label", "DG", "Recording-Artist");
    const int dg100 = rowOf(v, 1, "100 \\ Bach Cantatas");
    const int dg200 = rowOf(v, 1, "200");
    showView(v, "Label", "Philips", "Recording-Artist");
    const int ph050 = rowOf(v, 1, "050 \\ Partita");
    const int ph300 = rowOf(v, 1, "300 \\ Requiem");
    for (int r : {ph050, ph300}) {
        selectRow(v, r);
        QTest::mouseClick(v->btnOpen, Qt::LeftButton);
    }
    showView(v, "Label", "DG", "Recording-Artist");
    selectRow(v, dg100);
    QTest::mouseClick(v->btnOpen, Qt::LeftButton);
    EXPECT_EQ(g_iRecordingWindowCount, 3);

    // The Control Center holds DG 200: a duplicate, though no single window shows it.
    ASSERT_TRUE(ClaimOpenRecording(QStringLiteral("DG"), QStringLiteral("200")));
    shell.expect(QStringLiteral("There is already a window open for this recording."));
    selectRow(v, dg200);
    QTest::mouseClick(v->btnOpen, Qt::LeftButton);
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Open Failed"));
    EXPECT_EQ(g_iRecordingWindowCount, 3);
    ReleaseOpenRecording(QStringLiteral("DG"), QStringLiteral("200"));
    selectRow(v, dg200);
    QTest::mouseClick(v->btnOpen, Qt::LeftButton);
    EXPECT_EQ(g_iRecordingWindowCount, 4);
    EXPECT_EQ(StandIn::made().last()->slot, 4);
    EXPECT_EQ(WindowList[g_iWindowListCount].FormKey, QStringLiteral("frmTabRecSingle4"));

    for (int r : {dg100, dg200}) {
        shell.expectExact(QStringLiteral(
            "Can only open 4 recordings from the Views Form at a time. \nEither close another "
            "recording window or select \nthe Recording Form from either the Forms Menu or "
            "toolbar."));
        selectRow(v, r);
        QTest::mouseClick(v->btnOpen, Qt::LeftButton);
        EXPECT_EQ(shell.lastBox().title, QStringLiteral("Varneth"));
        EXPECT_EQ(g_iRecordingWindowCount, 4);
    }
    // A count that ever went past the limit still refuses.
    g_iRecordingWindowCount = 6;
    shell.expect(QStringLiteral("Can only open 4 recordings"));
    selectRow(v, dg100);
    QTest::mouseClick(v->btnOpen, Qt::LeftButton);
    g_iRecordingWindowCount = 4;
    for (const QPointer<StandIn>& w : StandIn::made())
        if (w)
            w->unload();
    EXPECT_TRUE(nothingClaimed());
}

// A recording deleted after the outline was built is not found, and takes nothing.
TEST_F(ViewsOpen, ARecordingDeletedAfterTheBuild) {
    frmViews* v = openViews();
    showView(v, "Label", "DG", "Recording-Artist");
    db.execute(QStringLiteral("DELETE FROM Recordings WHERE Label = 'DG' AND ID = '100'"));
    shell.expectExact(QStringLiteral("Recording with this Label/ID not found.\nClick on the "
                                     "Refresh button and try again."));
    selectRow(v, rowOf(v, 1, "100 \\ Bach Cantatas"));
    QTest::mouseClick(v->btnOpen, Qt::LeftButton);
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Varneth32"));
    EXPECT_TRUE(StandIn::made().isEmpty());
    EXPECT_TRUE(nothingClaimed());
}

// A window that does not come into being takes no slot, entry or count: a factory that
// fails, one out of memory, none registered, and a window whose load gives up.
TEST_F(ViewsOpen, NoWindowNoClaims) {
    frmViews* v = openViews();
    const struct {
        Factory how;
        const char* box; // "" for none
    } cases[] = {
        {Factory::Throws, "the window could not be made"},
        {Factory::OutOfMemory, "Insufficient memory to load form "},
        {Factory::Missing, "Open Failed."},
        {Factory::FailingLoad, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        registerSingleItemFactory("frmTabRecSingle", true, c.how);
        registerSingleItemFactory("frmTabWorksSingle", false, c.how);
        showView(v, "Composer", "Bach", "Work-Recording");
        QTest::mouseClick(v->btnPlus, Qt::LeftButton);
        for (int row : {rowOf(v, 2, "DG 200"), rowOf(v, 1, "Partita 2")}) {
            if (*c.box)
                shell.expect(QString::fromUtf8(c.box));
            selectRow(v, row);
            QTest::mouseClick(v->btnOpen, Qt::LeftButton);
            QApplication::processEvents(); // a load that gave up closes its window
            EXPECT_TRUE(nothingClaimed());
            // The item can be opened again once a window can be made.
            EXPECT_FALSE(IsRecordingOpen(QStringLiteral("DG"), QStringLiteral("200")));
        }
    }
    EXPECT_EQ(shell.pendingExpectations(), 0);
}

// The person dialogs open in Edit mode; what they do changes nothing in the outline. A name
// that the dialog does not find opens it empty with "Artist not found".
TEST_F(ViewsOpen, PersonDialogsInEditMode) {
    frmViews* v = openViews();
    showView(v, "Composer", "Bach", "Work-Recording-Artist");
    QTest::mouseClick(v->btnPlus, Qt::LeftButton);
    const QStringList before = lines(v->outline());
    const Dialog d = openRow(v, rowOf(v, 3, "Cantus \\ Chamber Chorus"));
    EXPECT_EQ(said(d), QStringLiteral("frmArtistModal:Cantus|Edit"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Artist not found"));
    EXPECT_EQ(lines(v->outline()), before);
    EXPECT_FALSE(shell.isBusy());
}

} // namespace

} // namespace views_test
