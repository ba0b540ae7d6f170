// Opening files that are not catalogues, compaction and repair.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/CatalogueSchema.h"
#include "support/CatalogueFixture.h"
#include "support/DamagedFile.h"

using namespace vdb;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

int openError(const QString& path, OpenMode mode = OpenMode::ReadWrite) {
    try {
        Database db = Database::open(path, mode);
        return 0;
    } catch (const Error& e) {
        return e.number();
    }
}

class DbFile : public vtest::CatalogueFixture {
protected:
    void addComposers(int n) {
        ScopedTransaction tx(db);
        Recordset rs = db.openTable("Composers");
        for (int i = 0; i < n; ++i) {
            rs.addNew();
            rs.setField("ComposerName",
                        QStringLiteral("Composer number %1 with a long name").arg(i));
            rs.setField("BornCity", QStringLiteral("City %1").arg(i % 50));
            rs.update();
        }
        tx.commit();
    }
};

// A file that is not a database used to be at risk of being taken over as a new one.
TEST_F(DbFile, NonCatalogueFilesAreRefusedAndLeftByteForByte) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int error;
    };
    QByteArray header = readAll(path).left(100); // a database header over a damaged body
    header += QByteArray(4000, '\x5a');
    const QList<Case> cases = {
        {"text.mdb", QByteArray("This is a letter, not a catalogue.\n").repeated(200),
         ErrNotADatabase},
        {"empty.mdb", QByteArray(), ErrNotADatabase},
        {"damaged.mdb", header, ErrNotADatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = QDir(folder).filePath(c.name);
        writeAll(p, c.bytes);
        EXPECT_EQ(openError(p), c.error);
        EXPECT_EQ(openError(p, OpenMode::ReadOnly), c.error);
        EXPECT_FALSE(isCatalogueFile(p));
        EXPECT_EQ(readAll(p), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(p + "-journal"));
    }
    const QString missing = QDir(folder).filePath("missing.mdb");
    EXPECT_EQ(openError(missing), ErrFileMissing);
    EXPECT_FALSE(QFileInfo::exists(missing)); // opening never creates a file
}

// Another process writing the file at that moment: the open reports the file in use.
TEST_F(DbFile, FileLockedByAnotherWriterIsInUse) {
    db.close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(openError(path), ErrFileInUse);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(openError(path), 0);
}

TEST_F(DbFile, CompactedCopyOpensWithTheSameRows) {
    addComposers(300);
    db.execute("DELETE FROM Composers WHERE BornCity = ?", {"City 7"});
    db.close();
    const QString target = QDir(folder).filePath("Varneth32.new");
    compactDatabase(path, target);
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(isCatalogueFile(target));

    Database a = Database::open(path, OpenMode::ReadOnly);
    Database b = Database::open(target, OpenMode::ReadOnly);
    Recordset ra = a.openTable("Composers");
    Recordset rb = b.openTable("Composers");
    ra.setIndex("PrimaryKey");
    rb.setIndex("PrimaryKey");
    EXPECT_EQ(ra.recordCount(), 294);
    EXPECT_EQ(rb.recordCount(), ra.recordCount());
    for (; !ra.eof(); ra.moveNext(), rb.moveNext()) {
        ASSERT_FALSE(rb.eof());
        EXPECT_EQ(rb["ComposerName"].toString(), ra["ComposerName"].toString());
    }
    EXPECT_TRUE(rb.eof());
    // The copy keeps its case-blind keys.
    rb.seek("=", {"COMPOSER NUMBER 12 WITH A LONG NAME"});
    EXPECT_FALSE(rb.noMatch());

    // A target that exists is never overwritten, and a failed compaction leaves no file.
    EXPECT_THROW(compactDatabase(path, target), Error);
    const QString text = QDir(folder).filePath("text.mdb");
    writeAll(text, "not a database at all, just some words");
    const QString target2 = QDir(folder).filePath("text.new");
    EXPECT_THROW(compactDatabase(text, target2), Error);
    EXPECT_FALSE(QFileInfo::exists(target2));
}

