// Deleting the shown recording from the Control Center, the add-label dialog, and the
// Control Center in the main frame: Forms > Recordings and the toolbar open one window,
// sized to the frame.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "core/ChildWindows.h"
#include "platform/ui/Twips.h"
#include "recording_windows_catalogue.h"
#include "recordings/RecordingWindows.h"
#include "recordings/frmLabelModal.h"

namespace {

using namespace recording_windows_test;

const QStringList kSixTables{"Recordings",       "RecordingSelections",       "RecordingMvtTimes",
                             "RecordingArtists", "RecordingArtistSelections", "RecordingNotes"};

class RecordingDeleteWindow : public RecordingWindows {
protected:
    QStringList allRows() {
        QStringList out;
        for (const QString& t : kSixTables)
            out << QStringLiteral("== ") + t << rows(t);
        return out;
    }
    // Rows of each of the six tables under the key, as "n,n,n,n,n,n".
    QString rowsOf(const QString& id) {
        QStringList counts;
        for (const QString& t : kSixTables)
            counts << query(QStringLiteral("SELECT Count(*) FROM \"%1\" WHERE Label = 'DG' AND "
                                           "ID = ?")
                                .arg(t),
                            {id})
                          .value(0);
        return counts.join(u',');
    }
};

const QString kFullQuestion =
    QStringLiteral("This Recording has 2 Artists, 2 Selections, and 2 Notes which will be "
                   "deleted. \nContinue with Delete?");

// No keeps everything; Yes deletes the recording with every row it has, keeps its
// neighbours, and leaves the window browsing the label with no recording shown.
TEST_F(RecordingDeleteWindow, QuestionThenNoThenYes) {
    TestCenter* f = centerShowing(kDG, kFull);
    const QStringList before = allRows();
    shell.expectExact(kFullQuestion, vbNo);
    f->btnDelete->click();
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Careful!"));
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(f->storedID(), kFull);
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("Brahms and Bach"));

    const QString third = rowsOf(kThird);
    shell.expectExact(kFullQuestion, vbYes);
    f->btnDelete->click();
    EXPECT_EQ(rowsOf(kFull), QStringLiteral("0,0,0,0,0,0"));
    EXPECT_EQ(rowsOf(kThird), third);
    EXPECT_EQ(rowsOf(kBare), QStringLiteral("1,0,0,0,0,0"));
    EXPECT_EQ(RecordingCount, 3);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Record deleted"));
    EXPECT_EQ(f->cmbLabels->text(), kDG);
    EXPECT_TRUE(f->cmbIDs->text().isEmpty());
    EXPECT_LT(f->cmbIDs->findText(kFull), 0);
    EXPECT_EQ(f->cmbIDs->count(), 2);
    EXPECT_EQ(f->recordingTabState(), 0);
    EXPECT_EQ(f->caption(), QStringLiteral("Recordings"));
    EXPECT_TRUE(f->txtTitle->text().isEmpty());
    EXPECT_EQ(f->grdArtists->rows(), 0);
    EXPECT_EQ(openEntries(), 0);
    EXPECT_FALSE(f->btnDelete->isEnabled());
    EXPECT_TRUE(f->btnFirst->isEnabled());

    // A recording with its header only: three zeros, its one row goes.
    pickID(f, kBare);
    shell.expectExact(QStringLiteral("This Recording has 0 Artists, 0 Selections, and 0 Notes "
                                     "which will be deleted. \nContinue with Delete?"),
                      vbYes);
    f->btnDelete->click();
    EXPECT_EQ(rowsOf(kBare), QStringLiteral("0,0,0,0,0,0"));
}

// The delete takes the recording shown and held, whatever the ID box holds by then: an
// access key reaches the button without the box being left.
TEST_F(RecordingDeleteWindow, DeletesTheStoredRecordingNotTheTypedOne) {
    TestCenter* f = centerShowing(kDG, kFull);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    typeOver(f->cmbIDs, QStringLiteral("DG 3"));
    ASSERT_EQ(f->cmbIDs->text(), kThird);
    const QString third = rowsOf(kThird);
    shell.expectExact(kFullQuestion, vbYes);
    f->btnDelete->click(); // the focus stays in the ID box
    EXPECT_EQ(rowsOf(kFull), QStringLiteral("0,0,0,0,0,0"));
    EXPECT_EQ(rowsOf(kThird), third);
    EXPECT_FALSE(IsRecordingOpen(kDG, kFull));
}

