/*
 * Follows names from the catalogue tables through the global name caches into combo and list
 * boxes. A cache keeps names in order of arrival and turns a removed one into a blank, while a
 * filled box skips blanks and may sort, so the same name can have different positions in the two.
 * The add and remove functions take a box and change it together with the matching cache. Caches
 * outlive a test, so each fixture empties the ones its tests touch, before and after.
 */
#include <gtest/gtest.h>

#include "core/CatalogueTables.h"
#include "core/ComboSearch.h"
#include "core/NameCaches.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "support/CatalogueFixture.h"

namespace {

QStringList entriesOf(const ui::ComboBox& cmb) {
    QStringList out;
    for (int i = 0; i < cmb.count(); ++i)
        out.append(cmb.itemText(i));
    return out;
}

class NameBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        ComposerNames.clear();
        ArtistNames.clear();
        LabelNames.clear();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(NameBoxes, FillingKeepsTheTextAndSkipsBlanks) {
    // The last argument decides the order: boxes made with true list the names sorted, the one
    // made with false keeps the cache's order.
    ui::ComboBox cmb(nullptr, ui::ComboBox::DropDownCombo, true);
    cmb.addItem("Old entry");
    cmb.setText("Zelenka"); // a name no longer in the cache
    FillComboFromNames(cmb, NameCache{"Bach", "", "Adams", "Berg"});
    EXPECT_EQ(entriesOf(cmb), (QStringList{"Adams", "Bach", "Berg"}));
    EXPECT_EQ(cmb.text(), "Zelenka");

    ui::ComboBox pick(nullptr, ui::ComboBox::DropDownList, false);
    pick.addItem("Live");
    pick.setListIndex(0);
    // Live moves from entry 0 to entry 1 here, so the choice has to survive by its text, not by
    // its index.
    FillComboFromNames(pick, NameCache{"Studio", "Live"});
    EXPECT_EQ(entriesOf(pick), (QStringList{"Studio", "Live"}));
    EXPECT_EQ(pick.text(), "Live");

    ui::ListBox lst(nullptr, true);
    lst.addItem("Old entry");
    FillListFromNames(lst, NameCache{"Brahms", "", "Bach"});
    ASSERT_EQ(lst.count(), 2);
    EXPECT_EQ(lst.itemText(0), "Bach");
    EXPECT_EQ(lst.itemText(1), "Brahms");
    // The search ignores case and answers a position in the box: Brahms is entry 1 there, though
    // it came first in the cache.
    EXPECT_EQ(FindInSortedCombo(lst, "br", SEARCH_PREFIX), 1);
}

// The first composer added to an empty catalogue is entry 0 and shows in every box
// filled afterwards; a rename leaves a blank and the new name at the end.
TEST_F(NameBoxes, AddAndRemoveKeepBoxAndCacheInStep) {
    ui::ComboBox cmb(nullptr, ui::ComboBox::DropDownCombo, true);
    AddComposerName(cmb, "Bach");
    AddComposerName(cmb, "Adams");
    EXPECT_EQ(ComposerNames, (QStringList{"Bach", "Adams"}));
    EXPECT_EQ(entriesOf(cmb), (QStringList{"Adams", "Bach"}));

    // Matching ignores case, so BACH blanks Bach at cache entry 0 and Adams stays at 1; the box
    // loses its row altogether.
    RemoveComposerName(cmb, "BACH");
    AddComposerName(cmb, "Bach, J.S.");
    EXPECT_EQ(ComposerNames, (QStringList{"", "Adams", "Bach, J.S."}));
    EXPECT_EQ(entriesOf(cmb), (QStringList{"Adams", "Bach, J.S."}));

    ui::ComboBox other(nullptr, ui::ComboBox::DropDownCombo, true);
    FillComboFromNames(other, ComposerNames);
    EXPECT_EQ(entriesOf(other), (QStringList{"Adams", "Bach, J.S."}));
    EXPECT_EQ(FindInSortedCombo(other, "bach", SEARCH_PREFIX), 1);

    // A box without the name is left alone; the cache entry is blanked all the same.
    ui::ComboBox empty(nullptr, ui::ComboBox::DropDownCombo, true);
    empty.addItem("Berg");
    RemoveComposerName(empty, "Adams");
    EXPECT_EQ(entriesOf(empty), QStringList{"Berg"});
    EXPECT_EQ(ComposerNames, (QStringList{"", "", "Bach, J.S."}));

    // One box serves composers, artists and labels here, so only the separate caches are checked
    // from now on.
    AddArtistName(cmb, "Gould");
    AddLabelName(cmb, "Decca");
    EXPECT_EQ(ArtistNames, QStringList{"Gould"});
    EXPECT_EQ(LabelNames, QStringList{"Decca"});
    RemoveArtistName(cmb, "gould");
    EXPECT_EQ(ArtistNames, QStringList{""});
}

// A sorted box answered its places in 16 bits: past entry 32,767 a search answered a
// negative number, so removing a name there silently missed it.
TEST_F(NameBoxes, AFortyThousandNameBoxFindsAndRemovesItsLastName) {
    // Padding to five digits makes the sorted order the numeric one, so each name's number is also
    // its place in the box.
    for (int i = 0; i < 40000; ++i)
        ComposerNames.append(QStringLiteral("Composer %1").arg(i, 5, 10, QChar(u'0')));
    ui::ComboBox cmb(nullptr, ui::ComboBox::DropDownCombo, true);
    FillComboFromNames(cmb, ComposerNames);
    ASSERT_EQ(cmb.count(), 40000);
    // A copy, because the removal below blanks the cache entry and the name is searched for once
    // more afterwards.
    const QString last = ComposerNames.last();
    EXPECT_EQ(FindInSortedCombo(cmb, last, SEARCH_EXACT), 39999);
    // Four digits match 03990 to 03999, and the first of these is the answer.
    EXPECT_EQ(FindInSortedCombo(cmb, QStringLiteral("composer 0399"), SEARCH_PREFIX), 3990);
    EXPECT_EQ(FindInSortedCombo(cmb, QStringLiteral("COMPOSER 35000"), SEARCH_EXACT), 35000);
    RemoveComposerName(cmb, last);
    EXPECT_EQ(cmb.count(), 39999);
    EXPECT_EQ(FindInSortedCombo(cmb, last, SEARCH_EXACT), -1);
    EXPECT_EQ(NamesForFill(ComposerNames).size(), 39999);
    EXPECT_TRUE(ComposerNames.last().isEmpty());
}

TEST_F(NameBoxes, RemoveTakesTheChosenEntryFirst) {
    // Two entries equal without regard to case: the chosen one goes.
    ui::ComboBox cmb(nullptr, ui::ComboBox::DropDownList, false);
    for (const char* name : {"Bach", "bach", "Berg"})
        cmb.addItem(name);
    // The choice steers only the box, which drops entry 1. The cache has no chosen entry and
    // blanks its first match, entry 0, so a different spelling remains in each.
    cmb.setListIndex(1);
    ComposerNames = NameCache{"Bach", "bach", "Berg"};
    RemoveComposerName(cmb, "bach");
    EXPECT_EQ(entriesOf(cmb), (QStringList{"Bach", "Berg"}));
    EXPECT_EQ(ComposerNames, (QStringList{"", "bach", "Berg"}));
}

class NameLoaders : public vtest::CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        for (NameCache* c :
             {&ComposerNames, &ArtistNames, &InstrumentNames, &GenreNames, &LabelNames})
            c->clear();
        // The loaders take no arguments and work through these globals, so they must point at this
        // test's catalogue before any load.
        g_db = db;
        g_sDbPath = path;
    }
    void TearDown() override {
        // Tables opened from the database are closed first, then the global handle is let go, and
        // only then does the base fixture clean up.
        CloseCatalogueTables();
        g_db = vdb::Database();
        for (NameCache* c :
             {&ComposerNames, &ArtistNames, &InstrumentNames, &GenreNames, &LabelNames})
            c->clear();
        CatalogueFixture::TearDown();
    }
};

