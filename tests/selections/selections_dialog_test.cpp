// The Recording Selections dialog driven through its real boxes, keys and clicks on a tool-made
// catalogue, opened as the recording editors open it: what it shows, the browser, the time
// boxes and their checks, the focus protocol, the arrow keys, the two small dialogs and what
// each way out hands back in DialogArgs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/NameCaches.h"
#include "core/Years.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/IndexTab.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "selections/SelectionsDriver.h"
#include "selections/frmRecInfo.h"
#include "selections/frmRecSelections.h"
#include "selections/frmSumTimes.h"
#include "selections_catalogue.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using selections_test::q;

class SelectionsDialog : public selections_test::Selections {
protected:
    void SetUp() override {
        Selections::SetUp();
        if (HasFatalFailure())
            return;
        // INSERT OR IGNORE: a table of cases seeds the catalogue again over these.
        for (const char* c : {"Brahms", "Dvorak"})
            db.execute(q("INSERT OR IGNORE INTO Composers (ComposerName) VALUES (?)"), {q(c)});
        for (const char* g : {"Symphony", "Zyklus"})
            db.execute(q("INSERT OR IGNORE INTO Genres (Genre) VALUES (?)"), {q(g)});
        LoadComposerNames();
        LoadGenreNames();
        owner = std::make_unique<QWidget>();
        owner->resize(1000, 700);
    }
    void TearDown() override {
        closeQuietly();
        owner.reset();
        Selections::TearDown();
    }