// A failure inside the delete's transaction keeps every row and the window as it was; one
// after the commit is shown, and the recording is reported deleted as it is.
TEST_F(RecordingDeleteWindow, FailuresBeforeAndAfterTheCommit) {
    TestCenter* f = centerShowing(kDG, kFull);
    const QStringList before = allRows();
    vdb::failNthWrite(2, vdb::ErrEngine);
    shell.expectExact(kFullQuestion, vbYes);
    shell.expect(QStringLiteral("Error number "));
    f->btnDelete->click();
    vdb::clearInjectedFaults();
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(RecordingCount, 4);
    EXPECT_EQ(f->storedID(), kFull);
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("Brahms and Bach"));
    EXPECT_TRUE(IsRecordingOpen(kDG, kFull));
    EXPECT_NE(shell.statusText(), QStringLiteral("Record deleted"));

    // After the commit the ID list cannot be read: its box is shown, nothing is undone.
    const QString catalogue = g_sDbPath;
    g_sDbPath = catalogue + QStringLiteral(".missing");
    shell.expectExact(kFullQuestion, vbYes);
    shell.expect(QStringLiteral("Error number "));
    f->btnDelete->click();
    g_sDbPath = catalogue;
    EXPECT_EQ(rowsOf(kFull), QStringLiteral("0,0,0,0,0,0"));
    EXPECT_EQ(RecordingCount, 3);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Record deleted"));
    EXPECT_TRUE(f->storedID().isEmpty());
    EXPECT_TRUE(f->cmbIDs->text().isEmpty());
    EXPECT_EQ(f->recordingTabState(), 0);
    EXPECT_FALSE(IsRecordingOpen(kDG, kFull));
}

// The Recordings table cannot be read once the delete has committed: each step of the
// window's upkeep reports its own failure and the next one still runs, so the window ends in
// browse state saying the recording is deleted. (A failing ID list alone did not show this:
// that load catches its own errors.)
TEST_F(RecordingDeleteWindow, EveryStepAfterTheCommitRunsUnderItsOwnHandler) {
    TestCenter* f = centerShowing(kDG, kFull);
    // The first clock read after the answer is the upkeep's, after the commit: the table is
    // moved out of the way there, and put back once the click is over.
    class TableGoneAfterCommit : public ScriptedShell {
    public:
        int messageBox(const QString& text, int buttons, int, const QString&) override {
            if (text == kFullQuestion) {
                answered = true;
                return vbYes;
            }
            errors << text;
            return harmlessAnswer(buttons);
        }
        QDateTime now() const override {
            if (answered && !moved) {
                moved = true;
                g_db.execute(QStringLiteral("ALTER TABLE Recordings RENAME TO RecordingsAway"));
            }
            return ScriptedShell::now();
        }
        bool answered = false;
        mutable bool moved = false;
        QStringList errors;
    };
    {
        TableGoneAfterCommit gone;
        f->btnDelete->click();
        ASSERT_TRUE(gone.moved);
        g_db.execute(QStringLiteral("ALTER TABLE RecordingsAway RENAME TO Recordings"));
        EXPECT_GE(gone.errors.size(), 2) << "the table read and the ID list each fail";
        for (const QString& e : gone.errors)
            EXPECT_TRUE(e.startsWith(QStringLiteral("Error number "))) << e.toStdString();
        EXPECT_EQ(gone.statusText(), QStringLiteral("Record deleted"));
    }
    EXPECT_EQ(rowsOf(kFull), QStringLiteral("0,0,0,0,0,0"));
    EXPECT_TRUE(f->storedID().isEmpty());
    EXPECT_EQ(f->recordingTabState(), 0);
    EXPECT_FALSE(IsRecordingOpen(kDG, kFull));
}

// A recording deleted behind the window's back: the box, nothing deleted.
TEST_F(RecordingDeleteWindow, VanishedRecordingIsNotFound) {
    TestCenter* f = centerShowing(kDG, kThird);
    db.execute(QStringLiteral("DELETE FROM Recordings WHERE ID = ?"), {kThird});
    const QStringList before = allRows();
    shell.expectExact(QStringLiteral("Can't find Recording record. \nSerious problems here."));
    f->btnDelete->click();
    EXPECT_EQ(allRows(), before);
}

// ---- the add-label dialog ---------------------------------------------------------------

class LabelDialog : public RecordingWindows {
protected:
    // Shows the dialog on text, lets act fill and press its buttons, answers whether the
    // dialog is still open.
    bool run(const QString& text, const std::function<void(frmLabelModal&)>& act) {
        DialogArgs.Text1 = text;
        frmLabelModal d;
        d.load();
        EXPECT_EQ(d.txtLabel->text(), text);
        act(d);
        return !d.isUnloaded();
    }
    QStringList labels() {
        return query(QStringLiteral("SELECT LabelName, RecordCo FROM Labels ORDER BY LabelName"));
    }
};

