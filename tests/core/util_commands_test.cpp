// The database utilities on a real catalogue: their questions, cancelled paths, success
// boxes, the files they leave, and that nothing is lost when a step fails or a window
// refuses to close.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/PreferencesRules.h"
#include "core/frmPreferences.h"
#include "platform/ui/Label.h"
#include "support/DamagedFile.h"
#include "util_fixture.h"

using namespace utiltest;

namespace {

const QString kBackupQuestion =
    QStringLiteral("Database must be closed to be backed up,\n"
                   "which will close all open forms.\n\n"
                   "Proceed with backup operation?\n"
                   "(Varneth will reopen the database after the backup is complete)");

const QString kRestoreQuestion =
    QStringLiteral("WARNING: The current database will be replaced by the backup copy and\n"
                   "all of the contents of the current database will be irrevocably lost.\n"
                   "\n"
                   "Also, all open forms will be closed.\n"
                   "(Varneth32 will reopen the database after the restore process is complete)\n"
                   "\n"
                   "Proceed with restore operation?\n");

// Copies that stop half-way: the target gets the first half of the source, then the copy
// fails as a full disk would.
class HalfCopyFiles : public platform::DiskFileOps {
public:
    HalfCopyFiles() { platform::setFileOps(this); }
    ~HalfCopyFiles() override { platform::setFileOps(nullptr); }
    void copyFile(const QString& source, const QString& target) override {
        const QByteArray all = fileBytes(source);
        QFile f(target);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(all.left(all.size() / 2));
        throw vdb::Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error"));
    }
};

// File moves that fail, as on a file another program holds.
class FailingRenames : public platform::DiskFileOps {
public:
    FailingRenames() { platform::setFileOps(this); }
    ~FailingRenames() override { platform::setFileOps(nullptr); }
    void renameFile(const QString&, const QString&) override { fail(); }
    void replaceFile(const QString&, const QString&) override { fail(); }

private:
    [[noreturn]] static void fail() {
        throw vdb::Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error"));
    }
};

class UtilityCommands : public UtilityFixture {
protected:
    void SetUp() override {
        UtilityFixture::SetUp();
        fillCatalogue(mdb(), {{"Orla Venn", "Tadeo Marsk"}, {"Quillon"}, 2});
    }
};

struct QuestionCase {
    const char* name;
    void (*command)();
    QString question;
    QString title;
    QString cancelledStatus;
};

// A No must leave everything as it was: no window closed, the catalogue still open.
TEST_F(UtilityCommands, QuestionAnsweredNoCancelsWithStatusAndBeep) {
    openAsAtStartup();
    const QuestionCase cases[] = {
        {"backup", &BackupDatabaseCommand, kBackupQuestion, "Backup Database", "Backup cancelled"},
        {"restore", &RestoreDatabaseCommand, kRestoreQuestion, "Restore Database from Backup",
         "Restore cancelled"},
    };
    writeBytes(bak(), "an older backup");
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        shell.clearRecords();
        UtilChild editor;
        shell.expectExact(c.question, vbNo);
        c.command();
        ASSERT_EQ(shell.boxes().size(), 1);
        EXPECT_EQ(shell.lastBox().buttons, vbYesNo);
        EXPECT_EQ(shell.lastBox().icon, vbQuestion);
        EXPECT_EQ(shell.lastBox().title, c.title);
        EXPECT_EQ(shell.statusText(), c.cancelledStatus);
        EXPECT_EQ(shell.beeps(), 1);
        EXPECT_FALSE(editor.isUnloaded());
        EXPECT_TRUE(g_db.isOpen());
        EXPECT_TRUE(g_tblRecordings.isOpen());
        EXPECT_FALSE(shell.isBusy());
        EXPECT_EQ(fileBytes(bak()), QByteArray("an older backup"));
        editor.unload();
    }
}

