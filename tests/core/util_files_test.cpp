// What the database utilities do to the files around the catalogue: the catalogue's mode and
// owner kept on every file they write, a catalogue that is a symbolic link written through
// the link, a read-only catalogue never replaced, and a full disk told with the room needed,
// before anything is touched.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/DamagedFile.h"
#include "support/ReadOnlyFiles.h"
#include "util_fixture.h"

using namespace utiltest;

namespace {

struct Attributes {
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    bool operator==(const Attributes&) const = default;
};

Attributes attributesOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {mode_t(st.st_mode & 07777), st.st_uid, st.st_gid};
}

std::ostream& operator<<(std::ostream& os, const Attributes& a) {
    return os << std::oct << a.mode << std::dec << " " << a.uid << ":" << a.gid;
}

// The utilities as a collector runs them, each answered Yes and OK throughout.
struct Utility {
    const char* name;
    void (*command)();
    QString question;
};

const Utility kUtilities[] = {
    {"backup", &BackupDatabaseCommand, QStringLiteral("Proceed with backup operation?")},
    {"compact", &CompactDatabaseCommand, {}},
    {"repair", &RepairDatabaseCommand, {}},
    {"restore", &RestoreDatabaseCommand, QStringLiteral("Proceed with restore operation?")},
};

class UtilityFiles : public UtilityFixture {
protected:
    void SetUp() override {
        UtilityFixture::SetUp();
        fillCatalogue(mdb(), {{"Orla Venn"}, {"Quillon"}, 2});
    }

    // Enough labels to fill pages of their own, the last one then damaged.
    void damage(const QString& path) {
        vdb::Database db = vdb::Database::open(path);
        for (int i = 0; i < 300; ++i)
            db.execute(QStringLiteral("INSERT INTO Labels (LabelName) VALUES (?)"),
                       {QStringLiteral("Zz label %1 with a long name").arg(i, 3, 10, QChar(u'0'))});
        db.close();
        ASSERT_TRUE(vtest::DamageLastLeafPage(path, QStringLiteral("Labels")));
    }

    // Opens the catalogue as the start-up does (the repair it offers for a damaged one put
    // off, for the Repair command), then runs the utility to its end, every box answered as
    // a collector who goes ahead would; the catalogue is open again afterwards.
    void run(const Utility& u, bool damaged) {
        if (damaged)
            shell.expect(QStringLiteral("Database is corrupt"), vbCancel);
        OpenDatabaseSession();
        shell.clearRecords();
        if (!u.question.isEmpty())
            shell.expect(u.question, vbYes);
        if (damaged)
            shell.expect(QStringLiteral("The database has been repaired, but some rows"), vbOK);
        shell.expect(QStringLiteral("successfully"), vbOK);
        u.command();
        EXPECT_EQ(shell.pendingExpectations(), 0);
        shell.clearRecords();
        EXPECT_TRUE(g_db.isOpen());
    }
};

TEST_F(UtilityFiles, EveryFileTheUtilitiesWriteKeepsTheCataloguesModeAndOwner) {
    for (const Utility& u : kUtilities) {
        SCOPED_TRACE(u.name);
        const bool repair = QByteArray(u.name) == "repair";
        QFile::remove(bak());
        if (QByteArray(u.name) == "restore") {
            ASSERT_TRUE(QFile::copy(mdb(), bak()));
        }
        if (repair)
            damage(mdb());
        // A catalogue kept from other users, and owned by another user than the process
        // (where the process may give files away).
        ASSERT_EQ(::chmod(QFile::encodeName(mdb()).constData(), 0600), 0);
        const bool ownerSet = ::chown(QFile::encodeName(mdb()).constData(), 4321, 4321) == 0;
        const Attributes before = attributesOf(mdb());
        run(u, repair);
        EXPECT_EQ(attributesOf(mdb()), before);
        if (QByteArray(u.name) != "restore") {
            EXPECT_EQ(attributesOf(bak()), before);
        }
        if (repair) {
            const QString damagedCopy = catalogue.folder() + QStringLiteral("/Varneth32.damaged");
            EXPECT_EQ(attributesOf(damagedCopy), before);
            QFile::remove(damagedCopy);
        }
        if (ownerSet) {
            EXPECT_EQ(attributesOf(mdb()).uid, uid_t(4321));
        }
        CloseDatabaseSession();
    }
}

