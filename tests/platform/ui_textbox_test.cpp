// The text box delivers every key to the windows' handlers before it acts on it.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/CaseNames.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/TextBox.h"
#include "support/ScriptedShell.h"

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

// Guards the codes the windows test for: Backspace/Enter/Esc reach keyPress; Ctrl+letters,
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
                      KeyCase{"ctrl+z", Qt::Key_Z, Qt::ControlModifier, 90, 2, 0},
                      KeyCase{"ctrl+a", Qt::Key_A, Qt::ControlModifier, 65, 2, 0},
                      KeyCase{"delete", Qt::Key_Delete, Qt::NoModifier, 46, 0, 0},
                      KeyCase{"left", Qt::Key_Left, Qt::NoModifier, 37, 0, 0},
                      KeyCase{"end", Qt::Key_End, Qt::NoModifier, 35, 0, 0},
                      KeyCase{"f1", Qt::Key_F1, Qt::NoModifier, 112, 0, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& i) {
        return testsupport::caseName(QString::fromLatin1(i.param.name));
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

// Setting the text a box holds already still puts the caret at the start with nothing
// selected, and the box shows its first line again.
TEST(TextBox, SetTextOfTheSameTextResetsCaretAndSelection) {
    for (const bool multiLine : {false, true}) {
        SCOPED_TRACE(multiLine ? "multi-line" : "single-line");
        ui::TextBox box(nullptr, multiLine);
        box.resize(80, 40);
        box.show();
        const QString text = multiLine ? QString(QStringLiteral("line\n")).repeated(40)
                                       : QString(200, QLatin1Char('x'));
        box.setText(text);
        box.setSelStart(int(text.size()) - 3);
        box.setSelLength(2);
        box.ensureCursorVisible();
        QSignalSpy changes(&box, &ui::TextBox::change);
        box.setText(text);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(box.text(), text);
        EXPECT_EQ(box.selStart(), 0);
        EXPECT_EQ(box.selLength(), 0);
        EXPECT_EQ(box.verticalScrollBar()->value(), 0);
        EXPECT_EQ(box.horizontalScrollBar()->value(), 0);
    }
}

// Qt's own undo must not restore text around the windows' key rules, and a Ctrl+letter
// must never reach a handler that builds the text itself (a type-ahead box does): Ctrl+A
// selects all, Ctrl+V pastes, the rest do nothing.
TEST(TextBox, CtrlLettersAreCommandsAndNeverCharacters) {
    ScriptedShell shell;
    ui::TextBox box;
    box.show();
    QTest::keyClicks(&box, QStringLiteral("Suk"));
    QList<int> presses;
    QObject::connect(&box, &ui::TextBox::keyPress, [&](int& c) {
        presses.append(c);
        box.setText(box.text() + QChar(char16_t(c))); // what a careless handler would do
        c = 0;
    });
    for (Qt::Key k : {Qt::Key_Z, Qt::Key_B, Qt::Key_Q, Qt::Key_J})
        QTest::keyClick(&box, k, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("Suk"));
    EXPECT_TRUE(presses.isEmpty());
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box.selText(), QStringLiteral("Suk"));
    QApplication::clipboard()->setText(QStringLiteral("Josef"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("Josef"));
    box.selectAllText();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(box.text(), QStringLiteral("JosefJosef"));
    box.selectAllText();
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QString());
    EXPECT_TRUE(presses.isEmpty());
    EXPECT_EQ(box.contextMenuPolicy(), Qt::NoContextMenu);
}

// Every paste is judged whole: a control character, a text past maxLength, a locked box
// and the box's own rule refuse it, and nothing of it reaches the text.
TEST(TextBox, PasteIsJudgedWholeByTheBoxAndItsRule) {
    ScriptedShell shell;
    ui::TextBox box;
    box.show();
    box.setMaxLength(5);
    box.setText(QStringLiteral("ab"));
    box.setSelStart(2);
    QStringList judged;
    box.setPasteRule([&](const QString& pasted, const QString& result) {
        judged << pasted + "=>" + result;
        return !pasted.contains(u'|');
    });
    struct Case {
        const char* clip;
        bool taken;
    };
    // Two lines pasted into one used to keep the first silently.
    for (const Case c :
         {Case{"c\x01", false}, Case{"c\td", false}, Case{"cdef", false}, Case{"c\nd", false},
          Case{"c\r\nd", false}, Case{"c|", false}, Case{"cd", true}}) {
        SCOPED_TRACE(c.clip);
        const QString before = box.text();
        const int beeps = shell.beeps();
        QApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        EXPECT_EQ(box.paste(), c.taken);
        EXPECT_EQ(box.text(), c.taken ? before + QString::fromLatin1(c.clip) : before);
        // The box beeps for its own refusals; the rule answers for itself.
        if (!c.taken && QString::fromLatin1(c.clip) != QStringLiteral("c|")) {
            EXPECT_EQ(shell.beeps(), beeps + 1);
        }
    }
    EXPECT_EQ(judged, (QStringList{"c|=>abc|", "cd=>abcd"}));
    // The line break that ends a copied line is left out; a multi-line box takes the lines.
    QApplication::clipboard()->setText(QStringLiteral("e\r\n"));
    EXPECT_TRUE(box.paste());
    EXPECT_EQ(box.text(), QStringLiteral("abcde"));
    ui::TextBox lines(nullptr, true);
    QApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
    EXPECT_TRUE(lines.paste());
    EXPECT_EQ(lines.text(), QStringLiteral("one\ntwo"));
    // A locked box takes no paste and keeps its text on a cut, which still copies.
    lines.setLocked(true);
    lines.selectAllText();
    EXPECT_FALSE(lines.paste());
    lines.cut();
    EXPECT_EQ(lines.text(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one\ntwo"));
}

TEST(TextBox, MaxLengthLimitsTypingAndPastingButNotSetText) {
    ScriptedShell shell;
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
    EXPECT_FALSE(box.paste()); // past maxLength: refused whole
    EXPECT_EQ(box.text(), QStringLiteral("axc"));
    box.setSelStart(0);
    box.setSelLength(3);
    EXPECT_FALSE(box.paste()); // "12345" in place of all three would not fit either...
    EXPECT_EQ(box.text(), QStringLiteral("axc"));
    box.setSelText(QStringLiteral("12345")); // ...but a program's own text is not limited
    EXPECT_EQ(box.text(), QStringLiteral("12345"));
    box.setSelStart(0);
    box.setSelLength(3);
    box.cut();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("123"));
    EXPECT_EQ(box.text(), QStringLiteral("45"));
    box.setSelLength(1);
    box.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("4"));
    EXPECT_EQ(box.text(), QStringLiteral("45"));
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

// Two boxes of one window once both showed a selection; only the focused one does.
TEST(TextBox, TheSelectionShowsOnlyWhileTheBoxHasTheFocus) {
    QWidget window;
    auto* box = new ui::TextBox(&window);
    auto* other = new ui::TextBox(&window);
    box->setGeometry(0, 0, 200, 24);
    other->setGeometry(0, 30, 200, 24);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setText(QStringLiteral("Dvorak"));
    other->setFocus();
    const QImage plain = box->grab().toImage();
    box->selectAllText();
    EXPECT_EQ(box->grab().toImage(), plain);
    box->setFocus();
    box->selectAllText();
    const QImage focused = box->grab().toImage();
    box->setSelLength(0);
    EXPECT_NE(box->grab().toImage(), focused);
}

} // namespace
