/*
 * Checks the text of the error boxes, both as a plain string and as shown through a scripted
 * shell, where each test sets the box it expects before the call that shows it.
 */
#include <gtest/gtest.h>

#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "platform/db/Value.h"
#include "support/ScriptedShell.h"

namespace {

TEST(ErrorBox, StandardText) {
    EXPECT_EQ(StandardErrorText(3022, "Duplicate key"), "Error number 3022 : \n\nDuplicate key ");
    EXPECT_EQ(StandardErrorText(53, "File not found", "Error while starting Varneth. "),
              "Error while starting Varneth. \n\nError number 53 : \n\nFile not found ");
}

TEST(ErrorBox, ShownOkOnlyUnderTheProgramTitleAndEmptiesTheBuffer) {
    ScriptedShell shell;
    shell.expectExact("Save failed\n\nError number 3021 : \n\nNo current record. ", vbOK);
    // Leftover text in the shared buffer must neither reach the box, whose text is matched
    // exactly, nor remain afterwards.
    g_sMsg = "half a message";
    ShowErrorBox(vdb::Error(3021, "No current record."), "Save failed");
    ASSERT_EQ(shell.boxes().size(), 1);
    EXPECT_EQ(shell.lastBox().buttons, vbOKOnly);
    EXPECT_EQ(shell.lastBox().title, "");
    EXPECT_EQ(g_sMsg, "");

    // A standard exception carries no error number, so the box shows 0, and without a lead text it
    // starts at the number.
    shell.expect("Error number 0 : \n\nbad thing ");
    ShowErrorBox(std::runtime_error("bad thing"));
}

TEST(ErrorBox, OutOfMemory) {
    ScriptedShell shell;
    shell.expectExact("Insufficient memory to load form \nClose one or more windows / other "
                      "applications \nand try "
                      "again. ");
    ShowOutOfMemoryBox();
    EXPECT_EQ(shell.lastBox().title, "Error!");
    EXPECT_EQ(shell.lastBox().icon, vbCritical);
}

} // namespace