    frmRecSelections* open(int32_t seconds = 0, int16_t units = 1, const char* id = "410") {
        FillRecSelectionsArgs(q("DG"), q(id), q("Brahms and Dvorak"), seconds, units);
        dlg = std::make_unique<frmRecSelections>(owner.get());
        dlg->show();
        if (dlg->isUnloaded())
            return dlg.get();
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg.get();
    }
    // Drops every pending change so the dialog closes without its question.
    void closeQuietly() {
        if (!dlg)
            return;
        if (!dlg->isUnloaded()) {
            shell.clearRecords();
            dlg->model().LoadSelections();
            dlg->model().EditedTotalTime = DialogArgs.Seconds;
            dlg->unload();
        }
        dlg.reset();
    }
    void toInfoTab() { dlg->tabRecSel->setTab(1); }
    // Clicks the outSel2 (or another outline's) row by its line, as the mouse does.
    void clickRow(ui::Outline* o, int row) {
        const int line = o->lineOfRow(row);
        ASSERT_GE(line, 0);
        const QRect r = o->lineRect(line);
        QTest::mouseClick(o->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    void type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    // An access key as the window system delivers it: the shortcut first, to the dialog.
    void altKey(Qt::Key k) { QTest::keyClick(dlg->windowHandle(), k, Qt::AltModifier); }
    void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Acts on the modal dialog of type T once it is up; it must have closed afterwards.
    template <class T> void whenModal(std::function<void(T&)> act) {
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [act, poll] {
            auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!d) {
                QTimer::singleShot(5, *poll);
                return;
            }
            act(*d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                d->unload();
            }
        };
        QTimer::singleShot(0, *poll);
    }
    SelectionState& sel(int i) { return dlg->model().SelectionStates[size_t(i)]; }
    MovementTimeState& mvt(int i) { return dlg->model().MovementTimeStates[size_t(i)]; }
    QStringList info() const { return rowsOf(dlg->model().outSel2); }

    std::unique_ptr<QWidget> owner;
    std::unique_ptr<frmRecSelections> dlg;
};

// A recording without selections opens on empty outlines; the second tab can still sum and
// apply Rec Info but has nothing to save or cancel.
TEST_F(SelectionsDialog, OpensOnARecordingWithoutSelections) {
    insert(q("Recordings"), {{"Label", "DG"}, {"ID", "999"}, {"TotalTime", 0}});
    open(0, 1, "999");
    EXPECT_EQ(dlg->txtLabel1->text(), q("DG 999 Brahms and Dvorak"));
    EXPECT_EQ(dlg->txtLabel2->text(), dlg->txtLabel1->text());
    EXPECT_EQ(dlg->model().outSel1.count(), 0);
    EXPECT_EQ(dlg->outSel1->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_TRUE(dlg->txtTotalTime->text().isEmpty());
    EXPECT_TRUE(dlg->btnSave->isEnabled() && dlg->btnCancel->isEnabled() &&
                dlg->btnClose->isEnabled());
    EXPECT_FALSE(dlg->btnSelect->isEnabled() || dlg->btnRemove->isEnabled());
    EXPECT_EQ(dlg->tabRecSel->helpContextId(), 1214);
    focus(dlg->cmbComposers);
    key(Qt::Key_F1);
    toInfoTab();
    EXPECT_EQ(dlg->tabRecSel->helpContextId(), 1280);
    focus(dlg->txtRecYear);
    key(Qt::Key_F1);
    EXPECT_EQ(shell.helpTopics(), (QList<int>{1214, 1280}));
    EXPECT_FALSE(dlg->btnSave2->isEnabled() || dlg->btnCancel2->isEnabled());
    EXPECT_TRUE(dlg->btnDefOnce->isEnabled() && dlg->btnSumTime->isEnabled() &&
                dlg->btnClose2->isEnabled());
    EXPECT_FALSE(dlg->btnSave->isEnabled() || dlg->btnClose->isEnabled());
    dlg->unload();
    EXPECT_TRUE(dlg->isUnloaded());
    EXPECT_TRUE(shell.boxes().isEmpty());
    EXPECT_EQ(DialogArgs.Saved, 0);
}

// The dialog opens with the focus in the composer box, so typing finds a composer at once
// (it went nowhere), and Tab passes the grey recording line by.
TEST_F(SelectionsDialog, OpensInTheComposerBoxAndTabSkipsTheGreyLine) {
    open();
    QTRY_COMPARE(QApplication::focusWidget(), dlg->cmbComposers);
    type(q("Bra"));
    EXPECT_TRUE(dlg->cmbComposers->text().startsWith(q("Bra")))
        << dlg->cmbComposers->text().toStdString();
    for (int i = 0; i < 8; ++i) {
        key(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), dlg->txtLabel1);
    }
    closeQuietly();
}

TEST_F(SelectionsDialog, ShowsTheRecordingTheTotalAndTheStoredTimes) {
    open(3725);
    EXPECT_EQ(dlg->txtLabel1->text(), q("DG 410 Brahms and Dvorak"));
    EXPECT_EQ(dlg->txtTotalTime->text(), q("62:05"));
    EXPECT_TRUE(dlg->outSel1->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(info().mid(0, 4), (QStringList{q("1:Brahms"), q("2:Symphony 4 (12:34)"),
                                             q("3:I Mvt (1:40)"), q("3:II Mvt (3:20)")}));
    EXPECT_EQ(dlg->cmbGenres->text(), q("All"));
    EXPECT_TRUE(dlg->model().outWorks.count() == 0);
    EXPECT_FALSE(shell.isBusy()); // the load restores the pointer the opener set
}

// The dialog grows with the main window to 0.8 of its height, never below its design.
TEST_F(SelectionsDialog, GrowsWithTheMainWindow) {
    struct Case {
        int ownerHeight; // pixels
        int growth;      // twips
    };
    for (const Case c : {Case{400, 0}, Case{497, 0}, Case{1000, 12000 - 5970}}) {
        SCOPED_TRACE(c.ownerHeight);
        owner->resize(1000, c.ownerHeight);
        open();
        const int d = ui::twipsToPixels(c.growth);
        EXPECT_EQ(dlg->height(), ui::twipsToPixels(5970 + c.growth));
        EXPECT_EQ(dlg->outSel1->height(), ui::twipsToPixels(3852) + d);
        EXPECT_EQ(dlg->outSel2->height(), ui::twipsToPixels(2412) + d);
        EXPECT_EQ(dlg->btnSave->y(), ui::twipsToPixels(5400 - 360) + d);
        EXPECT_EQ(dlg->chkCopyLevels->y(), ui::twipsToPixels(5340 - 360) + d);
        EXPECT_EQ(dlg->btnSave2->y(), ui::twipsToPixels(1020 - 360)); // stays at the top
        closeQuietly();
    }
}

// A time row naming a missing movement: the box, and the dialog never shows.
TEST_F(SelectionsDialog, AFailedLoadClosesBeforeShowing) {
    time(3, 1, 7, 3, 0);
    shell.expectExact(OutOfSynchText(), vbOK);
    FillRecSelectionsArgs(q("DG"), q("410"), q("x"), 0, 1);
    dlg = std::make_unique<frmRecSelections>(owner.get());
    dlg->showModal();
    EXPECT_TRUE(dlg->isUnloaded());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(DialogArgs.Saved, 0);
    EXPECT_FALSE(shell.isBusy());
}

// Each way out of the close question, and what DialogArgs and the file hold afterwards.
TEST_F(SelectionsDialog, CloseQuestionPaths) {
    struct Case {
        const char* name;
        bool structure; // a selection removed on the first tab
        int answer;     // to "Do you want to save changes..."
        int bothTabs;   // to the both-tabs question (0: not asked)
        bool failSave;  // every write of the selections refused
        bool closed;
        int16_t saved;      // DialogArgs.Saved afterwards
        const char* stored; // the first selection's Location in the file
    };
    const Case cases[] = {
        {"info Yes", false, vbYes, 0, false, true, -1, "Vienna"},
        {"info No", false, vbNo, 0, false, true, 0, ""},
        {"info Cancel", false, vbCancel, 0, false, false, 0, ""},
        {"both Yes then OK", true, vbYes, vbOK, false, true, -1, "Vienna"},
        // A Cancel in the structure save's own question used to close with nothing saved.
        {"both Yes then Cancel", true, vbYes, vbCancel, false, false, 0, ""},
        // So did a save that failed.
        {"info Yes failing", false, vbYes, 0, true, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reseed();
        open();
        if (c.structure) {
            clickRow(dlg->outSel1, 7); // Symphony 9
            QTest::mouseClick(dlg->btnRemove, Qt::LeftButton);
        }
        toInfoTab();
        clickRow(dlg->outSel2, 1);
        focus(dlg->txtRecLocation);
        type(q("Vienna"));
        focus(dlg->outSel2);
        ASSERT_EQ(sel(0).CurLocation, q("Vienna"));
        if (c.failSave)
            db.execute(q("CREATE TRIGGER refuse BEFORE UPDATE ON RecordingSelections BEGIN "
                         "SELECT RAISE(ABORT, 'refused'); END"));
        shell.clearRecords();
        shell.expect(q("Do you want to save changes to current record?"), c.answer);
        if (c.bothTabs)
            shell.expect(q("There are unsaved changes from both tabs."), c.bothTabs);
        if (c.failSave)
            shell.expect(q("Error number"), vbOK);
        dlg->close(); // the window's close box
        EXPECT_EQ(dlg->isUnloaded(), c.closed);
        EXPECT_EQ(DialogArgs.Saved, c.saved);
        EXPECT_EQ(query(q("SELECT IFNULL(Location, '') FROM RecordingSelections WHERE "
                          "WorkSequence = 1")),
                  QStringList{QString::fromLatin1(c.stored)});
        if (c.answer == vbNo) {
            EXPECT_EQ(shell.statusText(), q("Changes were not saved"));
        }
        if (!c.closed) {
            EXPECT_EQ(sel(0).CurLocation, q("Vienna")); // every change still pending
        }
        if (c.failSave)
            db.execute(q("DROP TRIGGER refuse"));
        closeQuietly();
    }
}

// A save made in this opening is handed back even when the close question is answered No.
TEST_F(SelectionsDialog, ASavedStructureIsHandedBackAfterNo) {
    open(100);
    clickRow(dlg->outSel1, 7);
    QTest::mouseClick(dlg->btnRemove, Qt::LeftButton);
    QTest::mouseClick(dlg->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), q("Changes saved"));
    EXPECT_EQ(info().size(), 7); // the saved list: Dvorak's group gone, Brahms's joined
    clickRow(dlg->outSel1, 1);
    QTest::mouseClick(dlg->btnRemove, Qt::LeftButton);
    shell.expect(q("Do you want to save changes"), vbNo);
    DialogArgs.Saved = 0; // as the opener set it; the unload sets it from the save
    dlg->close();
    EXPECT_TRUE(dlg->isUnloaded());
    EXPECT_EQ(DialogArgs.Saved, -1);
    EXPECT_EQ(DialogArgs.Seconds, 100);
}

// A time typed and not yet left when the close box is clicked is asked about, not lost.
TEST_F(SelectionsDialog, TheCloseBoxTakesTheTimeBeingTyped) {
    open();
    toInfoTab();
    clickRow(dlg->outSel2, 7); // Symphony 9, no time
    focus(dlg->txtSelTime);
    type(q("0"));
    focus(dlg->outSel2); // refused: the focus comes back
    ASSERT_EQ(QApplication::focusWidget(), dlg->txtSelTime);
    key(Qt::Key_Escape);
    type(q("00512")); // the earlier refusal must not hold the close back
    EXPECT_EQ(dlg->txtSelTime->text(), q("005:12"));
    shell.expect(q("Do you want to save changes"), vbYes);
    dlg->close();
    EXPECT_TRUE(dlg->isUnloaded());
    EXPECT_EQ(query(q("SELECT Time FROM RecordingSelections WHERE WorkSequence = 2")),
              QStringList{q("312")});
}

// "Dvora" shows "Dvorak" with "k" selected; "k" typed over it changes no text. Its
// completion used to stay pending and replace the Delete that came next.
TEST_F(SelectionsDialog, SameLetterOverTheCompletionLeavesNothingPending) {
    open();
    focus(dlg->cmbComposers);
    type(q("dvorak"));
    EXPECT_EQ(dlg->cmbComposers->text(), q("Dvorak"));
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    EXPECT_EQ(dlg->cmbComposers->text(), q("vorak"));
}

// The first tab's browser: strict type-ahead, Esc back to the loaded composer, Enter loads,
// a double click selects; Cancel brings back the stored list and the information outline
// drops the edits the reload dropped.
TEST_F(SelectionsDialog, BrowserSelectAndTheFirstTabsCancel) {
    open();
    focus(dlg->cmbComposers);
    type(q("d"));
    EXPECT_EQ(dlg->cmbComposers->text(), q("Dvorak"));
    EXPECT_EQ(dlg->cmbComposers->selText(), q("vorak"));
    const int beeps = shell.beeps();
    type(q("x"));
    EXPECT_EQ(shell.beeps(), beeps + 1);
    EXPECT_EQ(dlg->cmbComposers->text(), q("Dvorak"));
    key(Qt::Key_Return);
    EXPECT_EQ(dlg->model().LoadedComposer, q("Dvorak"));
    ASSERT_GT(dlg->model().outWorks.count(), 0);
    key(Qt::Key_Escape);
    EXPECT_EQ(dlg->cmbComposers->text(), q("Dvorak"));
    focus(dlg->cmbComposers);
    key(Qt::Key_A, Qt::ControlModifier);
    type(q("b"));
    focus(dlg->outWorks); // leaving with another text loads again
    EXPECT_EQ(dlg->model().LoadedComposer, q("Brahms"));
    int serenade = -1;
    for (int r = 0; r < dlg->model().outWorks.count(); ++r)
        if (dlg->model().outWorks.text(r) == q("Serenade"))
            serenade = r;
    ASSERT_GE(serenade, 0);
    dlg->model().outWorks.expand(dlg->model().outWorks.parent(serenade)); // under "All"
    const int line = dlg->outWorks->lineOfRow(serenade);
    ASSERT_GE(line, 0) << "the genre row is not open";
    const QPoint at = dlg->outWorks->lineRect(line).center();
    QTest::mouseClick(dlg->outWorks->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(dlg->btnSelect->isEnabled());
    QTest::mouseDClick(dlg->outWorks->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(dlg->model().outSel1.count(), 12 + 4);
    EXPECT_TRUE(dlg->model().StructureChanged());

    toInfoTab();
    clickRow(dlg->outSel2, 1);
    focus(dlg->txtSelTime);
    type(q("02034"));
    focus(dlg->outSel2);
    EXPECT_EQ(dlg->model().outSel2.text(1), q("Symphony 4 (020:34)"));
    dlg->tabRecSel->setTab(0);
    QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    EXPECT_EQ(dlg->model().outSel1.count(), 12);
    EXPECT_FALSE(dlg->model().StructureChanged());
    // The reload dropped the typed time: the information outline no longer shows it.
    EXPECT_EQ(dlg->model().outSel2.text(1), q("Symphony 4 (12:34)"));
    EXPECT_EQ(sel(0).CurTime, 754);
    EXPECT_TRUE(dlg->txtSelTime->text().isEmpty());
    EXPECT_EQ(dlg->currentSelection(), -1);
}

struct MaskCase {
    const char* name;
    int units;
    int seconds;
    const char* text;
    const char* mask; // with ":" for the separator
};

// The selection box's width follows the number of units; the movement box always has two
// minute digits.
TEST_F(SelectionsDialog, TimeBoxesShowTheirMasks) {
    const MaskCase cases[] = {
        {"single unit", 1, 754, "012:34", "###\\:##"},
        {"two units", 2, 754, "0012:34", "####\\:##"},
        {"blank single", 1, 0, "###:##", "###\\:##"},
        {"blank two units", 2, 0, "###:##", "###\\:##"},
        {"1000 minutes single", 1, 60000, "1000:00", "####\\:##"},
        {"10000 minutes", 2, 600000, "10000:00", ""},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(q("UPDATE RecordingSelections SET Time = ? WHERE WorkSequence = 1"),
                   {c.seconds});
        open(0, int16_t(c.units));
        toInfoTab();
        clickRow(dlg->outSel2, 1);
        EXPECT_EQ(dlg->txtSelTime->text(), q(c.text));
        EXPECT_EQ(dlg->txtSelTime->mask(), q(c.mask));
        EXPECT_EQ(dlg->txtComposer->text(), q("Brahms"));
        EXPECT_EQ(dlg->txtWorkTitle->text(), q("Symphony 4"));
        closeQuietly();
    }
    db.execute(q("UPDATE RecordingSelections SET Time = 754 WHERE WorkSequence = 1"));
    db.execute(q("UPDATE RecordingMvtTimes SET Time = 425 WHERE WorkSequence = 1 AND "
                 "RecMvtSeq = 1"));
    open();
    toInfoTab();
    clickRow(dlg->outSel2, 2);
    EXPECT_EQ(dlg->txtMvtTime->text(), q("07:05"));
    EXPECT_EQ(dlg->txtMvtTime->mask(), q("##\\:##"));
    EXPECT_EQ(dlg->txtMvtTitle->text(), q("I Mvt"));
    EXPECT_EQ(dlg->txtSelTime->text(), q("012:34")); // its selection's values too
    clickRow(dlg->outSel2, 8);
    EXPECT_EQ(dlg->txtMvtTime->text(), q("##:##"));
    EXPECT_EQ(dlg->txtComposer->text(), q("Dvorak"));
    clickRow(dlg->outSel2, 0); // a composer row empties the boxes and refuses keys
    EXPECT_TRUE(dlg->txtSelTime->text().isEmpty());
    focus(dlg->txtSelTime);
    const int beeps = shell.beeps();
    type(q("1"));
    EXPECT_EQ(shell.beeps(), beeps + 1);
    EXPECT_TRUE(dlg->txtSelTime->text().isEmpty());
}

// Typing rewrites the row's time at once; leaving checks the text, sends the focus back on a
// fault and keeps the record's value; a blank box stores no time.
TEST_F(SelectionsDialog, TimeBoxChecksOnLeaving) {
    open(0, 2);
    toInfoTab();
    clickRow(dlg->outSel2, 1);
    focus(dlg->txtSelTime);
    type(q("01"));
    EXPECT_EQ(dlg->model().outSel2.text(1), q("Symphony 4 (01##:##)"));
    focus(dlg->outSel2);
    EXPECT_EQ(shell.statusText(), q("Selection Time has invalid characters"));
    EXPECT_EQ(QApplication::focusWidget(), dlg->txtSelTime);
    EXPECT_EQ(sel(0).CurTime, 754);
    type(q("001275"));
    EXPECT_EQ(dlg->txtSelTime->text(), q("0012:75"));
    focus(dlg->outSel2);
    EXPECT_EQ(shell.statusText(), q("Selection Time is invalid"));
    EXPECT_EQ(sel(0).CurTime, 754);
    key(Qt::Key_Escape); // the text from before the faulty edit
    EXPECT_EQ(dlg->txtSelTime->text(), q("0012:34"));
    key(Qt::Key_Delete); // all selected: blank, and nothing left to restore
    EXPECT_EQ(dlg->txtSelTime->text(), q("####:##"));
    EXPECT_EQ(dlg->model().outSel2.text(1), q("Symphony 4"));
    key(Qt::Key_Escape);
    EXPECT_EQ(dlg->txtSelTime->text(), q("###:##"));
    focus(dlg->outSel2);
    EXPECT_EQ(sel(0).CurTime, 0);

    clickRow(dlg->outSel2, 2);
    focus(dlg->txtMvtTime);
    type(q("0775"));
    focus(dlg->outSel2);
    EXPECT_EQ(shell.statusText(), q("Movement Time has invalid characters"));
    type(q("0705"));
    focus(dlg->outSel2);
    EXPECT_EQ(mvt(0).CurTime, 425);
    EXPECT_EQ(dlg->model().outSel2.text(2), q("I Mvt (07:05)"));
}

// The year from 1900 to the current year; the location without \ | " and trimmed; the venue
// completed from its four names.
TEST_F(SelectionsDialog, YearLocationAndVenueRules) {
    open();
    toInfoTab();
    clickRow(dlg->outSel2, 1);
    focus(dlg->txtRecYear);
    type(q("1899"));
    shell.expectExact(q("Recording Year must be between 1900 and ") + CurrentYearText(), vbOK);
    focus(dlg->outSel2);
    EXPECT_EQ(QApplication::focusWidget(), dlg->txtRecYear);
    EXPECT_EQ(sel(0).CurYear, 0);
    EXPECT_EQ(shell.lastBox().title, q("Error!"));
    type(QString::number(CurrentYear() + 1));
    shell.expect(q("Recording Year must be between"), vbOK);
    focus(dlg->outSel2);
    type(CurrentYearText());
    type(q("7")); // a fifth digit
    EXPECT_EQ(dlg->txtRecYear->text(), CurrentYearText());
    type(q("x"));
    EXPECT_EQ(shell.statusText(), q("Must type in a number"));
    focus(dlg->outSel2);
    EXPECT_EQ(sel(0).CurYear, CurrentYear());

    focus(dlg->txtRecLocation);
    type(q("  Wien | Saal\" \\"));
    EXPECT_EQ(dlg->txtRecLocation->text(), q("  Wien  Saal "));
    EXPECT_EQ(shell.statusText(), q("Invalid character"));
    focus(dlg->outSel2);
    EXPECT_EQ(sel(0).CurLocation, q("Wien  Saal"));
    QApplication::clipboard()->setText(q("Musik|verein"));
    focus(dlg->txtRecLocation);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg->txtRecLocation->text(), q("  Wien  Saal "));
    type(q("  WIEN  SAAL ")); // a change of case only is not taken over
    focus(dlg->outSel2);
    EXPECT_EQ(sel(0).CurLocation, q("Wien  Saal"));

    focus(dlg->cmbVenue);
    type(q("l"));
    EXPECT_EQ(dlg->cmbVenue->text(), q("Live"));
    EXPECT_EQ(dlg->cmbVenue->selText(), q("ive"));
    const int beeps = shell.beeps();
    type(q("x"));
    EXPECT_EQ(shell.beeps(), beeps + 1);
    focus(dlg->outSel2);
    EXPECT_EQ(sel(0).CurVenue, 2);
    focus(dlg->cmbVenue);
    key(Qt::Key_A, Qt::ControlModifier);
    type(q("s"));
    key(Qt::Key_Escape);
    EXPECT_EQ(dlg->cmbVenue->text(), q("Live"));
}

// The arrows step over composer rows; a faulty box holds the move back once; a click on
// another row while a box has the focus stores the edit into the row that was current.
TEST_F(SelectionsDialog, ArrowKeysAndAClickWhileABoxHasTheFocus) {
    open();
    toInfoTab();
    clickRow(dlg->outSel2, 1);
    focus(dlg->outSel2);
    key(Qt::Key_Up); // nothing above the first work
    EXPECT_EQ(dlg->model().outSel2.listIndex(), 1);
    key(Qt::Key_Down);
    EXPECT_EQ(dlg->model().outSel2.listIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), dlg->txtMvtTime);
    EXPECT_EQ(dlg->txtMvtTime->selText(), q("01:40"));
    type(q("0"));
    key(Qt::Key_Down); // half typed: held back
    EXPECT_EQ(dlg->model().outSel2.listIndex(), 2);
    EXPECT_EQ(shell.statusText(), q("Movement Time has invalid characters"));
    dlg->txtMvtTime->selectAllText();
    type(q("0200"));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(mvt(0).CurTime, 120);
    EXPECT_EQ(dlg->model().outSel2.listIndex(), 5);
    key(Qt::Key_Down); // onto the composer row: lands on its first work
    EXPECT_EQ(dlg->model().outSel2.listIndex(), 7);
    EXPECT_EQ(QApplication::focusWidget(), dlg->txtRecLocation);
    focus(dlg->outSel2);
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(dlg->model().outSel2.listIndex(), 11);
    key(Qt::Key_Down); // the last row
    EXPECT_EQ(dlg->model().outSel2.listIndex(), 11);

    clickRow(dlg->outSel2, 7);
    focus(dlg->txtRecLocation);
    type(q("Prague"));
    clickRow(dlg->outSel2, 1); // the box still has the focus when the click comes
    EXPECT_EQ(sel(1).CurLocation, q("Prague"));
    EXPECT_EQ(sel(0).CurLocation, QString());
    EXPECT_EQ(dlg->currentSelection(), 0);
    EXPECT_TRUE(dlg->txtRecLocation->text().isEmpty());
}

// Sum Times with Sum Now!, Cancel and the close box; the tab's Cancel takes the sums back.
TEST_F(SelectionsDialog, SumTimesDialog) {
    open(100);
    toInfoTab();
    whenModal<frmSumTimes>([](frmSumTimes& d) {
        EXPECT_TRUE(d.Option3D1[0]->value());
        EXPECT_TRUE(d.btnSum->isDefault());
        d.close();
    });
    QTest::mouseClick(dlg->btnSumTime, Qt::LeftButton);
    EXPECT_EQ(dlg->txtTotalTime->text(), q("1:40"));
    whenModal<frmSumTimes>([](frmSumTimes& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); });
    QTest::mouseClick(dlg->btnSumTime, Qt::LeftButton);
    EXPECT_EQ(sel(0).CurTime, 754);
    whenModal<frmSumTimes>([](frmSumTimes& d) { QTest::keyClick(&d, Qt::Key_Return); });
    QTest::mouseClick(dlg->btnSumTime, Qt::LeftButton);
    EXPECT_EQ(sel(0).CurTime, 1000); // 100 + 200 + 300 + 400
    EXPECT_EQ(dlg->model().outSel2.text(1), q("Symphony 4 (16:40)"));
    EXPECT_EQ(dlg->txtTotalTime->text(), q("16:40"));
    EXPECT_FALSE(shell.isBusy());
    QTest::mouseClick(dlg->btnCancel2, Qt::LeftButton);
    EXPECT_EQ(dlg->txtTotalTime->text(), q("1:40"));
    EXPECT_EQ(dlg->model().outSel2.text(1), q("Symphony 4 (12:34)"));
    EXPECT_FALSE(dlg->model().InfoTabChanged());
    // Summed again and saved: the total reaches the recording and DialogArgs.
    whenModal<frmSumTimes>([](frmSumTimes& d) { QTest::mouseClick(d.btnSum, Qt::LeftButton); });
    QTest::mouseClick(dlg->btnSumTime, Qt::LeftButton);
    QTest::mouseClick(dlg->btnSave2, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), q("Changes saved"));
    EXPECT_EQ(DialogArgs.Seconds, 1000);
    EXPECT_EQ(DialogArgs.Saved, -1);
    EXPECT_EQ(query(q("SELECT TotalTime FROM Recordings WHERE ID = '410'")),
              QStringList{q("1000")});
}