TEST_F(LabelDialog, CancelHandsBackNothing) {
    const QStringList before = labels();
    EXPECT_FALSE(run(QStringLiteral("Decca"), [](frmLabelModal& d) { d.btnCancel->click(); }));
    EXPECT_TRUE(DialogArgs.Text1.isEmpty());
    EXPECT_EQ(labels(), before);
}

// The stored name is the trimmed one, and so is the name handed back; a change of letter
// case alone keeps the text passed in.
TEST_F(LabelDialog, SavedNameIsHandedBackAsStored) {
    const TableStamp stamp = TableChangeStamps.Labels;
    EXPECT_FALSE(run(QStringLiteral(" Decca "), [](frmLabelModal& d) { d.btnSave->click(); }));
    EXPECT_EQ(DialogArgs.Text1, QStringLiteral("Decca"));
    EXPECT_TRUE(labels().contains(QStringLiteral("Decca,")));
    EXPECT_EQ(LabelNames.last(), QStringLiteral("Decca"));
    EXPECT_GT(TableChangeStamps.Labels, stamp);

    EXPECT_FALSE(run(QStringLiteral("erato"), [](frmLabelModal& d) {
        d.txtLabel->setText(QStringLiteral("Erato"));
        d.txtRecordCo->setText(QStringLiteral("  Warner "));
        d.btnSave->click();
    }));
    EXPECT_EQ(DialogArgs.Text1, QStringLiteral("erato"));
    EXPECT_TRUE(labels().contains(QStringLiteral("Erato,Warner")));
}

// A name Labels holds (in any case) keeps the dialog open with its box; a corrected name
// then saves. A blank name is refused before anything is written.
TEST_F(LabelDialog, DuplicateAndBlankNames) {
    EXPECT_FALSE(run(QStringLiteral("dg"), [&](frmLabelModal& d) {
        shell.expectExact(QStringLiteral("Duplicate Label Name: Save not allowed. \nChange "
                                         "Label Name or cancel."));
        d.btnSave->click();
        EXPECT_FALSE(d.isUnloaded());
        EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
        EXPECT_TRUE(DialogArgs.Text1.isEmpty());
        d.txtLabel->setText(QStringLiteral("DG Archiv"));
        d.btnSave->click();
    }));
    EXPECT_EQ(DialogArgs.Text1, QStringLiteral("DG Archiv"));
    const QStringList before = labels();
    EXPECT_TRUE(run(QStringLiteral("   "), [&](frmLabelModal& d) {
        shell.expectExact(QStringLiteral("Label name must be filled in! "));
        d.btnSave->click();
    }));
    EXPECT_EQ(labels(), before);
}

// Any other failure shows the standard box and closes the dialog with nothing handed back.
TEST_F(LabelDialog, OtherErrorsCloseTheDialog) {
    const QStringList before = labels();
    EXPECT_FALSE(run(QStringLiteral("Decca"), [&](frmLabelModal& d) {
        vdb::failNthWrite(1, vdb::ErrEngine);
        shell.expect(QStringLiteral("Error number "));
        d.btnSave->click();
        vdb::clearInjectedFaults();
    }));
    EXPECT_TRUE(DialogArgs.Text1.isEmpty());
    EXPECT_EQ(labels(), before);
}

TEST_F(LabelDialog, KeyAndPasteRules) {
    run(QString(), [&](frmLabelModal& d) {
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        typeInto(d.txtLabel, QStringLiteral("A|"));
        EXPECT_EQ(shell.statusText(), QStringLiteral("Invalid character"));
        QTest::keyClicks(d.txtLabel, QStringLiteral("B\"C\\D"));
        EXPECT_EQ(d.txtLabel->text(), QStringLiteral("ABCD"));
        const int size = g_tblLabels.fieldSize(QStringLiteral("LabelName"));
        d.txtLabel->setText(QString(size, u'x'));
        d.txtLabel->setFocus();
        QTest::keyClick(d.txtLabel, Qt::Key_End);
        QTest::keyClicks(d.txtLabel, QStringLiteral("y"));
        EXPECT_EQ(d.txtLabel->text().size(), size);
        EXPECT_FALSE(d.txtRecordCo->pasteText(QStringLiteral("a|b")));
        EXPECT_TRUE(d.txtRecordCo->pasteText(QStringLiteral("Decca Records")));
        d.btnCancel->click();
    });
}

