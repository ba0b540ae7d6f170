// The masked box keeps times and amounts in their pattern whatever the user types or pastes,
// and never hides a value its pattern cannot hold.
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskedEdit.h"
#include "support/ScriptedShell.h"

namespace {

const QString kThree = QStringLiteral("###\\:##");
const QString kTwo = QStringLiteral("##\\:##");
const QString kFour = QStringLiteral("####\\:##");

struct OrderCase {
    const char* name;
    QString mask;
    QString text;
    bool maskFirst;
    QString shown;
    QString maskAfter;
};

// Owners set mask and text in both orders (text first when showing a value, mask first when
// emptying a box); each order must end in the same readable box.
TEST(MaskedEdit, MaskAndTextInEitherOrder) {
    const OrderCase cases[] = {
        {"empty under mask", kThree, "", true, "###:##", kThree},
        {"empty then mask", kThree, "", false, "###:##", kThree},
        {"value under mask", kThree, "012:34", true, "012:34", kThree},
        {"value then mask", kThree, "012:34", false, "012:34", kThree},
        {"half typed kept", kThree, "01#:##", true, "01#:##", kThree},
        {"two minute digits", kTwo, "07:05", false, "07:05", kTwo},
        {"four minute digits", kFour, "0012:34", true, "0012:34", kFour},
        {"amount pattern", QStringLiteral("####\\.##"), "", true, "####.##",
         QStringLiteral("####\\.##")},
        // Too long for the pattern: shown whole, without the mask, in both orders.
        {"too long under mask", kFour, "10000:00", true, "10000:00", ""},
        {"too long then mask", kFour, "10000:00", false, "10000:00", ""},
        {"wrong separator", kThree, "012.34", true, "012.34", ""},
        {"short text", kThree, "12:34", false, "12:34", ""},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui::MaskedEdit box;
        if (c.maskFirst) {
            box.setMask(c.mask);
            box.setText(c.text);
        } else {
            box.setText(c.text);
            box.setMask(c.mask);
        }
        EXPECT_EQ(box.text(), c.shown);
        EXPECT_EQ(box.mask(), c.maskAfter);
    }
}

// Taking the mask off keeps what the box reads (a blank stays "###:##"), and a box without
// a mask is a plain text box; the next mask on "" shows its own blank.
TEST(MaskedEdit, RemovingTheMaskKeepsTheTextAndBlankFollowsTheMask) {
    ui::MaskedEdit box;
    box.setMask(kThree);
    EXPECT_TRUE(box.isBlank());
    box.setMask(QString());
    EXPECT_EQ(box.text(), QStringLiteral("###:##"));
    EXPECT_FALSE(box.isBlank()); // without a mask only "" is blank
    box.setText(QString());
    EXPECT_TRUE(box.isBlank());
    box.setMask(kTwo);
    EXPECT_EQ(box.text(), QStringLiteral("##:##"));
    EXPECT_EQ(box.blankText(), QStringLiteral("##:##"));
    box.setText(QStringLiteral("07:05"));
    EXPECT_FALSE(box.isBlank());
    EXPECT_TRUE(ui::MaskedEdit::fitsMask(kFour, QStringLiteral("0012:34")));
    EXPECT_FALSE(ui::MaskedEdit::fitsMask(kFour, QStringLiteral("012:34")));
    EXPECT_EQ(ui::MaskedEdit::blankTextOf(kFour), QStringLiteral("####:##"));
}

// Typing overwrites digit by digit, skipping the separator; refused keys change nothing
// and report what the box would have read and where the key was to go.
TEST(MaskedEdit, TypedKeysFillThePatternAndRefusalsAreReported) {
    ScriptedShell shell;
    ui::MaskedEdit box;
    box.setMask(kThree);
    box.show();
    QSignalSpy errors(&box, &ui::MaskedEdit::validationError);
    int changes = 0;
    QObject::connect(&box, &ui::TextBox::change, [&] { ++changes; });
    QTest::keyClicks(&box, QStringLiteral("01"));
    EXPECT_EQ(box.text(), QStringLiteral("01#:##"));
    QTest::keyClick(&box, Qt::Key_A); // a letter into an empty digit position
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toString(), QStringLiteral("01#:##"));
    EXPECT_EQ(errors[0][1].toInt(), 2);
    QTest::keyClicks(&box, QStringLiteral("2:34")); // the typed separator steps over itself
    EXPECT_EQ(box.text(), QStringLiteral("012:34"));
    EXPECT_EQ(changes, 5);
    QTest::keyClick(&box, Qt::Key_5); // past the last position
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1][0].toString(), QStringLiteral("012:34"));
    EXPECT_EQ(errors[1][1].toInt(), 6);
    EXPECT_EQ(box.text(), QStringLiteral("012:34"));

    // Over a selection the selected digits are cleared first: the report shows them as "#".
    box.selectAllText();
    QTest::keyClick(&box, Qt::Key_Minus);
    ASSERT_EQ(errors.size(), 3);
    EXPECT_EQ(errors[2][0].toString(), QStringLiteral("###:##"));
    EXPECT_EQ(errors[2][1].toInt(), 0);
    EXPECT_EQ(box.text(), QStringLiteral("012:34"));
    QTest::keyClick(&box, Qt::Key_9);
    EXPECT_EQ(box.text(), QStringLiteral("9##:##"));
    EXPECT_EQ(box.selStart(), 1);
    EXPECT_EQ(shell.beeps(), 0); // the window decides what a refusal sounds like
}

