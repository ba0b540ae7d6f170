// The person editors inside the main frame: opened from the Forms menu and the toolbar.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "core/ChildWindows.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "persons_catalogue.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/PictureButton.h"
#include "reference/frmArtists.h"
#include "reference/frmComposers.h"
#include "support/MainFrame.h"

namespace persons_test {
namespace {

// The base fixture supplies the catalogue and shell; this one adds a shown main frame whose child
// windows come from the factory registry. SetUp empties that registry before registering the two
// person editors, so a menu action can open only these two.
class PersonsMainWindow : public PersonsCatalogue {
protected:
    void SetUp() override {
        PersonsCatalogue::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the frame would be built on a half-prepared catalogue.
        if (HasFatalFailure())
            return;
        clearChildFactories();
        vtest::RegisterChild<frmComposers>("frmComposers");
        vtest::RegisterChild<frmArtists>("frmArtists");
        main = vtest::ShowMainFrame();
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the frame and its editors close while the
        // catalogue is still there.
        vtest::CloseMainFrame(main);
        PersonsCatalogue::TearDown();
    }
    // Counts the subwindows that host w, so 1 means it was opened once and 2 would mean it was
    // wrapped again.
    int subWindowsShowing(QWidget* w) const {
        int n = 0;
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
            n += s->widget() == w ? 1 : 0;
        return n;
    }

    std::unique_ptr<VrelMainForm> main;
};

TEST_F(PersonsMainWindow, FormsMenuAndToolbarOpenEachEditorOnceCentredAtTheTop) {
    struct Case {
        const char* key;
        // Member pointers let one loop drive both editors. They are applied to main.get() because
        // unique_ptr has no ->* operator.
        QAction* VrelMainForm::*menu;
        ui::PictureButton* VrelMainForm::*button;
        const char* caption;
    } cases[] = {{"frmComposers", &VrelMainForm::mnuFormsComposers, &VrelMainForm::btnComposers,
                  "Composers"},
                 {"frmArtists", &VrelMainForm::mnuFormsArtists, &VrelMainForm::btnArtists,
                  "Recording Artists"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE((main.get()->*c.menu)->isEnabled());
        (main.get()->*c.menu)->trigger();
        auto* w = qobject_cast<PersonEditorBase*>(main->childWindow(QLatin1String(c.key)));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->caption(), QString::fromLatin1(c.caption));
        (main.get()->*c.button)->click();
        // The toolbar click comes second and must bring back the same object the menu created, not
        // a new editor.
        EXPECT_EQ(main->childWindow(QLatin1String(c.key)), w);
        EXPECT_EQ(subWindowsShowing(w), 1);
        QMdiSubWindow* sub = w->subWindow();
        ASSERT_NE(sub, nullptr);
        const QMdiArea* area = main->mdiArea();
        // For example, a 600 wide editor in a 1000 wide area belongs at x = 200, and a 700 high
        // area puts it at y = 7. Two pixels of slack absorb rounding.
        EXPECT_NEAR(sub->x(), (area->width() - sub->width()) / 2, 2);
        EXPECT_NEAR(sub->y(), area->height() / 100, 2);
    }
}

TEST_F(PersonsMainWindow, AComposerIsAddedAndRenamedInTheHostedEditor) {
    main->mnuFormsComposers->trigger();
    auto* w = qobject_cast<frmComposers*>(main->childWindow(QStringLiteral("frmComposers")));
    ASSERT_NE(w, nullptr);
    // Qt gives keyboard focus only inside the active window, so the frame is activated before the
    // clicks.
    QApplication::setActiveWindow(main.get());
    QTest::mouseClick(w->btnNew, Qt::LeftButton);
    w->cmbComposer->setText(QStringLiteral("Janacek"));
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Changes saved"));
    // Edit works on the composer just saved, which makes the second save a rename.
    QTest::mouseClick(w->btnEdit, Qt::LeftButton);
    w->cmbComposer->setText(QStringLiteral("Leos Janacek"));
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Changes saved"));
    EXPECT_EQ(exactly("Composers", "ComposerName", QStringLiteral("Leos Janacek")), 1);
    // The shared name list must follow the rename too: its blank first entry stays and the old
    // name is gone.
    EXPECT_EQ(ComposerNames, (QStringList{QString(), QStringLiteral("Leos Janacek")}));
}

} // namespace
} // namespace persons_test
