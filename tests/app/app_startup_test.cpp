// Start-up and shutdown: the steps of start-up, the exit and its refusal, the window walk.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "AppTestSupport.h"
#include "core/CatalogueTables.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "core/cRegistry.h"
#include "core/frmSplash.h"

using namespace apptest;

namespace {

// Runs the real start-up and exit on a main form with test child windows, then reads the outcome
// from shared state: the open tables, the name caches, the window list, the exit flags and the
// ended mark. What start-up will meet, such as rows, settings, registered windows and expected
// boxes, is set up before start() is called. Exit is driven by ExitCommand or by closing the main
// form, and both ask the children before the database is closed. The ended mark and the unload
// order outlive a single start, so a test that starts more than once must reset them.
class StartupTest : public AppFixture {
protected:
    void start() {
        makeMainForm();
        StartApplication(*mainForm);
        // Deferred deletions are carried out here, so the first test can demand that no splash
        // remains among the top-level widgets.
        flushDeletes();
    }
    // Starts with these child windows registered and opened, oldest first.
    void startWithChildren(const QStringList& keys) {
        // Windows are registered before start-up because start-up itself may open one, as it does
        // with frmViews. The same order of keys is then used for opening, so the last key is the
        // newest window.
        for (const QString& key : keys)
            registerTestChild(key);
        start();
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
        for (const QString& key : keys)
            ASSERT_TRUE(mainForm->ShowChildWindow(key));
    }
    // Gives each of the five name caches exactly one name, and adds two recordings under the same
    // label, so the recording count (2) cannot be confused with the number of labels (1).
    void fillCatalogue() {
        execute(QStringLiteral("INSERT INTO Composers (ComposerName) VALUES ('Brandt, Oskar')"));
        execute(QStringLiteral("INSERT INTO Artists (ArtistName) VALUES ('Quartet Nord')"));
        execute(QStringLiteral("INSERT INTO Instruments (Name) VALUES ('Viola')"));
        execute(QStringLiteral("INSERT INTO Genres (Genre) VALUES ('Sonata')"));
        execute(QStringLiteral("INSERT INTO Labels (LabelName) VALUES ('Orbis')"));
        execute(
            QStringLiteral("INSERT INTO Recordings (Label, ID, Title) VALUES ('Orbis', '1', 'A')"));
        execute(
            QStringLiteral("INSERT INTO Recordings (Label, ID, Title) VALUES ('Orbis', '2', 'B')"));
    }
    // The window list counts from 1, and an entry can stay in it marked as closed. Such entries
    // are skipped, so the result is the open windows in slot order.
    QStringList openKeys() const {
        QStringList keys;
        for (int i = 1; i <= g_iWindowListCount; ++i)
            if (WindowList[i].Closed == 0)
                keys << WindowList[i].FormKey;
        return keys;
    }
};

TEST_F(StartupTest, StartOnAToolCatalogueOpensCountsFillsAndShowsViews) {
    fillCatalogue();
    // Only the second view is preset. Paths 1 and 5, checked below, must therefore come from the
    // defaults, while path 2 comes from the settings.
    settings.preset(QStringLiteral("Views"), QStringLiteral("View2"),
                    QStringLiteral("Label\\Recording"));
    registerTestChild(QStringLiteral("frmViews"));
    start();
    EXPECT_TRUE(shell.boxes().isEmpty());
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(mainForm->isVisible());
    EXPECT_TRUE(g_db.isOpen());
    EXPECT_TRUE(g_tblRecordingNotes.isOpen());
    EXPECT_EQ(RecordingCount, 2);
    EXPECT_EQ(ComposerNames, QStringList{"Brandt, Oskar"});
    EXPECT_EQ(ArtistNames, QStringList{"Quartet Nord"});
    EXPECT_EQ(InstrumentNames, QStringList{"Viola"});
    EXPECT_EQ(GenreNames, QStringList{"Sonata"});
    EXPECT_EQ(LabelNames, QStringList{"Orbis"});
    EXPECT_EQ(QuickViewPaths.Path[1], QStringLiteral("Composer\\Work"));
    EXPECT_EQ(QuickViewPaths.Path[2], QStringLiteral("Label\\Recording"));
    EXPECT_EQ(QuickViewPaths.Path[5], QStringLiteral("Label\\Recording-Artist-Composer-Work"));
    // The key was registered as frmViews, so finding it in capitals shows that the lookup ignores
    // case.
    EXPECT_TRUE(IsWindowOpen(QStringLiteral("FRMVIEWS")));
    EXPECT_FALSE(shell.isBusy());
    EXPECT_TRUE(findChild(QStringLiteral("frmViews"))->unload());
    EXPECT_FALSE(IsWindowOpen(QStringLiteral("FRMVIEWS")));
    ASSERT_FALSE(shell.busyHistory().isEmpty());
    // The first change recorded must be to busy; together with the idle check above, this shows
    // that start-up set the state and put it back.
    EXPECT_TRUE(shell.busyHistory().first());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmSplash*>(w), nullptr) << "the splash stayed up";
}

