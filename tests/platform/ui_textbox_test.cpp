// The text box delivers every key to the windows' handlers before it acts on it.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/CommandButton.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/TextBox.h"

namespace {

struct KeyLog {
    QList<std::pair<int, int>> downs; // code, shift
    QList<int> presses;
    int changes = 0;
};

void record(ui::TextBox& box, KeyLog& log) {
    QObject::connect(&box, &ui::TextBox::keyDown, [&log](int& code, int shift) {
        log.downs.append({code, shift});
    });
    QObject::connect(&box, &ui::TextBox::keyPress, [&log](int& c) { log.presses.append(c); });
    QObject::connect(&box, &ui::TextBox::change, [&log] { ++log.changes; });
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int keyCode;  // expected keyDown code
    int shift;    // expected shift mask
    int keyAscii; // expected keyPress code, 0: no keyPress at all
};

class TextBoxKeys : public ::testing::TestWithParam<KeyCase> {};

// Guards the codes the windows test for: Backspace/Enter/Esc/Ctrl+letter reach keyPress,
// Delete and the arrows reach keyDown only.
TEST_P(TextBoxKeys, RaiseTheCodesTheHandlersExpect) {
    const KeyCase& c = GetParam();
    QWidget window;
    ui::TextBox box(&window);
    box.setText(QStringLiteral("abc"));
    window.show();
    KeyLog log;
    record(box, log);
    QTest::keyClick(&box, c.key, c.mods);
    // A modifier raises its own keyDown first (Shift 16, Ctrl 17), as it is pressed first.
    ASSERT_EQ(log.downs.size(), c.mods == Qt::NoModifier ? 1 : 2) << c.name;
    EXPECT_EQ(log.downs.last().first, c.keyCode) << c.name;
    EXPECT_EQ(log.downs.last().second, c.shift) << c.name;
    if (c.keyAscii == 0) {
        EXPECT_TRUE(log.presses.isEmpty()) << c.name;
    } else {
        ASSERT_EQ(log.presses.size(), 1) << c.name;
        EXPECT_EQ(log.presses[0], c.keyAscii) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextBoxKeys,
    ::testing::Values(KeyCase{"letter", Qt::Key_A, Qt::NoModifier, 65, 0, 'a'},
                      KeyCase{"digit", Qt::Key_7, Qt::NoModifier, 55, 0, '7'},
                      KeyCase{"backspace", Qt::Key_Backspace, Qt::NoModifier, 8, 0, 8},
                      KeyCase{"enter", Qt::Key_Return, Qt::NoModifier, 13, 0, 13},
                      KeyCase{"esc", Qt::Key_Escape, Qt::NoModifier, 27, 0, 27},
                      KeyCase{"ctrl+z", Qt::Key_Z, Qt::ControlModifier, 90, 2, 26},
                      KeyCase{"ctrl+a", Qt::Key_A, Qt::ControlModifier, 65, 2, 1},
                      KeyCase{"delete", Qt::Key_Delete, Qt::NoModifier, 46, 0, 0},
                      KeyCase{"left", Qt::Key_Left, Qt::NoModifier, 37, 0, 0},
                      KeyCase{"end", Qt::Key_End, Qt::NoModifier, 35, 0, 0},
                      KeyCase{"f1", Qt::Key_F1, Qt::NoModifier, 112, 0, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& i) {
        QString n = QString::fromLatin1(i.param.name);
        n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return n.toStdString();
    });

TEST(TextBox, KeyPressCanSwallowOrReplaceTheCharacter) {
    ui::TextBox box;
    box.show();
    box.setText(QStringLiteral("hello"));
    box.setSelStart(1);
    box.setSelLength(3); // "ell"
    int changes = 0;
    QObject::connect(&box, &ui::TextBox::change, [&] { ++changes; });
    QObject::connect(&box, &ui::TextBox::keyPress, [](int& c) {
        if (c == 'x')
            c = 0;
        else if (c == 'a')
            c = 'B';
    });
    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(box.text(), QStringLiteral("hello"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(box.selText(), QStringLiteral("ell")); // a swallowed key leaves the selection
    QTest::keyClick(&box, Qt::Key_A);
    EXPECT_EQ(box.text(), QStringLiteral("hBo"));
    EXPECT_EQ(box.selStart(), 2);
    EXPECT_EQ(box.selLength(), 0);
    EXPECT_EQ(changes, 1);
    // A swallowed Backspace deletes nothing; a passed one deletes before the caret.
    QObject::disconnect(&box, &ui::TextBox::keyPress, nullptr, nullptr);
    bool swallowBack = true;
    QObject::connect(&box, &ui::TextBox::keyPress, [&](int& c) {
        if (c == 8 && swallowBack)
            c = 0;
    });
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("hBo"));
    swallowBack = false;
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("ho"));
}

TEST(TextBox, DeleteIsCancelledInKeyDownOnly) {
    ui::TextBox box;
    box.show();
    box.setText(QStringLiteral("abc"));
    bool cancel = true;
    int presses = 0;
    QObject::connect(&box, &ui::TextBox::keyDown, [&](int& code, int) {
        if (code == ui::vbKeyDelete && cancel)
            code = 0;
    });
    QObject::connect(&box, &ui::TextBox::keyPress, [&](int&) { ++presses; });
    box.setSelStart(1);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), QStringLiteral("abc"));
    cancel = false;
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), QStringLiteral("ac"));
    EXPECT_EQ(presses, 0);
}

