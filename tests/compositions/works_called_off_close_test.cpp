// Both composition windows asked by an exit that an older window then calls off: whatever
// the window answered, it stays open holding its work's entry, its window-list entry and
// (the single window) its slot and count; after No it still has its change pending and the
// next close asks about it again.
#include <QTest>

#include "compositions/frmTabWorks.h"
#include "compositions/frmTabWorksSingle.h"
#include "support/CalledOffExit.h"
#include "works_window_fixture.h"

namespace {

using vtest::kBrahms;
using vtest::kSym4;

enum class Pending { Header, Movement };

class WorksCalledOffClose : public vtest::WorksWindowFixture,
                            public ::testing::WithParamInterface<bool> {
protected:
    bool isSingle() const { return GetParam(); }

    // Brahms's fourth symphony in the window under test, in edit state.
    CompositionWindow* show() {
        if (isSingle())
            return OpenCompositionWindow(kBrahms, kSym4);
        frmTabWorks* f = openTabbed();
        pickComposer(f, kBrahms);
        f->btnLast->click();
        f->btnEdit->click();
        return f;
    }
    static ui::TextBox* box(CompositionWindow* w, Pending p) {
        return p == Pending::Header ? w->txtIdentifier : w->txtMvtTitle1;
    }
    static void makePending(CompositionWindow* w, Pending p) {
        w->tabWork->setTab(p == Pending::Header ? 0 : 1);
        box(w, p)->setText(QStringLiteral("Changed"));
    }
    QString stored(Pending p) {
        return query(p == Pending::Header
                         ? QStringLiteral("SELECT Identifier FROM Works WHERE Title = ?")
                         : QStringLiteral("SELECT Title1 FROM Movements WHERE WorkTitle = ? AND "
                                          "Sequence = 1"),
                     {kSym4})
            .value(0);
    }
    // Open, and holding everything it took: its work (a second window on it from the Views
    // window is refused), its window-list entry, the single window's slot and count; when
    // it agreed, in the state it was in (-1: not looked at).
    void expectHoldsItsWork(CompositionWindow* w, int16_t workState) {
        EXPECT_FALSE(w->isUnloaded());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(IsWorkOpen(kBrahms, kSym4));
        EXPECT_EQ(WindowList[w->tag().toInt()].Closed, 0);
        if (workState >= 0) {
            EXPECT_EQ(w->workState(), workState);
        }
        if (auto* single = qobject_cast<frmTabWorksSingle*>(w)) {
            EXPECT_EQ(g_iWorkWindowCount, 1);
            EXPECT_EQ(WorkWindowSlots[size_t(single->slot())], -1);
            EXPECT_EQ(WorkWindowInstances[size_t(single->slot())], w);
        }
        shell.expect(QStringLiteral("There is already a window open for this work."));
        EXPECT_EQ(OpenCompositionWindow(kBrahms, kSym4), nullptr);
    }

    void runCase(Pending pending, int answer) {
        const QString question = QStringLiteral("Do you want to save changes to Symphony 4?");
        const QString storedBefore = stored(pending);
        vtest::OlderRefusingWindow older;
        CompositionWindow* w = show();
        ASSERT_NE(w, nullptr);
        const int index = w->tag().toInt();
        makePending(w, pending);
        const int16_t workState = w->workState();

        shell.expect(question, answer);
        older.expectRefusal(shell);
        EXPECT_TRUE(vtest::ExitCalledOff(shell));
        EXPECT_TRUE(older.holdsItsEntry());
        expectHoldsItsWork(w, workState);
        EXPECT_EQ(box(w, pending)->text(), QStringLiteral("Changed"));
        if (answer == vbYes) {
            EXPECT_EQ(stored(pending), QStringLiteral("Changed"));
            older.expectRefusal(shell); // nothing left to ask this window about
            EXPECT_TRUE(vtest::ExitCalledOff(shell));
            expectHoldsItsWork(w, workState);
            EXPECT_TRUE(w->unload());
        } else {
            EXPECT_EQ(stored(pending), storedBefore);
            // Its own Cancel refuses the next exit: the Compositions window then shows its
            // work in browse state, the change still pending.
            shell.expect(question, vbCancel);
            EXPECT_TRUE(vtest::ExitCalledOff(shell));
            EXPECT_EQ(box(w, pending)->text(), QStringLiteral("Changed"));
            expectHoldsItsWork(w, -1);
            shell.expect(question, vbNo);
            EXPECT_TRUE(w->unload(ui::vbFormControlMenu));
            EXPECT_EQ(stored(pending), storedBefore);
        }
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(WindowList[index].Closed, -1);
        EXPECT_FALSE(IsWorkOpen(kBrahms, kSym4));
        EXPECT_EQ(g_iWorkWindowCount, 0);
    }
};

INSTANTIATE_TEST_SUITE_P(BothWindows, WorksCalledOffClose, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Single" : "Tabbed"; });

TEST_P(WorksCalledOffClose, AnExitCalledOffLeavesTheWindowAsItWas) {
    for (const Pending pending : {Pending::Header, Pending::Movement})
        for (const int answer : {vbNo, vbYes}) {
            SCOPED_TRACE(testing::Message() << "pending " << int(pending) << ", answer " << answer);
            runCase(pending, answer);
            vtest::DeleteLooseForms();
        }
}

} // namespace

namespace {

class WorksNewCalledOffClose : public vtest::WorksWindowFixture {};

// A new work stored by Yes to the exit's question stayed new in the Compositions window:
// after the exit was called off the next close offered it again, and that Yes was refused
// as a duplicate, so the window could no longer be closed with Yes.
TEST_F(WorksNewCalledOffClose, ANewWorkStoredByYesIsShownAsSaved) {
    const QString title = QStringLiteral("Serenade 1");
    vtest::OlderRefusingWindow older;
    frmTabWorks* f = openTabbed();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    pickComposer(f, kBrahms);
    f->btnNew->click();
    typeInto(f->cmbTitles, title);
    shell.expect(QStringLiteral("Do you want to save changes to Serenade 1?"), vbYes);
    older.expectRefusal(shell);
    EXPECT_TRUE(vtest::ExitCalledOff(shell));
    EXPECT_EQ(exactly(QStringLiteral("Works"), QStringLiteral("Title"), title), 1);
    EXPECT_EQ(f->workState(), 0);
    EXPECT_TRUE(IsWorkOpen(kBrahms, title));
    shell.expect(QStringLiteral("There is already a window open for this work."));
    EXPECT_EQ(OpenCompositionWindow(kBrahms, title), nullptr);
    older.expectRefusal(shell); // nothing is left to ask the Compositions window about
    EXPECT_TRUE(vtest::ExitCalledOff(shell));
    EXPECT_TRUE(f->unload());
    EXPECT_FALSE(IsWorkOpen(kBrahms, title));
}

} // namespace
