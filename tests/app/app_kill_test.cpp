// A process ended at any file step of compact, backup, restore or repair leaves a catalogue
// under its own name that opens with every row (or one the start-up recovers).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "AppTestSupport.h"
#include "core/CatalogueTables.h"
#include "core/DatabaseSession.h"
#include "core/DatabaseUtilities.h"
#include "core/SharedState.h"
#include "support/DamagedFile.h"

using namespace apptest;

namespace {

constexpr int kKilled = 100;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class KillTest : public AppFixture {
protected:
    // Runs the command in a child process that ends itself, as a kill would, just before its
    // nth file step (never, for 0). Answers kKilled, or the number of steps the run took.
    int runChild(const std::function<void()>& command, int killAt) {
        const pid_t pid = fork();
        if (pid == 0) {
            int steps = 0;
            platform::setFileStepObserver([&] {
                if (++steps == killAt)
                    _exit(kKilled);
            });
            g_sDbPath = catalogue.path(); // as the start-up's open left it
            try {
                command();
            } catch (...) {
            }
            _exit(std::min(steps, kKilled - 1));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Each file in the folder as these bytes, and nothing else.
    void lay(const QList<QPair<QString, QByteArray>>& files) {
        QDir dir(catalogue.folder());
        for (const QString& f : dir.entryList(QDir::Files))
            dir.remove(f);
        for (const auto& [name, bytes] : files)
            writeBytes(dir.filePath(name), bytes);
    }

    QByteArray catalogueWithLabels(int n) {
        lay({{QStringLiteral("Varneth32.mdb"), sound}});
        vdb::Database db = catalogue.open();
        vdb::ScopedTransaction tx(db);
        for (int i = 1; i <= n; ++i)
            db.execute(QStringLiteral("INSERT INTO Labels (LabelName) VALUES (?)"),
                       {vdb::Value(QStringLiteral("Label %1").arg(i))});
        tx.commit();
        db.close();
        return bytesOf(catalogue.path());
    }

    // The rows of Labels in the catalogue under its own name, after the start-up's recovery
    // when the name holds nothing; -1 when no catalogue opens.
    int labelsAfterStart() {
        if (!QFileInfo::exists(catalogue.path()))
            shell.expect(QStringLiteral("It has been recovered from"));
        g_sDbPath.clear();
        if (!OpenDatabaseSession())
            return -1;
        const int n = int(g_tblLabels.recordCount());
        ReleaseTables();
        g_db.close();
        return n;
    }

    QByteArray sound = bytesOf(catalogue.path());
};

TEST_F(KillTest, EveryFileStepOfEachUtilityLeavesACatalogueThatOpens) {
    const QByteArray current = catalogueWithLabels(30);
    const QByteArray backup = catalogueWithLabels(7);
    lay({{QStringLiteral("Varneth32.mdb"), current}});
    ASSERT_TRUE(
        vtest::DamageIndexPage(catalogue.path(), QStringLiteral("Works__idxComposerGenre")));
    const QByteArray damaged = bytesOf(catalogue.path());

    struct Case {
        const char* name;
        QList<QPair<QString, QByteArray>> files;
        std::function<void()> command;
        QList<int> labels; // the rows a catalogue may hold afterwards
    };
    const QString mdb = QStringLiteral("Varneth32.mdb");
    const QString bak = QStringLiteral("Varneth32.bak");
    const QList<Case> cases = {
        {"compact",
         {{mdb, current}, {bak, backup}},
         [this] {
             shell.expect(QString(), vbOK);
             CompactDatabaseCommand();
         },
         {30}},
        {"backup",
         {{mdb, current}, {bak, backup}},
         [this] {
             shell.expect(QString(), vbYes).expect(QString(), vbOK);
             BackupDatabaseCommand();
         },
         {30}},
        {"restore",
         {{mdb, current}, {bak, backup}},
         [this] {
             shell.expect(QString(), vbYes).expect(QString(), vbOK);
             RestoreDatabaseCommand();
         },
         {30, 7}},
        {"repair",
         {{mdb, damaged}, {bak, backup}},
         [this] {
             shell.expect(QString(), vbOK);
             RepairDatabaseCommand();
         },
         {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lay(c.files);
        const int steps = runChild(c.command, 0);
        ASSERT_GT(steps, 0);
        ASSERT_LT(steps, kKilled - 1);
        for (int killAt = 1; killAt <= steps + 1; ++killAt) {
            SCOPED_TRACE(killAt);
            lay(c.files);
            EXPECT_EQ(runChild(c.command, killAt), killAt <= steps ? kKilled : steps);
            const QByteArray left = bytesOf(catalogue.path());
            if (left == damaged) {
                // Ended before the repaired file took the name: the damaged file is as it was.
                EXPECT_EQ(c.name, std::string("repair"));
                continue;
            }
            if (c.name == std::string("repair")) {
                // Once the repaired file has the name, the damaged one is kept beside it.
                EXPECT_EQ(bytesOf(sibling(QStringLiteral(".damaged"))), damaged);
            }
            EXPECT_TRUE(c.labels.contains(labelsAfterStart()));
            // The backup is always a whole catalogue too.
            EXPECT_TRUE(IsUsableCatalogue(sibling(QStringLiteral(".bak"))));
            EXPECT_EQ(shell.pendingExpectations(), 0);
        }
    }
}

} // namespace
