// The combo box: key events on its text part, change on typing only, click on picks only.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/ComboBox.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/TextBox.h"
#include "support/ScriptedShell.h"

namespace {

class ComboFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Bach", "Bartok", "Beethoven", "Brahms"})
            box.addItem(QString::fromUtf8(name));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box.setFocus();
    }
    // Picks entry i from the open list with the mouse, as the user does.
    void pickWithMouse(int i) {
        box.showPopup();
        QAbstractItemView* view = box.view();
        ASSERT_TRUE(view->isVisible());
        const QRect r = view->visualRect(view->model()->index(i, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }

    QWidget window;
    ui::ComboBox box{&window, ui::ComboBox::DropDownCombo, true};
    ui::TextBox other{&window};
};

TEST_F(ComboFixture, KeyPressSwallowsAndReplacesInTheTextPart) {
    QList<int> downs;
    QObject::connect(&box, &ui::ComboBox::keyDown, [&](int& code, int) { downs.append(code); });
    QObject::connect(&box, &ui::ComboBox::keyPress, [](int& c) {
        if (c == '|')
            c = 0;
        else if (c == 'q')
            c = 'Q';
    });
    QTest::keyClicks(&box, QStringLiteral("a|q"));
    EXPECT_EQ(box.text(), QStringLiteral("aQ"));
    EXPECT_EQ(box.selStart(), 2);
    // Delete reaches keyDown (46) and, unless cancelled there, deletes after the caret.
    bool cancelDelete = true;
    QObject::connect(&box, &ui::ComboBox::keyDown, [&](int& code, int) {
        if (code == ui::vbKeyDelete && cancelDelete)
            code = 0;
    });
    box.setSelStart(0);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), QStringLiteral("aQ"));
    cancelDelete = false;
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), QStringLiteral("Q"));
    EXPECT_TRUE(downs.contains(ui::vbKeyDelete));
}

TEST_F(ComboFixture, EscEnterBackspaceReachKeyPressCtrlLettersDoNot) {
    QList<int> presses;
    QObject::connect(&box, &ui::ComboBox::keyPress, [&](int& c) { presses.append(c); });
    QTest::keyClick(&box, Qt::Key_Escape);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(presses, (QList<int>{27, 13, 8}));
    // Enter never adds the typed text to the list.
    QTest::keyClicks(&box, QStringLiteral("Mozart"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.count(), 4);
}

// Guards the windows' rule that a pick is a Click and typing a Change, never the other way.
TEST_F(ComboFixture, ChangeOnTypingAndSetTextClickOnPickAndListIndex) {
    QSignalSpy changes(&box, &ui::ComboBox::change);
    QSignalSpy clicks(&box, &ui::ComboBox::click);
    QTest::keyClicks(&box, QStringLiteral("Bee"));
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(box.listIndex(), -1);

    pickWithMouse(3);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(box.listIndex(), 3);
    EXPECT_EQ(box.text(), QStringLiteral("Brahms"));

    QTest::keyClick(&box, Qt::Key_Up); // stepping through the list is a pick too
    EXPECT_EQ(box.listIndex(), 2);
    EXPECT_EQ(box.text(), QStringLiteral("Beethoven"));
    EXPECT_EQ(clicks.count(), 2);

    box.setListIndex(1);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(box.text(), QStringLiteral("Bartok"));

    box.setText(QStringLiteral("bach")); // a listed name chooses its entry, without a click
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(box.listIndex(), 0);
    EXPECT_EQ(box.text(), QStringLiteral("bach"));
    box.setText(QStringLiteral("Mozart"));
    EXPECT_EQ(box.listIndex(), -1);

    // Typing after a pick leaves the list; picking the same entry again is a click.
    box.setListIndex(2);
    box.setSelStart(9);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.listIndex(), -1);
    EXPECT_EQ(box.text(), QStringLiteral("Beethove"));
    const int clicksBefore = int(clicks.count());
    const int changesBefore = int(changes.count());
    pickWithMouse(2);
    EXPECT_EQ(box.listIndex(), 2);
    EXPECT_EQ(clicks.count(), clicksBefore + 1);
    EXPECT_EQ(changes.count(), changesBefore);
}

