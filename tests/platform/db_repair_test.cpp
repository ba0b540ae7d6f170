// The repair of damaged catalogue files: every row that can still be read is kept, the
// damaged file is kept beside the catalogue, and the stored schema is never run.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/CatalogueSchema.h"
#include "support/CatalogueFixture.h"
#include "support/DamagedFile.h"

using namespace vdb;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString recordingId(int i) {
    return QStringLiteral("CD-%1").arg(i, 5, 10, QChar(u'0'));
}

class DbRepair : public vtest::CatalogueFixture {
protected:
    static constexpr int kRecordings = 4500;
    static constexpr int kLabels = 12;
    static constexpr int kWorks = 600;

    void SetUp() override {
        CatalogueFixture::SetUp();
        ScopedTransaction tx(db);
        for (int i = 0; i < kLabels; ++i)
            db.execute("INSERT INTO Labels (LabelName, RecordCo) VALUES (?, ?)",
                       {QStringLiteral("Label %1").arg(i), "Company"});
        for (int i = 0; i < kWorks; ++i)
            db.execute("INSERT INTO Works (Composer, Title, Genre) VALUES (?, ?, ?)",
                       {QStringLiteral("Composer %1").arg(i % 40),
                        QStringLiteral("Sonata no. %1").arg(i), i % 3 ? Value("Sonata") : Value()});
        for (int i = 0; i < kRecordings; ++i)
            db.execute("INSERT INTO Recordings (Label, ID, Title, NumUnits, Price) VALUES "
                       "(?, ?, ?, ?, ?)",
                       {QStringLiteral("Label %1").arg(i % kLabels), recordingId(i),
                        QStringLiteral("Symphonies and overtures, volume %1").arg(i), 1 + i % 3,
                        Currency::fromCents(1299)});
        tx.commit();
        db.close();
    }

    // The rows of a table an ordinary reader finds in the repaired file, walked by its key.
    QStringList recordingIds(const QString& file) {
        QStringList ids;
        Database repaired = Database::open(file);
        Recordset rs = repaired.openTable("Recordings");
        rs.setIndex("PrimaryKey");
        for (; !rs.eof(); rs.moveNext())
            ids << rs["ID"].toString();
        return ids;
    }
    long rowsOf(const QString& file, const QString& table) {
        Database d = Database::open(file, OpenMode::ReadOnly);
        return d.openTable(table).recordCount();
    }

    // What hangs off the works and recordings, in tables stored in their keys with indexes of
    // their own, some of the same shape as their table's rows: a cut or a hole takes part of
    // each, and leaves pages of one that could be read as the other's.
    void addDetails() {
        Database d = Database::open(path);
        ScopedTransaction tx(d);
        for (int i = 0; i < kWorks; ++i)
            for (const char* instrument : {"Violin", "Piano", "Cello"})
                d.execute("INSERT INTO WorkScore (Composer, WorkTitle, Instrument, Role) VALUES "
                          "(?, ?, ?, ?)",
                          {QStringLiteral("Composer %1").arg(i % 40),
                           QStringLiteral("Sonata no. %1").arg(i), instrument, "Solo"});
        for (int i = 0; i < kRecordings; ++i) {
            const QString label = QStringLiteral("Label %1").arg(i % kLabels);
            for (int w = 1; w <= 2; ++w) {
                d.execute("INSERT INTO RecordingSelections (Label, ID, WorkSequence, Composer, "
                          "Title) VALUES (?, ?, ?, ?, ?)",
                          {label, recordingId(i), w, QStringLiteral("Composer %1").arg(i % 40),
                           QStringLiteral("Sonata no. %1").arg(i % kWorks)});
                for (int m = 1; m <= 3; ++m)
                    d.execute("INSERT INTO RecordingMvtTimes (Label, ID, WorkSequence, "
                              "RecMvtSeq, MvtSequence, Indent, Time) VALUES (?, ?, ?, ?, ?, 0, "
                              "300)",
                              {label, recordingId(i), w, m, m});
                const QString artist = QStringLiteral("Artist %1").arg((2 * i + w) % 500);
                const char* instrument = w == 1 ? "Violin" : "Piano";
                d.execute("INSERT INTO RecordingArtists (Label, ID, Seq, ArtistName, Instrument, "
                          "Role) VALUES (?, ?, ?, ?, ?, ?)",
                          {label, recordingId(i), w, artist, instrument,
                           w == 1 ? Value("Solo") : Value()});
                d.execute("INSERT INTO RecordingArtistSelections (Label, ID, Seq, WorkSequence, "
                          "ArtistName, Instrument, Composer, Title) VALUES (?, ?, ?, ?, ?, ?, ?, "
                          "?)",
                          {label, recordingId(i), w, w, artist, instrument,
                           QStringLiteral("Composer %1").arg(i % 40),
                           QStringLiteral("Sonata no. %1").arg(i % kWorks)});
            }
            if (i % 10 == 0)
                d.execute("INSERT INTO RecordingNotes (Label, ID, Title, Notes) VALUES (?, ?, ?, "
                          "?)",
                          {label, recordingId(i), "Booklet",
                           QStringLiteral("Recorded in the old church. ").repeated(8)});
        }
        tx.commit();
    }

