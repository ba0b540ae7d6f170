// Both recording windows asked by an exit or a database utility that an older window then
// calls off: whatever the window answered, it stays open holding its recording's entry, its
// window-list entry and (the single window) its slot and count; after No it still has its change
// pending and the next close asks about it again.
#include <QTest>

#include "core/Startup.h"
#include "recording_windows_catalogue.h"
#include "support/CalledOffExit.h"

namespace {

using namespace recording_windows_test;

enum class Pending { Header, ArtistRow, Note };

class RecordingCalledOffClose : public RecordingWindows,
                                public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        RecordingWindows::SetUp();
        // The edited artist row's instrument, which its save looks up.
        insert("Instruments", {{"Name", "Piano"}});
        AppendName(QStringLiteral("Piano"), InstrumentNames);
    }
    bool isSingle() const { return GetParam(); }

    // DG 100 in the window under test.
    RecordingWindow* show() {
        if (!isSingle())
            return centerShowing(kDG, kFull);
        frmTabRecSingle* w = OpenRecordingWindow(kDG, kFull);
        EXPECT_NE(w, nullptr);
        if (w) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    static void makePending(RecordingWindow* w, Pending p) {
        switch (p) {
        case Pending::Header:
            if (auto* center = qobject_cast<frmTabRecordings*>(w))
                center->btnEdit->click();
            w->txtTitle->setFocus();
            w->txtTitle->selectAllText();
            QTest::keyClicks(w->txtTitle, QStringLiteral("Changed"));
            break;
        case Pending::ArtistRow:
            w->tabRecordings->setTab(2);
            QTest::mouseClick(
                w->grdArtists->viewport(), Qt::LeftButton, {},
                w->grdArtists->visualRect(w->grdArtists->model()->index(1, 0)).center());
            w->btnArtEdit->click();
            typeOver(w->cmbArtistRoles, QStringLiteral("Solo"));
            break;
        case Pending::Note:
            w->tabRecordings->setTab(3);
            if (w->btnNotesEdit->isEnabled())
                w->btnNotesEdit->click();
            w->txtNotes->setFocus();
            w->txtNotes->setSelStart(int(w->txtNotes->text().size()));
            QTest::keyClicks(w->txtNotes, QStringLiteral(" more"));
            break;
        }
    }
    // The change as the window holds it, and as the catalogue holds it.
    static QString shown(RecordingWindow* w, Pending p) {
        switch (p) {
        case Pending::Header:
            return w->txtTitle->text();
        case Pending::ArtistRow:
            return w->artistRowState() == 1 ? w->cmbArtistRoles->text() : QString();
        case Pending::Note:
            return w->noteState() == 1 ? w->txtNotes->text() : QString();
        }
        return {};
    }
    QString stored(Pending p) {
        switch (p) {
        case Pending::Header:
            return query(QStringLiteral("SELECT Title FROM Recordings WHERE ID = 'DG 100'"))
                .value(0);
        case Pending::ArtistRow:
            return query(QStringLiteral("SELECT Role FROM RecordingArtists WHERE ID = 'DG 100' "
                                        "AND ArtistName = 'Boris'"))
                .value(0);
        case Pending::Note:
            return query(QStringLiteral("SELECT Notes FROM RecordingNotes WHERE ID = 'DG 100' "
                                        "AND Title = 'Booklet'"))
                .value(0);
        }
        return {};
    }
    // Open, and holding everything it took: its recording (a second window on it from the
    // Views window is refused), its window-list entry, the single window's slot and count.
    void expectHoldsItsRecording(RecordingWindow* w) {
        EXPECT_FALSE(w->isUnloaded());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(IsRecordingOpen(kDG, kFull));
        EXPECT_EQ(WindowList[w->tag().toInt()].Closed, 0);
        if (auto* single = qobject_cast<frmTabRecSingle*>(w)) {
            EXPECT_EQ(g_iRecordingWindowCount, 1);
            EXPECT_EQ(RecordingWindowSlots[size_t(single->slot())], -1);
            EXPECT_EQ(RecordingWindowInstances[size_t(single->slot())], w);
        }
        shell.expect(QStringLiteral("There is already a window open for this recording."));
        EXPECT_EQ(OpenRecordingWindow(kDG, kFull), nullptr);
    }

    // Each change with each answer; a change answered Yes is stored, so its No comes first.
    void runCases(vtest::CloseAllAsker asker) {
        struct Case {
            Pending pending;
            int answer;
            const char* change; // what the window shows after the change
        };
        for (const Case c :
             {Case{Pending::Header, vbNo, "Changed"}, Case{Pending::Header, vbYes, "Changed"},
              Case{Pending::ArtistRow, vbNo, "Solo"}, Case{Pending::ArtistRow, vbYes, "Solo"},
              Case{Pending::Note, vbNo, "Booklet text more"},
              Case{Pending::Note, vbYes, "Booklet text more"}}) {
            SCOPED_TRACE(testing::Message()
                         << "pending " << int(c.pending) << ", answer " << c.answer);
            runCase(asker, c.pending, c.answer, QLatin1String(c.change));
            vtest::DeleteLooseForms();
        }
    }

    void expectGaveEverythingBack(int index) {
        EXPECT_EQ(WindowList[index].Closed, -1);
        EXPECT_FALSE(IsRecordingOpen(kDG, kFull));
        EXPECT_EQ(g_iRecordingWindowCount, 0);
    }

    // One window, one change, one answer to an exit or a utility an older window calls off.
    void runCase(vtest::CloseAllAsker asker, Pending pending, int answer, const QString& change) {
        const QString question = QStringLiteral("Do you want to save changes to DG DG 100?");
        const QString storedBefore = stored(pending);
        vtest::OlderRefusingWindow older;
        RecordingWindow* w = show();
        ASSERT_NE(w, nullptr);
        const int index = w->tag().toInt();
        makePending(w, pending);
        ASSERT_EQ(shown(w, pending), change);

        shell.expect(question, answer);
        older.expectRefusal(shell);
        EXPECT_TRUE(vtest::CalledOff(asker, shell));
        EXPECT_TRUE(older.holdsItsEntry());
        expectHoldsItsRecording(w);
        if (answer == vbYes) {
            EXPECT_EQ(stored(pending), change);
            // Nothing is left to ask about: the window agrees silently, the older one refuses.
            older.expectRefusal(shell);
            EXPECT_TRUE(vtest::ExitCalledOff(shell));
            expectHoldsItsRecording(w);
            EXPECT_TRUE(w->unload());
        } else {
            EXPECT_EQ(shown(w, pending), change);
            EXPECT_EQ(stored(pending), storedBefore);
            if (!isSingle() && pending == Pending::Header) {
                EXPECT_EQ(static_cast<TestCenter*>(w)->m_iRecordingTabState, 1);
            }
            // The next exit asks again; Cancel there keeps everything once more.
            shell.expect(question, vbCancel);
            EXPECT_TRUE(vtest::ExitCalledOff(shell));
            EXPECT_EQ(shown(w, pending), change);
            expectHoldsItsRecording(w);
            // The window's own Close asks too, also after its title was changed since.
            if (isSingle() && pending != Pending::Header)
                makePending(w, Pending::Header);
            shell.expect(question, vbNo);
            w->tabRecordings->setTab(0);
            w->btnClose->click();
            EXPECT_TRUE(w->isUnloaded());
            EXPECT_EQ(stored(pending), storedBefore);
        }
        EXPECT_EQ(shell.pendingExpectations(), 0);
        expectGaveEverythingBack(index);
    }
};