// Rec Info applies one location, year and venue to every selection; OK checks the year even
// when Enter reaches it without the year box being left.
TEST_F(SelectionsDialog, RecInfoDialog) {
    open();
    toInfoTab();
    clickRow(dlg->outSel2, 2); // a movement row: its selection's boxes follow
    whenModal<frmRecInfo>([this](frmRecInfo& d) {
        EXPECT_TRUE(d.txtRecLocation->text().isEmpty());
        d.txtRecLocation->setFocus();
        QTest::keyClicks(d.txtRecLocation, q("Berlin"));
        d.txtRecYear->setFocus();
        QTest::keyClicks(d.txtRecYear, q("189"));
        shell.expect(q("Recording Year must be between 1900 and "), vbOK);
        QTest::keyClick(d.txtRecYear, Qt::Key_Return); // straight to OK, the default
        EXPECT_TRUE(d.isVisible()) << "an out-of-range year reached OK";
        d.txtRecYear->selectAllText();
        QTest::keyClicks(d.txtRecYear, q("1985"));
        d.cmbVenue->setFocus();
        QTest::keyClicks(d.cmbVenue, q("L"));
        QTest::keyClick(d.cmbVenue, Qt::Key_Return);
    });
    QTest::mouseClick(dlg->btnDefOnce, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sel(i).CurLocation, q("Berlin"));
        EXPECT_EQ(sel(i).CurYear, 1985);
        EXPECT_EQ(sel(i).CurVenue, 2);
    }
    EXPECT_EQ(dlg->txtRecLocation->text(), q("Berlin"));
    EXPECT_EQ(dlg->cmbVenue->text(), q("Live"));
    for (bool closeBox : {false, true}) {
        whenModal<frmRecInfo>([closeBox](frmRecInfo& d) {
            QTest::keyClicks(d.txtRecLocation, q("Paris"));
            if (closeBox)
                d.close();
            else
                QTest::mouseClick(d.btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->btnDefOnce, Qt::LeftButton);
        EXPECT_EQ(sel(0).CurLocation, q("Berlin"));
        EXPECT_EQ(DialogArgs.Accepted, 0);
    }
}

// Enter in the year box presses OK from a complete year, also with the year selected: the
// box's length rule used to refuse Enter at four digits, and a selected year was deleted
// before OK took it.
TEST_F(SelectionsDialog, EnterInRecInfoReachesOkFromACompleteYear) {
    open();
    toInfoTab();
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "year selected" : "caret at the end");
        const QString year = selected ? q("1990") : q("1985");
        whenModal<frmRecInfo>([&](frmRecInfo& d) {
            d.txtRecYear->setFocus();
            QTest::keyClicks(d.txtRecYear, year);
            if (selected)
                d.txtRecYear->selectAllText();
            QTest::keyClick(d.txtRecYear, Qt::Key_Return);
            if (d.isVisible()) {
                ADD_FAILURE() << "Enter stopped in the year box";
                QTest::mouseClick(d.btnCancel, Qt::LeftButton);
            }
        });
        QTest::mouseClick(dlg->btnDefOnce, Qt::LeftButton);
        EXPECT_EQ(DialogArgs.Accepted, -1);
        EXPECT_EQ(DialogArgs.Text2, year);
        EXPECT_EQ(sel(0).CurYear, year.toInt());
    }
}

