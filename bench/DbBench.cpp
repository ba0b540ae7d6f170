// The database layer against plain SQLite on the same catalogue file, in one run:
// a PrimaryKey walk of 100,000 recordings (and plain SQLite's key-order read against the
// same rows read in storage order), 10,000 random Seek "=", and 10,000 AddNew+Update in one
// transaction. Ends by printing the layer-to-SQLite ratios: medians of the ratios of interleaved
// repetitions.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "core/CatalogueSchema.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"

namespace {

// Builds a temporary catalogue, opens it over two connections, and times the same work through
// each. setUp fills the shared fixture behind g_fx and has to run before the benchmark bodies,
// which read its keys, plain handle and layer database from there. The bodies come in pairs that
// build the same strings and sums, so a ratio compares like with like. main hands the pairs to the
// interleaved runner, prints the ratios, then closes both connections before the fixture goes.
constexpr int kRecordings = 100000;
constexpr int kSeeks = 10000;
constexpr int kInserts = 10000;
// An odd number, so the median is one measured value, the eighth of fifteen once sorted, and not a
// mean of two.
constexpr int kRepetitions = 15;

struct Key {
    QString label, id;
};

struct Fixture {
    // Declared first and therefore destroyed last: the directory and the catalogue in it are
    // removed after the members below have gone.
    QTemporaryDir dir;
    QString path;
    std::vector<Key> keys;     // every stored key
    std::vector<Key> seekKeys; // the random seek order, the same for both sides
    // Opened in setUp and closed by main; the fixture has no destructor of its own to close it.
    sqlite3* raw = nullptr;
    vdb::Database db;
};

// The benchmark bodies take nothing but a State, so they reach the fixture through this pointer,
// which is null until setUp.
Fixture* g_fx = nullptr;

// Sixty labels shared among the recordings, the number padded to two digits so that text order is
// number order: 67 gives "Label 07".
QString labelName(int i) {
    return QStringLiteral("Label %1").arg(i % 60, 2, 10, QChar(u'0'));
}
// Different for each i, padded to seven digits: 42 gives "CAT-0000042".
QString recordingId(int i) {
    return QStringLiteral("CAT-%1").arg(i, 7, 10, QChar(u'0'));
}

// Takes the results of exec, prepare and step alike, so a finished statement (DONE) and a waiting
// row (ROW) pass as well as OK. Anything else prints the connection's last message and ends the
// program.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void setUp() {
    g_fx = new Fixture;
    g_fx->path = QDir(g_fx->dir.path()).filePath(QStringLiteral("Varneth32.mdb"));
    QString error;
    if (!CreateCatalogue(g_fx->path, &error)) {
        std::fprintf(stderr, "cannot make the catalogue: %s\n", qPrintable(error));
        std::exit(1);
    }
    sqlite3* raw = nullptr;
    check(sqlite3_open_v2(g_fx->path.toUtf8().constData(), &raw,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          raw);
    // SQLite keeps collations per connection and not in the file, so this one needs its own
    // registration before a statement that uses the collation is prepared.
    vdb::registerCatalogueCollation(raw);
    // The same connection settings as the layer's, so the ratio shows the layer's own cost.
    check(sqlite3_exec(raw, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr), raw);
    // One transaction around all the inserts; without it SQLite would commit each of the 100,000
    // rows separately.
    check(sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr), raw);
    sqlite3_stmt* ins = nullptr;
    // Six parameters are bound. The question marks inside the quoted "Owned?" and "Reissue?" are
    // part of the column names and don't count.
    check(sqlite3_prepare_v2(raw,
                             "INSERT INTO Recordings (Label, ID, Title, Media, NumUnits, "
                             "TotalTime, SPARS, Price, \"Owned?\", Year, \"Reissue?\", "
                             "RateSound, RatePerformance) VALUES (?, ?, ?, 'CD', 1, ?, 'DDD', "
                             "?, 'Y', ?, 'N', 3, 4)",
                             -1, &ins, nullptr),
          raw);
    // Inserted in a shuffled order, as a collection grows.
    std::vector<int> order(kRecordings);
    for (int i = 0; i < kRecordings; ++i)
        order[size_t(i)] = i;
    // The fixed seed makes runs of the same build repeat the same data. The generator goes on to
    // draw the seek keys below, so another draw placed in between would change them.
    std::mt19937 rng(42);
    std::shuffle(order.begin(), order.end(), rng);
    for (int i : order) {
        const QByteArray l = labelName(i).toUtf8();
        const QByteArray id = recordingId(i).toUtf8();
        const QByteArray title =
            QStringLiteral("Symphony No. %1 in D minor, recorded live").arg(i % 9 + 1).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the byte arrays may go at the
        // end of this pass.
        sqlite3_bind_text(ins, 1, l.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, title.constData(), -1, SQLITE_TRANSIENT);
        // Spreads the times over 3000 to 4999; the year below runs from 1960 to 2019 in the same
        // way.
        sqlite3_bind_int(ins, 4, 3000 + i % 2000);
        sqlite3_bind_int64(ins, 5, 129900);
        sqlite3_bind_int(ins, 6, 1960 + i % 60);
        check(sqlite3_step(ins), raw);
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(ins);
        // Kept in insertion order, which is the shuffled one, not key order.
        g_fx->keys.push_back({labelName(i), recordingId(i)});
    }
    sqlite3_finalize(ins);
    check(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw);
    g_fx->raw = raw;
    // Drawn with replacement, so a key may come up more than once; each is a stored key, and a
    // seek that misses is therefore an error.
    for (int i = 0; i < kSeeks; ++i)
        g_fx->seekKeys.push_back(g_fx->keys[rng() % g_fx->keys.size()]);
    // Opened after the COMMIT, so the layer's connection sees the whole table and meets no write
    // lock.
    g_fx->db = vdb::Database::open(g_fx->path);
    // Both connections start with every page in their caches, so neither side pays for the
    // first reads from the file.
    check(sqlite3_exec(raw, "SELECT count(*), sum(length(Title)) FROM Recordings", nullptr, nullptr,
                       nullptr),
          raw);
    vdb::Recordset warm = g_fx->db.openDynaset(
        QStringLiteral("SELECT count(*) AS N, sum(length(Title)) AS T FROM Recordings"));
    vdb::Recordset walk = g_fx->db.openTable(QStringLiteral("Recordings"));
    walk.setIndex(QStringLiteral("PrimaryKey"));
    // The query above reads the rows; this walk goes through the PrimaryKey index too, along the
    // path that BM_Walk_Layer measures.
    for (walk.moveFirst(); !walk.eof(); walk.moveNext())
        benchmark::DoNotOptimize(walk.field(QStringLiteral("Title")));
}