TEST_F(UtilityCommands, BackupWritesTheBackupAndReopens) {
    registerChildFactory(QStringLiteral("frmViews"),
                         [](QWidget*) { return new UtilChild(QStringLiteral("frmViews")); });
    for (const bool earlierBackup : {true, false}) {
        SCOPED_TRACE(earlierBackup ? "over an earlier backup" : "the first backup");
        QFile::remove(bak());
        if (earlierBackup)
            writeBytes(bak(), "an older backup");
        const QByteArray catalogueBytes = fileBytes(mdb()); // the catalogue is closed here
        openAsAtStartup();
        UtilChild editor;

        shell.expectExact(kBackupQuestion, vbYes);
        shell.expectExact(QStringLiteral("Database successfully backed up.\n\n"
                                         "File name of backup copy of the database is \n\"") +
                              bak() + QStringLiteral("\""),
                          vbOK);
        BackupDatabaseCommand();

        EXPECT_EQ(fileBytes(bak()), catalogueBytes);
        EXPECT_EQ(fileBytes(mdb()), catalogueBytes);
        EXPECT_FALSE(QFileInfo::exists(bak() + QStringLiteral(".part")));
        EXPECT_EQ(shell.lastBox().icon, vbInformation);
        EXPECT_EQ(shell.lastBox().buttons, vbOKOnly);
        EXPECT_TRUE(editor.isUnloaded());
        EXPECT_TRUE(g_db.isOpen());
        EXPECT_TRUE(g_tblRecordingNotes.isOpen());
        EXPECT_EQ(shell.beeps(), 1);
        EXPECT_FALSE(shell.isBusy());
        EXPECT_EQ(RecordingCount, 2);
        EXPECT_TRUE(IsWindowOpen(QStringLiteral("frmViews"))); // opened afresh after the reopen
        CloseDatabaseSession();
    }
}

// The compaction keeps the file as it was before it as the backup, and the size the next
// automatic compaction counts from is the new file's.
TEST_F(UtilityCommands, CompactKeepsTheOldFileAsBackupAndRecordsTheNewLength) {
    {
        // Free pages for the compaction to drop.
        vdb::Database db = vdb::Database::open(mdb());
        for (int i = 0; i < 400; ++i)
            db.execute(QStringLiteral("INSERT INTO Artists (ArtistName, BornCity) VALUES (?, ?)"),
                       {vdb::Value(QStringLiteral("Artist %1").arg(i)),
                        vdb::Value(QString(40, QLatin1Char('x')))});
        db.execute(QStringLiteral("DELETE FROM Artists"));
        db.close();
    }
    writeBytes(bak(), "a backup made earlier");
    writeBytes(sibling(".new"), "left by an interrupted compaction");
    const QByteArray before = fileBytes(mdb());
    openAsAtStartup();
    UtilChild editor;

    shell.expectExact(QStringLiteral("Database successfully compacted.\n\n"
                                     "Old database has been backed up as \n\"") +
                          sibling(".bak") + QStringLiteral("\""),
                      vbOK);
    CompactDatabaseCommand();

    EXPECT_EQ(shell.lastBox().icon, vbInformation);
    EXPECT_EQ(fileBytes(bak()), before);
    EXPECT_FALSE(QFileInfo::exists(sibling(".new")));
    EXPECT_TRUE(editor.isUnloaded());
    ASSERT_TRUE(g_db.isOpen());
    ASSERT_TRUE(g_tblLabels.isOpen());
    const qint64 length = QFileInfo(mdb()).size();
    EXPECT_LT(length, before.size());
    EXPECT_EQ(g_lLastCompactSize, length);
    g_tblDBVersion.moveFirst();
    EXPECT_EQ(g_tblDBVersion.field(QStringLiteral("LastCompactSize")).toInt(), length);
    EXPECT_EQ(RecordingCount, 2);
    EXPECT_EQ(NamesForFill(ComposerNames), (QStringList{"Orla Venn", "Tadeo Marsk"}));
    EXPECT_FALSE(shell.isBusy());

    // Preferences counts the next automatic compaction from the new length.
    g_oRegistry->Options_AutoCompact(1);
    frmPreferences prefs;
    prefs.load();
    EXPECT_EQ(prefs.lblNextCompact->caption(),
              ByteCountText(length + g_oRegistry->Options_CompactCycle()));
}

