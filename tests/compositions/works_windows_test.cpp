// The composition windows on a real catalogue: the Compositions window's states and flags,
// choosing a composer and stepping through its works, the open-works entries each window
// holds, the header and movement boxes' key rules, the close questions, and the single
// windows opened for the Views browser with their slots.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "compositions/CompositionWindow.h"
#include "compositions/frmTabWorks.h"
#include "compositions/frmTabWorksSingle.h"
#include "core/WindowKeys.h"
#include "core/Years.h"
#include "reference/frmComposerModal.h"
#include "support/OpenCatalogueFixture.h"
#include "works_window_fixture.h"

namespace {

class WorksWindows : public vtest::WorksWindowFixture {};

using vtest::kBrahms;
using vtest::kRequiem;
using vtest::kSym3;
using vtest::kSym4;

// What load, a chosen composer, a shown work, Edit and New leave enabled on the work tab.
TEST_F(WorksWindows, WorkTabFlagsFollowTheStates) {
    frmTabWorks* f = openTabbed();
    EXPECT_EQ(WindowList[g_iWindowListCount].FormKey, QStringLiteral("frmTabWorks"));
    EXPECT_EQ(f->caption(), QStringLiteral("Compositions"));
    struct Expect {
        const char* step;
        bool New, Edit, Save, Delete, Cancel, arrows;
    };
    auto check = [&](const Expect& e) {
        SCOPED_TRACE(e.step);
        EXPECT_EQ(f->btnNew->isEnabled(), e.New);
        EXPECT_EQ(f->btnEdit->isEnabled(), e.Edit);
        EXPECT_EQ(f->btnSave->isEnabled(), e.Save);
        EXPECT_EQ(f->btnDelete->isEnabled(), e.Delete);
        EXPECT_EQ(f->btnCancel->isEnabled(), e.Cancel);
        EXPECT_EQ(f->btnFirst->isEnabled(), e.arrows);
        EXPECT_TRUE(f->btnClose->isEnabled());
    };
    check({"load", true, false, false, false, false, false});
    pickComposer(f, kBrahms);
    check({"composer", true, false, false, false, false, true});
    EXPECT_EQ(f->cmbTitles->count(), 3);
    f->btnFirst->click();
    check({"work shown", true, true, false, true, false, true});
    EXPECT_EQ(f->cmbTitles->text(), kRequiem);
    EXPECT_EQ(f->caption(), kBrahms + QStringLiteral(" \\ ") + kRequiem);
    f->btnEdit->click();
    check({"edit", false, false, true, false, true, false});
    EXPECT_EQ(f->workState(), 1);
    EXPECT_EQ(f->mvtEdit(), 1);
    f->btnCancel->click();
    check({"cancelled", true, true, false, true, false, true});
    EXPECT_EQ(shell.statusText(), QStringLiteral("All changes cancelled"));
    f->btnNew->click();
    check({"new", false, false, true, false, true, false});
    EXPECT_EQ(f->cmbComposers->text(), kBrahms);
    EXPECT_TRUE(f->cmbTitles->text().isEmpty());
    EXPECT_FALSE(IsWorkOpen(kBrahms, kRequiem)); // New lets the shown work go
    f->btnCancel->click();                       // back to the work shown before New
    EXPECT_EQ(f->cmbTitles->text(), kRequiem);
    EXPECT_TRUE(IsWorkOpen(kBrahms, kRequiem));
    // The tab switch applies the tab's flags and turns the others off.
    f->tabWork->setTab(1);
    EXPECT_FALSE(f->btnNew->isEnabled());
    EXPECT_TRUE(f->btnMvtClose->isEnabled());
    EXPECT_TRUE(f->btnMvtEdit->isEnabled());
    EXPECT_EQ(f->tabWork->helpContextId(), 1083);
    f->EnableWorkTab(1); // neither -1 nor 0: nothing changes
    EXPECT_FALSE(f->btnNew->isEnabled());
    f->EnableWorkTab(0);
    EXPECT_FALSE(f->btnClose->isEnabled());
}

// The arrows step through the sorted titles; each opens its work, shows it on every tab and
// moves the window's open-works entry with it.
TEST_F(WorksWindows, ArrowsStepThroughTheComposersWorks) {
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    const int before = shell.beeps();
    f->btnPrev->click(); // nothing chosen and no text: no position
    EXPECT_EQ(shell.beeps(), before + 1);
    f->btnNext->click(); // no position: the first entry
    EXPECT_EQ(f->cmbTitles->text(), kRequiem);
    f->btnNext->click();
    EXPECT_EQ(f->cmbTitles->text(), kSym3);
    EXPECT_FALSE(IsWorkOpen(kBrahms, kRequiem));
    EXPECT_TRUE(IsWorkOpen(kBrahms, kSym3));
    EXPECT_EQ(f->txtYrStart->text(), QStringLiteral("1883"));
    EXPECT_EQ(f->cmbKeys->text(), QStringLiteral("E minor"));
    EXPECT_EQ(f->cmbGenres->text(), QStringLiteral("Symphony"));
    f->btnLast->click();
    EXPECT_EQ(f->cmbTitles->text(), kSym4);
    EXPECT_EQ(f->txtMvtTitle->text(), kSym4);
    EXPECT_EQ(f->movements().outMovements.count(), 3);
    EXPECT_EQ(f->movements().outMovements.text(1), QStringLiteral("2  Andante moderato"));
    EXPECT_EQ(f->outMovements->count(), 3); // the control shows the rows
    const int atEnd = shell.beeps();
    f->btnNext->click();
    EXPECT_EQ(shell.beeps(), atEnd + 1);
    EXPECT_EQ(f->cmbTitles->text(), kSym4);
    f->btnPrev->click();
    EXPECT_EQ(f->cmbTitles->text(), kSym3);
    // Another composer in browse state lets the work go.
    pickComposer(f, QStringLiteral("Schubert"));
    EXPECT_FALSE(IsWorkOpen(kBrahms, kSym3));
    EXPECT_EQ(f->cmbTitles->count(), 1);
}

// Browsing, a letter no name starts with is refused; the others complete the name.
TEST_F(WorksWindows, ComposerTypeAheadInBrowseState) {
    frmTabWorks* f = openTabbed();
    typeInto(f->cmbComposers, QStringLiteral("x"));
    EXPECT_TRUE(f->cmbComposers->text().isEmpty());
    EXPECT_GE(shell.beeps(), 1);
    typeInto(f->cmbComposers, QStringLiteral("Br"));
    EXPECT_EQ(f->cmbComposers->text(), kBrahms);
    EXPECT_EQ(f->cmbComposers->selText(), QStringLiteral("ahms"));
    typeInto(f->cmbComposers, QStringLiteral("u"));
    EXPECT_EQ(f->cmbComposers->text(), QStringLiteral("Bruckner"));
    QTest::keyClicks(f->cmbComposers, QStringLiteral("\""));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Invalid character"));
}

// "Brahm" shows "Brahms" with "s" selected; "s" typed over it changes no text. Its
// completion used to stay pending and replace the Delete that came next.
TEST_F(WorksWindows, SameLetterOverTheCompletionLeavesNothingPending) {
    frmTabWorks* f = openTabbed();
    typeInto(f->cmbComposers, QStringLiteral("Brahms"));
    EXPECT_EQ(f->cmbComposers->text(), kBrahms);
    QTest::keyClick(f->cmbComposers, Qt::Key_Home);
    QTest::keyClick(f->cmbComposers, Qt::Key_Delete);
    EXPECT_EQ(f->cmbComposers->text(), QStringLiteral("rahms"));
}

// A composer entered for a new work names the window as soon as the box is left; the
// caption used to keep the composer shown before.
TEST_F(WorksWindows, TheCaptionFollowsTheComposerEnteredForANewWork) {
    frmTabWorks* f = openTabbed();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    pickComposer(f, kBrahms);
    f->btnFirst->click();
    EXPECT_EQ(f->caption(), kBrahms + QStringLiteral(" \\ ") + kRequiem);
    f->btnNew->click();
    f->cmbComposers->setFocus();
    f->cmbComposers->setSelStart(0);
    f->cmbComposers->setSelLength(int(f->cmbComposers->text().size()));
    QTest::keyClicks(f->cmbComposers, QStringLiteral("Bru"));
    ASSERT_EQ(f->cmbComposers->text(), QStringLiteral("Bruckner"));
    f->cmbTitles->setFocus();
    EXPECT_EQ(f->caption(), QStringLiteral("Bruckner"));
    f->btnCancel->click();
}

// The Key box shows its longest key whole ("C flat major" showed as "lat major").
TEST_F(WorksWindows, TheKeyBoxIsAsWideAsItsLongestKey) {
    frmTabWorks* f = openTabbed();
    QApplication::processEvents(); // laid out
    ASSERT_GT(f->cmbKeys->count(), 0);
    int longest = 0;
    for (int i = 0; i < f->cmbKeys->count(); ++i)
        longest =
            std::max(longest, f->cmbKeys->fontMetrics().horizontalAdvance(f->cmbKeys->itemText(i)));
    ASSERT_NE(f->cmbKeys->lineEdit(), nullptr);
    EXPECT_GE(f->cmbKeys->lineEdit()->width() - 4, longest);
    f->unload();
}

// A window that was refused a work holds no entry, so it never frees the entry of the
// window that shows it.
TEST_F(WorksWindows, RefusedOpenHoldsAndReleasesNothing) {
    ASSERT_TRUE(ClaimOpenWork(kBrahms, kSym4)); // another window shows it
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    shell.expect(QStringLiteral("Selected Composition is open in another form."));
    f->btnLast->click();
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Cannot Open Work"));
    EXPECT_FALSE(f->holdsWork());
    f->unload();
    EXPECT_TRUE(IsWorkOpen(kBrahms, kSym4));
}

// The window keeps the key of a work it was refused: New let its work go, a single window
// took it, and Cancel could not reopen it. Closing must leave the other window's entry.
TEST_F(WorksWindows, AWorkRefusedAfterNewStaysTheOtherWindowsAtTheClose) {
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    ASSERT_TRUE(f->holdsWork());
    f->btnNew->click();
    ASSERT_FALSE(IsWorkOpen(kBrahms, kSym4));
    frmTabWorksSingle* s = OpenCompositionWindow(kBrahms, kSym4);
    ASSERT_NE(s, nullptr);
    f->btnCancel->click(); // the symphony is the single window's now
    EXPECT_FALSE(f->holdsWork());
    EXPECT_EQ(f->shownTitle(), kSym4);
    EXPECT_TRUE(f->unload());
    EXPECT_TRUE(IsWorkOpen(kBrahms, kSym4));
    EXPECT_TRUE(s->unload());
    EXPECT_FALSE(IsWorkOpen(kBrahms, kSym4));
}

TEST(WorkYears, RangeUpToTheCurrentYear) {
    ScriptedShell sh;
    sh.setNow(QDateTime(QDate(2031, 6, 1), QTime(12, 0)));
    const QString name = QStringLiteral("Compose Start Year");
    const QString message = name + QStringLiteral(" must be between 100 and 2031");
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"", true},     {"  ", true},  {"100", true},   {"0100", true}, {"2031", true},
                 {"1999", true}, {"99", false}, {"2032", false}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(YearRangeMessage(name, QString::fromUtf8(c.text)),
                  c.accepted ? QString() : message);
    }
    EXPECT_EQ(CurrentYear(), 2031);
    EXPECT_EQ(JudgeYearKey('5', 3, 0), YearKey::Accept);
    EXPECT_EQ(JudgeYearKey('5', 4, 0), YearKey::TooLong);
    EXPECT_EQ(JudgeYearKey('5', 4, 1), YearKey::Accept); // over a selected digit
    EXPECT_EQ(JudgeYearKey('a', 0, 0), YearKey::NotANumber);
}

