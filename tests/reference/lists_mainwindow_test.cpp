// The label, list and standard-score editors inside the main frame, opened from its Forms menu.

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

#include "core/ChildWindows.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "platform/ui/Twips.h"
#include "reference/frmGenres.h"
#include "reference/frmInstruments.h"
#include "reference/frmLabels.h"
#include "reference/frmMedia.h"
#include "reference/frmTemplates.h"
#include "reference/lists_catalogue.h"
#include "support/MainFrame.h"

using namespace lists_test;

namespace {

class ListsMainWindow : public ListsCatalogue {
protected:
    void SetUp() override {
        ListsCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        addLabel("Decca");
        addGenre("Mass");
        clearChildFactories();
        vtest::RegisterChild<frmLabels>("frmLabels");
        vtest::RegisterChild<frmGenres>("frmGenres");
        vtest::RegisterChild<frmInstruments>("frmInstruments");
        vtest::RegisterChild<frmMedia>("frmMedia");
        vtest::RegisterChild<frmTemplates>("frmTemplates");
        main = vtest::ShowMainFrame();
    }
    void TearDown() override {
        vtest::CloseMainFrame(main);
        ListsCatalogue::TearDown();
    }

    std::unique_ptr<VrelMainForm> main;
};

} // namespace

// Each editor opens once from the Forms menu, placed at its share of the frame's height,
// centred, with a fixed border; a second request brings the same window forward.
TEST_F(ListsMainWindow, FormsMenuOpensEachEditorOnce) {
    struct Case {
        const char* key;
        QAction* VrelMainForm::*menu;
        const char* caption;
        double topShare;
    } cases[] = {
        {"frmLabels", &VrelMainForm::mnuFormsLabels, "Labels", 0.005},
        {"frmGenres", &VrelMainForm::mnuFormsGenres, "Composition Genres", 0.02},
        {"frmInstruments", &VrelMainForm::mnuFormsInstruments, "Instruments", 0.01},
        {"frmMedia", &VrelMainForm::mnuFormsMedia, "Recording Media", 0.025},
        {"frmTemplates", &VrelMainForm::mnuFormsTemplates, "Composition Genre Standard Scores",
         0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QAction* entry = main.get()->*c.menu;
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        auto* w = qobject_cast<ui::MdiForm*>(main->childWindow(QLatin1String(c.key)));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->caption(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(w->isLoaded());
        entry->trigger();
        EXPECT_EQ(main->childWindow(QLatin1String(c.key)), w);
        QMdiSubWindow* sub = w->subWindow();
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
        const QMdiArea* area = main->mdiArea();
        EXPECT_NEAR(sub->x(), (area->width() - sub->width()) / 2, 2);
        EXPECT_NEAR(sub->y(), int(area->height() * c.topShare), 2);
        EXPECT_FALSE(WindowList[w->tag().toInt()].FormKey.isEmpty());
    }
    int open = 0;
    for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
        open += s->isVisible() ? 1 : 0;
    EXPECT_EQ(open, 5);
}

// The standard scores window once opened narrower than its design, cutting its Role box
// and its grid's columns.
TEST_F(ListsMainWindow, TheStandardScoresWindowOpensAtItsDesignSize) {
    main->mnuFormsTemplates->trigger();
    auto* w = qobject_cast<ui::MdiForm*>(main->childWindow(QStringLiteral("frmTemplates")));
    ASSERT_NE(w, nullptr);
    const QSize design = ui::twipsToPixels(7200, 4995);
    EXPECT_GE(w->width(), design.width());
    EXPECT_GE(w->height(), design.height());
    for (QWidget* child : w->findChildren<QWidget*>()) {
        if (child->isVisible() && child->parentWidget() == w) {
            EXPECT_LE(child->geometry().right(), w->width()) << child->objectName().toStdString();
        }
    }
}

// Opened from the keyboard, each editor takes the focus in its first box, so its keys work
// at once (the list editors used to open with the focus nowhere: typing did nothing and Tab
// went into the window beneath); Tab then stays within the editor.
TEST_F(ListsMainWindow, EachEditorTakesTheFocusInItsFirstBox) {
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (QAction* entry : {main->mnuFormsLabels, main->mnuFormsGenres, main->mnuFormsInstruments,
                           main->mnuFormsMedia, main->mnuFormsTemplates}) {
        SCOPED_TRACE(entry->text().toStdString());
        entry->trigger();
        QWidget* w = main->mdiArea()->activeSubWindow()->widget();
        QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(qobject_cast<QAbstractButton*>(QApplication::focusWidget()), nullptr);
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
        }
    }
    // Brought back from the window list, the editor has its focus again.
    const QList<QMdiSubWindow*> subs = main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_GE(subs.size(), 2);
    main->mdiArea()->setActiveSubWindow(subs[1]); // the genres editor
    QTRY_VERIFY(subs[1]->widget()->isAncestorOf(QApplication::focusWidget()));
}
