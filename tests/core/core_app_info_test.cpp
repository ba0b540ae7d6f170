/*
 * Checks what the application object reports about itself while a scripted shell supplies the
 * program folder, and how its static helpers format a version and a folder.
 */
#include <gtest/gtest.h>

#include "core/CApplication.h"
#include "support/ScriptedShell.h"

namespace {

TEST(ApplicationInfo, TitleVersionPathAndHelpFile) {
    ScriptedShell shell;
    shell.setProgramFolder("/opt/varneth");
    CApplication app;
    app.setHelpFileName("Varneth32.hlp");
    EXPECT_EQ(app.Title(), "Varneth32 for Windows");
    EXPECT_EQ(app.Path(), "/opt/varneth/");
    EXPECT_EQ(app.HelpFile(), "/opt/varneth/Varneth32.hlp");
    EXPECT_TRUE(app.Version().startsWith("Version "));
    EXPECT_FALSE(app.Copyright().isEmpty());
    // The same object is asked again after the folder changes, so Path() must not keep its first
    // answer.
    shell.setProgramFolder("/");
    EXPECT_EQ(app.Path(), "/"); // a root folder ends in a single separator
}

TEST(ApplicationInfo, VersionHasNoLeadingZerosOrBlanks) {
    EXPECT_EQ(CApplication::VersionText(1, 10, 4), "Version 1.10.4");
    EXPECT_EQ(CApplication::VersionText(2, 0, 0), "Version 2.0.0");
    EXPECT_EQ(CApplication::FolderWithSeparator("/usr/lib/"), "/usr/lib/");
    EXPECT_EQ(CApplication::FolderWithSeparator("/usr/lib"), "/usr/lib/");
}

} // namespace