// Backspace, Delete, cut and a deleted selection turn digits back into "#", never shorten
// the text, and never touch the separator.
TEST(MaskedEdit, DeletingClearsPositionsInPlace) {
    ScriptedShell shell;
    ui::MaskedEdit box;
    box.setMask(kThree);
    box.setText(QStringLiteral("012:34"));
    box.show();
    box.setSelStart(6);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("012:3#"));
    box.setSelStart(0);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), QStringLiteral("#12:3#"));
    box.setSelStart(2);
    box.setSelLength(3);       // "2:3"
    box.setSelText(QString()); // what Enter does in the windows
    EXPECT_EQ(box.text(), QStringLiteral("#1#:##"));
    box.selectAllText();
    box.cut();
    EXPECT_EQ(box.text(), QStringLiteral("###:##"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("#1#:##"));
}

// A paste is typed through the pattern but taken whole or not at all: letters or a text too
// long for the positions left change nothing (a beep, as for any refused paste).
TEST(MaskedEdit, PasteIsTakenWholeOrRefused) {
    ScriptedShell shell;
    ui::MaskedEdit box;
    box.setMask(kTwo);
    box.show();
    QSignalSpy errors(&box, &ui::MaskedEdit::validationError);
    struct Case {
        const char* clip;
        bool taken;
        const char* after;
    };
    const Case cases[] = {
        {"abc", false, "##:##"},
        {"12:345", false, "##:##"},
        {"1234567890123456789012345678901234567890", false, "##:##"},
        {"7:", false, "##:##"},
        {"07:05", true, "07:05"},
        {"1234", true, "12:34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        box.setText(QString());
        box.selectAllText();
        const int beeps = shell.beeps();
        QApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.after));
        EXPECT_EQ(shell.beeps(), beeps + (c.taken ? 0 : 1));
    }
    EXPECT_EQ(errors.size(), 0);
}

// The window's key handlers come first: a key they swallow never reaches the pattern, and a
// display-only box changes through the program alone.
TEST(MaskedEdit, HandlersComeFirstAndDisplayOnlyBoxesStayAsSet) {
    ScriptedShell shell;
    ui::MaskedEdit box;
    box.setMask(kThree);
    box.show();
    QObject::connect(&box, &ui::TextBox::keyPress, [](int& c) {
        if (c == '5')
            c = 0;
    });
    QTest::keyClicks(&box, QStringLiteral("456"));
    EXPECT_EQ(box.text(), QStringLiteral("46#:##"));

    ui::MaskedEdit total;
    total.setDisplayOnly(true);
    total.setText(QStringLiteral("62:05"));
    total.show();
    QTest::keyClicks(&total, QStringLiteral("12"));
    QTest::keyClick(&total, Qt::Key_Delete);
    QApplication::clipboard()->setText(QStringLiteral("1"));
    QTest::keyClick(&total, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(total.text(), QStringLiteral("62:05"));
    EXPECT_TRUE(total.isDisplayOnly());
}

} // namespace