TEST_F(UtilityCommands, RepairThenCompactShowsItsBoxWithoutIcon) {
    openAsAtStartup();
    shell.expectExact(QStringLiteral("Database successfully repaired and compacted.\n\n"
                                     "Old database has been backed up as \n\"") +
                          sibling(".bak") + QStringLiteral("\""),
                      vbOK);
    RepairDatabaseCommand();
    EXPECT_EQ(shell.lastBox().icon, vbNoIcon);
    EXPECT_EQ(shell.lastBox().buttons, vbOKOnly);
    EXPECT_TRUE(QFileInfo::exists(bak()));
    EXPECT_TRUE(g_db.isOpen());
    EXPECT_TRUE(g_tblRecordings.isOpen());
    EXPECT_EQ(RecordingCount, 2);
    EXPECT_EQ(g_sMsg, QString());
}

// The Repair command is what a collector turns to when the start-up's repair offer was
// cancelled: it must mend the damaged file, keep every row and open it again.
TEST_F(UtilityCommands, RepairMendsADamagedCatalogueAndKeepsItsRows) {
    {
        // Enough labels after "Quillon" to fill pages of their own; the last one is damaged.
        vdb::Database db = vdb::Database::open(mdb());
        for (int i = 0; i < 300; ++i)
            db.execute(QStringLiteral("INSERT INTO Labels (LabelName) VALUES (?)"),
                       {QStringLiteral("Zz label %1 with a long name").arg(i, 3, 10, QChar(u'0'))});
        db.close();
    }
    ASSERT_TRUE(vtest::DamageLastLeafPage(mdb(), QStringLiteral("Labels")));
    shell.expectExact(QStringLiteral("Database is corrupt and repair will be attempted now."),
                      vbCancel);
    ASSERT_FALSE(OpenDatabaseSession());
    ASSERT_FALSE(g_db.isOpen());
    shell.clearRecords();

    shell.expect(QStringLiteral("The database has been repaired, but some rows could not be "
                                "read:"),
                 vbOK);
    shell.expect(QStringLiteral("Database successfully repaired and compacted."), vbOK);
    RepairDatabaseCommand();

    EXPECT_EQ(shell.pendingExpectations(), 0);
    ASSERT_EQ(shell.boxes().size(), 2);
    // A lost leaf of a table with no index beside it held a number of rows the file only
    // bounds: the box gives its estimate and says so.
    const QString account = shell.boxes()[0].text;
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("Labels: [0-9,]+ rows kept, about [0-9,]+ could "
                                          "not be read \\(at least 1(, at most [0-9,]+)?\\)"))
            .match(account)
            .hasMatch())
        << account.toStdString();
    ASSERT_TRUE(g_db.isOpen());
    ASSERT_TRUE(g_tblRecordingNotes.isOpen());
    g_tblLabels.seek(QStringLiteral("="), {vdb::Value(QStringLiteral("QUILLON"))});
    EXPECT_FALSE(g_tblLabels.noMatch()); // the index works again
    EXPECT_EQ(RecordingCount, 2);
    EXPECT_EQ(NamesForFill(ComposerNames), (QStringList{"Orla Venn", "Tadeo Marsk"}));
    ASSERT_FALSE(LabelNames.isEmpty());
    EXPECT_EQ(NamesForFill(LabelNames).first(), QStringLiteral("Quillon"));
    EXPECT_LT(LabelNames.size(), 301); // the damaged page's labels are gone
    EXPECT_TRUE(vdb::isCatalogueFile(bak()));
    EXPECT_FALSE(shell.isBusy());
}

