// Buttons pressed from the keyboard leave the focused box as a click does, and the active
// child window's access keys come before the frame's menu bar.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/CommandButton.h"
#include "platform/ui/IndexTab.h"
#include "platform/ui/MdiForm.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/TextBox.h"

namespace {

// A box with a leaving check as the windows write theirs: a refused value beeps, reports
// and sends the focus back to the box.
struct CheckedBox {
    explicit CheckedBox(QWidget* form) : box(new ui::TextBox(form)) {
        QObject::connect(box, &ui::TextBox::lostFocus, box, [this] {
            ++checks;
            if (box->text() == QStringLiteral("2500"))
                box->setFocus();
        });
    }
    ui::TextBox* box;
    int checks = 0;
};

// Keys sent to the window as the window system sends them: the shortcut machinery first,
// then the focused control.
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(window->window()->windowHandle(), key, mods);
}

class KeyboardPress : public ::testing::Test {
protected:
    void SetUp() override {
        area.resize(800, 600);
        form = new ui::MdiForm;
        year = new CheckedBox(form);
        save = new ui::CommandButton(QStringLiteral("&Save"), form);
        save->move(0, 40);
        cancel = new ui::CommandButton(QStringLiteral("&Cancel"), form);
        cancel->move(0, 80);
        save->setDefaultButton(true);
        cancel->setCancelButton(true);
        area.addSubWindow(form)->show();
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }
    QMdiArea area;
    ui::MdiForm* form = nullptr;
    CheckedBox* year = nullptr;
    ui::CommandButton* save = nullptr;
    ui::CommandButton* cancel = nullptr;
};

// Guards the access key and Enter pressing Save past the box: a refused year keeps the focus
// and Save is never clicked; an accepted one is checked once and then saved. Esc cancels
// without judging what it gives up.
TEST_F(KeyboardPress, TheBoxBeingLeftIsCheckedBeforeTheButtonIsPressed) {
    const struct {
        const char* how;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        ui::CommandButton* button;
        bool checked;
    } cases[] = {
        {"access key", Qt::Key_S, Qt::AltModifier, save, true},
        {"Enter on the default button", Qt::Key_Return, Qt::NoModifier, save, true},
        {"Esc on the cancel button", Qt::Key_Escape, Qt::NoModifier, cancel, false},
    };
    for (const auto& c : cases) {
        for (const QString& text : {QStringLiteral("2500"), QStringLiteral("1850")}) {
            SCOPED_TRACE(
                QStringLiteral("%1 with %2").arg(QLatin1String(c.how), text).toStdString());
            const bool refused = c.checked && text == QStringLiteral("2500");
            year->box->setText(text);
            year->box->setFocus();
            ASSERT_TRUE(year->box->hasFocus());
            year->checks = 0;
            QSignalSpy clicks(c.button, &QPushButton::clicked);
            press(form, c.key, c.mods);
            EXPECT_EQ(year->checks, c.checked ? 1 : 0);
            EXPECT_EQ(clicks.count(), refused ? 0 : 1);
            EXPECT_EQ(year->box->hasFocus(), !c.checked || refused);
            EXPECT_EQ(year->box->text(), text);
        }
    }
}

// A check that takes the button away (the window's state changed) leaves it unpressed.
TEST_F(KeyboardPress, AButtonDisabledByTheCheckIsNotPressed) {
    QObject::connect(year->box, &ui::TextBox::lostFocus, save, [this] { save->setEnabled(false); });
    year->box->setText(QStringLiteral("1850"));
    year->box->setFocus();
    QSignalSpy clicks(save, &QPushButton::clicked);
    EXPECT_FALSE(save->pressFromKeyboard());
    EXPECT_EQ(clicks.count(), 0);
    save->setEnabled(true);
    EXPECT_TRUE(save->pressFromKeyboard()); // focused already: no second check
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(year->checks, 1);
}

// The same for a dialog: its default button is pressed by Enter only past the check.
TEST(KeyboardPressInDialog, EnterOnTheDefaultButtonChecksTheBoxFirst) {
    ui::ModalDialog dialog;
    CheckedBox year(&dialog);
    auto* ok = new ui::CommandButton(QStringLiteral("&OK"), &dialog);
    ok->move(0, 40);
    ok->setDefaultButton(true);
    QSignalSpy clicks(ok, &QPushButton::clicked);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    year.box->setText(QStringLiteral("2500"));
    year.box->setFocus();
    press(&dialog, Qt::Key_Return);
    press(&dialog, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(year.checks, 2);
    year.box->setText(QStringLiteral("1850"));
    press(&dialog, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

// Guards Alt+R opening the frame's Reports menu over the active window's "&Recording" tab
// and "Sco&re..." button; a letter the window does not use still opens its menu.
TEST(ChildAccessKeys, TheActiveChildsControlsComeBeforeTheMenuBar) {
    QMainWindow frame;
    frame.resize(900, 700);
    QMenu* file = frame.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"));
    QMenu* reports = frame.menuBar()->addMenu(QStringLiteral("&Reports"));
    reports->addAction(QStringLiteral("Recordings Stats"));
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);

    auto* form = new ui::MdiForm;
    auto* tabs = new ui::IndexTab(form);
    tabs->resize(600, 300);
    auto* header = new QWidget;
    auto* box = new ui::TextBox(header);
    auto* score = new ui::CommandButton(QStringLiteral("Sco&re..."), header);
    score->move(0, 40);
    tabs->addTab(header, QStringLiteral("&Header"));
    tabs->addTab(new QWidget, QStringLiteral("&Recording"));
    area->addSubWindow(form)->resize(700, 400);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    area->setActiveSubWindow(form->subWindow());
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());

    QSignalSpy scores(score, &QPushButton::clicked);
    score->setEnabled(false); // the tab is the window's only R
    press(&frame, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(tabs->tab(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    tabs->setTab(0);
    tabs->setTabText(1, QStringLiteral("&Artists"));
    score->setEnabled(true); // now the button is
    box->setFocus();
    press(&frame, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(scores.count(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(frame.menuBar()->isEnabled());

    press(&frame, Qt::Key_F, Qt::AltModifier); // no control of the window answers F
    EXPECT_EQ(QApplication::activePopupWidget(), file);
    QTest::keyClick(file, Qt::Key_Escape);
    EXPECT_TRUE(frame.menuBar()->isEnabled());
}

} // namespace
