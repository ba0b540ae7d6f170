/*
 * Runs cRegistry over an in-memory store and the ini-backed settings store over a temporary file.
 * In the Registry tests the MemorySettings is built first, so the cRegistry made after it works on
 * that store, and presets go in before the registry object exists. Values are then read through
 * the registry's getters or changed through its setters, and the store's texts and write count
 * show what was saved.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/cRegistry.h"
#include "support/MemorySettings.h"

namespace {

TEST(Registry, AFirstRunReadsEveryDefaultAndWritesNothing) {
    MemorySettings store;
    cRegistry reg;
    // Flags read as -1 for on and 0 for off, so both of these are on by default.
    EXPECT_EQ(reg.Options_SaveViewsOnExit(), -1);
    EXPECT_EQ(reg.Options_AssignArtistTip(), -1);
    EXPECT_EQ(reg.Options_AutoCompact(), 1);
    EXPECT_EQ(reg.Options_CompactCycle(), 500000);
    EXPECT_EQ(reg.Views_View1(), "Composer\\Work");
    EXPECT_EQ(reg.Views_View2(), "Genre\\Composer-Work");
    EXPECT_EQ(reg.Views_View3(), "Artist\\Recording-Composer-Work");
    EXPECT_EQ(reg.Views_View4(), "Instrument\\Composer-Work");
    EXPECT_EQ(reg.Views_View5(), "Label\\Recording-Artist-Composer-Work");
    // Reading a default must not save it: the entries stay absent from the store until something
    // is assigned.
    EXPECT_EQ(store.writes(), 0);
}

TEST(Registry, StoredFlagsAreOnOnlyForTrueInAnyCase) {
    // An empty text counts as nothing stored and gives the default of -1. Other texts are compared
    // whole, so "True " with its trailing blank is off, and so are "1" and "-1", although -1 is
    // the value of a flag that is on.
    const std::pair<const char*, int16_t> cases[] = {{"True", -1}, {"tRUE", -1}, {"TRUE", -1},
                                                     {"", -1},     {"False", 0}, {"1", 0},
                                                     {"-1", 0},    {"yes", 0},   {"True ", 0}};
    for (const auto& [text, flag] : cases) {
        MemorySettings store;
        store.preset("Options", "SaveViewsOnExit", text);
        store.preset("Options", "AssignArtistTip", text);
        cRegistry reg;
        EXPECT_EQ(reg.Options_SaveViewsOnExit(), flag) << text;
        EXPECT_EQ(reg.Options_AssignArtistTip(), flag) << text;
    }
}

// A damaged number in the store used to stop the start-up; it now reads as the default.
TEST(Registry, StoredNumbersOrTheirDefaults) {
    struct Case {
        const char* autoCompact;
        const char* cycle;
        int16_t mode;
        int32_t bytes;
    };
    // Each number is judged by itself: with "3" the mode falls back to 1 while the cycle beside it
    // stays 250000. Modes 0 to 2 are accepted, blanks around a number are ignored, and 99999 and
    // 99999999999 are too big for int16_t and int32_t, so they give the defaults.
    for (const Case c : {Case{"", "", 1, 500000}, Case{"2", "1000", 2, 1000}, Case{"0", "0", 0, 0},
                         Case{"abc", "lots", 1, 500000}, Case{"99999", "99999999999", 1, 500000},
                         Case{" 2 ", "250000", 2, 250000}, Case{"3", "250000", 1, 250000},
                         Case{"-1", "250000", 1, 250000}}) {
        MemorySettings store;
        store.preset("Options", "AutoCompact", c.autoCompact);
        store.preset("Options", "CompactCycle", c.cycle);
        cRegistry reg;
        EXPECT_EQ(reg.Options_AutoCompact(), c.mode) << c.autoCompact;
        EXPECT_EQ(reg.Options_CompactCycle(), c.bytes) << c.cycle;
    }
}

TEST(Registry, EveryAssignmentIsSavedAtOnce) {
    MemorySettings store;
    store.preset("Views", "View3", "Label\\Recording");
    cRegistry reg;
    EXPECT_EQ(reg.Views_View3(), "Label\\Recording");

    reg.Options_SaveViewsOnExit(0);
    EXPECT_EQ(store.value("Options", "SaveViewsOnExit"), "False");
    reg.Options_AssignArtistTip(1);
    EXPECT_EQ(store.value("Options", "AssignArtistTip"), "True");
    reg.Options_AutoCompact(2);
    EXPECT_EQ(store.value("Options", "AutoCompact"), "2");
    reg.Options_CompactCycle(750000);
    EXPECT_EQ(store.value("Options", "CompactCycle"), "750000");
    reg.Views_View5("Genre\\Work");
    EXPECT_EQ(store.value("Views", "View5"), "Genre\\Work");
    // Five assignments make five writes; the preset of View3 is not counted.
    EXPECT_EQ(store.writes(), 5);

    EXPECT_EQ(reg.Options_SaveViewsOnExit(), 0);
    // The object that was given 1 answers 1, but the store holds just "True", so a registry built
    // later reads the same flag as -1.
    EXPECT_EQ(reg.Options_AssignArtistTip(), 1);
    cRegistry again;
    EXPECT_EQ(again.Options_SaveViewsOnExit(), 0);
    EXPECT_EQ(again.Options_AssignArtistTip(), -1);
    EXPECT_EQ(again.Options_CompactCycle(), 750000);
    EXPECT_EQ(again.View(5), "Genre\\Work");
}

TEST(SettingsStore, TextsSurviveInTheIniFile) {
    QTemporaryDir dir;
    // The inner block destroys the first store before the second one opens the same path, so the
    // later values come from the file. An entry stored as an empty text and one never stored both
    // read as "".
    const QString path = dir.filePath("Varneth32.ini");
    {
        platform::QtSettingsStore store(path);
        EXPECT_EQ(store.value("Options", "AutoCompact"), "");
        store.setValue("Views", "View1", "Composer\\Work");
        store.setValue("Options", "AutoCompact", "");
    }
    platform::QtSettingsStore store(path);
    EXPECT_EQ(store.value("Views", "View1"), "Composer\\Work");
    EXPECT_EQ(store.value("Options", "AutoCompact"), "");
    EXPECT_EQ(store.value("Views", "View2"), "");
}

} // namespace