    // The rows of every table of the file, as an ordinary reader counts them.
    QMap<QString, long> rowsOfEveryTable(const QString& file) {
        QMap<QString, long> rows;
        for (const QString& t : CatalogueTableNames())
            rows[t] = rowsOf(file, t);
        return rows;
    }

    // Checks the repair's account against what the file held before it was damaged: every
    // table that lost rows is named with the rows it kept and a count that holds (exact, or
    // bounds the true number lies within and an estimate near it), and no table that lost
    // none.
    void expectTrueAccount(const RepairReport& report, const QMap<QString, long>& before,
                           const QStringList& exact = {}) {
        const QMap<QString, long> after = rowsOfEveryTable(path);
        for (const QString& t : before.keys()) {
            SCOPED_TRACE(t.toStdString());
            const long lost = before[t] - after[t];
            const auto loss = std::find_if(report.losses.begin(), report.losses.end(),
                                           [&](const RepairLoss& l) { return l.table == t; });
            if (lost == 0) {
                EXPECT_EQ(loss, report.losses.end());
                continue;
            }
            ASSERT_NE(loss, report.losses.end());
            EXPECT_EQ(loss->kept, after[t]);
            EXPECT_LE(loss->atLeast, lost);
            EXPECT_GE(loss->atMost, lost); // the header still tells how large the file was
            if (loss->exact() || exact.contains(t)) {
                EXPECT_TRUE(loss->exact());
                EXPECT_EQ(loss->lost, lost);
            } else {
                // The estimate, from how full the tree's other pages are, is near the truth.
                EXPECT_GE(loss->lost, loss->atLeast);
                EXPECT_LE(loss->lost, loss->atMost);
                EXPECT_NEAR(loss->lost, lost, lost / 2);
            }
        }
    }
};