// A compaction that fails has said so in its own box: no success box follows, and the
// catalogue (left as it was) is opened again.
TEST_F(UtilityCommands, AFailedCompactionShowsOnlyItsOwnErrorAndReopens) {
    struct Case {
        const char* name;
        void (*command)();
    };
    const Case cases[] = {{"compact", &CompactDatabaseCommand}, {"repair", &RepairDatabaseCommand}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAsAtStartup();
        FailingRenames files;
        shell.expect(QStringLiteral("Error while attempting to compact database. "), vbOK);
        c.command();
        EXPECT_EQ(shell.boxes().size(), 1);
        EXPECT_TRUE(shell.lastBox().text.contains(QStringLiteral("Error number 75")));
        EXPECT_TRUE(g_db.isOpen());
        EXPECT_TRUE(g_tblRecordings.isOpen());
        EXPECT_EQ(RecordingCount, 2);
        EXPECT_FALSE(shell.isBusy());
        platform::setFileOps(nullptr);
        CloseDatabaseSession();
    }
}

// The count and the name lists must describe the restored file, not the one it replaced.
TEST_F(UtilityCommands, RestoreReplacesTheCatalogueAndReloadsCountAndNames) {
    vtest::TempCatalogue other;
    ASSERT_TRUE(other.ok());
    fillCatalogue(other.path(), {{"Bryn Oakes"}, {"Halvard", "Ostrin"}, 5});
    ASSERT_TRUE(QFile::copy(other.path(), bak()));
    const QByteArray backupBytes = fileBytes(bak());
    openAsAtStartup();
    ASSERT_EQ(RecordingCount, 2);
    UtilChild editor;

    shell.expectExact(kRestoreQuestion, vbYes);
    shell.expectExact(QStringLiteral("Database successfully restored from backup.\n\n"), vbOK);
    RestoreDatabaseCommand();

    EXPECT_EQ(shell.lastBox().icon, vbInformation);
    EXPECT_EQ(shell.beeps(), 1);
    EXPECT_TRUE(editor.isUnloaded());
    ASSERT_TRUE(g_db.isOpen());
    EXPECT_EQ(RecordingCount, 5);
    EXPECT_EQ(NamesForFill(ComposerNames), QStringList{"Bryn Oakes"});
    EXPECT_EQ(NamesForFill(LabelNames), (QStringList{"Halvard", "Ostrin"}));
    EXPECT_EQ(fileBytes(bak()), backupBytes);
    EXPECT_FALSE(QFileInfo::exists(mdb() + QStringLiteral(".part")));
}

// Restore is how a collector gets a lost or closed catalogue back: it must work while the
// catalogue is not open (missing file, or closed by a utility that failed earlier) and
// leave the restored file open with its own count and names.
TEST_F(UtilityCommands, RestoreBringsBackACatalogueThatIsNotOpen) {
    struct Case {
        const char* name;
        bool fileLost;
    };
    vtest::TempCatalogue other;
    ASSERT_TRUE(other.ok());
    fillCatalogue(other.path(), {{"Bryn Oakes"}, {"Halvard", "Ostrin"}, 3});
    const Case cases[] = {{"the file was lost", true}, {"closed by a failed utility", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bak());
        ASSERT_TRUE(QFile::copy(other.path(), bak()));
        const QByteArray backupBytes = fileBytes(bak());
        if (c.fileLost) {
            ASSERT_TRUE(QFile::remove(mdb()));
            shell.expect(QStringLiteral("Error number "), vbOK);
            EXPECT_FALSE(OpenDatabaseSession());
            EXPECT_FALSE(QFileInfo::exists(mdb())); // the open never makes a catalogue
        } else {
            openAsAtStartup();
            CloseDatabaseSession();
        }
        RecordingCount = -1;
        clearCaches();
        ASSERT_FALSE(g_db.isOpen());
        shell.clearRecords();

        shell.expectExact(kRestoreQuestion, vbYes);
        shell.expectExact(QStringLiteral("Database successfully restored from backup.\n\n"), vbOK);
        RestoreDatabaseCommand();

        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(fileBytes(mdb()), backupBytes);
        EXPECT_EQ(fileBytes(bak()), backupBytes);
        ASSERT_TRUE(g_db.isOpen());
        EXPECT_TRUE(g_tblRecordingNotes.isOpen());
        EXPECT_EQ(RecordingCount, 3);
        EXPECT_EQ(NamesForFill(ComposerNames), QStringList{"Bryn Oakes"});
        EXPECT_EQ(NamesForFill(LabelNames), (QStringList{"Halvard", "Ostrin"}));
        EXPECT_FALSE(shell.isBusy());
        CloseDatabaseSession();
    }
}