// Qt would choose the matching entry when the box loses the focus; the windows' lookup on
// leaving the box relies on listIndex staying -1 for typed text.
TEST_F(ComboFixture, LeavingTheBoxChoosesNothing) {
    QSignalSpy clicks(&box, &ui::ComboBox::click);
    QTest::keyClicks(&box, QStringLiteral("Bach"));
    QSignalSpy lost(&box, &ui::ComboBox::lostFocus);
    other.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(lost.count(), 1);
    EXPECT_EQ(box.listIndex(), -1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(box.text(), QStringLiteral("Bach"));
    EXPECT_EQ(box.count(), 4);
}

// Typing with the list open still runs the key rules of the text part.
TEST_F(ComboFixture, TypingWithTheListOpenGoesThroughKeyPress) {
    QList<int> presses;
    QObject::connect(&box, &ui::ComboBox::keyPress, [&](int& c) {
        presses.append(c);
        if (c == '"')
            c = 0;
    });
    QSignalSpy clicks(&box, &ui::ComboBox::click);
    box.dropDown();
    QAbstractItemView* view = box.view();
    ASSERT_TRUE(view->isVisible());
    QTest::keyClick(view, Qt::Key_M);
    QTest::keyClick(view, Qt::Key_QuoteDbl, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_O);
    EXPECT_EQ(box.text(), QStringLiteral("o"));
    EXPECT_EQ(presses.size(), 4);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(box.listIndex(), -1);
}

// The type-ahead pattern: the change handler sets the completed text and selects its tail.
TEST_F(ComboFixture, ChangeHandlerCanCompleteTheTypedText) {
    bool pending = false;
    QString completed;
    int start = 0, length = 0;
    QObject::connect(&box, &ui::ComboBox::keyPress, [&](int& c) {
        if (c < 32)
            return;
        const QString typed = box.text().left(box.selStart()) + QChar(c) +
                              box.text().mid(box.selStart() + box.selLength());
        for (int i = 0; i < box.count(); ++i) {
            if (box.itemText(i).startsWith(typed, Qt::CaseInsensitive)) {
                pending = true;
                completed = box.itemText(i);
                start = int(typed.size());
                length = int(completed.size() - typed.size());
                return;
            }
        }
    });
    QObject::connect(&box, &ui::ComboBox::change, [&] {
        if (!pending)
            return;
        pending = false;
        box.setText(completed);
        box.setSelStart(start);
        box.setSelLength(length);
    });
    QTest::keyClicks(&box, QStringLiteral("Be"));
    EXPECT_EQ(box.text(), QStringLiteral("Beethoven"));
    EXPECT_EQ(box.selText(), QStringLiteral("ethoven"));
    QTest::keyClick(&box, Qt::Key_R); // replaces the selected tail
    EXPECT_EQ(box.text(), QStringLiteral("Ber"));
}

TEST(ComboBox, SortedBoxUsesTheCatalogueOrderWithAccents) {
    ui::ComboBox box(nullptr, ui::ComboBox::DropDownCombo, true);
    const QStringList names{QStringLiteral("Zelenka"), QStringLiteral("Élodie"),
                            QStringLiteral("dufay"),   QStringLiteral("Eben"),
                            QStringLiteral("Dvořák"),  QStringLiteral("Albéniz"),
                            QStringLiteral("Ålander")};
    for (const QString& n : names)
        box.setItemData(box.addItem(n), int(n.size()));
    QStringList got;
    for (int i = 0; i < box.count(); ++i)
        got << box.itemText(i);
    EXPECT_EQ(
        got, (QStringList{QStringLiteral("Ålander"), QStringLiteral("Albéniz"),
                          QStringLiteral("dufay"), QStringLiteral("Dvořák"), QStringLiteral("Eben"),
                          QStringLiteral("Élodie"), QStringLiteral("Zelenka")}));
    for (int i = 0; i < box.count(); ++i)
        EXPECT_EQ(box.itemData(i), box.itemText(i).size()); // data travels with its entry
    // Adding never chooses an entry nor changes the text part.
    EXPECT_EQ(box.listIndex(), -1);
    EXPECT_EQ(box.text(), QString());
    EXPECT_EQ(box.itemText(99), QString());
}

// setText chooses the first entry equal to the text as the catalogue compares (case and
// accents aside), in a sorted box found by bisection, or none when no entry is equal.
TEST(ComboBox, SetTextChoosesTheFirstEqualEntry) {
    const QStringList entries{QStringLiteral("Zelenka"), QStringLiteral("Dvořák"),
                              QStringLiteral("Ålander"), QStringLiteral("dvorak"),
                              QStringLiteral("Eben")};
    for (const bool sorted : {true, false}) {
        ui::ComboBox box(nullptr, ui::ComboBox::DropDownCombo, sorted);
        for (const QString& e : entries)
            box.addItem(e);
        const struct {
            const char* text;
            const char* chosen; // nullptr: no entry
        } cases[] = {{"DVORAK", "Dvořák"}, {"alander", "Ålander"}, {"Zelenka", "Zelenka"},
                     {"Eben", "Eben"},     {"Ebe", nullptr},       {"Zz", nullptr},
                     {"", nullptr},        {"A", nullptr}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(sorted ? "sorted: " : "unsorted: ") + c.text);
            box.setText(QString::fromUtf8(c.text));
            EXPECT_EQ(box.text(), QString::fromUtf8(c.text));
            if (c.chosen)
                EXPECT_EQ(box.itemText(box.listIndex()), QString::fromUtf8(c.chosen));
            else
                EXPECT_EQ(box.listIndex(), -1);
        }
    }
}