// The access keys leave the box being typed in as a click does: a half-typed time keeps the
// focus and neither Sum Times nor Save runs; a whole one is taken first, so Sum Times adds it
// and Save stores it (a false "No changes to save" and stale sums otherwise).
TEST_F(SelectionsDialog, AccessKeysTakeTheTimeBeingTyped) {
    open(100);
    toInfoTab();
    clickRow(dlg->outSel2, 2); // the first movement of Symphony 4, 01:40
    focus(dlg->txtMvtTime);
    type(q("0"));
    bool sumOpened = false;
    QTimer::singleShot(0, dlg.get(), [&sumOpened] {
        if (auto* d = qobject_cast<frmSumTimes*>(QApplication::activeModalWidget())) {
            sumOpened = true;
            d->unload();
        }
    });
    for (Qt::Key k : {Qt::Key_M, Qt::Key_S}) {
        shell.setStatusText(QString());
        altKey(k);
        EXPECT_EQ(shell.statusText(), q("Movement Time has invalid characters")) << k;
        EXPECT_EQ(QApplication::focusWidget(), dlg->txtMvtTime) << k;
    }
    QApplication::processEvents();
    EXPECT_FALSE(sumOpened);
    EXPECT_EQ(mvt(0).CurTime, 100);

    dlg->txtMvtTime->selectAllText();
    type(q("0916"));
    whenModal<frmSumTimes>([](frmSumTimes& d) { QTest::keyClick(&d, Qt::Key_Return); });
    altKey(Qt::Key_M);
    EXPECT_EQ(mvt(0).CurTime, 556);
    EXPECT_EQ(sel(0).CurTime, 1456); // 556 + 200 + 300 + 400
    EXPECT_EQ(dlg->txtTotalTime->text(), q("24:16"));

    QApplication::setActiveWindow(dlg.get()); // back from the modal dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    clickRow(dlg->outSel2, 3);
    focus(dlg->txtMvtTime);
    dlg->txtMvtTime->selectAllText();
    type(q("0401"));
    altKey(Qt::Key_S);
    EXPECT_EQ(shell.statusText(), q("Changes saved"));
    EXPECT_EQ(query(q("SELECT Time FROM RecordingMvtTimes WHERE WorkSequence = 1 ORDER BY "
                      "RecMvtSeq")),
              (QStringList{q("556"), q("241"), q("300"), q("400")}));
}

