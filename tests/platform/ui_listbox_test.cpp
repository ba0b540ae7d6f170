// The sorted, simple multi-select list of the list editors.
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListBox.h"

namespace {

// Drives a list box with synthetic mouse and key events, then checks its order, selection, current
// entry and raised signals. Clicks aim at the centre of an entry's row in viewport coordinates, so
// that row has to be laid out within the visible area. The fixture gives each of its tests a
// freshly filled, sorted multi-select list, while the last test builds an unsorted single-select
// one. Indexes count positions in the list's own order, not the order of adding.
void clickEntry(ui::ListBox& list, int i, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, mods,
                      list.visualItemRect(list.item(i)).center());
}

class MultiList : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"Viola", "cello", "Öboe", "Bassoon", "oboe d'amore"})
            list.addItem(QString::fromUtf8(n));
        list.resize(200, 200);
        list.show();
        list.setFocus();
    }
    ui::ListBox list{nullptr, true, ui::ListBox::MultiSimple};
};

TEST_F(MultiList, SortsWithTheCatalogueOrder) {
    QStringList got;
    for (int i = 0; i < list.count(); ++i)
        got << list.itemText(i);
    // Neither case nor the umlaut separates entries: "Öboe" files under o, ahead of the longer
    // "oboe d'amore".
    EXPECT_EQ(got, (QStringList{QStringLiteral("Bassoon"), QStringLiteral("cello"),
                                QStringLiteral("Öboe"), QStringLiteral("oboe d'amore"),
                                QStringLiteral("Viola")}));
    // addItem returns the sorted position, here between "Bassoon" and "cello".
    EXPECT_EQ(list.addItem(QStringLiteral("Celesta")), 1);
}

// Each click toggles one entry; the arrows move without selecting; space toggles.
TEST_F(MultiList, ClicksToggleArrowsMoveSpaceToggles) {
    QSignalSpy clicks(&list, &ui::ListBox::click);
    QSignalSpy mouseUps(&list, &ui::ListBox::mouseUp);
    clickEntry(list, 0);
    clickEntry(list, 2);
    EXPECT_TRUE(list.selected(0));
    EXPECT_TRUE(list.selected(2));
    EXPECT_EQ(list.selCount(), 2);
    clickEntry(list, 0);
    EXPECT_FALSE(list.selected(0));
    EXPECT_EQ(list.selCount(), 1);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(mouseUps.count(), 3);
    EXPECT_EQ(list.listIndex(), 0);

    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.listIndex(), 2);
    EXPECT_EQ(list.selCount(), 1);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_TRUE(list.selected(3));
    EXPECT_EQ(list.selCount(), 2);
    EXPECT_EQ(list.text(), QStringLiteral("oboe d'amore"));
    // Three mouse clicks, three Down keys and one Space make seven: moving the current entry
    // raises click even though it selects nothing.
    EXPECT_EQ(clicks.count(), 7);

    list.setListIndex(4); // moves the current entry without selecting it
    EXPECT_EQ(list.selCount(), 2);
    EXPECT_EQ(clicks.count(), 8);
}

TEST_F(MultiList, KeyDownSeesDeleteAndCanSwallowKeys) {
    QList<int> codes;
    QObject::connect(&list, &ui::ListBox::keyDown, [&](int& code, int) {
        codes.append(code);
        // The code comes by reference, so writing 0 cancels the key: Down leaves the index at 1
        // instead of moving to 2.
        if (code == ui::vbKeyDown)
            code = 0;
    });
    QSignalSpy dbl(&list, &ui::ListBox::dblClick);
    list.setListIndex(1);
    QTest::keyClick(&list, Qt::Key_Delete);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(codes, (QList<int>{ui::vbKeyDelete, ui::vbKeyDown}));
    EXPECT_EQ(list.listIndex(), 1);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                       list.visualItemRect(list.item(2)).center());
    EXPECT_EQ(dbl.count(), 1);
}

TEST(ListBox, SingleSelectionFollowsTheCurrentEntry) {
    ui::ListBox list(nullptr, false, ui::ListBox::Single);
    list.addItem(QStringLiteral("b"));
    list.addItem(QStringLiteral("a"));
    list.setItemData(1, 42);
    list.show();
    // With sorting off, "a" stays at index 1 behind "b", so the 42 set there belongs to it.
    EXPECT_EQ(list.itemText(1), QStringLiteral("a"));
    EXPECT_EQ(list.itemData(1), 42);
    clickEntry(list, 1);
    clickEntry(list, 0);
    EXPECT_EQ(list.selCount(), 1);
    EXPECT_TRUE(list.selected(0));
    EXPECT_EQ(list.listIndex(), 0);
    // An index past the two entries reads as an empty string.
    EXPECT_EQ(list.itemText(7), QString());
}

} // namespace
