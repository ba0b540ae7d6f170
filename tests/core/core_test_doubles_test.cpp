#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/MemorySettings.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedShell.h"

namespace {

TEST(ScriptedShellDouble, AnswersTheExpectedBoxesInOrder) {
    ScriptedShell s;
    // expect() is content with a part of the text, as "save changes" is here, while expectExact()
    // wants the whole text. Expectations are used up in the order they were added.
    s.expect("save changes", vbCancel).expectExact("Record deleted", vbOK);
    EXPECT_EQ(platform::shell().messageBox("Do you want to save changes?", vbYesNoCancel,
                                           vbQuestion, "Varneth"),
              vbCancel);
    EXPECT_EQ(platform::shell().messageBox("Record deleted"), vbOK);
    platform::shell().beep();
    platform::shell().setStatusText("Changes saved");
    platform::shell().setBusy(true);
    platform::shell().setBusy(false);
    ASSERT_EQ(s.boxes().size(), 2);
    EXPECT_EQ(s.boxes()[0].title, "Varneth");
    EXPECT_EQ(s.boxes()[0].buttons, vbYesNoCancel);
    EXPECT_EQ(s.beeps(), 1);
    EXPECT_EQ(s.statusHistory(), QStringList{"Changes saved"});
    EXPECT_EQ(s.busyHistory(), (QList<bool>{true, false}));
    EXPECT_EQ(s.pendingExpectations(), 0);
}

// Others' window tests rely on these failures: a box nobody expected, a box with other
// words than expected, and an expected box that never came.
TEST(ScriptedShellDouble, FailsOnBoxesOutOfScript) {
    // EXPECT_NONFATAL_FAILURE demands exactly one failure, so the inner comparison must hold: even
    // an unexpected Yes/No box is answered, with vbNo, and the code that showed it can go on.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedShell s;
            EXPECT_EQ(s.messageBox("Continue with Delete?", vbYesNo, vbQuestion, "Careful!"), vbNo);
        },
        "unexpected message box");
    EXPECT_EQ(ScriptedShell::harmlessAnswer(vbYesNoCancel), vbCancel);
    EXPECT_EQ(ScriptedShell::harmlessAnswer(vbOKOnly), vbOK);
    // The wrong box must not use up the expectation. If it did, the second box would be unexpected
    // too and there would be two failures instead of one.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedShell s;
            s.expect("Record deleted", vbOK);
            s.messageBox("Save not allowed. ", vbOKOnly, vbCritical, "Error!");
            s.messageBox("Record deleted", vbOKOnly, vbNoIcon, "");
        },
        "was expected");
    // The check for boxes that never came runs when the shell is destroyed, so the shell has to
    // die inside this block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedShell s;
            s.expect("Never shown");
        },
        "never shown");
}

TEST(ScriptedShellDouble, PutsThePreviousShellBack) {
    platform::Shell* real = &platform::shell();
    {
        // Each double puts back the shell it found, so nested ones must end in reverse order, as
        // scopes do.
        ScriptedShell outer;
        {
            ScriptedShell inner;
            EXPECT_EQ(&platform::shell(), &inner);
        }
        EXPECT_EQ(&platform::shell(), &outer);
    }
    EXPECT_EQ(&platform::shell(), real);
}

TEST(MemorySettingsDouble, StoresAndCountsWrites) {
    MemorySettings m;
    EXPECT_EQ(platform::settingsStore().value("Options", "AutoCompact"), "");
    platform::settingsStore().setValue("Options", "AutoCompact", "2");
    EXPECT_EQ(m.value("Options", "AutoCompact"), "2");
    // Reading does not count as a write, nor does asking for an entry that is absent.
    EXPECT_EQ(m.writes(), 1);
}

TEST(RecordingPrinterDouble, RecordsPositionFontAndPage) {
    RecordingPrinter p(11520, 15000);
    p.setFontName("Arial");
    p.setFontSize(10);
    p.setFontBold(true);
    platform::printer().printText("Title ");
    platform::printer().printLine("here");
    p.setFontBold(false);
    platform::printer().printAtColumn(5, "body");
    platform::printer().newPage();
    platform::printer().printLine("second");
    platform::printer().endDoc();
    ASSERT_EQ(p.items().size(), 4);
    // "Title " is six characters at 110 each in bold, so "here" starts at 660 on the same line.
    // Plain characters are 100 wide, which puts column 5 at 4 * 100 = 400, and printLine has moved
    // down one line of 240.
    EXPECT_DOUBLE_EQ(p.items()[1].x, 6 * 110);
    EXPECT_TRUE(p.items()[1].bold);
    EXPECT_EQ(p.items()[2].x, 4 * 100);
    EXPECT_EQ(p.items()[2].y, 240);
    EXPECT_EQ(p.items()[3].page, 2);
    EXPECT_EQ(p.items()[3].y, 0);
    // The first finished document has index 0 and keeps its two pages, while endDoc sets the
    // current page back to 1.
    EXPECT_EQ(p.pagesOf(0), 2);
    EXPECT_EQ(p.page(), 1);
    // Landscape swaps the sides given to the constructor, so the width changes from 11520 to
    // 15000.
    p.setOrientation(platform::PrintOrientation::Landscape);
    EXPECT_EQ(p.pageWidth(), 15000);
}

} // namespace