TEST(ComboBox, UnsortedBoxKeepsInsertionOrder) {
    ui::ComboBox box(nullptr, ui::ComboBox::DropDownCombo, false);
    box.addItem(QStringLiteral("owned"));
    box.addItem(QStringLiteral("not owned"));
    box.addItem(QStringLiteral("wanted"), 0);
    EXPECT_EQ(box.itemText(0), QStringLiteral("wanted"));
    EXPECT_EQ(box.itemText(2), QStringLiteral("not owned"));
    box.setListIndex(2);
    box.removeItem(0);
    EXPECT_EQ(box.listIndex(), 1); // still the same entry
    box.removeItem(1);
    EXPECT_EQ(box.listIndex(), -1);
    EXPECT_EQ(box.text(), QStringLiteral("not owned")); // removing leaves the text part
    QSignalSpy changes(&box, &ui::ComboBox::change);
    box.clear();
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.text(), QString());
    EXPECT_EQ(changes.count(), 0);
}

TEST(ComboBox, DropDownListPicksByTypedLetter) {
    QWidget window;
    ui::ComboBox box(&window, ui::ComboBox::DropDownList, false);
    for (const char* v : {"Studio", "Hall", "Church", "Hangar"})
        box.addItem(QString::fromUtf8(v));
    window.show();
    QSignalSpy clicks(&box, &ui::ComboBox::click);
    QSignalSpy changes(&box, &ui::ComboBox::change);
    QList<int> presses;
    QObject::connect(&box, &ui::ComboBox::keyPress, [&](int& c) { presses.append(c); });
    QTest::keyClick(&box, Qt::Key_H);
    EXPECT_EQ(box.text(), QStringLiteral("Hall"));
    QTest::keyClick(&box, Qt::Key_H);
    EXPECT_EQ(box.text(), QStringLiteral("Hangar"));
    EXPECT_EQ(presses, (QList<int>{'h', 'h'}));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(changes.count(), 0);
}

TEST(ComboBox, EditCommandsActOnTheSelection) {
    ui::ComboBox box;
    box.show();
    box.setText(QStringLiteral("Schubert"));
    box.setSelStart(0);
    box.setSelLength(3);
    box.cut();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Sch"));
    EXPECT_EQ(box.text(), QStringLiteral("ubert"));
    ScriptedShell shell;
    box.setMaxLength(7);
    QApplication::clipboard()->setText(QStringLiteral("Sch"));
    box.setSelStart(0);
    EXPECT_FALSE(box.paste()); // "Schubert" is past the limit: refused whole, with a beep
    EXPECT_EQ(box.text(), QStringLiteral("ubert"));
    EXPECT_EQ(shell.beeps(), 1);
    QApplication::clipboard()->setText(QStringLiteral("Sc"));
    box.setPasteRule([](const QString& pasted, const QString& result) {
        return pasted == QStringLiteral("Sc") && result == QStringLiteral("Scubert");
    });
    EXPECT_TRUE(box.paste());
    EXPECT_EQ(box.text(), QStringLiteral("Scubert"));
    QApplication::clipboard()->setText(QStringLiteral("a\x02"));
    box.setSelStart(0);
    box.setSelLength(7);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("Scubert")); // no control character gets in
    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(box.text(), QStringLiteral("x"));
}

} // namespace