// A label Labels lacks, typed while editing: Yes opens the dialog, whose save adds it to the
// list once.
TEST_F(LabelDialog, NewLabelThroughTheControlCenter) {
    TestCenter* f = centerShowing(kDG, kFull);
    f->m_iRecordingTabState = 1;
    typeOver(f->cmbLabels, QStringLiteral("Naxos"));
    ASSERT_EQ(f->cmbLabels->text(), QStringLiteral("Naxos"));
    shell.expectExact(QStringLiteral("No matching Label. Add Naxos to Labels Table?"), vbYes);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmLabelModal*>(w); d && d->isVisible()) {
                d->txtLabel->setText(QStringLiteral("naxos "));
                d->btnSave->click();
            }
    });
    f->cmbIDs->setFocus(); // leaving the label checks it
    EXPECT_EQ(shell.statusText(), QStringLiteral("Label added"));
    EXPECT_EQ(f->cmbLabels->text(), QStringLiteral("Naxos")); // a case change keeps the typed text
    EXPECT_EQ(f->cmbLabels->count(), 4);                      // listed once
    EXPECT_GE(f->cmbLabels->findText(QStringLiteral("Naxos")), 0);
    EXPECT_EQ(LabelNames.count(QStringLiteral("naxos")), 1);
    EXPECT_EQ(f->storedLabel(), kDG); // editing: the stored key stays until the save
    f->m_iRecordingTabState = 0;
}

// ---- in the main frame ----------------------------------------------------------------------

class RecordingMainWindow : public RecordingWindows {
protected:
    void SetUp() override {
        RecordingWindows::SetUp();
        if (HasFatalFailure())
            return;
        clearChildFactories();
        RegisterRecordingWindows();
        main = vtest::ShowMainFrame();
    }
    void TearDown() override {
        vtest::CloseMainFrame(main);
        RecordingWindows::TearDown();
    }
    frmTabRecordings* opened() {
        return qobject_cast<frmTabRecordings*>(
            main->childWindow(QStringLiteral("frmTabRecording")));
    }
    std::unique_ptr<VrelMainForm> main;
};

// The Control Center's whole window (caption and border included) is 0.78 of the main
// window's height, or its design height of 5,235 twips on a lower main window; the arrows and
// the synopsis move and grow by what the window grew. It used to size the client area from
// the frame's inner area: 6,735 twips high on a 600-pixel main window instead of 7,020.
TEST_F(RecordingMainWindow, FormsRecordingsOpensTheOneCenterSizedToTheMainWindow) {
    struct Measure {
        int outer = 0;    // the whole window, twips
        int arrows = 0;   // the top of the first-record arrow in the window, twips
        int synopsis = 0; // the synopsis box's height, twips
    };
    auto openAt = [&](int mainHeightPixels) {
        main->resize(1000, mainHeightPixels);
        QApplication::processEvents();
        main->btnRecs->click();
        frmTabRecordings* w = opened();
        Measure m;
        EXPECT_NE(w, nullptr);
        if (!w)
            return m;
        QApplication::processEvents();
        m.outer = ui::pixelsToTwips(w->subWindow()->height());
        m.arrows = ui::pixelsToTwips(w->btnFirst->mapTo(w, QPoint()).y());
        m.synopsis = ui::pixelsToTwips(w->txtSynopsis->height());
        EXPECT_FALSE(w->subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(w->unload());
        return m;
    };
    ASSERT_TRUE(main->mnuFormsRecordings->isEnabled());
    const Measure design = openAt(420); // 0.78 of it is below the design height
    EXPECT_NEAR(design.outer, 5235, 30);
    for (int pixels : {600, 1200}) {
        SCOPED_TRACE(pixels);
        const int expected = RecordingWindowHeight(5235, ui::pixelsToTwips(pixels));
        const Measure m = openAt(pixels);
        EXPECT_NEAR(m.outer, expected, 30);
        EXPECT_NEAR(m.arrows - design.arrows, expected - 5235, 30);
        EXPECT_NEAR(m.synopsis - design.synopsis, expected - 5235, 30);
    }
    EXPECT_EQ(RecordingWindowHeight(5235, ui::pixelsToTwips(600)), 7020);
    // Forms > Recordings and the toolbar button open the one window.
    main->mnuFormsRecordings->trigger();
    frmTabRecordings* w = opened();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Recordings"));
    main->btnRecs->click();
    EXPECT_EQ(opened(), w);
}

TEST(RecordingWindowSizes, DesignHeightOrSeventyEightHundredths) {
    EXPECT_EQ(RecordingWindowHeight(5235, 6000), 5235); // 4680 < 5235
    EXPECT_EQ(RecordingWindowHeight(5235, 10000), 7800);
    EXPECT_EQ(RecordingWindowHeight(5220, 6693), 5220);
    EXPECT_EQ(RecordingWindowHeight(5220, 6700), 5226);
}

} // namespace