// With one table page damaged the repair once kept a few hundred of 4,500 rows, silently,
// and overwrote the damaged file.
TEST_F(DbRepair, EveryReadableRowIsKeptAndTheLossIsReportedPerTable) {
    struct Case {
        const char* name;
        QString pageType; // the kind of Recordings page zeroed; empty: a Works index's root
    };
    const QList<Case> cases = {
        {"a table leaf page", "leaf"}, {"an interior page", "internal"}, {"an index page", ""}};
    const bool clustered = vtest::IsClustered(path, "Recordings");
    const QByteArray sound = readAll(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sound);
        }
        for (const QString& stale : QDir(folder).entryList({"*.damaged*"}))
            QFile::remove(QDir(folder).filePath(stale));
        // The independent count: what each page held, from the engine's own statistics.
        long lost = 0;
        if (c.pageType.isEmpty()) {
            ASSERT_TRUE(vtest::DamageIndexPage(path, "Works__idxComposerGenre"));
        } else {
            const QList<vtest::PageInfo> pages = vtest::PagesOf(path, "Recordings");
            QList<vtest::PageInfo> ofType;
            for (const vtest::PageInfo& p : pages)
                if (p.type == c.pageType)
                    ofType << p;
            ASSERT_FALSE(ofType.isEmpty());
            const vtest::PageInfo victim = ofType[ofType.size() / 2];
            // A table clustered on its key holds rows in its interior pages too.
            lost = c.pageType == "leaf" || clustered ? victim.cells : 0;
            ASSERT_TRUE(vtest::ZeroPage(path, victim.page));
        }
        const QByteArray damaged = readAll(path);

        const RepairReport report = repairDatabase(path, CatalogueSchemaDdl());
        EXPECT_TRUE(report.rebuilt);
        const QStringList ids = recordingIds(path);
        EXPECT_EQ(ids.size(), kRecordings - lost);
        EXPECT_EQ(QStringList(ids).removeDuplicates(), 0);
        EXPECT_EQ(rowsOf(path, "Labels"), kLabels);
        EXPECT_EQ(rowsOf(path, "Works"), kWorks);
        EXPECT_EQ(rowsOf(path, "DBVersion"), 1);
        if (lost == 0) {
            EXPECT_TRUE(report.losses.isEmpty());
        } else {
            ASSERT_EQ(report.losses.size(), 1);
            EXPECT_EQ(report.losses[0].table, "Recordings");
            EXPECT_EQ(report.losses[0].kept, kRecordings - lost);
            // A lost leaf of a table clustered on its key, with no index beside it, held a
            // number of rows the file only bounds: one at least, no more than a page holds.
            // A lost interior page had one row fewer than the leaves found below it.
            const RepairLoss& loss = report.losses[0];
            EXPECT_EQ(loss.exact(), !clustered || c.pageType == "internal");
            EXPECT_LE(loss.atLeast, lost);
            EXPECT_GE(loss.atMost, lost);
            if (loss.exact())
                EXPECT_EQ(loss.lost, lost);
            else
                EXPECT_NEAR(loss.lost, lost, lost / 2); // the estimate, from the other pages
        }
        // The kept rows are whole: a field beyond the key reads back as it was written.
        Database repaired = Database::open(path);
        Recordset rs = repaired.openTable("Recordings");
        rs.setIndex("PrimaryKey");
        // A recording the repair kept, sought under its own label.
        int kept = 0;
        while (kept < kRecordings && !ids.contains(recordingId(kept)))
            ++kept;
        rs.seek("=", {QStringLiteral("Label %1").arg(kept % kLabels), recordingId(kept)});
        ASSERT_FALSE(rs.noMatch());
        EXPECT_EQ(rs["Price"].toCurrency(), Currency::fromCents(1299));
        EXPECT_TRUE(rs["Title"].toString().startsWith("Symphonies and overtures"));
        repaired.close();

        EXPECT_EQ(report.damagedCopy, QDir(folder).filePath("Varneth32.damaged"));
        EXPECT_EQ(readAll(report.damagedCopy), damaged);
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("Varneth32.repair")));
    }
}

// A failed sector garbles part of a page and leaves its header: the rows of the readable part
// are kept, and the page's own count of rows tells exactly how many were lost.
TEST_F(DbRepair, APartlyDamagedPageKeepsItsReadableRowsAndCountsTheRest) {
    const QList<vtest::PageInfo> pages = vtest::PagesOf(path, "Recordings");
    QList<vtest::PageInfo> leaves;
    for (const vtest::PageInfo& p : pages)
        if (p.type == "leaf")
            leaves << p;
    ASSERT_GT(leaves.size(), 2);
    const vtest::PageInfo victim = leaves[leaves.size() / 2];
    ASSERT_TRUE(vtest::GarblePageEnd(path, victim.page));

    const RepairReport report = repairDatabase(path, CatalogueSchemaDdl());
    const long kept = long(recordingIds(path).size());
    EXPECT_LT(kept, kRecordings);
    EXPECT_GT(kept, kRecordings - victim.cells); // the readable half of the page is kept
    ASSERT_EQ(report.losses.size(), 1);
    EXPECT_EQ(report.losses[0].table, "Recordings");
    EXPECT_EQ(report.losses[0].kept, kept);
    EXPECT_EQ(report.losses[0].lost, kRecordings - kept);
}

