// The Compositions window in the main frame: Forms > Works and the toolbar open the one
// window, sized to three quarters of a tall frame and kept at its design height on a short
// one.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "compositions/frmTabWorks.h"
#include "platform/ui/Twips.h"
#include "support/MainFrame.h"
#include "support/OpenCatalogueFixture.h"

namespace {

class WorksMainWindow : public vtest::OpenCatalogueFixture {
protected:
    void SetUp() override {
        OpenCatalogueFixture::SetUp();
        if (HasFatalFailure())
            return;
        InitSharedState();
        FillKeyList();
        clearChildFactories();
        vtest::RegisterChild<frmTabWorks>("frmTabWorks");
        main = vtest::ShowMainFrame();
    }
    void TearDown() override {
        vtest::CloseMainFrame(main);
        OpenCatalogueFixture::TearDown();
    }

    frmTabWorks* openedWindow() {
        return qobject_cast<frmTabWorks*>(main->childWindow(QStringLiteral("frmTabWorks")));
    }

    std::unique_ptr<VrelMainForm> main;
};

TEST_F(WorksMainWindow, FormsWorksOpensTheOneWindowSizedToTheFrame) {
    main->resize(1000, 1100); // a tall frame: three quarters of its client height
    QApplication::processEvents();
    main->mnuFormsWorks->trigger();
    frmTabWorks* w = openedWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Compositions"));
    const int areaHeight = ui::pixelsToTwips(main->mdiArea()->height());
    EXPECT_NEAR(ui::pixelsToTwips(w->height()), 0.75 * areaHeight, 30);
    EXPECT_FALSE(w->subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);
    main->mnuFormsWorks->trigger();
    EXPECT_EQ(openedWindow(), w);
    EXPECT_TRUE(w->unload());

    main->resize(1000, 400); // shorter than 4/3 of the design height: the design height
    QApplication::processEvents();
    main->mnuFormsWorks->trigger();
    frmTabWorks* again = openedWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(ui::pixelsToTwips(again->height()), 5325, 30);
}

} // namespace
