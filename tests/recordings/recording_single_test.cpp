// The single-recording windows opened for the Views browser: the refusals of the open in
// their order, the slot, count, window-list entry and open-recording entry each window takes
// and gives back, a failed load that gives everything back, its key boxes' rules.
#include "core/WindowKeys.h"
#include "recording_windows_catalogue.h"

namespace {

using namespace recording_windows_test;

class SingleWindows : public RecordingWindows {
protected:
    void TearDown() override {
        // Whatever a test left open goes through its unload, so the shared counts return.
        for (int n = 1; n <= 10; ++n)
            if (auto* w = qobject_cast<frmTabRecSingle*>(RecordingWindowInstances[size_t(n)]))
                w->unload();
        RecordingWindows::TearDown();
    }
    int takenSlots() const {
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            if (RecordingWindowSlots[size_t(i)])
                ++n;
        return n;
    }
};

// A window in slot 3 enters frmtabRecSingle3; its unload frees slot 3, the count and, as it
// had loaded its recording, its entry.
TEST_F(SingleWindows, SlotKeyAndUnloadBookkeeping) {
    RecordingWindowSlots[1] = RecordingWindowSlots[2] = -1; // two slots taken elsewhere
    frmTabRecSingle* w = OpenRecordingWindow(kDG, kFull);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->slot(), 3);
    EXPECT_EQ(WindowList[w->tag().toInt()].FormKey, QStringLiteral("frmtabRecSingle3"));
    ASSERT_NE(WindowKeyFor(QStringLiteral("frmtabRecSingle3")), nullptr);
    EXPECT_EQ(RecordingWindowInstances[3], w);
    EXPECT_EQ(g_iRecordingWindowCount, 1);
    EXPECT_TRUE(IsRecordingOpen(kDG, kFull));
    EXPECT_TRUE(w->recordingLoaded());
    EXPECT_EQ(w->caption(), QStringLiteral("DG DG 100"));
    EXPECT_EQ(w->tabRecordings->helpContextId(), 1239);
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("Brahms and Bach"));
    EXPECT_EQ(gridRows(w).size(), 2);
    EXPECT_EQ(w->worksOutline().count(), 6);
    EXPECT_EQ(w->txtNotes->text(), QStringLiteral("Booklet text"));
    EXPECT_EQ(w->txtSynopsis->text().left(11), QStringLiteral("ANNA Violin"));
    EXPECT_TRUE(w->ArtistTabFlags.Reorder);
    EXPECT_TRUE(w->btnClose->isEnabled());
    EXPECT_TRUE(w->btnSave->isEnabled()); // always in edit state
    const int index = w->tag().toInt();
    EXPECT_TRUE(w->unload());
    EXPECT_EQ(WindowList[index].Closed, -1);
    EXPECT_EQ(RecordingWindowSlots[3], 0);
    EXPECT_EQ(RecordingWindowSlots[1], -1);
    EXPECT_EQ(g_iRecordingWindowCount, 0);
    EXPECT_FALSE(IsRecordingOpen(kDG, kFull));
    EXPECT_TRUE(RecordingWindowInstances[3].isNull());
}

// The refusals in their order: five windows before a shown recording, a shown recording
// before a missing one; none of them takes anything.
TEST_F(SingleWindows, OpenRefusalsInTheirOrder) {
    auto* center = centerShowing(kDG, kThird);
    shell.expect(QStringLiteral("There is already a window open for this recording."));
    EXPECT_EQ(OpenRecordingWindow(kDG, kThird), nullptr); // the Control Center shows it
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Open Failed"));
    shell.expect(QStringLiteral("Recording with this Label/ID not found."));
    EXPECT_EQ(OpenRecordingWindow(kDG, QStringLiteral("DG 999")), nullptr);
    EXPECT_EQ(shell.lastBox().text,
              QStringLiteral("Recording with this Label/ID not found.\nClick on the Refresh "
                             "button and try again."));
    EXPECT_EQ(takenSlots(), 0);
    EXPECT_EQ(g_iRecordingWindowCount, 0);
    EXPECT_EQ(openEntries(), 1);

    recording("Philips", "PH 2", {});
    for (const QString& id : {kFull, kBare})
        ASSERT_NE(OpenRecordingWindow(kDG, id), nullptr);
    for (const QString& id : {kPhilipsOne, QStringLiteral("PH 2")})
        ASSERT_NE(OpenRecordingWindow(kPhilips, id), nullptr);
    EXPECT_EQ(g_iRecordingWindowCount, 4);
    EXPECT_EQ(openEntries(), 5);
    // A fifth is refused even for a recording already shown.
    shell.expect(QStringLiteral("Can only open 4 recordings from the Views Form at a time. "));
    EXPECT_EQ(OpenRecordingWindow(kDG, kFull), nullptr);
    EXPECT_EQ(shell.lastBox().text,
              QStringLiteral("Can only open 4 recordings from the Views Form at a time. \nEither "
                             "close another recording window or select \nthe Recording Form "
                             "from either the Forms Menu or toolbar."));
    EXPECT_EQ(takenSlots(), 4);
    // The Control Center refuses what the single windows show.
    shell.expect(QStringLiteral("Selected Recording is open in another form."));
    pickID(center, kFull);
    EXPECT_EQ(center->storedID(), kThird);
}