// The first page holds the file's header and the start of its schema: with it lost, the
// rest of the schema, or else the shape of the rows, still tells which pages hold which table.
TEST_F(DbRepair, TheFirstPageLostStillKeepsEveryRow) {
    {
        // Composers and artists have rows of one shape: only the schema tells them apart.
        Database d = Database::open(path);
        ScopedTransaction tx(d);
        for (int i = 0; i < 300; ++i)
            d.execute("INSERT INTO Composers (ComposerName) VALUES (?)",
                      {QStringLiteral("Composer %1").arg(i)});
        tx.commit();
    }
    ASSERT_TRUE(vtest::ZeroPage(path, 1));
    const RepairReport report = repairDatabase(path, CatalogueSchemaDdl());
    EXPECT_TRUE(report.rebuilt);
    EXPECT_EQ(recordingIds(path).size(), kRecordings);
    EXPECT_EQ(rowsOf(path, "Works"), kWorks);
    EXPECT_EQ(rowsOf(path, "Labels"), kLabels);
    EXPECT_EQ(rowsOf(path, "DBVersion"), 1);
    EXPECT_EQ(rowsOf(path, "Composers"), 300);
    EXPECT_EQ(rowsOf(path, "Artists"), 0);
    EXPECT_TRUE(report.losses.isEmpty());
}

// A file whose end was cut off in the middle of a page (a copy that stopped) was once refused
// whole, while the same cut at a page boundary gave back most of its rows.
TEST_F(DbRepair, AFileCutShortMidPageIsRepairedFromItsWholePages) {
    const QByteArray whole = readAll(path);
    const int pageSize = (uchar(whole[16]) << 8) | uchar(whole[17]);
    const qsizetype cut = whole.size() / 2 / pageSize * pageSize;
    long keptAtBoundary = -1;
    for (const qsizetype extra : {qsizetype(0), qsizetype(123)}) {
        SCOPED_TRACE(extra);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(whole.left(cut + extra));
        }
        const RepairReport report = repairDatabase(path, CatalogueSchemaDdl());
        EXPECT_TRUE(report.rebuilt);
        const long kept = long(recordingIds(path).size());
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, kRecordings);
        if (extra == 0)
            keptAtBoundary = kept;
        else
            EXPECT_EQ(kept, keptAtBoundary);
    }
}

