// The Views window in the running program: start-up shows it on QuickView 1, a database
// utility brings it back, and a QuickView recorded in it is written to the settings at exit.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/DatabaseSession.h"
#include "core/DatabaseUtilities.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "core/cRegistry.h"
#include "core/frmSplash.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ToggleButton.h"
#include "platform/ui/Twips.h"
#include "support/CatalogueFixture.h"
#include "support/MemorySettings.h"
#include "support/ProgramSession.h"
#include "support/ScriptedShell.h"
#include "views/frmViews.h"

namespace {

class ViewsInTheProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(catalogue.ok());
        {
            vdb::Database db = catalogue.open();
            for (const char* c : {"Bach", "Mozart"})
                db.execute(QStringLiteral("INSERT INTO Composers (ComposerName) VALUES (?)"),
                           {vdb::Value(QString::fromLatin1(c))});
            db.close();
        }
        vtest::ResetProgramState(shell, catalogue.folder());
        RegisterViewsWindows();
        mainForm = std::make_unique<VrelMainForm>();
        StartApplication(*mainForm);
        vtest::FlushDeletes();
    }
    void TearDown() override {
        mainForm.reset();
        vtest::EndProgramState();
    }
    frmViews* views() const {
        return qobject_cast<frmViews*>(mainForm->childWindow(QStringLiteral("frmViews")));
    }

    vtest::TempCatalogue catalogue;
    MemorySettings settings;
    ScriptedShell shell;
    std::unique_ptr<VrelMainForm> mainForm;
};

// Start-up ends in the Views window on QuickView 1, sized to the frame (never below its
// design size) at its top left corner.
TEST_F(ViewsInTheProgram, StartsOnQuickViewOne) {
    frmViews* v = views();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->cmbView1->text(), QStringLiteral("Composer"));
    EXPECT_EQ(v->cmbView2->text(), QStringLiteral("Work"));
    EXPECT_EQ(v->lstView1->count(), 2);
    EXPECT_EQ(v->outline().count(), 0);
    EXPECT_EQ(v->outerWindow()->pos(), QPoint(0, 0));
    EXPECT_GE(v->width(), ui::twipsToPixels(frmViews::kDesignWidth) - 1);
    EXPECT_FALSE(shell.isBusy());
    // Forms > Views brings the one window to the front.
    mainForm->action(QStringLiteral("mnuFormsViews"))->trigger();
    EXPECT_EQ(views(), v);
}

// Compaction closes every window and shows the Views window again, afresh.
TEST_F(ViewsInTheProgram, ADatabaseUtilityBringsItBack) {
    QPointer<frmViews> before = views();
    ASSERT_TRUE(before);
    before->lstView1->setListIndex(0);
    ASSERT_GT(before->outline().count(), -1);
    shell.expect(QStringLiteral("Database successfully compacted."));
    CompactDatabaseCommand();
    vtest::FlushDeletes();
    frmViews* after = views();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before.data());
    EXPECT_EQ(after->cmbView1->text(), QStringLiteral("Composer"));
    EXPECT_EQ(after->lstView1->listIndex(), -1);
}

// A QuickView recorded during the run is in the settings after Exit.
TEST_F(ViewsInTheProgram, ARecordedQuickViewSurvivesExit) {
    frmViews* v = views();
    ASSERT_NE(v, nullptr);
    v->cmbView1->setListIndex(v->cmbView1->findText(QStringLiteral("Label")));
    v->btnRecord->click();
    v->btnView[2]->click();
    EXPECT_EQ(QuickViewPaths.Path[2], QStringLiteral("Label\\Recording-Artist-Composer-Work"));
    ExitCommand();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(settings.value(QStringLiteral("Views"), QStringLiteral("View2")),
              QStringLiteral("Label\\Recording-Artist-Composer-Work"));
}

} // namespace
