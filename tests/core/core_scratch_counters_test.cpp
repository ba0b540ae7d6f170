// The shared scratch counters belong to the caller: no shared procedure loops on them.
#include <gtest/gtest.h>

#include <QWidget>

#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "support/ScriptedShell.h"

namespace {

// A window's own loop on g_iLoop around the window-list walk, the open-item table and a
// fill from a name cache used to be reset by them: it ended early or never ended.
TEST(ScratchCounters, ACallersLoopOnTheSharedCounterSurvivesTheSharedProcedures) {
    ScriptedShell shell;
    InitSharedState();
    for (const char* key : {"frmComposers", "frmLabels", "frmGenres", "frmMedia"})
        RegisterWindow(QLatin1String(key));
    ASSERT_TRUE(ClaimOpenWork(QStringLiteral("Bach"), QStringLiteral("Mass in B minor")));
    ASSERT_TRUE(ClaimOpenWork(QStringLiteral("Haydn"), QStringLiteral("The Creation")));
    const NameCache names{QStringLiteral("Bach"), QString(), QStringLiteral("Haydn"),
                          QStringLiteral("Mozart"), QStringLiteral("Purcell")};
    QWidget form;
    ui::ComboBox box(&form);
    ui::ListBox list(&form);

    int rounds = 0;
    for (g_iLoop = 1; g_iLoop <= 3; ++g_iLoop) {
        ++rounds;
        ASSERT_LE(rounds, 3) << "the counter was moved back";
        const int16_t mine = g_iLoop;
        EXPECT_TRUE(IsWindowOpen(QStringLiteral("frmMedia")));
        EXPECT_FALSE(IsWindowOpen(QStringLiteral("frmArtists")));
        EXPECT_TRUE(IsWorkOpen(QStringLiteral("haydn"), QStringLiteral("the creation")));
        EXPECT_FALSE(IsWorkOpen(QStringLiteral("Haydn"), QStringLiteral("Nelson Mass")));
        FillComboFromNames(box, names);
        FillListFromNames(list, names);
        ASSERT_EQ(g_iLoop, mine);
    }
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(box.count(), 4);
    EXPECT_EQ(list.count(), 4);
    InitSharedState();
}

} // namespace