// The account of a repair names every table that lost rows, with the number it lost or, where
// no sound part of the file tells it, an unknown number; never a smaller count taken from an
// index damaged with the rows. A cut through the middle of the file once named two tables of
// the six that lost rows.
TEST_F(DbRepair, TheAccountNamesEveryTableThatLostRowsAndNoOther) {
    {
        // Tables stored in their keys with indexes of their own, as a recording's rows are.
        Database d = Database::open(path);
        ScopedTransaction tx(d);
        for (int i = 0; i < kRecordings; ++i)
            for (int w = 1; w <= 2; ++w) {
                d.execute("INSERT INTO RecordingSelections (Label, ID, WorkSequence, Composer, "
                          "Title) VALUES (?, ?, ?, ?, ?)",
                          {QStringLiteral("Label %1").arg(i % kLabels), recordingId(i), w,
                           QStringLiteral("Composer %1").arg(i % 40),
                           QStringLiteral("Sonata no. %1").arg(i % kWorks)});
                for (int m = 1; m <= 3; ++m)
                    d.execute(
                        "INSERT INTO RecordingMvtTimes (Label, ID, WorkSequence, RecMvtSeq, "
                        "MvtSequence, Indent, Time) VALUES (?, ?, ?, ?, ?, 0, 300)",
                        {QStringLiteral("Label %1").arg(i % kLabels), recordingId(i), w, m, m});
            }
        tx.commit();
    }
    static const QStringList tables = {
        "Labels", "Works", "Recordings", "DBVersion", "RecordingSelections", "RecordingMvtTimes"};
    QMap<QString, long> before;
    for (const QString& t : tables)
        before[t] = rowsOf(path, t);
    const QByteArray whole = readAll(path);
    const int pageSize = (uchar(whole[16]) << 8) | uchar(whole[17]);
    for (const int part : {2, 3}) {
        SCOPED_TRACE(part);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(whole.left(whole.size() * (part - 1) / part / pageSize * pageSize));
        }
        const RepairReport report = repairDatabase(path, CatalogueSchemaDdl());
        ASSERT_TRUE(report.rebuilt);
        for (const QString& t : tables) {
            SCOPED_TRACE(t.toStdString());
            const long kept = rowsOf(path, t);
            const auto loss = std::find_if(report.losses.begin(), report.losses.end(),
                                           [&](const RepairLoss& l) { return l.table == t; });
            if (kept == before[t]) {
                EXPECT_EQ(loss, report.losses.end());
                continue;
            }
            ASSERT_NE(loss, report.losses.end());
            EXPECT_EQ(loss->kept, kept);
            EXPECT_LE(loss->atLeast, before[t] - kept);
            EXPECT_GE(loss->atMost, before[t] - kept);
            if (loss->exact()) {
                EXPECT_EQ(loss->lost, before[t] - kept);
            }
        }
    }
}