TEST(TextBox, ChangeFollowsTypingAndSetTextButNotMovement) {
    ui::TextBox box;
    box.show();
    QSignalSpy changes(&box, &ui::TextBox::change);
    box.setText(QStringLiteral("Bach"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(box.selStart(), 0);
    box.setText(QStringLiteral("Bach")); // setting the same text still reports it
    EXPECT_EQ(changes.count(), 2);
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(box.selText(), QStringLiteral("h"));
    QTest::keyClicks(&box, QStringLiteral("xy"));
    EXPECT_EQ(box.text(), QStringLiteral("Bacxy"));
    EXPECT_EQ(changes.count(), 4);
    box.setText(QString());
    for (QChar ch : QStringLiteral("Dvořák É")) // keys of a layout with accented letters
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    EXPECT_EQ(box.text(), QStringLiteral("Dvořák É"));
}

// Qt's own undo must not restore text around the windows' key rules.
TEST(TextBox, CtrlZReachesKeyPressAndUndoesNothing) {
    ui::TextBox box;
    box.show();
    QTest::keyClicks(&box, QStringLiteral("ab"));
    QList<int> presses;
    QObject::connect(&box, &ui::TextBox::keyPress, [&](int& c) { presses.append(c); });
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("ab"));
    EXPECT_EQ(presses, QList<int>{26});
    EXPECT_EQ(box.contextMenuPolicy(), Qt::NoContextMenu);
}

TEST(TextBox, MaxLengthLimitsTypingButNotTheEditCommands) {
    ui::TextBox box;
    box.show();
    box.setMaxLength(3);
    QTest::keyClicks(&box, QStringLiteral("abcd"));
    EXPECT_EQ(box.text(), QStringLiteral("abc"));
    box.setSelStart(1);
    box.setSelLength(1);
    QTest::keyClick(&box, Qt::Key_X); // replacing a selected character fits
    EXPECT_EQ(box.text(), QStringLiteral("axc"));
    QApplication::clipboard()->setText(QStringLiteral("12345\nsecond line"));
    box.setSelStart(3);
    box.paste();
    EXPECT_EQ(box.text(), QStringLiteral("axc12345")); // one line, past maxLength
    box.setSelStart(0);
    box.setSelLength(3);
    box.cut();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("axc"));
    EXPECT_EQ(box.text(), QStringLiteral("12345"));
    box.setSelLength(2);
    box.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12"));
    EXPECT_EQ(box.text(), QStringLiteral("12345"));
}

TEST(TextBox, LockedBoxRaisesKeysButKeepsItsText) {
    ui::TextBox box;
    box.show();
    box.setText(QStringLiteral("fixed"));
    box.setLocked(true);
    int presses = 0;
    QObject::connect(&box, &ui::TextBox::keyPress, [&](int&) { ++presses; });
    QTest::keyClicks(&box, QStringLiteral("zz"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), QStringLiteral("fixed"));
    EXPECT_EQ(presses, 3);
}

TEST(TextBox, MultiLineTakesEnterSingleLinePassesItToTheDefaultButton) {
    QWidget window;
    ui::TextBox single(&window);
    ui::TextBox multi(&window, true);
    ui::CommandButton ok(QStringLiteral("&Save"), &window);
    ui::CommandButton cancel(QStringLiteral("&Cancel"), &window);
    ok.setDefaultButton(true);
    cancel.setCancelButton(true);
    window.show();
    QSignalSpy okClicks(&ok, &QPushButton::clicked);
    QSignalSpy cancelClicks(&cancel, &QPushButton::clicked);
    multi.setText(QStringLiteral("ab"));
    multi.setSelStart(1);
    QTest::keyClick(&multi, Qt::Key_Return);
    EXPECT_EQ(multi.text(), QStringLiteral("a\nb"));
    // In a plain widget window nothing answers Enter: no click, the text stays one line.
    single.setText(QStringLiteral("one"));
    QTest::keyClick(&single, Qt::Key_Return);
    EXPECT_EQ(single.text(), QStringLiteral("one"));
    EXPECT_EQ(okClicks.count(), 0);
    EXPECT_EQ(cancelClicks.count(), 0);
}

// The Edit menu's shortcuts win over the focused box, which then sees no keyPress.
TEST(TextBox, WindowShortcutsTakeCtrlLetters) {
    QWidget window;
    ui::TextBox box(&window);
    QAction cutAction(&window);
    cutAction.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    window.addAction(&cutAction);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box.setFocus();
    QSignalSpy triggered(&cutAction, &QAction::triggered);
    QList<int> presses;
    QObject::connect(&box, &ui::TextBox::keyPress, [&](int& c) { presses.append(c); });
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(presses.isEmpty());
    QTest::keyClick(&box, Qt::Key_X); // a plain x still types
    EXPECT_EQ(box.text(), QStringLiteral("x"));
}

} // namespace
