// An error that a window's handler lets through reaches the event loop, which shows it in
// the standard box and goes on, instead of ending the program.
#include <QApplication>
#include <QTest>
#include <functional>

#include "AppTestSupport.h"
#include "core/CatalogueTables.h"
#include "core/GuardedApplication.h"
#include "core/SharedState.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/TextBox.h"

using namespace apptest;

namespace {

class UntrappedErrorTest : public AppFixture {};

// A window whose close handler fails before it decides.
class FailingCloseWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent*) override { (void)g_tblRecordings.field(QStringLiteral("Title")); }
};

// On a half-open catalogue a key typed into an editor read the defined size of a handle
// that never opened, and the error it raised ended the program.
TEST_F(UntrappedErrorTest, AnErrorFromAKeyOrClickHandlerShowsTheStandardBoxAndTheProgramGoesOn) {
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    ASSERT_FALSE(g_tblLabels.isOpen());
    QWidget window;
    auto* box = new ui::TextBox(&window);
    auto* button = new ui::CommandButton(QStringLiteral("&Find"), &window);
    button->move(0, 40);
    int keysSeen = 0;
    QObject::connect(box, &ui::TextBox::keyPress, box, [&](int&) {
        ++keysSeen;
        (void)g_tblLabels.fieldSize(QStringLiteral("LabelName"));
    });
    QObject::connect(button, &QPushButton::clicked, button, [&] {
        platform::shell().setBusy(true);
        g_tblLabels.seek(QStringLiteral("="), {vdb::Value(QStringLiteral("Orbis"))});
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"key", [&] { QTest::keyClick(box, Qt::Key_A); }},
        {"second key", [&] { QTest::keyClick(box, Qt::Key_B); }},
        {"click", [&] { QTest::mouseClick(button, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = shell.boxes().size();
        shell.expect(
            QStringLiteral("Error number 91 : \n\nThe database or the table is not open."));
        c.act();
        ASSERT_EQ(shell.boxes().size(), before + 1);
        EXPECT_EQ(shell.lastBox().buttons, vbOKOnly);
        EXPECT_FALSE(shell.isBusy());
        EXPECT_TRUE(g_sMsg.isEmpty());
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_EQ(keysSeen, 2);

    // A close whose handler failed must not close the window half unloaded.
    FailingCloseWindow failing;
    failing.show();
    shell.expect(QStringLiteral("Error number 91 : "));
    EXPECT_FALSE(failing.close());
    EXPECT_TRUE(failing.isVisible());
}

} // namespace