// The account against what the damaged file's pages held, for the damage a failing disk or
// a stopped copy leaves. It once named two tables of six after a cut, counted 1,504 movement
// times lost where 1,689 were, and counted from an index lost with the rows.
TEST_F(DbRepair, EachDamageIsCountedPerTableAgainstTheRowsTheFileHeld) {
    addDetails();
    const QMap<QString, long> before = rowsOfEveryTable(path);
    const QByteArray whole = readAll(path);
    const int pageSize = (uchar(whole[16]) << 8) | uchar(whole[17]);
    const qsizetype half = whole.size() / 2 / pageSize * pageSize;
    ASSERT_GT(whole.size(), 3 << 20); // room for a hole of a megabyte with pages either side
    const auto middlePage = [&](const QString& tree, const QString& type) {
        QList<vtest::PageInfo> ofType;
        for (const vtest::PageInfo& p : vtest::PagesOf(path, tree))
            if (p.type == type)
                ofType << p;
        return ofType.isEmpty() ? 0 : ofType[ofType.size() / 2].page;
    };
    const int leaf = middlePage("RecordingMvtTimes", "leaf");
    const int interior = middlePage("RecordingSelections", "internal");
    ASSERT_GT(leaf, 0);
    ASSERT_GT(interior, 0);
    const auto zeroed = [&](qsizetype from, qsizetype length) {
        QByteArray bytes = whole;
        bytes.replace(from, length, QByteArray(length, '\0'));
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList exact; // tables whose other trees were left whole tell their loss exactly
    };
    const QList<Case> cases = {
        {"cut at a page boundary", whole.left(half), {}},
        {"cut in the middle of a page", whole.left(half + 123), {}},
        {"a zeroed hole of a megabyte", zeroed(half - (512 << 10), 1 << 20), {}},
        {"one zeroed leaf",
         zeroed(qsizetype(leaf - 1) * pageSize, pageSize),
         {"RecordingMvtTimes"}},
        {"a zeroed interior page",
         zeroed(qsizetype(interior - 1) * pageSize, pageSize),
         {"RecordingSelections"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        const RepairReport report = repairDatabase(path, CatalogueSchemaDdl());
        ASSERT_TRUE(report.rebuilt);
        expectTrueAccount(report, before, c.exact);
        EXPECT_FALSE(report.losses.isEmpty());
    }
}

// An index of a work's scoring holds the same four texts as the table's rows, in another
// order: with the interior pages of both lost, the index's pages were once taken for rows
// (an instrument as the composer), and the count of what was lost came from them.
TEST_F(DbRepair, PagesOfAnIndexCutOffFromItsTreeAreNeverTakenForRows) {
    addDetails();
    const QMap<QString, long> before = rowsOfEveryTable(path);
    for (const char* tree : {"WorkScore", "WorkScore__idxInstrument"}) {
        bool zeroed = false;
        for (const vtest::PageInfo& p : vtest::PagesOf(path, tree))
            if (p.type == "internal")
                zeroed = vtest::ZeroPage(path, p.page);
        ASSERT_TRUE(zeroed) << tree;
    }
    const RepairReport report = repairDatabase(path, CatalogueSchemaDdl());
    ASSERT_TRUE(report.rebuilt);
    expectTrueAccount(report, before);
    Database repaired = Database::open(path, OpenMode::ReadOnly);
    long rows = 0;
    for (Recordset rs = repaired.openTable("WorkScore"); !rs.eof(); rs.moveNext(), ++rows) {
        EXPECT_TRUE(rs["Composer"].toString().startsWith("Composer ")) << rows;
        EXPECT_TRUE(rs["WorkTitle"].toString().startsWith("Sonata no. ")) << rows;
    }
    // The leaves of the table were kept: only the rows of its interior page are gone.
    EXPECT_GT(rows, before["WorkScore"] * 9 / 10);
    EXPECT_LT(rows, before["WorkScore"]);
}

TEST_F(DbRepair, TheDamagedFileKeptByAnEarlierRepairIsNeverOverwritten) {
    QByteArray first, second;
    for (QByteArray* kept : {&first, &second}) {
        const QList<vtest::PageInfo> pages = vtest::PagesOf(path, "Recordings");
        ASSERT_GT(pages.size(), 3);
        ASSERT_TRUE(vtest::ZeroPage(path, pages[pages.size() / 2].page));
        *kept = readAll(path);
        repairDatabase(path, CatalogueSchemaDdl());
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(readAll(QDir(folder).filePath("Varneth32.damaged")), first);
    EXPECT_EQ(readAll(QDir(folder).filePath("Varneth32.damaged2")), second);
}

// A zero-length file was once "repaired" into an empty database the open refused again, so
// the offer came back for ever.
TEST_F(DbRepair, AFileWithNothingReadableIsRefusedAndLeftAsItWas) {
    const QList<QPair<const char*, QByteArray>> cases = {
        {"zero-length", QByteArray()},
        {"zeroed", QByteArray(16384, '\0')},
        {"a letter", QByteArray("Dear collector, this is not a catalogue.\n").repeated(300)}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        EXPECT_THROW(repairDatabase(path, CatalogueSchemaDdl()), Error);
        EXPECT_EQ(readAll(path), bytes);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Varneth32.mdb"});
    }
}

// The repair once ran the damaged file's stored schema as SQL text, so a crafted file could
// make it attach and create files anywhere.
TEST_F(DbRepair, TheStoredSchemaIsNeverRunAndTheRepairedFileHasTheProgramsOwn) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString planted = QDir(elsewhere.path()).filePath("planted.db");
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        const QByteArray sql = "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = sql || "
                               "'; ATTACH DATABASE ''" +
                               planted.toUtf8() +
                               "'' AS planted; CREATE TABLE planted.t(a)' WHERE name = 'Labels';";
        ASSERT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    const QList<vtest::PageInfo> pages = vtest::PagesOf(path, "Recordings");
    ASSERT_FALSE(pages.isEmpty());
    ASSERT_TRUE(vtest::ZeroPage(path, pages.front().page));

    repairDatabase(path, CatalogueSchemaDdl());
    EXPECT_FALSE(QFileInfo::exists(planted));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
    EXPECT_EQ(rowsOf(path, "Labels"), kLabels);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT group_concat(sql, ';') FROM sqlite_master", -1, &st,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const QString stored =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(raw);
    EXPECT_FALSE(stored.contains("ATTACH", Qt::CaseInsensitive));
    EXPECT_TRUE(stored.contains("CREATE TABLE \"Labels\""));
}

} // namespace