// ---- PrimaryKey walk --------------------------------------------------------------------

void BM_Walk_Layer(benchmark::State& state) {
    // Opening the table and choosing the index come before the loop over state, where the timing
    // starts, so they aren't measured.
    vdb::Recordset rs = g_fx->db.openTable(QStringLiteral("Recordings"));
    rs.setIndex(QStringLiteral("PrimaryKey"));
    for (auto _ : state) {
        long n = 0;
        qint64 total = 0;
        // moveFirst takes the same recordset back to its start, so one opening serves all the
        // iterations.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString label = rs.field(QStringLiteral("Label")).toString();
            const QString id = rs.field(QStringLiteral("ID")).toString();
            const QString title = rs.field(QStringLiteral("Title")).toString();
            total += rs.field(QStringLiteral("TotalTime")).toInt() + label.size() + id.size() +
                     title.size();
            ++n;
        }
        // A short or long walk would give a time for different work. The error marks the run, and
        // the interleaved runner's reporter leaves such runs out of its times.
        if (n != kRecordings)
            state.SkipWithError("walk lost rows");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRecordings);
}

// Plain SQLite reading Label, ID, Title and TotalTime of every recording with sql.
void walkPlain(benchmark::State& state, const char* sql) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(g_fx->raw, sql, -1, &st, nullptr), g_fx->raw);
    for (auto _ : state) {
        long n = 0;
        qint64 total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Turned into QStrings as on the layer's side; otherwise the ratio would also count
            // the text conversion.
            const QString label =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                  sqlite3_column_bytes(st, 0));
            const QString id =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                  sqlite3_column_bytes(st, 1));
            const QString title =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                  sqlite3_column_bytes(st, 2));
            total += sqlite3_column_int64(st, 3) + label.size() + id.size() + title.size();
            ++n;
        }
        // Rewinds the statement for the next iteration, which runs it again without preparing it
        // anew.
        sqlite3_reset(st);
        if (n != kRecordings)
            state.SkipWithError("walk lost rows");
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kRecordings);
}

void BM_Walk_Raw(benchmark::State& state) {
    walkPlain(state, "SELECT Label, ID, Title, TotalTime FROM Recordings ORDER BY Label, ID");
}

// The same rows read in the order they are stored, with no index asked for: what the walk
// on the key would cost if it read the table's pages one after another.
void BM_Walk_Storage(benchmark::State& state) {
    walkPlain(state, "SELECT Label, ID, Title, TotalTime FROM Recordings NOT INDEXED");
}

// ---- Seek "=" ---------------------------------------------------------------------------