// A restore from a missing or foreign backup used to overwrite the catalogue (or close it
// and fail); it must leave the catalogue byte for byte as it was, and open.
TEST_F(UtilityCommands, RestoreRefusesAMissingOrForeignBackup) {
    struct Case {
        const char* name;
        QByteArray backup; // empty: no backup file at all
        QString boxPart;
    };
    vtest::TempCatalogue oldFormat;
    ASSERT_TRUE(oldFormat.ok());
    {
        vdb::Database db = vdb::Database::open(oldFormat.path());
        db.execute(QStringLiteral("UPDATE DBVersion SET VersionNumber = 0"));
        db.close();
    }
    // A file the reopen would refuse once it had replaced the catalogue.
    vtest::TempCatalogue noNotes;
    ASSERT_TRUE(noNotes.ok());
    {
        vdb::Database db = vdb::Database::open(noNotes.path());
        db.execute(QStringLiteral("DROP TABLE RecordingNotes"));
        db.close();
    }
    const Case cases[] = {
        {"missing", QByteArray(), "No backup copy of the database was found"},
        {"not a database", QByteArray("just some text, not a catalogue"), "is not a Varneth"},
        {"too old a version", fileBytes(oldFormat.path()), "is not a Varneth"},
        {"a table missing", fileBytes(noNotes.path()), "is not a Varneth"},
    };
    openAsAtStartup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bak());
        if (!c.backup.isEmpty())
            writeBytes(bak(), c.backup);
        const QByteArray before = fileBytes(mdb());
        shell.clearRecords();
        UtilChild editor;
        shell.expectExact(kRestoreQuestion, vbYes);
        shell.expect(c.boxPart, vbOK);
        RestoreDatabaseCommand();
        EXPECT_TRUE(shell.lastBox().text.contains(bak()));
        EXPECT_TRUE(shell.lastBox().text.endsWith("The current database has not been changed."));
        EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
        EXPECT_EQ(fileBytes(mdb()), before);
        EXPECT_EQ(shell.statusText(), QStringLiteral("Restore cancelled"));
        EXPECT_FALSE(editor.isUnloaded());
        EXPECT_TRUE(g_db.isOpen());
        EXPECT_TRUE(g_tblRecordings.isOpen());
        EXPECT_FALSE(shell.isBusy());
        editor.unload();
    }
}

