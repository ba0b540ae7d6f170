// The main window: its openers, toolbar hints, menus, Edit commands, About box and splash.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "AppTestSupport.h"
#include "core/CApplication.h"
#include "core/ChildWindows.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "core/frmAbout.h"
#include "core/frmSplash.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Panel3D.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include <QElapsedTimer>

using namespace apptest;

namespace {

// The pointer moving over a widget, as the window system reports it.
void moveMouse(QWidget* w, QPoint pos) {
    // No button is held, as in plain hovering. The event is sent, not posted, so the widget has
    // handled it by the time this returns and the caller can check the status text at once.
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class MainFormTest : public AppFixture {
protected:
    // The base set-up comes first because it resets the shared program state, which the main
    // window must not be built on before that.
    void SetUp() override {
        AppFixture::SetUp();
        makeMainForm();
        mainForm->resize(1000, 700);
        mainForm->show();
    }
};

// Each menu entry is triggered twice, with frmMedia brought in front between the two. The second
// trigger must raise the first window again. For composers and genres it also shows the busy
// pointer although nothing is loaded; for artists and labels it does not.
TEST_F(MainFormTest, AskingForAnOpenWindowBringsItToTheFrontAndMakesNoSecond) {
    struct Case {
        const char* menu;
        const char* key;
        bool busyWhenOpen;
    };
    for (const Case c :
         {Case{"mnuFormsArtists", "frmArtists", false},
          Case{"mnuFormsComposers", "frmComposers", true},
          Case{"mnuFormsLabels", "frmLabels", false}, Case{"mnuFormsGenres", "frmGenres", true}}) {
        SCOPED_TRACE(c.key);
        registerTestChild(QLatin1String(c.key));
        // Reset in each row, so that the count of 2 below means this row's window and frmMedia
        // alone.
        TestChild::made() = 0;
        QAction* entry = mainForm->action(QLatin1String(c.menu));
        ASSERT_TRUE(entry->isEnabled());
        shell.clearRecords();
        entry->trigger();
        EXPECT_EQ(shell.busyHistory(), (QList<bool>{true, false}));
        ASSERT_NE(findChild(QLatin1String(c.key)), nullptr);
        registerTestChild(QStringLiteral("frmMedia"));
        mainForm->ShowChildWindow(QStringLiteral("frmMedia")); // another window in front
        shell.clearRecords();
        entry->trigger();
        EXPECT_EQ(TestChild::made(), 2); // the one window, and frmMedia
        const QList<bool> busy = c.busyWhenOpen ? QList<bool>{true, false} : QList<bool>{};
        EXPECT_EQ(shell.busyHistory(), busy);
        EXPECT_EQ(mainForm->mdiArea()->activeSubWindow()->widget(),
                  findChild(QLatin1String(c.key)));
        // Both windows must go before the next row. If frmMedia stayed open, the next row would
        // only bring it to the front, and made would end at 1 instead of 2.
        CloseAllWindows();
    }
}

// A window whose Load fails while it is being shown.
class FailingLoadForm : public ui::MdiForm {
public:
    explicit FailingLoadForm(int number) : m_number(number) {}

protected:
    void formLoad() override { throw vdb::Error(m_number, QStringLiteral("engine trouble")); }

private:
    int m_number;
};

TEST_F(MainFormTest, AWindowThatFailsToLoadGivesItsBoxWithABeepAndTheNormalPointer) {
    struct Case {
        int number;
        const char* text;
        const char* title;
    };
    // Number 7 has words of its own under the title Error!. Number 3000 gets the general wording,
    // built from the number and the error's description, under an empty title.
    const Case cases[] = {{7,
                           "Insufficient memory to load form \nClose one or more windows / "
                           "other applications \nand try again. ",
                           "Error!"},
                          {3000, "Error number 3000 : \n\nengine trouble ", ""}};
    // The error comes from making the window or from its Load; the Load runs inside the
    // show's events, and its error must still reach the opener's own words.
    const char* const keys[] = {"frmLabels", "frmMedia", "frmGenres", "frmInstruments"};
    // Two numbers times two places to fail make four runs, and each takes a fresh key, so no run
    // meets a factory or window left by an earlier one.
    int next = 0;
    for (const Case& c : cases) {
        for (const bool inLoad : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.number << (inLoad ? " in Load" : " in making"));
            const QString key = QLatin1String(keys[next++]);
            registerChildFactory(key, [c, inLoad](QWidget*) -> QWidget* {
                if (!inLoad)
                    throw vdb::Error(c.number, QStringLiteral("engine trouble"));
                return new FailingLoadForm(c.number);
            });
            // The shell's count runs on through the four runs, so each one checks for exactly one
            // beep more than it started with.
            const int beeps = shell.beeps();
            shell.expectExact(QLatin1String(c.text));
            EXPECT_FALSE(mainForm->ShowChildWindow(key));
            EXPECT_EQ(shell.beeps(), beeps + 1);
            EXPECT_EQ(shell.lastBox().title, QLatin1String(c.title));
            EXPECT_FALSE(shell.isBusy());
            EXPECT_TRUE(g_sMsg.isEmpty());
        }
    }
}

TEST_F(MainFormTest, EntriesWithoutTheirWindowStayDisabledUntilItIsRegistered) {
    for (const char* name : {"mnuFormsViews", "mnuFormsWorks", "mnuFormsRecordings",
                             "mnuFileBackupDB", "mnuFilePref", "mnuRptsArtists"})
        EXPECT_FALSE(mainForm->action(QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(mainForm->btnWorks->isEnabled());
    EXPECT_TRUE(mainForm->btnXit->isEnabled());
    // Registering the factory is enough: the menu entry and the toolbar button both come alive at
    // once, though no window has been made.
    registerTestChild(QStringLiteral("frmTabWorks"));
    EXPECT_TRUE(mainForm->mnuFormsWorks->isEnabled());
    EXPECT_TRUE(mainForm->btnWorks->isEnabled());
    int runs = 0;
    // An entry that runs a command instead of opening a window is enabled by being given that
    // command.
    mainForm->setMenuCommand(QStringLiteral("mnuFileCompactDB"), [&runs] { ++runs; });
    ASSERT_TRUE(mainForm->mnuFileCompactDB->isEnabled());
    mainForm->mnuFileCompactDB->trigger();
    EXPECT_EQ(runs, 1);
    // A submenu all of whose entries are disabled is disabled too.
    EXPECT_FALSE(mainForm->mnuRptsRecRatings->menuAction()->isEnabled());
    mainForm->setMenuCommand(QStringLiteral("mnuRptsRecRatePerf"), [] {});
    EXPECT_TRUE(mainForm->mnuRptsRecRatings->menuAction()->isEnabled());
}

TEST_F(MainFormTest, ToolbarHintsShowOverButtonsAndClearOverTheBareStrip) {
    struct Case {
        const char* button;
        const char* hint;
    };
    // A button whose window has no factory is disabled, and the click at the end of the test needs
    // a live one.
    for (const char* key :
         {"frmViews", "frmTabRecording", "frmTabWorks", "frmComposers", "frmArtists"})
        registerTestChild(QLatin1String(key));
    for (const Case c :
         {Case{"btnXit", "Exit Varneth"}, Case{"btnViews", "Views Form"},
          Case{"btnRecs", "Recordings Form"}, Case{"btnWorks", "Compositions Form"},
          Case{"btnComposers", "Composers Form"}, Case{"btnArtists", "Artists Form"}}) {
        SCOPED_TRACE(c.button);
        ui::PictureButton* b = mainForm->toolbarButton(QLatin1String(c.button));
        ASSERT_NE(b, nullptr);
        moveMouse(b, QPoint(5, 5));
        EXPECT_EQ(shell.statusText(), QLatin1String(c.hint));
        // A point 30 pixels to the right of the status panel, 10 down from the top of the strip,
        // has no button under it. Clearing the hint there in every row also means the next hint
        // has to be set anew.
        const QPoint bare = mainForm->pnlMain->geometry().bottomRight() + QPoint(30, 0);
        moveMouse(mainForm->picToolbar, QPoint(bare.x(), 10));
        EXPECT_EQ(shell.statusText(), QString());
    }
    // A button does what its menu entry does.
    QTest::mouseClick(mainForm->btnComposers, Qt::LeftButton);
    EXPECT_NE(findChild(QStringLiteral("frmComposers")), nullptr);
}

// The status panel shows its whole text: the Views window's More hint was cut to
// "...for this viev". It keeps its design width for a short text.
TEST_F(MainFormTest, TheStatusPanelShowsALongTextWhole) {
    mainForm->resize(1200, 800);
    // The new size may reach the strip only after events have run, so this waits for it. The panel
    // needs the room to grow before its width can be judged.
    QTRY_VERIFY(mainForm->picToolbar->width() > 1000);
    // Taken before any long text is shown; the short text at the end must bring the panel back to
    // exactly this width.
    const int design = mainForm->pnlMain->width();
    const QString hint =
        QStringLiteral("Click on More to see additional information for this view");
    platform::qtShell().setStatusText(hint);
    EXPECT_GT(mainForm->pnlMain->width(), mainForm->pnlMain->fontMetrics().horizontalAdvance(hint));
    platform::qtShell().setStatusText(QStringLiteral("Ready"));
    EXPECT_EQ(mainForm->pnlMain->width(), design);
    platform::qtShell().setStatusText(QString());
}

TEST_F(MainFormTest, OpeningMenusClearsTheStatusExceptReportsAndHelp) {
    struct Case {
        QMenu* menu;
        bool clears;
    };
    for (const Case c : {Case{mainForm->mnuFile, true}, Case{mainForm->mnuEdit, true},
                         Case{mainForm->mnuForms, true}, Case{mainForm->mnuWindow, true},
                         Case{mainForm->mnuReports, false}, Case{mainForm->mnuHelp, false}}) {
        SCOPED_TRACE(c.menu->title().toStdString());
        // Set again in each row, because a menu that clears the status has emptied it for the next
        // one.
        shell.setStatusText(QStringLiteral("Changes saved"));
        // Emitting the signal runs what the window does when a menu opens, without a popup that
        // would wait for the user.
        emit c.menu->aboutToShow();
        EXPECT_EQ(shell.statusText(), c.clears ? QString() : QStringLiteral("Changes saved"));
    }
}

TEST_F(MainFormTest, HelpCommandsClearTheStatusAndOpenTheirTopics) {
    shell.setStatusText(QStringLiteral("hint"));
    mainForm->mnuHelpContents->trigger();
    mainForm->mnuHelpHowTo->trigger();
    mainForm->mnuHelpContactHalvex->trigger();
    EXPECT_EQ(shell.helpTopics(), (QList<int>{1087, 1120, 1086}));
    EXPECT_EQ(shell.statusText(), QString());
}

TEST_F(MainFormTest, MenusCarryTheirAccessKeysAndShortcuts) {
    EXPECT_EQ(mainForm->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(mainForm->mnuEdit->title(), QStringLiteral("Edit"));
    EXPECT_EQ(mainForm->mnuForms->title(), QStringLiteral("For&ms"));
    EXPECT_EQ(mainForm->mnuFormsTemplates->text(), QStringLiteral("&Standard Genre Scores "));
    EXPECT_EQ(mainForm->mnuEditCut->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    EXPECT_EQ(mainForm->mnuEditCopy->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(mainForm->mnuEditPaste->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    EXPECT_EQ(mainForm->windowTitle(), QStringLiteral("Varneth32 for Windows"));
}

TEST_F(MainFormTest, WindowListShowsEveryOpenChild) {
    for (const char* key : {"frmLabels", "frmGenres"})
        registerTestChild(QLatin1String(key));
    mainForm->ShowChildWindow(QStringLiteral("frmLabels"));
    mainForm->ShowChildWindow(QStringLiteral("frmGenres"));
    // Made directly and not through a factory, yet the window list must show it like the others.
    auto* single = new TestChild(QStringLiteral("frmtabRecSingle1"));
    AddMdiChild(single); // a single-item editor, opened by another window
    EXPECT_EQ(mainForm->windowListCaptions(),
              (QStringList{"frmLabels", "frmGenres", "frmtabRecSingle1"}));
    // The list is read after this signal, as a user opening the menu would see it. Only the window
    // entries are checkable, which keeps Tile and Cascade out of the result; the star marks the
    // active window, here the last one added.
    emit mainForm->mnuWindow->aboutToShow();
    QStringList listed;
    for (QAction* a : mainForm->mnuWindow->actions())
        if (a->isCheckable())
            listed << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
    EXPECT_EQ(listed, (QStringList{"&1 frmLabels", "&2 frmGenres", "&3 frmtabRecSingle1*"}));
}

TEST_F(MainFormTest, TileStacksTheChildrenEachAsWideAsTheFrame) {
    for (const char* key : {"frmLabels", "frmGenres", "frmMedia"}) {
        registerTestChild(QLatin1String(key));
        mainForm->ShowChildWindow(QLatin1String(key));
    }
    mainForm->mnuWindowTile->trigger();
    const QRect area = mainForm->mdiArea()->viewport()->rect();
    const auto subs = mainForm->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(subs[i]->geometry().width(), area.width());
        // The share is a whole number of pixels: in an area 601 high it is 200, so the tops are at
        // 0, 200 and 400. Creation order makes row i belong to the ith window opened.
        EXPECT_EQ(subs[i]->geometry().top(), i * (area.height() / 3));
    }
}

// Tile once stretched fixed-size windows and pushed one below the frame; Cascade too
// resized them. They keep their size, inside the frame, and the others still share it.
TEST_F(MainFormTest, TileAndCascadeKeepFixedSizeWindowsWholeAndOnScreen) {
    for (const char* key : {"frmLabels", "frmGenres", "frmMedia"}) {
        registerTestChild(QLatin1String(key));
        mainForm->ShowChildWindow(QLatin1String(key));
    }
    const auto subs = mainForm->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 3);
    // The main window is 700 high, so a third of its area is at most 233 and an equal share could
    // not hold this window.
    const QSize fixed(300, 420); // taller than a third of the frame
    subs[2]->widget()->setFixedSize(fixed);
    const QRect area = mainForm->mdiArea()->viewport()->rect();
    for (QAction* arrange : {mainForm->mnuWindowTile, mainForm->mnuWindowCascade}) {
        SCOPED_TRACE(arrange->text().toStdString());
        arrange->trigger();
        EXPECT_EQ(subs[2]->widget()->size(), fixed);
        EXPECT_LE(subs[2]->geometry().bottom(), area.bottom());
        EXPECT_LE(subs[2]->geometry().right(), area.right());
        EXPECT_GE(subs[2]->geometry().top(), 0);
    }
    // The resizable ones share the frame below it, each as wide as the frame.
    mainForm->mnuWindowTile->trigger();
    EXPECT_EQ(subs[0]->geometry().width(), area.width());
    // The bottom of a QRect is its last row of pixels, top + height - 1. A window at top 0 and 100
    // high has bottom 99, so the next one starts at 100 with neither gap nor overlap.
    EXPECT_EQ(subs[1]->geometry().top(), subs[0]->geometry().bottom() + 1);
}

// Tile with fixed-size windows only (the Views window and four composition windows) once
// put each at the top of an equal share, laying three in one place: those the frame holds
// side by side stand side by side, and the rest are stepped so that none is hidden whole.
TEST_F(MainFormTest, TileSetsFixedSizeWindowsSideBySideAndHidesNone) {
    const char* keys[] = {"frmViews", "frmLabels", "frmGenres", "frmMedia", "frmInstruments"};
    for (const char* key : keys) {
        registerTestChild(QLatin1String(key));
        mainForm->ShowChildWindow(QLatin1String(key));
    }
    const QRect area = mainForm->mdiArea()->viewport()->rect();
    const auto subs = mainForm->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 5);
    // Nine tenths of the width and eight tenths of the height leave no room for a window a third
    // as large beside or below it. Some overlap is therefore unavoidable, and the first check asks
    // only that none is covered whole.
    subs[0]->widget()->setFixedSize(area.width() * 9 / 10, area.height() * 8 / 10);
    const QSize small(area.width() / 3, area.height() / 3);
    for (int i = 1; i < 5; ++i)
        subs[i]->widget()->setFixedSize(small);
    mainForm->mnuWindowTile->trigger();
    // Bottom to top: none lies wholly under one above it.
    const auto stack = mainForm->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(area.contains(stack[i]->geometry())) << i;
        // Only a window higher in the stack can hide a lower one, so each window is compared just
        // with those after it in stacking order.
        for (int j = i + 1; j < 5; ++j) {
            EXPECT_FALSE(stack[j]->geometry().contains(stack[i]->geometry()))
                << j << " covers " << i;
        }
    }
    // Without the large one, the four small ones fit side by side, two rows of two at most.
    subs[0]->widget()->setFixedSize(small);
    mainForm->mnuWindowTile->trigger();
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            EXPECT_FALSE(subs[i]->geometry().intersects(subs[j]->geometry())) << i << j;
        }
    }
}

TEST_F(MainFormTest, PrinterSetupWorksOnTheSharedPrinterAndReportsFailures) {
    // The program sees the printer through an interface; the test needs the Qt one behind it to
    // compare the very QPrinter object the dialog is given.
    auto* qt = dynamic_cast<platform::QtPrinter*>(&platform::printer());
    ASSERT_NE(qt, nullptr);
    QPrinter* shown = nullptr;
    // Stands in for the system's dialog, so no window opens. It notes the address of the printer
    // it gets: a copy would have another address, and settings made on a copy would be lost to
    // later printing.
    VrelMainForm::setPrinterSetupDialog([&](QPrinter& p, QWidget*) {
        shown = &p;
        return false; // Cancel says nothing
    });
    mainForm->mnuFilePrinterSetup->trigger();
    EXPECT_EQ(shown, &qt->qprinter());
    EXPECT_TRUE(shell.boxes().isEmpty());

    VrelMainForm::setPrinterSetupDialog([](QPrinter&, QWidget*) -> bool {
        throw vdb::Error(482, QStringLiteral("Printer error"));
    });
    // Switched on first, so that the check after the failure proves that the command turns the
    // pointer back to normal.
    shell.setBusy(true);
    shell.expect(QStringLiteral("Error number 482 : "));
    mainForm->mnuFilePrinterSetup->trigger();
    EXPECT_FALSE(shell.isBusy());
    // The hook is static and would outlive this test; emptying it lets the next test reach the
    // system's own dialog.
    VrelMainForm::setPrinterSetupDialog({});
}

// The system's own setup dialog: a setup, not a print, so its accept button says OK.
TEST_F(MainFormTest, PrinterSetupDialogAcceptsWithOk) {
    QStringList seen;
    // The trigger below blocks while the modal dialog is open. A zero timer set beforehand fires
    // inside the dialog's own event loop, where it can read the texts and close the dialog.
    QTimer::singleShot(0, [&] {
        // If no dialog is up, seen stays empty and the comparison at the end fails.
        QWidget* dlg = QApplication::activeModalWidget();
        if (!dlg)
            return;
        seen << dlg->windowTitle();
        for (auto* box : dlg->findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
                seen << ok->text();
        // Without this the dialog would stay open and the trigger would not return.
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    mainForm->mnuFilePrinterSetup->trigger();
    EXPECT_EQ(seen, (QStringList{"Printer Setup", "OK"}));
}

// The Edit commands work on the focused control by its kind.
class EditCommandsTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        // The controls sit in a window of their own, outside the main form, so the Edit commands
        // have to find their target through the application's focus.
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        text = new ui::TextBox(host.get());
        combo = new ui::ComboBox(host.get());
        list = new ui::ListBox(host.get());
        other = new QLineEdit(host.get()); // a kind the commands leave alone (masked box)
        for (QWidget* w : {static_cast<QWidget*>(text), static_cast<QWidget*>(combo),
                           static_cast<QWidget*>(list), static_cast<QWidget*>(other)})
            layout->addWidget(w);
        host->show();
        // A widget gets the keyboard focus only in the active window, so the tests cannot start
        // before this one is active.
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        text->setText(QStringLiteral("Brandt Oskar"));
        combo->setText(QStringLiteral("Sonata form"));
        list->addItem(QStringLiteral("Viola"));
        list->addItem(QStringLiteral("Cello"));
        list->setListIndex(1);
        other->setText(QStringLiteral("12:30"));
    }
    void focus(QWidget* w) {
        w->setFocus();
        QApplication::processEvents();
        // An editable combo box may hold the focus in its inner edit field, so focus anywhere
        // inside the control counts. A failed assertion leaves only this helper; the calling test
        // runs on.
        ASSERT_TRUE(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
    }
    QString clip() const { return QGuiApplication::clipboard()->text(); }

    std::unique_ptr<QWidget> host;
    ui::TextBox* text = nullptr;
    ui::ComboBox* combo = nullptr;
    ui::ListBox* list = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(EditCommandsTest, CopyAndCutTakeTheSelectionOrTheListItem) {
    focus(text);
    // Positions count from 0: in "Brandt Oskar" the space is at 6 and the O at 7, so 7 and 5
    // select "Oskar". The cut then leaves "Brandt " with its space.
    text->setSelStart(7);
    text->setSelLength(5);
    mainForm->mnuEditCopy->trigger();
    EXPECT_EQ(clip(), QStringLiteral("Oskar"));
    mainForm->mnuEditCut->trigger();
    // The copy had already put this text there, so the shortened text box is what shows that the
    // cut took place.
    EXPECT_EQ(clip(), QStringLiteral("Oskar"));
    EXPECT_EQ(text->text(), QStringLiteral("Brandt "));

    focus(combo);
    combo->setSelStart(0);
    combo->setSelLength(6);
    mainForm->mnuEditCut->trigger();
    EXPECT_EQ(clip(), QStringLiteral("Sonata"));
    EXPECT_EQ(combo->text(), QStringLiteral(" form"));

    focus(list);
    mainForm->mnuEditCut->trigger(); // a list item is copied, never removed
    EXPECT_EQ(clip(), QStringLiteral("Cello"));
    EXPECT_EQ(list->count(), 2);

    focus(other);
    // All of the text is selected, so a command that did treat this box as a text box would leave
    // 12:30 on the clipboard.
    other->selectAll();
    mainForm->mnuEditCopy->trigger();
    EXPECT_EQ(clip(), QString()); // emptied, and nothing put there
    EXPECT_EQ(other->text(), QStringLiteral("12:30"));
}

TEST_F(EditCommandsTest, PasteReplacesTheSelectionOfTextAndComboBoxesOnly) {
    struct Case {
        QWidget* control;
        bool pastes;
    };
    for (const Case c :
         {Case{text, true}, Case{combo, true}, Case{list, false}, Case{other, false}}) {
        SCOPED_TRACE(c.control->metaObject()->className());
        QGuiApplication::clipboard()->setText(QStringLiteral("Nord"));
        focus(c.control);
        if (c.control == text) {
            text->setText(QStringLiteral("Quartet Süd"));
            // "Quartet " fills positions 0 to 7, so 8 and 3 select the last word; its ü counts as
            // one character. The pasted word is longer than the one it replaces, and the text
            // grows from 11 to 12 characters.
            text->setSelStart(8);
            text->setSelLength(3);
        } else if (c.control == combo) {
            combo->setText(QStringLiteral("Quartet Süd"));
            combo->setSelStart(8);
            combo->setSelLength(3);
        }
        mainForm->mnuEditPaste->trigger();
        if (c.control == text) {
            EXPECT_EQ(text->text(), QStringLiteral("Quartet Nord"));
        }
        if (c.control == combo) {
            EXPECT_EQ(combo->text(), QStringLiteral("Quartet Nord"));
        }
        // For a kind that takes no paste, both the list and the masked box must be as they were,
        // whichever of them has the focus.
        if (!c.pastes) {
            EXPECT_EQ(list->count(), 2);
            EXPECT_EQ(other->text(), QStringLiteral("12:30"));
        }
        EXPECT_EQ(clip(), QStringLiteral("Nord")); // the clipboard keeps its text
    }
}

TEST_F(MainFormTest, AboutShowsTheRecordingCountCentredOverTheMainWindow) {
    g_oApp = std::make_unique<CApplication>();
    ResetProgramEnded();
    StartApplication(*mainForm); // gives the About box its main window
    flushDeletes();
    // A maximised window would not take the position and size set next, and the centring below is
    // measured against them.
    mainForm->showNormal();
    mainForm->setGeometry(100, 50, 1000, 800);
    QApplication::processEvents();
    for (const int count : {0, 1, 1234}) {
        SCOPED_TRACE(count);
        // Set before the box is made, which reads the count for its text. The wording stays
        // "recordings" for a count of 1 too.
        RecordingCount = count;
        mainForm->mnuHelpAbout->trigger();
        QPointer<frmAbout> about = mainForm->aboutBox();
        ASSERT_TRUE(about);
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About Varneth"));
        EXPECT_EQ(about->lblCount->text(),
                  QStringLiteral("Database contains %1 recordings").arg(count));
        EXPECT_EQ(about->panels.lblName->text(),
                  g_oApp->Title() + QStringLiteral(" ") + g_oApp->Version());
        // Measured with title bar and borders. A box 400 wide and 300 high over a frame of 1000 by
        // 800 stands 300 in from the left and 0.4 * 500 = 200 down; the tolerance of 1 takes up
        // rounding.
        const QRect m = mainForm->frameGeometry();
        EXPECT_NEAR(about->x(), m.x() + (m.width() - about->width()) / 2, 1);
        EXPECT_NEAR(about->y(), m.y() + 0.4 * (m.height() - about->height()), 1);
        EXPECT_FALSE(about->isModal());
        mainForm->mnuHelpAbout->trigger(); // while open: the same box
        EXPECT_EQ(mainForm->aboutBox(), about.data());
        // Closing only posts the deletion, so the flush has to follow before the QPointer turns
        // null.
        QTest::mouseClick(about->btnOkay, Qt::LeftButton);
        flushDeletes();
        EXPECT_FALSE(about); // released, so the next showing counts afresh
    }
}

TEST(SplashTest, TheSplashClosesItselfWhenItsTimerFires) {
    frmSplash::setDisplayMillis(30);
    QPointer<frmSplash> splash = new frmSplash();
    QElapsedTimer clock;
    clock.start();
    // Returns only once the splash has closed, which its own timer must bring about, as nothing
    // else here closes it.
    splash->showModal();
    // The timer is set to 30 ms; the margin allows for Qt timers that fire slightly early.
    EXPECT_GE(clock.elapsed(), 25);
    // No event loop is running here, so the deletion posted by the close has to be carried out by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(splash);
    // The display time is static and shared by later splashes, so it goes back to a short one.
    frmSplash::setDisplayMillis(1);
}

TEST(SplashTest, TheSplashSitsCentredAtTwoFifthsOfTheScreenWithTheProgramName) {
    frmSplash splash;
    // This splash lives on the stack, and deleting itself on close would free memory that was not
    // allocated on the heap.
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    // Loading places and fills the window without showing it, so the test need not wait for the
    // timer.
    splash.load();
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(splash.x(), (s.width() - splash.width()) / 2, 1);
    // On a screen 1080 high, a splash 330 high starts at 0.4 * 750 = 300, a little above the
    // middle.
    EXPECT_NEAR(splash.y(), 0.4 * (s.height() - splash.height()), 1);
    EXPECT_EQ(splash.panels.name->caption(), QStringLiteral("Varneth32"));
    EXPECT_TRUE(
        splash.panels.lblName->text().startsWith(QStringLiteral("Varneth32 for Windows Version ")));
    // Compared with the current setting and not with a fixed number, because other tests change
    // it.
    EXPECT_EQ(splash.Timer1->interval(), frmSplash::displayMillis());
    EXPECT_FALSE(splash.windowFlags() & Qt::WindowTitleHint);
}

} // namespace
