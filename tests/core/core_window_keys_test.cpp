// The one table of window keys: which list entries the close-all walk may close, and the
// Forms menu entries built from it.
#include <gtest/gtest.h>

#include "core/WindowKeys.h"

namespace {

// A slotted key takes only a slot number 1..10 as written by its opener; a modal dialog's
// entry has no row, so the walk marks it closed instead of closing a window by its tag.
TEST(WindowKeys, AKeyFindsItsRowAndASlottedKeyOnlyWithItsSlot) {
    const struct {
        const char* formKey;
        const char* row; // nullptr: no row
    } cases[] = {
        {"frmLabels", "frmLabels"},
        {"FRMLABELS", "frmLabels"},
        {"frmLabels1", nullptr},
        {"frmTabRecSingle1", "frmTabRecSingle"},
        {"frmtabrecsingle10", "frmTabRecSingle"},
        {"frmTabWorksSingle4", "frmTabWorksSingle"},
        {"frmTabRecSingle", nullptr},
        {"frmTabRecSingle0", nullptr},
        {"frmTabRecSingle11", nullptr},
        {"frmTabRecSingle01", nullptr},
        {"frmTabRecSingle+1", nullptr},
        {"frmArtistNotes", nullptr},
        {"frmCustomScore", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const WindowKeyRow* row = WindowKeyFor(QString::fromLatin1(c.formKey));
        EXPECT_STREQ(row ? row->key : nullptr, c.row) << c.formKey;
    }
}

TEST(WindowKeys, EveryMenuEntryNamesOneRowAndEveryButtonHasItsEntry) {
    for (const WindowKeyRow& row : WindowKeys()) {
        EXPECT_EQ(WindowKeyFor(QString::fromLatin1(row.key) + (row.slotted ? "1" : "")), &row);
        if (row.menu) {
            EXPECT_EQ(WindowKeyForMenu(QString::fromLatin1(row.menu)), &row) << row.key;
        }
        // A button triggers its menu entry.
        EXPECT_TRUE(!row.button || row.menu) << row.key;
        EXPECT_FALSE(row.slotted && row.menu) << row.key; // opened by the Views browser only
    }
}

} // namespace