// Rec Info's OK by its access key checks the year being typed first, as Enter and a click do.
TEST_F(SelectionsDialog, RecInfoAccessKeyChecksTheYear) {
    open();
    toInfoTab();
    clickRow(dlg->outSel2, 1);
    whenModal<frmRecInfo>([this](frmRecInfo& d) {
        d.txtRecYear->setFocus();
        QTest::keyClicks(d.txtRecYear, q("2500"));
        shell.expect(q("Recording Year must be between 1900 and "), vbOK);
        QTest::keyClick(d.windowHandle(), Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(d.isVisible()) << "an out-of-range year reached OK";
        EXPECT_EQ(QApplication::focusWidget(), d.txtRecYear);
        d.txtRecYear->selectAllText();
        QTest::keyClicks(d.txtRecYear, q("1985"));
        QTest::keyClick(d.windowHandle(), Qt::Key_O, Qt::AltModifier);
    });
    QTest::mouseClick(dlg->btnDefOnce, Qt::LeftButton);
    EXPECT_EQ(shell.pendingExpectations(), 0);
    EXPECT_EQ(DialogArgs.Accepted, -1);
    EXPECT_EQ(sel(0).CurYear, 1985);
    EXPECT_EQ(sel(2).CurYear, 1985);
}

// The total summed and then the close question: No hands back the total as it came, Yes
// writes the new total and hands it back.
TEST_F(SelectionsDialog, TheTotalHandedBackAfterEachAnswer) {
    for (int answer : {vbNo, vbYes}) {
        SCOPED_TRACE(answer);
        open(100);
        toInfoTab();
        whenModal<frmSumTimes>([](frmSumTimes& d) {
            d.Option3D1[1]->setValue(true);
            QTest::mouseClick(d.btnSum, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->btnSumTime, Qt::LeftButton);
        EXPECT_EQ(dlg->txtTotalTime->text(), q("12:34"));
        shell.expect(q("Do you want to save changes"), answer);
        QTest::mouseClick(dlg->btnClose2, Qt::LeftButton);
        EXPECT_TRUE(dlg->isUnloaded());
        EXPECT_EQ(DialogArgs.Seconds, answer == vbYes ? 754 : 100);
        EXPECT_EQ(DialogArgs.Saved, answer == vbYes ? -1 : 0);
        EXPECT_EQ(query(q("SELECT TotalTime FROM Recordings WHERE ID = '410'")),
                  QStringList{answer == vbYes ? q("754") : q("0")});
        dlg.reset();
    }
}

// After a structure save that put a selection above the others, a movement row of a later
// selection shows that selection's own values.
TEST_F(SelectionsDialog, AfterASaveAboveAMovementRowShowsItsOwnSelection) {
    db.execute(q("UPDATE RecordingSelections SET Location = 'Prague', YearRecorded = 1961 "
                 "WHERE WorkSequence = 2"));
    open();
    clickRow(dlg->outSel1, 0); // the Brahms composer row: a Dvorak work goes above it
    focus(dlg->cmbComposers);
    type(q("dv"));
    key(Qt::Key_Return);
    ui::OutlineModel& works = dlg->model().outWorks;
    int row = -1;
    for (int r = 0; r < works.count(); ++r)
        if (works.text(r) == q("Symphony 9"))
            row = r;
    ASSERT_GE(row, 0);
    works.expand(works.parent(row));
    clickRow(dlg->outWorks, row);
    QTest::mouseClick(dlg->btnSelect, Qt::LeftButton);
    ASSERT_EQ(dlg->model().outSel1.text(1), q("Symphony 9"));
    QTest::mouseClick(dlg->btnSave, Qt::LeftButton);
    ASSERT_EQ(shell.statusText(), q("Changes saved"));
    toInfoTab();
    int mvtRow = -1; // the first movement of the stored Dvorak selection, now the third
    for (int r = dlg->model().outSel2.count() - 1; r >= 0 && mvtRow < 0; --r)
        if (dlg->model().outSel2.text(r) == q("II Largo"))
            mvtRow = r - 1;
    ASSERT_GT(mvtRow, 4);
    clickRow(dlg->outSel2, 2); // the new selection's first movement
    EXPECT_TRUE(dlg->txtRecLocation->text().isEmpty());
    clickRow(dlg->outSel2, mvtRow);
    EXPECT_EQ(dlg->txtRecLocation->text(), q("Prague"));
    EXPECT_EQ(dlg->txtRecYear->text(), q("1961"));
    EXPECT_EQ(dlg->txtWorkTitle->text(), q("Symphony 9"));
}

} // namespace