// Header boxes: browse state refuses typing and pastes; in edit state a year takes digits
// only and its range is checked on leaving.
TEST_F(WorksWindows, HeaderBoxesKeyAndPasteRules) {
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnFirst->click();
    typeInto(f->txtSubTitle, QStringLiteral("x"));
    EXPECT_TRUE(f->txtSubTitle->text().isEmpty());
    EXPECT_FALSE(f->txtYrStart->pasteText(QStringLiteral("1")));
    f->btnEdit->click();
    f->txtYrStart->setText(QString());
    typeInto(f->txtYrStart, QStringLiteral("18a"));
    EXPECT_EQ(f->txtYrStart->text(), QStringLiteral("18"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Must type in a number"));
    EXPECT_FALSE(f->txtYrStart->pasteText(QStringLiteral("7x")));
    EXPECT_TRUE(f->txtYrStart->pasteText(QStringLiteral("65")));
    EXPECT_EQ(f->txtYrStart->text(), QStringLiteral("1865"));
    typeInto(f->txtYrStart, QStringLiteral("9")); // a fifth digit
    EXPECT_EQ(f->txtYrStart->text(), QStringLiteral("1865"));
    typeInto(f->txtSubTitle, QStringLiteral("a\\b|c\"d"));
    EXPECT_EQ(f->txtSubTitle->text(), QStringLiteral("abcd"));
    EXPECT_FALSE(f->txtSubTitle->pasteText(QStringLiteral("x|y")));
    EXPECT_FALSE(f->txtIdentifier->pasteText(QStringLiteral("Op. \"98\"")));
    EXPECT_TRUE(f->txtIdentifier->pasteText(QStringLiteral("Op. 98")));
}

// The movement boxes' filters differ between the windows; paste follows the same rules.
TEST_F(WorksWindows, MovementBoxFiltersOfEachWindow) {
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    f->tabWork->setTab(1);
    typeInto(f->txtMvtDesignator, QStringLiteral("x")); // not editing: refused
    EXPECT_TRUE(f->txtMvtDesignator->text().isEmpty());
    f->btnMvtEdit->click();
    EXPECT_EQ(f->txtMvtDesignator->text(), QStringLiteral("1"));
    f->txtMvtDesignator->selectAllText();
    typeInto(f->txtMvtDesignator, QStringLiteral("I|\"\\"));
    EXPECT_EQ(f->txtMvtDesignator->text(), QStringLiteral("I\"\\"));
    EXPECT_FALSE(f->txtMvtDesignator->pasteText(QStringLiteral("a|b")));
    typeInto(f->txtMvtTitle1, QStringLiteral("\""));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Invalid character"));
    EXPECT_FALSE(f->txtMvtTitle2->pasteText(QStringLiteral("a\\b")));
    EXPECT_EQ(f->movements().outMovements.text(0), QStringLiteral("I\"\\  Allegro non troppo"));

    frmTabWorksSingle* s = OpenCompositionWindow(kBrahms, kSym3);
    ASSERT_NE(s, nullptr);
    s->tabWork->setTab(1);
    typeInto(s->txtMvtDesignator, QStringLiteral("I|\"\\"));
    EXPECT_EQ(s->txtMvtDesignator->text(), QStringLiteral("I"));
    EXPECT_FALSE(s->txtMvtDesignator->pasteText(QStringLiteral("\"")));
}

// Esc in the second title box used to empty the box but leave the typed text on the line,
// and the next save stored what Esc had cancelled. Both windows share the box's rule.
TEST_F(WorksWindows, EscInTheSecondTitleBoxPutsTheLineBack) {
    auto escAndSave = [&](CompositionWindow* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->tabWork->setTab(1);
        ui::OutlineModel& rows = w->movements().outMovements;
        const QString line = rows.text(rows.listIndex());
        typeInto(w->txtMvtTitle2, QStringLiteral("Xyz"));
        ASSERT_TRUE(rows.text(rows.listIndex()).endsWith(QStringLiteral("Xyz")));
        QTest::keyClick(w->txtMvtTitle2, Qt::Key_Escape);
        EXPECT_TRUE(w->txtMvtTitle2->text().isEmpty());
        EXPECT_EQ(rows.text(rows.listIndex()), line);
        w->btnMvtSave->click();
        EXPECT_EQ(shell.statusText(), QStringLiteral("No changes to save"));
        EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM Movements WHERE Title2 <> ''")),
                  QStringList{"0"});
    };
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    f->tabWork->setTab(1);
    f->btnMvtEdit->click();
    {
        SCOPED_TRACE("Compositions window");
        escAndSave(f);
    }
    f->btnFirst->click(); // lets the symphony go to the single window
    frmTabWorksSingle* s = OpenCompositionWindow(kBrahms, kSym4);
    ASSERT_NE(s, nullptr);
    SCOPED_TRACE("single window");
    escAndSave(s);
}

// The Compositions window's movement Save shows its own words and beeps, with a change and
// without one (it used to say the save's "Mvts changes saved", and nothing and no beep when
// there was nothing to save).
TEST_F(WorksWindows, MovementSaveButtonSaysWhatItDid) {
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    f->tabWork->setTab(1);
    struct Case {
        const char* title1; // "" leaves the line as it is
        const char* status;
    };
    for (const Case& c : {Case{"Allegro ma non troppo", "Movement changes saved"},
                          Case{"", "No changes to save"}}) {
        SCOPED_TRACE(c.status);
        f->btnMvtEdit->click();
        if (*c.title1)
            f->txtMvtTitle1->setText(QString::fromUtf8(c.title1));
        const int beeps = shell.beeps();
        f->btnMvtSave->click();
        EXPECT_EQ(shell.statusText(), QString::fromUtf8(c.status));
        EXPECT_EQ(shell.beeps(), beeps + 1);
        EXPECT_EQ(f->mvtEdit(), 0); // browse state: the edit ends
    }
    EXPECT_EQ(query(QStringLiteral("SELECT Title1 FROM Movements WHERE WorkTitle = ? AND "
                                   "Sequence = 1"),
                    {kSym4}),
              QStringList{QStringLiteral("Allegro ma non troppo")});
}

// Enter in the title box opens the typed work and turns on the buttons for it; they used to
// stay off until the focus moved, so Edit did nothing.
TEST_F(WorksWindows, EnterInTheTitleBoxShowsTheWorkWithItsButtons) {
    frmTabWorks* f = openTabbed();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    pickComposer(f, kBrahms);
    f->cmbTitles->setFocus();
    f->cmbTitles->setText(kSym4);
    QTest::keyClick(f->cmbTitles, Qt::Key_Return);
    EXPECT_EQ(f->shownTitle(), kSym4);
    for (QWidget* b :
         std::initializer_list<QWidget*>{f->btnEdit, f->btnDelete, f->btnPrint, f->btnCustomScore})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    f->btnEdit->click();
    EXPECT_EQ(f->workState(), 1);
}

// Each tab's buttons in every state of both windows, read on the tab itself: the work tab's
// New, Edit, Save, Cancel, Delete, Print and Score, the Movements tab's Edit, Save, Cancel,
// Next, Insert, Delete and arrows; the tab not shown has all of them off.
TEST_F(WorksWindows, EachTabsButtonsInEachState) {
    using Named = std::pair<QWidget*, const char*>;
    const auto on = [](std::initializer_list<Named> buttons) {
        QStringList names;
        for (const auto& [b, name] : buttons)
            if (b && b->isEnabled())
                names << QLatin1String(name);
        return names.join(QLatin1Char(' '));
    };
    const auto workTab = [&](CompositionWindow* w, frmTabWorks* f) {
        return on({{f ? f->btnNew : nullptr, "New"},
                   {f ? f->btnEdit : nullptr, "Edit"},
                   {w->btnSave, "Save"},
                   {w->btnCancel, "Cancel"},
                   {f ? f->btnDelete : nullptr, "Delete"},
                   {w->btnPrint, "Print"},
                   {w->btnCustomScore, "Score"}});
    };
    const auto mvtTab = [&](CompositionWindow* w) {
        return on({{w->btnMvtEdit, "Edit"},
                   {w->btnMvtSave, "Save"},
                   {w->btnMvtCancel, "Cancel"},
                   {w->btnMvtNext, "Next"},
                   {w->btnMvtInsert, "Insert"},
                   {w->btnMvtDelete, "Delete"},
                   {w->btnMvtLeft, "Left"},
                   {w->btnMvtRight, "Right"}});
    };
    // Both tabs, each read while it is the one shown; the arrows are the tab's own.
    const auto tabs = [&](CompositionWindow* w, frmTabWorks* f) {
        const int shown = w->tabWork->tab();
        w->tabWork->setTab(1);
        const QString workOff = workTab(w, f);
        const QString mvt = mvtTab(w);
        w->tabWork->setTab(0);
        const QString work = workTab(w, f);
        w->tabWork->setTab(shown);
        return work + QStringLiteral(" | ") + mvt +
               (workOff.isEmpty() ? QString() : QStringLiteral(" | work tab on: ") + workOff);
    };

    frmTabWorks* f = openTabbed();
    EXPECT_EQ(tabs(f, f), QStringLiteral("New | "));
    pickComposer(f, kBrahms);
    f->btnLast->click();
    ASSERT_EQ(f->shownTitle(), kSym4);
    EXPECT_EQ(tabs(f, f), QStringLiteral("New Edit Delete Print Score | Edit"));
    f->tabWork->setTab(1);
    f->btnMvtEdit->click(); // a movement edit while browsing
    EXPECT_EQ(
        tabs(f, f),
        QStringLiteral("New Edit Delete Print Score | Save Cancel Next Insert Delete Left Right"));
    f->btnMvtCancel->click(); // nothing changed: the edit ends
    EXPECT_EQ(f->mvtEdit(), 0);
    EXPECT_EQ(tabs(f, f), QStringLiteral("New Edit Delete Print Score | Edit"));
    f->tabWork->setTab(0);
    f->btnEdit->click();
    EXPECT_EQ(
        tabs(f, f),
        QStringLiteral("Save Cancel Print Score | Save Cancel Next Insert Delete Left Right"));
    f->tabWork->setTab(0);
    f->btnCancel->click();
    EXPECT_EQ(f->workState(), 0);
    EXPECT_EQ(tabs(f, f), QStringLiteral("New Edit Delete Print Score | Edit"));
    f->btnNew->click();
    EXPECT_EQ(f->workState(), 2);
    EXPECT_EQ(tabs(f, f), QStringLiteral("Save Cancel Print | "));
    f->btnCancel->click();
    EXPECT_EQ(tabs(f, f), QStringLiteral("New Edit Delete Print Score | Edit"));

    frmTabWorksSingle* s = OpenCompositionWindow(kBrahms, kSym3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(
        tabs(s, nullptr),
        QStringLiteral("Save Cancel Print Score | Save Cancel Next Insert Delete Left Right"));
}

// Ctrl+L and Ctrl+R move the line only on the Movements tab, and only while the arrow is on.
TEST_F(WorksWindows, CtrlLAndCtrlROnTheMovementsTab) {
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    f->btnEdit->click();
    ui::OutlineModel& rows = f->movements().outMovements;
    f->tabWork->setTab(0);
    rows.setListIndex(1);
    QTest::keyClick(f->txtSubTitle, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(rows.indent(1), 1);
    f->tabWork->setTab(1);
    rows.setListIndex(1);
    QTest::keyClick(f->txtMvtTitle1, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(rows.indent(1), 2);
    EXPECT_EQ(f->txtMvtTitle1->text().contains(QChar(18)), false);
    QTest::keyClick(f->txtMvtTitle1, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(rows.indent(1), 1);
    f->btnMvtCancel->click();
    f->btnCancel->click(); // back to browse: the arrows are off, the keys do nothing
    EXPECT_FALSE(f->btnMvtRight->isEnabled());
    rows.setListIndex(1);
    QTest::keyClick(f->outMovements, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(rows.indent(1), 1);
}

// Ctrl+R and Ctrl+L move the line and leave the focus where it was, in the movement's box or
// in the outline.
TEST_F(WorksWindows, CtrlRAndCtrlLKeepTheFocusInTheMovementBox) {
    frmTabWorks* f = editLastWorkOf(kBrahms);
    f->tabWork->setTab(1);
    ui::OutlineModel& rows = f->movements().outMovements;
    for (QWidget* box : std::initializer_list<QWidget*>{f->txtMvtTitle1, f->outMovements}) {
        SCOPED_TRACE(box->objectName().toStdString());
        rows.setListIndex(1);
        box->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(rows.indent(1), 2);
        EXPECT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(rows.indent(1), 1);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    f->btnMvtCancel->click();
    f->btnCancel->click();
}

// The close questions: nothing pending asks nothing; changed movements ask; Cancel and a
// refusal keep the window, and during an exit the refusal is noted.
TEST_F(WorksWindows, CloseQuestions) {
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    EXPECT_TRUE(f->ConfirmCloseWork());
    EXPECT_TRUE(shell.boxes().isEmpty());
    f->btnEdit->click();
    EXPECT_TRUE(f->ConfirmCloseWork()); // nothing changed yet
    EXPECT_TRUE(shell.boxes().isEmpty());
    f->tabWork->setTab(1);
    f->txtMvtTitle1->setText(QStringLiteral("Allegro"));
    shell.expect(QStringLiteral("Do you want to save changes to Symphony 4?"), vbCancel);
    g_iExiting = -1;
    EXPECT_FALSE(f->unload());
    EXPECT_EQ(g_iExitRefused, -1);
    g_iExiting = 0;
    g_iExitRefused = 0;
    shell.expect(QStringLiteral("Do you want to save changes to Symphony 4?"), vbNo);
    EXPECT_TRUE(f->unload());
    EXPECT_FALSE(IsWorkOpen(kBrahms, kSym4));
    EXPECT_EQ(column(QStringLiteral("Movements"), QStringLiteral("Title1")).count("Allegro"), 0);
    EXPECT_EQ(WindowList[g_iWindowListCount].Closed, -1);
}

// The single windows: each takes the first free slot and registers under it; a fifth is
// refused, as is a work that is open already; closing frees slot, entry and count.
TEST_F(WorksWindows, SingleWindowsTakeAndFreeTheirSlots) {
    insert(QStringLiteral("Works"), {{"Composer", "Bruckner"}, {"Title", "Symphony 7"}});
    frmTabWorksSingle* w1 = OpenCompositionWindow(kBrahms, kSym3);
    frmTabWorksSingle* w2 = OpenCompositionWindow(kBrahms, kSym4);
    frmTabWorksSingle* w3 = OpenCompositionWindow(kBrahms, kRequiem);
    ASSERT_TRUE(w1 && w2 && w3);
    EXPECT_EQ(w3->slot(), 3);
    EXPECT_EQ(WindowList[g_iWindowListCount].FormKey, QStringLiteral("frmTabWorksSingle3"));
    EXPECT_NE(WindowKeyFor(QStringLiteral("frmTabWorksSingle3")), nullptr);
    EXPECT_EQ(w3->caption(), kBrahms + QStringLiteral(" \\ ") + kRequiem);
    EXPECT_EQ(w3->workState(), 1);
    EXPECT_TRUE(w3->btnSave->isEnabled());

    shell.expect(QStringLiteral("There is already a window open for this work."));
    EXPECT_EQ(OpenCompositionWindow(kBrahms, kSym3), nullptr);
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Open Failed"));
    shell.expect(QStringLiteral("Work with this Composer/Title not found."));
    EXPECT_EQ(OpenCompositionWindow(kBrahms, QStringLiteral("Symphony 9")), nullptr);

    ASSERT_NE(OpenCompositionWindow(QStringLiteral("Schubert"), QStringLiteral("Octet")), nullptr);
    EXPECT_EQ(g_iWorkWindowCount, 4);
    shell.expect(QStringLiteral("Can only open 4 Compositions from the Views Form at a time. "));
    EXPECT_EQ(OpenCompositionWindow(QStringLiteral("Bruckner"), QStringLiteral("Symphony 7")),
              nullptr);
    EXPECT_FALSE(IsWorkOpen(QStringLiteral("Bruckner"), QStringLiteral("Symphony 7")));
    EXPECT_EQ(g_iWorkWindowCount, 4);

    EXPECT_TRUE(w3->unload());
    EXPECT_EQ(WorkWindowSlots[3], 0);
    EXPECT_EQ(g_iWorkWindowCount, 3);
    EXPECT_FALSE(IsWorkOpen(kBrahms, kRequiem));
    frmTabWorksSingle* again =
        OpenCompositionWindow(QStringLiteral("Bruckner"), QStringLiteral("Symphony 7"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->slot(), 3);
}

// A work gone between the open request and the window's load: the window says so, and
// closing it used to show "Error number 3021" from comparing its boxes with no stored row.
TEST_F(WorksWindows, ASingleWindowWhoseWorkWasNotFoundClosesQuietly) {
    g_iWorkWindowSlot = 1;
    WorkWindowSlots[1] = -1;
    ++g_iWorkWindowCount;
    WorkOpenRequest.Key1 = kBrahms;
    WorkOpenRequest.Key2 = QStringLiteral("Symphony 9");
    auto* s = new frmTabWorksSingle;
    s->show();
    s->load();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Composition not found"));
    EXPECT_TRUE(s->unload()); // the scripted shell fails on any box
    EXPECT_EQ(WorkWindowSlots[1], 0);
}

// The single window's composer box takes no key; a title corrected only in letter case
// leaves the movements' Save on (they are the same work's), and its Save carries the new
// spelling into the movements.
TEST_F(WorksWindows, SingleWindowBoxes) {
    frmTabWorksSingle* s = OpenCompositionWindow(kBrahms, kSym4);
    ASSERT_NE(s, nullptr);
    const int before = shell.beeps();
    typeInto(s->txtComposer, QStringLiteral("ab"));
    EXPECT_EQ(s->txtComposer->text(), kBrahms);
    EXPECT_EQ(shell.beeps(), before + 2);
    EXPECT_FALSE(s->txtComposer->pasteText(QStringLiteral("x")));
    EXPECT_EQ(s->movements().outMovements.count(), 3);
    EXPECT_EQ(s->txtMvtDesignator->text(), QStringLiteral("1"));
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    s->txtTitle->setFocus();
    s->txtTitle->setText(QStringLiteral("SYMPHONY 4"));
    s->tabWork->setTab(1);
    s->txtMvtTitle1->setFocus();
    EXPECT_TRUE(s->MvtTabFlags.Save);
    s->tabWork->setTab(0);
    s->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Works changes saved"));
    EXPECT_EQ(query(QStringLiteral("SELECT DISTINCT WorkTitle FROM Movements WHERE WorkTitle = "
                                   "'SYMPHONY 4' COLLATE BINARY")),
              QStringList{QStringLiteral("SYMPHONY 4")});
    s->txtTitle->setFocus();
    s->txtTitle->setText(QStringLiteral("  Symphony No. 4 "));
    s->tabWork->setTab(1);
    s->txtMvtTitle1->setFocus();
    EXPECT_EQ(s->txtTitle->text(), QStringLiteral("Symphony No. 4"));
    EXPECT_FALSE(s->MvtTabFlags.Save);
}

// A new work entered in one Save: key, a new genre added when asked, years and an indented
// outline. The movements go under the key the header save committed, so a second new work
// saves as well.
TEST_F(WorksWindows, NewWorksSaveHeaderGenreAndMovements) {
    frmTabWorks* f = openTabbed();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    pickComposer(f, kBrahms);
    for (const char* title : {"Serenade 1", "Serenade 2"}) {
        SCOPED_TRACE(title);
        f->btnNew->click();
        typeInto(f->cmbTitles, QString::fromUtf8(title));
        typeInto(f->cmbGenres, QStringLiteral("Serenade"));
        if (QString::fromUtf8(title) == QStringLiteral("Serenade 1"))
            shell.expect(QStringLiteral("No matching Genre. Add Serenade to Genres Table?"), vbYes);
        typeInto(f->txtYrStart, QStringLiteral("1858"));
        EXPECT_EQ(f->mvtEdit(), 1); // the first title started the movement edit
        f->tabWork->setTab(1);
        typeInto(f->txtMvtDesignator, QStringLiteral("I"));
        typeInto(f->txtMvtTitle1, QStringLiteral("Allegro molto"));
        f->btnMvtNext->click();
        typeInto(f->txtMvtTitle1, QStringLiteral("Trio"));
        f->btnMvtRight->click();
        f->tabWork->setTab(0);
        f->btnSave->click();
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(shell.statusText(), QStringLiteral("Works changes saved"));
        EXPECT_EQ(f->workState(), 0);
        EXPECT_TRUE(IsWorkOpen(kBrahms, QString::fromUtf8(title)));
        EXPECT_EQ(query(QStringLiteral("SELECT Genre, ComposeStart FROM Works WHERE Title = ?"),
                        {QString::fromUtf8(title)}),
                  QStringList{QStringLiteral("Serenade,1858")});
        EXPECT_EQ(query(QStringLiteral("SELECT Sequence, Level, Title1 FROM Movements WHERE "
                                       "Composer = ? AND WorkTitle = ? ORDER BY Sequence"),
                        {kBrahms, QString::fromUtf8(title)}),
                  (QStringList{QStringLiteral("1,1,Allegro molto"), QStringLiteral("2,2,Trio")}));
    }
    EXPECT_EQ(
        exactly(QStringLiteral("Genres"), QStringLiteral("Genre"), QStringLiteral("Serenade")), 1);
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM Movements WHERE WorkTitle = ''")),
              QStringList{QStringLiteral("0")});
    EXPECT_TRUE(f->unload());
    EXPECT_FALSE(IsWorkOpen(kBrahms, QStringLiteral("Serenade 2")));
}

// The header's Save by its access key, as the user presses it, runs the leaving check of the
// box being typed in first, in both windows: a start year of 2500 is refused with the focus
// kept and nothing stored, a new genre is asked about and added, an accepted year is saved.
TEST_F(WorksWindows, AccessKeySaveChecksTheBoxBeingLeft) {
    frmTabWorks* tabbed = openTabbed();
    pickComposer(tabbed, kBrahms);
    tabbed->btnLast->click();
    frmTabWorksSingle* single = OpenCompositionWindow(kBrahms, kSym3);
    ASSERT_NE(single, nullptr);
    const struct {
        CompositionWindow* w;
        QString title, genre;
    } windows[] = {{tabbed, kSym4, QStringLiteral("Verismo opera")},
                   {single, kSym3, QStringLiteral("Zarzuela")}};
    for (const auto& c : windows) {
        SCOPED_TRACE(c.title.toStdString());
        CompositionWindow* w = c.w;
        auto edit = [&] {
            if (w == tabbed && tabbed->workState() == 0)
                tabbed->btnEdit->click();
        };
        auto save = [&] { QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::AltModifier); };
        auto stored = [&] {
            return query(QStringLiteral("SELECT Genre, ComposeStart FROM Works WHERE Title = ?"),
                         {c.title});
        };
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        edit();
        w->txtYrStart->setFocus();
        w->txtYrStart->selectAllText();
        QTest::keyClicks(w->txtYrStart, QStringLiteral("2500"));
        shell.expect(QStringLiteral("Compose Start Year must be between 100 and "), vbOK);
        save();
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w->txtYrStart);
        EXPECT_EQ(w->workState(), 1);
        EXPECT_EQ(stored().value(0).section(QLatin1Char(','), 1),
                  c.title == kSym4 ? "1884" : "1883");

        w->txtYrStart->selectAllText();
        QTest::keyClicks(w->txtYrStart, QStringLiteral("1850"));
        save();
        EXPECT_EQ(shell.statusText(), QStringLiteral("Works changes saved"));
        EXPECT_EQ(stored(), QStringList{QStringLiteral("Symphony,1850")});

        edit();
        w->cmbGenres->setFocus();
        w->cmbGenres->setSelStart(0);
        w->cmbGenres->setSelLength(int(w->cmbGenres->text().size()));
        QTest::keyClicks(w->cmbGenres, c.genre);
        shell.expect(QStringLiteral("No matching Genre. Add ") + c.genre +
                         QStringLiteral(" to Genres Table?"),
                     vbYes);
        save();
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(shell.statusText(), QStringLiteral("Works changes saved"));
        EXPECT_EQ(stored(), QStringList{c.genre + QStringLiteral(",1850")});
        EXPECT_EQ(exactly(QStringLiteral("Genres"), QStringLiteral("Genre"), c.genre), 1);
    }
}

// A rename saved through the close question keeps the Save button's upkeep: the entry moves
// to the new key and is released by the unload; the works stamp tells the other windows.
TEST_F(WorksWindows, RenameThroughTheCloseQuestionMovesTheEntry) {
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    f->btnEdit->click();
    const TableStamp before = TableChangeStamps.Works;
    f->cmbTitles->setText(QStringLiteral("Symphony No. 4"));
    shell.expect(QStringLiteral("Do you want to save changes to Symphony No. 4?"), vbYes);
    EXPECT_TRUE(f->unload());
    EXPECT_GT(TableChangeStamps.Works, before);
    EXPECT_EQ(
        exactly(QStringLiteral("Works"), QStringLiteral("Title"), QStringLiteral("Symphony No. 4")),
        1);
    EXPECT_EQ(exactly(QStringLiteral("Movements"), QStringLiteral("WorkTitle"),
                      QStringLiteral("Symphony No. 4")),
              3);
    for (int i = 1; i <= g_iWorkSlots; ++i)
        EXPECT_TRUE(OpenWorksTable[i].Title.isEmpty()) << i;
}

// A rename in the window: the title list and the entry follow; a duplicate key is refused
// with the focus in the genre box.
TEST_F(WorksWindows, RenameAndDuplicateKey) {
    frmTabWorks* f = editLastWorkOf(kBrahms);
    f->cmbTitles->setText(kSym3);
    shell.expect(QStringLiteral("Save not allowed. "));
    f->btnSave->click();
    EXPECT_TRUE(f->cmbGenres->hasFocus());
    EXPECT_EQ(f->workState(), 1);
    f->cmbTitles->setText(QStringLiteral("Symphony No. 4"));
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Works changes saved"));
    EXPECT_TRUE(IsWorkOpen(kBrahms, QStringLiteral("Symphony No. 4")));
    EXPECT_FALSE(IsWorkOpen(kBrahms, kSym4));
    EXPECT_GE(FindInSortedCombo(*f->cmbTitles, QStringLiteral("Symphony No. 4"), SEARCH_EXACT), 0);
    EXPECT_LT(FindInSortedCombo(*f->cmbTitles, kSym4, SEARCH_EXACT), 0);
    EXPECT_EQ(f->caption(), kBrahms + QStringLiteral(" \\ Symphony No. 4"));
}

// Delete reads the counts, deletes the stored key's work from the recordings too and lets
// the entry go; a work already gone elsewhere lets it go as well.
TEST_F(WorksWindows, DeleteTheShownWork) {
    insert(QStringLiteral("Labels"), {{"LabelName", "DG"}});
    insert(QStringLiteral("Recordings"), {{"Label", "DG"}, {"ID", "410"}, {"Title", "Brahms"}});
    insert(QStringLiteral("RecordingSelections"), {{"Label", "DG"},
                                                   {"ID", "410"},
                                                   {"WorkSequence", 1},
                                                   {"Composer", kBrahms},
                                                   {"Title", kSym4}});
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    // The boxes are not the key: a title typed over the shown one is no other work to delete.
    f->cmbTitles->setText(kSym3);
    shell.expect(QStringLiteral("This Work has 3 Movements"), vbNo);
    f->btnDelete->click();
    EXPECT_EQ(exactly(QStringLiteral("Works"), QStringLiteral("Title"), kSym4), 1);
    shell.expect(QStringLiteral("it is a selection on 1 recordings"), vbYes);
    f->btnDelete->click();
    EXPECT_EQ(exactly(QStringLiteral("Works"), QStringLiteral("Title"), kSym4), 0);
    EXPECT_EQ(exactly(QStringLiteral("Works"), QStringLiteral("Title"), kSym3), 1);
    EXPECT_EQ(exactly(QStringLiteral("RecordingSelections"), QStringLiteral("Title"), kSym4), 0);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Record deleted"));
    EXPECT_FALSE(IsWorkOpen(kBrahms, kSym4));
    EXPECT_EQ(f->cmbTitles->count(), 2);
    EXPECT_FALSE(f->btnDelete->isEnabled());

    f->btnFirst->click(); // the Requiem, then deleted behind the window's back
    ASSERT_TRUE(IsWorkOpen(kBrahms, kRequiem));
    g_db.execute(QStringLiteral("DELETE FROM Works WHERE Title = ?"), {kRequiem});
    shell.expect(QStringLiteral("Serious problems here."));
    f->btnDelete->click();
    EXPECT_FALSE(IsWorkOpen(kBrahms, kRequiem));
}

// In a single window a renamed title and changed movements go in one Save.
TEST_F(WorksWindows, SingleWindowRenamesAndSavesMovements) {
    frmTabWorksSingle* s = OpenCompositionWindow(kBrahms, kSym4);
    ASSERT_NE(s, nullptr);
    s->txtTitle->setText(QStringLiteral("Symphony in E minor"));
    s->tabWork->setTab(1);
    s->txtMvtTitle1->setText(QStringLiteral("Allegro ma non troppo"));
    s->tabWork->setTab(0);
    s->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Works changes saved"));
    EXPECT_EQ(query(QStringLiteral("SELECT Title1 FROM Movements WHERE WorkTitle = ? AND "
                                   "Sequence = 1"),
                    {QStringLiteral("Symphony in E minor")}),
              QStringList{QStringLiteral("Allegro ma non troppo")});
    EXPECT_TRUE(IsWorkOpen(kBrahms, QStringLiteral("Symphony in E minor")));
    EXPECT_TRUE(s->unload());
    EXPECT_FALSE(IsWorkOpen(kBrahms, QStringLiteral("Symphony in E minor")));
}

// The genre box refills the score grid with the genre's standard score: in edit state after
// a question, which No declines; in new state without one; a genre without a standard score
// asks before it empties a filled grid.
TEST_F(WorksWindows, ScoreGridFollowsTheGenre) {
    for (const char* instrument : {"Flute", "Oboe"})
        insert(QStringLiteral("GenreStandardScores"),
               {{"Genre", "Symphony"}, {"Instrument", instrument}, {"Role", "Ensemble member"}});
    insert(QStringLiteral("Genres"), {{"Genre", "Serenade"}});
    AppendName(QStringLiteral("Serenade"), GenreNames);
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    EXPECT_EQ(f->grdScore->rows(), 0);
    f->btnEdit->click();
    f->cmbGenres->setListIndex(f->cmbGenres->findText(QStringLiteral("Serenade")));
    EXPECT_EQ(f->grdScore->rows(), 0); // no standard score and an empty grid: nothing asked
    shell.expect(QStringLiteral("Redefine score using Standard Score for Symphony?"), vbNo);
    f->cmbGenres->setListIndex(f->cmbGenres->findText(QStringLiteral("Symphony")));
    EXPECT_EQ(f->grdScore->rows(), 0);
    shell.expect(QStringLiteral("Redefine score using Standard Score for Symphony?"), vbYes);
    f->LoadScoreGrid(1);
    EXPECT_EQ(f->grdScore->rows(), 2);
    EXPECT_TRUE(f->scoreReplaced());
    f->cmbGenres->setText(QStringLiteral("Serenade"));
    shell.expect(QStringLiteral("Clear existing score?\n(Serenade has no Standard Score)"), vbYes);
    f->LoadScoreGrid(1);
    EXPECT_EQ(f->grdScore->rows(), 0);
    f->btnCancel->click();
    f->btnNew->click(); // new state: the standard score comes without a question
    f->cmbGenres->setText(QStringLiteral("Symphony"));
    f->LoadScoreGrid(1);
    EXPECT_EQ(f->grdScore->rows(), 2);
}

// A standard score taken from the genre and then cancelled used to stay pending: the next
// Save with nothing changed rewrote the score rows and said so, and the single window's
// close asked to save a work nobody had changed.
TEST_F(WorksWindows, CancelDropsAStandardScoreNotSaved) {
    insert(QStringLiteral("GenreStandardScores"),
           {{"Genre", "Symphony"}, {"Instrument", "Flute"}, {"Role", "Ensemble member"}});
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    f->btnEdit->click();
    shell.expect(QStringLiteral("Redefine score using Standard Score for Symphony?"), vbYes);
    f->LoadScoreGrid(1);
    ASSERT_TRUE(f->scoreReplaced());
    f->btnCancel->click();
    EXPECT_FALSE(f->scoreReplaced());
    EXPECT_EQ(f->grdScore->rows(), 0);
    f->btnEdit->click();
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("No changes to save"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM WorkScore")), QStringList{"0"});

    frmTabWorksSingle* s = OpenCompositionWindow(kBrahms, kSym3);
    ASSERT_NE(s, nullptr);
    shell.expect(QStringLiteral("Redefine score using Standard Score for Symphony?"), vbYes);
    s->LoadScoreGrid(1);
    s->btnCancel->click();
    EXPECT_FALSE(s->scoreReplaced());
    EXPECT_TRUE(s->unload()); // no question: nothing changed
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM WorkScore")), QStringList{"0"});
}

// A header save that fails in the close question keeps the window, and stops an exit.
TEST_F(WorksWindows, FailedSaveInTheCloseQuestionStopsTheExit) {
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    f->btnEdit->click();
    f->cmbTitles->setText(kSym3); // another work's key
    shell.expect(QStringLiteral("Do you want to save changes to Symphony 3?"), vbYes);
    shell.expect(QStringLiteral("Save not allowed. "));
    g_iExiting = -1;
    EXPECT_FALSE(f->unload());
    EXPECT_EQ(g_iExitRefused, -1);
    g_iExiting = 0;
    g_iExitRefused = 0;
    EXPECT_EQ(f->workState(), 1);
    EXPECT_TRUE(IsWorkOpen(kBrahms, kSym4));
    EXPECT_EQ(exactly(QStringLiteral("Works"), QStringLiteral("Title"), kSym4), 1);
}

} // namespace

// A composer added from the Works window through the add-composer dialog joins the name
// list every other window fills its composer box from (the Recording Selections dialog's,
// the Views list): before, only this window's box listed it until the program restarted.
TEST_F(WorksWindows, AComposerAddedHereJoinsTheSharedComposerList) {
    frmTabWorks* f = openTabbed();
    f->btnNew->click();
    f->cmbComposers->setText(QStringLiteral("Dvorak"));
    shell.expect(QStringLiteral("No matching Composer. Add Dvorak to Composers Table?"), vbYes);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll] {
        auto* dlg = qobject_cast<frmComposerModal*>(QApplication::activeModalWidget());
        if (!dlg) {
            QTimer::singleShot(10, *poll);
            return;
        }
        QTest::mouseClick(dlg->btnSave, Qt::LeftButton);
    };
    QTimer::singleShot(0, *poll);
    EXPECT_EQ(f->CheckComposer(), -1);
    EXPECT_EQ(ComposerNames.count(QStringLiteral("Dvorak")), 1);
    EXPECT_NE(f->cmbComposers->findText(QStringLiteral("Dvorak")), -1);
    EXPECT_EQ(exactly(QStringLiteral("Composers"), QStringLiteral("ComposerName"),
                      QStringLiteral("Dvorak")),
              1);
}