void BM_Seek_Layer(benchmark::State& state) {
    // One recordset serves all the seeks, so an iteration measures positioning and reading a
    // field, not opening.
    vdb::Recordset rs = g_fx->db.openTable(QStringLiteral("Recordings"));
    rs.setIndex(QStringLiteral("PrimaryKey"));
    for (auto _ : state) {
        qint64 total = 0;
        for (const Key& k : g_fx->seekKeys) {
            // The values follow the order of the key's columns, Label and then ID.
            rs.seek(vdb::SeekOp::Equal, {k.label, k.id});
            if (rs.noMatch()) {
                state.SkipWithError("seek missed");
                break;
            }
            total += rs.field(QStringLiteral("Title")).toString().size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kSeeks);
}

void BM_Seek_Raw(benchmark::State& state) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(g_fx->raw, "SELECT Title FROM Recordings WHERE Label = ?1 AND ID = ?2",
                             -1, &st, nullptr),
          g_fx->raw);
    for (auto _ : state) {
        qint64 total = 0;
        for (const Key& k : g_fx->seekKeys) {
            const QByteArray l = k.label.toUtf8();
            const QByteArray id = k.id.toUtf8();
            sqlite3_bind_text(st, 1, l.constData(), int(l.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_ROW) {
                state.SkipWithError("seek missed");
                break;
            }
            // The text is copied into a QString before the reset, because SQLite's pointer doesn't
            // outlive it.
            total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                       sqlite3_column_bytes(st, 0))
                         .size();
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kSeeks);
}

// ---- AddNew + Update in one transaction (rolled back, so every run starts alike) --------

void BM_AddNew_Layer(benchmark::State& state) {
    vdb::Recordset rs = g_fx->db.openTable(QStringLiteral("Recordings"));
    rs.setIndex(QStringLiteral("PrimaryKey"));
    for (auto _ : state) {
        // The rollback is inside the timed loop, here and on the plain side. It also ends the
        // write lock, which the other connection needs free, since SQLite allows one writer at a
        // time.
        g_fx->db.beginTrans();
        for (int i = 0; i < kInserts; ++i) {
            rs.addNew();
            // No stored label has this name (they run from "Label 00" to "Label 59"), so the pairs
            // of label and ID are new although the IDs themselves repeat stored ones.
            rs.setField(QStringLiteral("Label"), QStringLiteral("New label"));
            rs.setField(QStringLiteral("ID"), recordingId(i));
            rs.setField(QStringLiteral("Title"), QStringLiteral("A new recording"));
            rs.setField(QStringLiteral("TotalTime"), 3600);
            // 1299 cents; the plain side binds 129900, which is the same amount times 100.
            rs.setField(QStringLiteral("Price"), vdb::Currency::fromCents(1299));
            rs.update();
        }
        g_fx->db.rollback();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

void BM_AddNew_Raw(benchmark::State& state) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(g_fx->raw,
                             "INSERT INTO Recordings (Label, ID, Title, TotalTime, Price) VALUES "
                             "(?1, ?2, ?3, ?4, ?5)",
                             -1, &st, nullptr),
          g_fx->raw);
    for (auto _ : state) {
        // The same ids go in on each iteration, which works because the ROLLBACK below has removed
        // the previous ones.
        check(sqlite3_exec(g_fx->raw, "BEGIN", nullptr, nullptr, nullptr), g_fx->raw);
        for (int i = 0; i < kInserts; ++i) {
            const QByteArray l = QStringLiteral("New label").toUtf8();
            const QByteArray id = recordingId(i).toUtf8();
            const QByteArray t = QStringLiteral("A new recording").toUtf8();
            sqlite3_bind_text(st, 1, l.constData(), int(l.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 4, 3600);
            sqlite3_bind_int64(st, 5, 129900);
            check(sqlite3_step(st), g_fx->raw);
            sqlite3_reset(st);
        }
        check(sqlite3_exec(g_fx->raw, "ROLLBACK", nullptr, nullptr, nullptr), g_fx->raw);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kInserts);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Must come before the runs, whose bodies use g_fx without testing it.
    setUp();
    // Layer and plain SQLite alternate, repetition by repetition; the walks are short
    // repetitions of two walks each, so the two runs of a pair lie a fraction of a second apart.
    bench::Interleaved runs(kRepetitions);
    runs.add("walk", BM_Walk_Layer, BM_Walk_Raw, 2);
    // Both sides are plain SQLite here: the key-order walk takes the layer's place, so the "layer"
    // column of this line shows key order and "plain" shows storage order.
    runs.add("walk plain/storage", BM_Walk_Raw, BM_Walk_Storage, 2);
    runs.add("seek", BM_Seek_Layer, BM_Seek_Raw);
    runs.add("addnew+update", BM_AddNew_Layer, BM_AddNew_Raw);
    runs.run();
    std::printf("\nmedians of %d interleaved repetitions (ratio: median of the pairs)\n",
                kRepetitions);
    // The second argument is the highest ratio reported as within target: 1.40 passes, 1.60 is
    // over.
    runs.ratio("walk", 1.5);
    runs.ratio("walk plain/storage", 1.5); // plain SQLite in key order over storage order
    runs.ratio("seek", 2.0);
    // A bound of 0 prints the ratio without a verdict.
    runs.ratio("addnew+update", 0);
    // Both connections are closed before the fixture is deleted, because its temporary directory
    // takes the catalogue file with it.
    g_fx->db.close();
    sqlite3_close_v2(g_fx->raw);
    delete g_fx;
    benchmark::Shutdown();
    return 0;
}
