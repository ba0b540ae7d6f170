// The words the connection shows on the status panel and in the count's error box.
#include <QStringList>

#include "AppTestSupport.h"
#include "core/CatalogueTables.h"
#include "core/DatabaseSession.h"
#include "core/SharedState.h"

using namespace apptest;

namespace {

class SessionTextsTest : public AppFixture {};

// The panel must say what runs before the compaction starts, and that it ended.
TEST_F(SessionTextsTest, CompactionShowsItsProgressOnTheStatusPanel) {
    g_sDbPath = catalogue.path();
    ASSERT_TRUE(CompactDatabaseFile());
    const QStringList& status = shell.statusHistory();
    const qsizetype running = status.indexOf(QStringLiteral("Compacting database"));
    const qsizetype done = status.indexOf(QStringLiteral("Database compacted"));
    ASSERT_GE(running, 0);
    EXPECT_GT(done, running);
    EXPECT_TRUE(shell.boxes().isEmpty());
}

// A count that cannot be taken names itself in the box and keeps the last count.
TEST_F(SessionTextsTest, CountThatFailsShowsTheCountContextAndKeepsTheCount) {
    execute(QStringLiteral("ALTER TABLE Recordings RENAME TO RecordingsElsewhere"));
    shell.expect(QStringLiteral("")); // the open stops at the missing table
    EXPECT_FALSE(OpenDatabaseSession());
    RecordingCount = 7;
    shell.expect(QStringLiteral("Count Error\n\nError number "));
    CountRecordings();
    EXPECT_EQ(RecordingCount, 7);
    EXPECT_EQ(shell.lastBox().buttons, vbOKOnly);
    EXPECT_TRUE(shell.lastBox().title.isEmpty()); // the program's title
    EXPECT_TRUE(g_sMsg.isEmpty());
}

} // namespace