TEST_F(NameLoaders, FillEveryCacheFromItsTable) {
    for (const char* n : {"Brahms", "Bach", "Dvořák"})
        db.execute("INSERT INTO Composers (ComposerName) VALUES (?)", {vdb::Value(n)});
    db.execute("INSERT INTO Artists (ArtistName) VALUES (?)", {vdb::Value("Gould")});
    for (const char* n : {"Viola", "cello", "Piano"})
        db.execute("INSERT INTO Instruments (Name) VALUES (?)", {vdb::Value(n)});
    for (const char* n : {"Symphony", "Mass"})
        db.execute("INSERT INTO Genres (Genre) VALUES (?)", {vdb::Value(n)});
    // These three loaders get their tables opened beforehand through globals; composers and
    // artists are loaded without that step.
    g_tblInstruments = db.openTable("Instruments");
    g_tblGenres = db.openTable("Genres");
    g_tblLabels = db.openTable("Labels");

    LoadComposerNames();
    LoadArtistNames();
    LoadInstrumentNames();
    LoadGenreNames();
    LoadLabelNames();

    // Sorted in a copy, so the check doesn't depend on the order in which composers are loaded.
    QStringList composers = ComposerNames;
    composers.sort();
    EXPECT_EQ(composers, (QStringList{"Bach", "Brahms", "Dvořák"}));
    EXPECT_EQ(ArtistNames, QStringList{"Gould"});
    EXPECT_EQ(InstrumentNames, (QStringList{"cello", "Piano", "Viola"})); // index order, case-blind
    EXPECT_EQ(GenreNames, (QStringList{"Mass", "Symphony"}));
    EXPECT_TRUE(LabelNames.isEmpty()); // an empty table gives an empty cache
}

TEST_F(NameLoaders, AMissingCatalogueIsAnError) {
    // With an empty handle and a path to no file, the loader has no catalogue to read from; it
    // must throw and add nothing to the cache.
    g_db = vdb::Database();
    g_sDbPath = folder + "/missing.mdb";
    EXPECT_THROW(LoadComposerNames(), vdb::Error);
    EXPECT_TRUE(ComposerNames.isEmpty());
}

} // namespace
