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

namespace {

using selections_test::q;

class SelectionsDialog : public selections_test::Selections {
protected:
    void SetUp() override {
        Selections::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* c : {"Brahms", "Dvorak"})
            insert(q("Composers"), {{"ComposerName", c}});
        for (const char* g : {"Symphony", "Zyklus"})
            insert(q("Genres"), {{"Genre", g}});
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
        const QRect r = o->visualItemRect(o->item(line));
        QTest::mouseClick(o->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    void type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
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
    toInfoTab();
    EXPECT_EQ(dlg->tabRecSel->helpContextId(), 1280);
    EXPECT_FALSE(dlg->btnSave2->isEnabled() || dlg->btnCancel2->isEnabled());
    EXPECT_TRUE(dlg->btnDefOnce->isEnabled() && dlg->btnSumTime->isEnabled() &&
                dlg->btnClose2->isEnabled());
    EXPECT_FALSE(dlg->btnSave->isEnabled() || dlg->btnClose->isEnabled());
    dlg->unload();
    EXPECT_TRUE(dlg->isUnloaded());
    EXPECT_TRUE(shell.boxes().isEmpty());
    EXPECT_EQ(DialogArgs.Saved, 0);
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

} // namespace