TEST_F(UtilityFiles, ACatalogueThatIsASymbolicLinkIsWrittenThroughTheLink) {
    // The catalogue lives in a folder of its own; the program's folder holds a link to it.
    ASSERT_TRUE(QDir(catalogue.folder()).mkdir(QStringLiteral("data")));
    const QString real = catalogue.folder() + QStringLiteral("/data/Varneth32.mdb");
    ASSERT_TRUE(QFile::rename(mdb(), real));
    ASSERT_TRUE(QFile::link(QStringLiteral("data/Varneth32.mdb"), mdb()));
    for (const Utility& u : kUtilities) {
        SCOPED_TRACE(u.name);
        const bool repair = QByteArray(u.name) == "repair";
        if (QByteArray(u.name) == "restore") {
            // A backup with one label more, so the restore is seen in the link's target.
            QFile::remove(bak());
            ASSERT_TRUE(QFile::copy(real, bak()));
            fillCatalogue(bak(), {{}, {"Restored label"}, 0});
        }
        if (repair)
            damage(real);
        run(u, repair);
        CloseDatabaseSession();
        const QFileInfo link(mdb());
        EXPECT_TRUE(link.isSymLink());
        EXPECT_EQ(link.canonicalFilePath(), QFileInfo(real).canonicalFilePath());
        EXPECT_TRUE(IsUsableCatalogue(real));
    }
    vdb::Database db = vdb::Database::open(real, vdb::OpenMode::ReadOnly);
    EXPECT_EQ(db.openDynaset(QStringLiteral("SELECT count(*) AS n FROM Labels WHERE LabelName = ?"),
                             {vdb::Value(QStringLiteral("Restored label"))})
                  .field(QStringLiteral("n"))
                  .toInt(),
              1);
}

TEST_F(UtilityFiles, ACatalogueThatOpenedReadOnlyIsNeverReplaced) {
    ASSERT_TRUE(QFile::copy(mdb(), bak()));
    fillCatalogue(bak(), {{}, {"Restored label"}, 0});
    vtest::ReadOnlyFiles files(mdb());
    platform::setFileOps(&files);
    shell.expect(QStringLiteral("opened for reading only"), vbOK);
    ASSERT_TRUE(OpenDatabaseSession());
    const QByteArray before = fileBytes(mdb());
    const QByteArray backupBefore = fileBytes(bak());
    for (const Utility& u : kUtilities) {
        if (QByteArray(u.name) == "backup")
            continue; // it only reads the catalogue
        SCOPED_TRACE(u.name);
        shell.clearRecords();
        if (!u.question.isEmpty())
            shell.expect(u.question, vbYes);
        shell.expect(QStringLiteral("The database file cannot be written, so it has been left as "
                                    "it is."),
                     vbOK);
        u.command();
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(fileBytes(mdb()), before);
        EXPECT_EQ(fileBytes(bak()), backupBefore);
        EXPECT_TRUE(g_db.isOpen());
        EXPECT_TRUE(g_db.isReadOnly());
    }
}

// A disk without room for what a utility writes: each refuses before it writes anything,
// saying how much room it needs.
class NoRoom : public platform::DiskFileOps {
public:
    qint64 freeSpace(const QString&) const override { return 1000; }
};