// A copy that fails half-way (or at its final rename) must not leave a truncated
// catalogue or destroy the backup. The catalogue used to stay closed after it, so every
// editor then failed on closed tables until a restart: it is opened again, with its
// count, name lists and the Views window, as after a copy that worked.
TEST_F(UtilityCommands, AFailedCopyLeavesBothFilesAsTheyWereAndReopens) {
    struct Case {
        const char* name;
        void (*command)();
        QString question;
    };
    struct Double {
        const char* name;
        std::unique_ptr<platform::DiskFileOps> (*install)();
    };
    vtest::TempCatalogue other;
    ASSERT_TRUE(other.ok());
    fillCatalogue(other.path(), {{"Bryn Oakes"}, {"Halvard"}, 1});
    const QByteArray backupBytes = fileBytes(other.path());
    const Case cases[] = {
        {"backup", &BackupDatabaseCommand, kBackupQuestion},
        {"restore", &RestoreDatabaseCommand, kRestoreQuestion},
    };
    const Double doubles[] = {
        {"half copy", [] { return std::unique_ptr<platform::DiskFileOps>(new HalfCopyFiles); }},
        {"failing rename",
         [] { return std::unique_ptr<platform::DiskFileOps>(new FailingRenames); }},
    };
    registerChildFactory(QStringLiteral("frmViews"),
                         [](QWidget*) { return new UtilChild(QStringLiteral("frmViews")); });
    for (const Case& c : cases) {
        for (const Double& d : doubles) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.name, d.name).toStdString());
            writeBytes(bak(), backupBytes);
            const QByteArray catalogueBytes = fileBytes(mdb());
            openAsAtStartup();
            // Forgotten here, so only a fresh count and load after the failure bring them back.
            RecordingCount = -1;
            clearCaches();
            UtilChild editor;
            const auto files = d.install();
            shell.expectExact(c.question, vbYes);
            shell.expect(QStringLiteral("Error number 75"), vbOK);
            c.command();
            EXPECT_EQ(shell.pendingExpectations(), 0);
            EXPECT_EQ(shell.boxes().size(), 2); // the question and the error, nothing else
            EXPECT_EQ(fileBytes(mdb()), catalogueBytes);
            EXPECT_EQ(fileBytes(bak()), backupBytes);
            EXPECT_EQ(QDir(catalogue.folder()).entryList(QDir::Files),
                      (QStringList{"Varneth32.bak", "Varneth32.mdb"})); // no partial copy
            EXPECT_FALSE(shell.isBusy());
            EXPECT_EQ(g_sMsg, QString());

            EXPECT_TRUE(editor.isUnloaded());
            ASSERT_TRUE(g_db.isOpen());
            ASSERT_TRUE(g_tblRecordings.isOpen());
            g_tblRecordings.moveFirst();
            ASSERT_TRUE(g_tblRecordings.hasCurrent());
            EXPECT_EQ(g_tblRecordings.field(QStringLiteral("Label")).toString(), "Quillon");
            EXPECT_EQ(RecordingCount, 2);
            EXPECT_EQ(NamesForFill(ComposerNames), (QStringList{"Orla Venn", "Tadeo Marsk"}));
            EXPECT_TRUE(IsWindowOpen(QStringLiteral("frmViews")));
            platform::setFileOps(nullptr);
            CloseDatabaseSession();
        }
    }
}

// An editor that refuses to close (Cancel at its save question) used to be left open
// while the file under it was replaced; now nothing is touched and the catalogue stays
// open, so the editor can still save.
TEST_F(UtilityCommands, AWindowThatRefusesToCloseStopsEveryCommand) {
    struct Case {
        const char* name;
        void (*command)();
        QString question; // empty: the command asks nothing first
        QString cancelledStatus;
    };
    const Case cases[] = {
        {"backup", &BackupDatabaseCommand, kBackupQuestion, "Backup cancelled"},
        {"compact", &CompactDatabaseCommand, QString(), "Compact cancelled"},
        {"repair", &RepairDatabaseCommand, QString(), "Repair cancelled"},
        {"restore", &RestoreDatabaseCommand, kRestoreQuestion, "Restore cancelled"},
    };
    vtest::TempCatalogue other;
    ASSERT_TRUE(other.ok());
    const QByteArray backupBytes = fileBytes(other.path());
    writeBytes(bak(), backupBytes);
    openAsAtStartup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = fileBytes(mdb());
        shell.clearRecords();
        UtilChild older(QStringLiteral("frmGenres"));
        UtilChild editor;
        editor.refuse = true;
        UtilChild newer(QStringLiteral("frmMedia"));
        if (!c.question.isEmpty())
            shell.expectExact(c.question, vbYes);
        c.command();
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(shell.boxes().size(), c.question.isEmpty() ? 0 : 1);
        EXPECT_EQ(shell.statusText(), c.cancelledStatus);
        // Every window is asked before any unloads, so the refusal keeps them all.
        EXPECT_FALSE(newer.isUnloaded());
        EXPECT_FALSE(editor.isUnloaded());
        EXPECT_FALSE(older.isUnloaded());
        EXPECT_TRUE(g_db.isOpen());
        EXPECT_TRUE(g_tblLabels.isOpen());
        EXPECT_EQ(fileBytes(mdb()), before);
        EXPECT_EQ(fileBytes(bak()), backupBytes);
        EXPECT_FALSE(QFileInfo::exists(sibling(".new")));
        EXPECT_EQ(g_iExiting, 0);
        EXPECT_EQ(g_iExitRefused, 0);
        EXPECT_FALSE(shell.isBusy());
        editor.refuse = false;
        editor.unload();
        older.unload();
    }
}

} // namespace
