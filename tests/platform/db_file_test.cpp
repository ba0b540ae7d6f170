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
    // ... and its layout: every keyed table stays stored in key order, so a walk on the key
    // still reads its pages in turn after a compaction.
    for (const QString& file : {path, target}) {
        SCOPED_TRACE(file.toStdString());
        Recordset clustered = (file == path ? a : b)
                                  .openDynaset("SELECT count(*) AS N FROM pragma_table_list "
                                               "WHERE wr = 1 AND schema = 'main'");
        EXPECT_EQ(clustered["N"].toInt(), 19); // all but DBVersion
    }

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

// The open no longer reads the whole file, so a damaged page must still surface as 3049 at
// the first read or write that meets it (and at the check of a table), never as wrong rows
// or a success; the file is left as it was until the repair, which keeps every row.
TEST_F(DbFile, DamagedPagesRaiseTheCorruptErrorWhereTheyAreMetAndRepairKeepsEveryRow) {
    addComposers(2000);
    {
        ScopedTransaction tx(db);
        for (int i = 0; i < 2000; ++i)
            db.execute("INSERT INTO Works (Composer, Title, Genre) VALUES (?, ?, ?)",
                       {QStringLiteral("Composer number %1 with a long name").arg(i % 7),
                        QStringLiteral("Work %1 with a long title to fill pages").arg(i),
                        QStringLiteral("Genre %1").arg(i % 9)});
        tx.commit();
    }
    db.close();
    struct Case {
        const char* page;  // the table or index whose root page is damaged
        const char* table; // the table that holds it
        const char* index; // the index a read walks on
        const char* field; // the composer's name in that table
        bool indexPage;    // an index page: its rows are all still in the table
    };
    const Case cases[] = {
        {"Composers", "Composers", "PrimaryKey", "ComposerName", false},
        {"Works__idxComposerGenre", "Works", "idxComposerGenre", "Composer", true}};
    const QByteArray sound = readAll(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        writeAll(path, sound);
        // A table's rows live in its key's pages: one leaf of them goes, the others stay.
        ASSERT_TRUE(c.indexPage ? vtest::DamageRootPage(path, c.page)
                                : vtest::DamageLastLeafPage(path, c.page));
        const QByteArray damaged = readAll(path);

        Database opened = Database::open(path); // the schema is sound: the open reads no more
        auto errorOf = [](auto act) {
            try {
                act();
                return 0;
            } catch (const Error& e) {
                return e.number();
            }
        };
        // The check reads the table's own pages; an index page is met by the reads below.
        EXPECT_EQ(errorOf([&] { opened.checkTables({c.table}); }),
                  c.indexPage ? 0 : ErrNotADatabase);
        EXPECT_EQ(errorOf([&] { opened.checkTables({"Labels", "DBVersion"}); }), 0);
        Recordset rs = opened.openTable(c.table);
        EXPECT_EQ(errorOf([&] {
                      rs.setIndex(c.index);
                      for (; !rs.eof(); rs.moveNext())
                          rs.field(c.field);
                  }),
                  ErrNotADatabase);
        EXPECT_EQ(errorOf([&] {
                      opened.execute(QStringLiteral("UPDATE %1 SET %2 = 'Composer x' WHERE %2 "
                                                    ">= 'Composer number 1'")
                                         .arg(c.table, c.field));
                  }),
                  ErrNotADatabase);
        EXPECT_FALSE(opened.inTransaction());
        opened.close();
        EXPECT_EQ(readAll(path), damaged); // nothing was written to the damaged file
        EXPECT_FALSE(QFileInfo::exists(path + "-journal"));

        repairDatabase(path, CatalogueSchemaDdl());
        Database repaired = Database::open(path);
        repaired.checkTables({c.table});
        Recordset composers = repaired.openTable("Composers");
        composers.setIndex("PrimaryKey");
        long walked = 0;
        for (; !composers.eof(); composers.moveNext())
            ++walked;
        if (c.indexPage) {
            EXPECT_EQ(walked, 2000);
        } else {
            EXPECT_GT(walked, 1800); // what the damaged leaf held is lost, nothing else
            EXPECT_LT(walked, 2000);
        }
        composers.seek("=", {"COMPOSER NUMBER 1 WITH A LONG NAME"});
        EXPECT_FALSE(composers.noMatch());
        Recordset works = repaired.openTable("Works");
        works.setIndex("idxComposerGenre");
        walked = 0;
        for (; !works.eof(); works.moveNext())
            ++walked;
        EXPECT_EQ(walked, 2000); // both the table and its index are whole again
    }
}

TEST_F(DbFile, RepairWorksUnderAnAccentedFolderAndAFailedOneLeavesTheFileAsItWas) {
    addComposers(400);
    db.close();
    const QString accented = QDir(folder).filePath(QStringLiteral("Aufnahmen Dvořák"));
    ASSERT_TRUE(QDir().mkpath(accented));
    const QString moved = QDir(accented).filePath("Varneth32.mdb");
    ASSERT_TRUE(QFile::rename(path, moved));
    ASSERT_TRUE(vtest::DamageLastLeafPage(moved, "Composers"));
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
    const long kept = repaired.openTable("Composers").recordCount();
    EXPECT_GT(kept, 300); // the rows of every sound page
    EXPECT_LT(kept, 400);
}

} // namespace