TEST_F(UtilityFiles, EachUtilityChecksTheRoomItNeedsBeforeItStarts) {
    ASSERT_TRUE(QFile::copy(mdb(), bak()));
    openAsAtStartup();
    const qint64 length = QFileInfo(mdb()).size();
    const QStringList filesBefore = QDir(catalogue.folder()).entryList(QDir::Files);
    const QByteArray before = fileBytes(mdb());
    NoRoom files;
    platform::setFileOps(&files);
    for (const Utility& u : kUtilities) {
        SCOPED_TRACE(u.name);
        const qint64 needed =
            QByteArray(u.name) == "compact" || QByteArray(u.name) == "repair" ? 2 * length : length;
        if (!u.question.isEmpty())
            shell.expect(u.question, vbYes);
        shell.expect(QStringLiteral("There is not enough room on the disk. This needs ") +
                         platform::sizeText(needed) + QStringLiteral(" free and only ") +
                         platform::sizeText(1000) +
                         QStringLiteral(" is free. Make room on the disk and try again."),
                     vbOK);
        u.command();
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(fileBytes(mdb()), before);
        EXPECT_EQ(QDir(catalogue.folder()).entryList(QDir::Files), filesBefore);
        EXPECT_TRUE(g_db.isOpen());
        shell.clearRecords();
    }
}

// A real full disk: a small file system of its own holds the catalogue. The free-space
// check is kept out of the way, so the writes themselves meet the full disk.
class SmallDisk : public UtilityFiles {
protected:
    void SetUp() override {
        UtilityFiles::SetUp();
        m_mount = catalogue.folder() + QStringLiteral("/disk");
        QDir().mkpath(m_mount);
        if (::mount("tmpfs", QFile::encodeName(m_mount).constData(), "tmpfs", 0, "size=2m") != 0)
            GTEST_SKIP() << "no small file system can be mounted here";
        m_mounted = true;
        const QString path = m_mount + QStringLiteral("/Varneth32.mdb");
        ASSERT_TRUE(QFile::copy(mdb(), path));
        shell.setProgramFolder(m_mount);
        platform::setFileOps(&m_files);
    }
    void TearDown() override {
        UtilityFiles::TearDown();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
    }
    QString path() const { return m_mount + QStringLiteral("/Varneth32.mdb"); }
    // Fills the disk, leaving about room bytes.
    void fillDisk(qint64 room) {
        QFile filler(m_mount + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        const qint64 free = platform::DiskFileOps().freeSpace(m_mount);
        for (qint64 n = 0; n + room < free && filler.write(block) == block.size(); n += 4096)
            ;
    }

    class UnknownRoom : public platform::DiskFileOps {
    public:
        qint64 freeSpace(const QString&) const override { return -1; }
    } m_files;
    QString m_mount;
    bool m_mounted = false;
};

TEST_F(SmallDisk, AFullDiskIsToldAsSuchAndLeavesNothingBehind) {
    openAsAtStartup();
    fillDisk(QFileInfo(path()).size() / 2);
    const QByteArray before = fileBytes(path());
    const QStringList filesBefore = QDir(m_mount).entryList(QDir::Files);
    for (const Utility& u : kUtilities) {
        if (QByteArray(u.name) == "restore")
            continue; // there is no backup on this disk to restore from
        SCOPED_TRACE(u.name);
        if (!u.question.isEmpty())
            shell.expect(u.question, vbYes);
        shell.expect(QStringLiteral("There is not enough room on the disk"), vbOK);
        u.command();
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(fileBytes(path()), before);
        EXPECT_EQ(QDir(m_mount).entryList(QDir::Files), filesBefore);
        EXPECT_TRUE(g_db.isOpen());
        shell.clearRecords();
    }
    // A save that needs more room than there is says so, and keeps nothing of itself.
    fillDisk(0);
    try {
        vdb::ScopedTransaction trans(g_db);
        for (int i = 0; i < 20000; ++i)
            g_db.execute(QStringLiteral("INSERT INTO Labels (LabelName) VALUES (?)"),
                         {QStringLiteral("A label long enough to fill the disk %1").arg(i)});
        trans.commit();
        ADD_FAILURE() << "the disk did not fill";
    } catch (const vdb::Error& e) {
        EXPECT_EQ(e.number(), vdb::ErrDiskFull);
        EXPECT_TRUE(
            e.description().startsWith(QStringLiteral("There is not enough room on the "
                                                      "disk, so nothing has been changed.")));
    }
    CloseDatabaseSession();
    EXPECT_EQ(fileBytes(path()), before);
}

} // namespace