// A load that finds no recording gives back everything taken for the window: its slot, the
// count, its window-list entry and the entry claimed for it. After four such loads a window
// still opens.
TEST_F(SingleWindows, FailedLoadGivesEverythingBack) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // What the opener takes just before it creates the window.
        ASSERT_TRUE(ClaimOpenRecording(kDG, QStringLiteral("Gone")));
        RecordingWindowSlots[1] = -1;
        ++g_iRecordingWindowCount;
        g_iRecordingWindowSlot = 1;
        RecordingOpenRequest = OpenRequest{1, kDG, QStringLiteral("Gone")};
        QPointer<frmTabRecSingle> w = new frmTabRecSingle;
        RecordingWindowInstances[1] = w.data();
        const int before = shell.beeps();
        w->show();
        EXPECT_TRUE(w->loadFailed());
        EXPECT_FALSE(w->recordingLoaded());
        EXPECT_EQ(shell.beeps(), before + 1);
        EXPECT_EQ(shell.statusText(), QStringLiteral("Recording not found"));
        EXPECT_EQ(g_iRecordingWindowCount, 0);
        EXPECT_EQ(RecordingWindowSlots[1], 0);
        EXPECT_TRUE(RecordingWindowInstances[1].isNull());
        EXPECT_EQ(WindowList[g_iWindowListCount].Closed, -1);
        EXPECT_EQ(openEntries(), 0);
        QApplication::processEvents(); // the queued close
        EXPECT_TRUE(w.isNull() || w->isUnloaded());
        delete w.data();
    }
    EXPECT_NE(OpenRecordingWindow(kDG, kFull), nullptr);
    EXPECT_EQ(g_iRecordingWindowCount, 1);
}

// The single window's key boxes: the label never changes, the ID takes what an ID may.
TEST_F(SingleWindows, KeyBoxRules) {
    frmTabRecSingle* w = OpenRecordingWindow(kDG, kFull);
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    typeInto(w->txtLabel, QStringLiteral("x"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Cannot change Label in Edit mode"));
    QTest::keyClick(w->txtLabel, Qt::Key_Delete);
    EXPECT_EQ(w->txtLabel->text(), kDG);
    EXPECT_FALSE(w->txtLabel->pasteText(QStringLiteral("EMI")));
    EXPECT_EQ(w->txtLabel->text(), kDG);
    w->txtID->setFocus();
    QTest::keyClick(w->txtID, Qt::Key_End);
    QTest::keyClicks(w->txtID, QStringLiteral("a|"));
    EXPECT_EQ(w->txtID->text(), kFull + QStringLiteral("a"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Invalid character"));
    QTest::keyClick(w->txtID, Qt::Key_Escape);
    EXPECT_EQ(w->txtID->text(), kFull);
    EXPECT_FALSE(w->txtID->pasteText(QStringLiteral("\"")));
    EXPECT_FALSE(w->txtID->pasteText(QString(300, u'9')));
    EXPECT_TRUE(w->txtID->pasteText(QStringLiteral("9")));
    // A typed ID leaves the tabs on the stored recording.
    w->tabRecordings->setTab(2);
    EXPECT_EQ(gridRows(w).size(), 2);
    w->tabRecordings->setTab(1);
    EXPECT_FALSE(w->SelectionsTabFlag);
    EXPECT_EQ(w->storedID(), kFull);
    // The ID typed back: nothing is pending when the window closes.
    w->txtID->setText(kFull);
}

// A single window whose label was deleted elsewhere closes itself on activation; once
// closed, the Control Center shows its recording.
TEST_F(SingleWindows, VanishedLabelClosesTheWindow) {
    QPointer<frmTabRecSingle> w = OpenRecordingWindow(kPhilips, kPhilipsOne);
    ASSERT_FALSE(w.isNull());
    db.execute(QStringLiteral("DELETE FROM Labels WHERE LabelName = ?"), {kPhilips});
    TableChangeStamps.Labels = StampNow();
    w->RefreshChangedLists();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Label not found"));
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || w->isUnloaded());
    EXPECT_EQ(g_iRecordingWindowCount, 0);
    EXPECT_FALSE(IsRecordingOpen(kPhilips, kPhilipsOne));
}

} // namespace