TEST_F(StartupTest, StartWithTheCatalogueMissingReportsEachStepAndKeepsRunning) {
    QFile::remove(catalogue.path());
    registerTestChild(QStringLiteral("frmViews"));
    // Six boxes are expected in all, one for the open and one for each name cache. The recording
    // count shows none of its own and stays at 0.
    shell.expect(QStringLiteral("Error number ")); // the open's own box
    for (int i = 0; i < 5; ++i)                    // the five name caches
        shell.expect(QStringLiteral("Error while starting Varneth. \n\nError number "));
    start();
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(mainForm->isVisible());
    EXPECT_TRUE(mainForm->mnuForms->isEnabled()); // only a close disables it
    EXPECT_TRUE(IsWindowOpen(QStringLiteral("frmViews")));
    EXPECT_EQ(RecordingCount, 0);
    EXPECT_FALSE(shell.isBusy());
}

// A repair that cannot make a catalogue is reported once and start-up goes on as after
// Cancel, rather than offering the repair again.
TEST_F(StartupTest, StartOnAnUnrepairableFileSaysSoOnceAndKeepsRunning) {
    {
        // Truncating leaves an existing file of zero bytes, which start-up treats as corrupt
        // rather than missing. The inner scope closes the file before start-up opens it.
        QFile f(catalogue.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    registerTestChild(QStringLiteral("frmViews"));
    // The scripted OK accepts the repair, so the next box reports the repair's own failure.
    shell.expectExact(QStringLiteral("Database is corrupt and repair will be attempted now."),
                      vbOK);
    shell.expect(QStringLiteral("Error while starting Varneth. \n\nError number 3049 : "));
    for (int i = 0; i < 5; ++i) // the five name caches, as after Cancel
        shell.expect(QStringLiteral("Error while starting Varneth. \n\nError number "));
    start();
    // One offer, one failure and five caches make 7; a second offer of the repair would raise the
    // count.
    EXPECT_EQ(shell.boxes().size(), 7);
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(IsWindowOpen(QStringLiteral("frmViews")));
    EXPECT_EQ(QFileInfo(catalogue.path()).size(), 0);
}

TEST_F(StartupTest, ExitClosesNewestFirstThenTheDatabaseAndSavesViewsWhenAsked) {
    struct Case {
        bool saveOnExit;
        bool recorded;
        bool saves;
    };
    // Saving needs both the option and a recorded change. The second pass has the option without a
    // change, the third a change without the option, and neither may write.
    for (const Case c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.saveOnExit << c.recorded);
        // The previous pass left the program ended; without this reset the check at the end of
        // this pass could succeed on the old mark.
        ResetProgramEnded();
        TestChild::unloadOrder().clear();
        settings.preset(QStringLiteral("Options"), QStringLiteral("SaveViewsOnExit"),
                        c.saveOnExit ? QStringLiteral("True") : QStringLiteral("False"));
        // The first pass stores a path under this key, which would otherwise still be there when
        // the second pass checks that nothing was saved.
        settings.preset(QStringLiteral("Views"), QStringLiteral("View3"), QString());
        for (const char* key : {"frmLabels", "frmGenres", "frmMedia"})
            registerTestChild(QLatin1String(key));
        start();
        for (const char* key : {"frmLabels", "frmGenres", "frmMedia"})
            ASSERT_TRUE(mainForm->ShowChildWindow(QLatin1String(key)));
        if (c.recorded) {
            QuickViewPaths.Path[3] = QStringLiteral("Genre\\Work");
            QuickViewPaths.Changed = -1;
        }
        ExitCommand();
        EXPECT_EQ(TestChild::unloadOrder(), (QStringList{"frmMedia", "frmGenres", "frmLabels"}));
        EXPECT_FALSE(g_db.isOpen());
        EXPECT_FALSE(g_tblLabels.isOpen());
        EXPECT_FALSE(mainForm->mnuForms->isEnabled());
        EXPECT_EQ(settings.value(QStringLiteral("Views"), QStringLiteral("View3")),
                  c.saves ? QStringLiteral("Genre\\Work") : QString());
        EXPECT_TRUE(ProgramEnded());
        EXPECT_FALSE(mainForm->isVisible());
        // The form is destroyed inside the loop so that no window of this pass reaches the next
        // start-up.
        mainForm.reset();
        flushDeletes();
    }
}

// Every window is asked before any unloads: a refusal by an older window once found the
// newer ones already gone, with the edits their users had chosen to keep.
TEST_F(StartupTest, ExitStopsAtARefusingWindowWithBothFlagsClearedAndTheDatabaseOpen) {
    startWithChildren({"frmLabels", "frmGenres", "frmMedia"});
    // The middle window refuses, so there is both a newer one asked before it and an older one
    // after it; none of the three may unload.
    findChild(QStringLiteral("frmGenres"))->refuse = true;
    ExitCommand();
    EXPECT_TRUE(TestChild::unloadOrder().isEmpty());
    // Both flags must return to 0, or a later close of a single window would be handled as part of
    // an exit.
    EXPECT_EQ(g_iExiting, 0);
    EXPECT_EQ(g_iExitRefused, 0);
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(g_db.isOpen());
    EXPECT_TRUE(g_tblLabels.isOpen());
    EXPECT_TRUE(mainForm->mnuForms->isEnabled());
    EXPECT_EQ(openKeys(), (QStringList{"frmLabels", "frmGenres", "frmMedia"}));

    // A refusal outside an exit is not taken for one, and the window keeps its entry.
    CloseAllWindows();
    EXPECT_EQ(g_iExitRefused, 0);
    // Unlike an exit, this walk does not stop at a refusal: frmMedia goes, frmGenres stays, and
    // frmLabels is still closed after it.
    EXPECT_EQ(TestChild::unloadOrder(), (QStringList{"frmMedia", "frmLabels"}));
    EXPECT_EQ(openKeys(), QStringList{"frmGenres"});
    TestChild* genres = findChild(QStringLiteral("frmGenres"));
    ASSERT_NE(genres, nullptr);
    genres->refuse = false;
    EXPECT_TRUE(genres->unload());
    EXPECT_FALSE(IsWindowOpen(QStringLiteral("frmGenres")));
    ASSERT_TRUE(mainForm->ShowChildWindow(QStringLiteral("frmLabels")));
    // After all three have closed, reopening one must list it once, with no closed entry counted
    // as open.
    EXPECT_EQ(openKeys(), QStringList{"frmLabels"});
}

// A window whose close failed on an error stayed open while the exit went on to close
// the database and end the program under it.
TEST_F(StartupTest, ExitStopsAtAWindowThatStaysOpenWithoutRefusing) {
    startWithChildren({"frmLabels", "frmMedia"});
    // This window stays open without raising the refusal flag, so the exit has to notice that from
    // the window itself. Being the oldest, it is asked last, after frmMedia has already agreed.
    findChild(QStringLiteral("frmLabels"))->refuseWithoutFlag = true;
    ExitCommand();
    EXPECT_TRUE(TestChild::unloadOrder().isEmpty());
    EXPECT_EQ(g_iExiting, 0);
    EXPECT_EQ(g_iExitRefused, 0);
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(g_db.isOpen());
    EXPECT_EQ(openKeys(), (QStringList{"frmLabels", "frmMedia"}));
}

TEST_F(StartupTest, TheCloseBoxAsksEveryChildAndARefusalKeepsTheProgram) {
    startWithChildren({"frmLabels", "frmMedia"});
    findChild(QStringLiteral("frmLabels"))->refuse = true;
    // QWidget::close returns false when the close event is ignored, which is how the refusal
    // reaches the caller.
    EXPECT_FALSE(mainForm->close());
    EXPECT_TRUE(TestChild::unloadOrder().isEmpty()); // the newer window was asked, and stays
    EXPECT_EQ(openKeys(), (QStringList{"frmLabels", "frmMedia"}));
    EXPECT_FALSE(ProgramEnded());
    EXPECT_EQ(g_iExiting, 0);
    EXPECT_EQ(g_iExitRefused, 0);
    EXPECT_TRUE(g_db.isOpen());
    EXPECT_TRUE(mainForm->isVisible());

    // The same form is closed again after the refusal, which proves that the stopped attempt left
    // nothing behind to block a later exit.
    findChild(QStringLiteral("frmLabels"))->refuse = false;
    EXPECT_TRUE(mainForm->close());
    EXPECT_TRUE(ProgramEnded());
    EXPECT_FALSE(g_db.isOpen());
    EXPECT_EQ(TestChild::unloadOrder(), (QStringList{"frmMedia", "frmLabels"}));
}

TEST_F(StartupTest, OldVersionEndsStartUpBeforeAnyCacheOrWindow) {
    setDbVersion(0, 0);
    // Registering the window makes the later check count: it could have been opened, and start-up
    // ended before reaching it.
    registerTestChild(QStringLiteral("frmViews"));
    shell.expect(QStringLiteral("The Varneth database is in an older format"));
    start();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_FALSE(g_db.isOpen());
    EXPECT_FALSE(IsWindowOpen(QStringLiteral("frmViews")));
    EXPECT_FALSE(mainForm->isVisible());
}

} // namespace