INSTANTIATE_TEST_SUITE_P(BothWindows, RecordingCalledOffClose, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Single" : "Center"; });

// The Control Center gave its recording's entry up as soon as it agreed, so a second window
// opened on the recording it still showed; the single window remembered a No to the artist
// row's question and closed later without asking, losing what was typed since.
TEST_P(RecordingCalledOffClose, AnExitCalledOffLeavesTheWindowAsItWas) {
    runCases(vtest::CloseAllAsker::Exit);
}

// A database utility asks every window as the exit does.
TEST_P(RecordingCalledOffClose, ACompactionCalledOffLeavesTheWindowAsItWas) {
    runCases(vtest::CloseAllAsker::Compact);
}

} // namespace

namespace {

class CenterCalledOffClose : public RecordingWindows {};

// A new recording stored by Yes to the exit's question stayed new in the Control Center:
// after the exit was called off the next close offered it again, and that Yes was refused as
// a duplicate, so the window could no longer be closed with Yes.
TEST_F(CenterCalledOffClose, ANewRecordingStoredByYesIsShownAsSaved) {
    const QString id = QStringLiteral("DG 400");
    vtest::OlderRefusingWindow older;
    TestCenter* f = centerShowing(kDG, kBare);
    f->btnNew->click();
    typeInto(f->cmbIDs, id);
    typeInto(f->txtTitle, QStringLiteral("Fresh"));
    shell.expect(QStringLiteral("Do you want to save changes to DG DG 400?"), vbYes);
    older.expectRefusal(shell);
    EXPECT_TRUE(vtest::ExitCalledOff(shell));
    EXPECT_EQ(query(QStringLiteral("SELECT Title FROM Recordings WHERE ID = 'DG 400'")),
              QStringList{QStringLiteral("Fresh")});
    EXPECT_EQ(f->m_iRecordingTabState, 0);
    EXPECT_EQ(f->storedID(), id);
    EXPECT_TRUE(IsRecordingOpen(kDG, id));
    shell.expect(QStringLiteral("There is already a window open for this recording."));
    EXPECT_EQ(OpenRecordingWindow(kDG, id), nullptr);
    older.expectRefusal(shell); // nothing is left to ask the Control Center about
    EXPECT_TRUE(vtest::ExitCalledOff(shell));
    EXPECT_TRUE(f->unload());
    EXPECT_FALSE(IsRecordingOpen(kDG, id));
}

} // namespace