TEST_F(DbFile, RepairRebuildsADamagedFileFromWhatCanBeRead) {
    addComposers(2000);
    db.close();
    QByteArray bytes = readAll(path);
    const int page = 4096;
    // Damage one page in the second half of the file, where the composers' pages lie.
    const qsizetype at = (bytes.size() / page) * 3 / 4 * page;
    for (int i = 0; i < page; ++i)
        bytes[at + i] = char(0xa5);
    writeAll(path, bytes);

    // The sound file stays as it was when repair finds nothing to mend.
    const QString sound = QDir(folder).filePath("sound.mdb");
    ASSERT_TRUE(vtest::RunCatalogueTool(sound));
    const QByteArray soundBytes = readAll(sound);
    repairDatabase(sound, CatalogueSchemaDdl());
    EXPECT_EQ(readAll(sound), soundBytes);

    repairDatabase(path, CatalogueSchemaDdl());
    EXPECT_NE(readAll(path), bytes); // the damage was found and the file rebuilt
    EXPECT_TRUE(isCatalogueFile(path));
    Database repaired = Database::open(path);
    Recordset rs = repaired.openTable("Composers");
    rs.setIndex("PrimaryKey");
    long walked = 0;
    for (; !rs.eof(); rs.moveNext())
        ++walked;
    EXPECT_GT(walked, 1000);
    EXPECT_LE(walked, 2000);
    EXPECT_EQ(walked, rs.recordCount());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("Varneth32.repair")));

    // A file that cannot be read at all is left alone.
    const QString text = QDir(folder).filePath("text.mdb");
    writeAll(text, QByteArray(8192, 'q'));
    EXPECT_THROW(repairDatabase(text, CatalogueSchemaDdl()), Error);
    EXPECT_EQ(readAll(text), QByteArray(8192, 'q'));
}

// A damaged index page used to open as sound, so the repair was never offered and the
// damage surfaced later in the middle of a window's work.
TEST_F(DbFile, DamagedIndexPageIsFoundAtTheOpenAndRepairKeepsEveryRow) {
    addComposers(2000);
    db.close();
    ASSERT_TRUE(vtest::DamageIndexPage(path, "Composers__PrimaryKey"));
    const QByteArray damaged = readAll(path);

    EXPECT_EQ(openError(path), ErrNotADatabase);
    EXPECT_EQ(readAll(path), damaged); // the check only reads
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));

    repairDatabase(path, CatalogueSchemaDdl());
    Database repaired = Database::open(path);
    Recordset rs = repaired.openTable("Composers");
    rs.setIndex("PrimaryKey");
    EXPECT_EQ(rs.recordCount(), 2000);
    long walked = 0;
    for (; !rs.eof(); rs.moveNext())
        ++walked;
    EXPECT_EQ(walked, 2000); // the index is whole again
    rs.seek("=", {"COMPOSER NUMBER 1999 WITH A LONG NAME"});
    EXPECT_FALSE(rs.noMatch());
}

TEST_F(DbFile, RepairWorksUnderAnAccentedFolderAndAFailedOneLeavesTheFileAsItWas) {
    addComposers(50);
    db.close();
    const QString accented = QDir(folder).filePath(QStringLiteral("Aufnahmen Dvořák"));
    ASSERT_TRUE(QDir().mkpath(accented));
    const QString moved = QDir(accented).filePath("Varneth32.mdb");
    ASSERT_TRUE(QFile::rename(path, moved));
    ASSERT_TRUE(vtest::DamageIndexPage(moved, "Composers__PrimaryKey"));
    const QByteArray damaged = readAll(moved);

    // The rebuilt copy cannot be made where it belongs: the damaged file stays untouched.
    const QString repairName = QDir(accented).filePath("Varneth32.repair");
    ASSERT_TRUE(QDir().mkpath(repairName));
    EXPECT_THROW(repairDatabase(moved, CatalogueSchemaDdl()), Error);
    EXPECT_EQ(readAll(moved), damaged);
    ASSERT_TRUE(QDir().rmdir(repairName));

    repairDatabase(moved, CatalogueSchemaDdl());
    EXPECT_FALSE(QFileInfo::exists(repairName));
    Database repaired = Database::open(moved);
    EXPECT_EQ(repaired.openTable("Composers").recordCount(), 50);
}

} // namespace
