// The catalogue at the scale of a large collection, on a generated catalogue: the layer's
// work against plain SQLite (or plain Qt) doing the same on the same file, in one run.
//   - the start-up's open, recording count and five name caches, at the default scale and
//     at a tenth of it (the cost per name loaded must not grow with the catalogue);
//   - renaming the label of 10,000 recordings and of a quarter as many, there and back;
//   - deleting a composer of 400 works and one of a quarter as many;
//   - compacting the catalogue, and the tenth-size one, into a new file;
//   - filling a sorted name box with 20,000 names, plain and one in four accented.
// Each pair runs its repetitions alternately (layer, plain, layer, plain, ...), so a drift in
// the machine's speed falls on both sides; the ratios printed at the end are of medians.
// VARNETH_BENCH_SCALE sets the scale (default 1: 50,000 recordings).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "CatalogueGenerator.h"
#include "Interleaved.h"
#include "Offscreen.h"
#include "core/CatalogueTables.h"
#include "core/DatabaseSession.h"
#include "core/NameCaches.h"
#include "platform/Shell.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/ui/ComboBox.h"
#include "reference/LabelCascades.h"
#include "reference/PersonDelete.h"

namespace {

constexpr int kRepetitions = 5;
constexpr int kBoxNames = 20000;

// Answers Yes to the delete question; everything else of the desktop is left out.
class YesShell : public platform::Shell {
public:
    int messageBox(const QString&, int, int, const QString&) override { return vbYes; }
    void beep() override {}
    QString statusText() const override { return m_status; }
    void setStatusText(const QString& t) override { m_status = t; }
    void setBusy(bool on) override { m_busy = on; }
    bool isBusy() const override { return m_busy; }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    QString programFolder() const override { return QString(); }
    void help(int) override {}

private:
    QString m_status;
    bool m_busy = false;
};

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

sqlite3* rawOpen(const QString& path) {
    sqlite3* raw = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &raw,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          raw);
    vdb::registerCatalogueCollation(raw);
    // The layer's connection settings, so the ratio shows the layer's own cost.
    check(sqlite3_exec(raw, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr), raw);
    return raw;
}

void exec(sqlite3* db, const char* sql) {
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db);
}

// One statement with text parameters, stepped to its end; answers the rows it gave.
long run(sqlite3* db, const char* sql, const QStringList& params = {}) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db);
    for (int i = 0; i < params.size(); ++i) {
        const QByteArray u = params[i].toUtf8();
        sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    long rows = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        ++rows;
    check(rc, db);
    sqlite3_finalize(st);
    return rows;
}

struct Catalogue {
    QString path;
    catgen::Generated g;
    qint64 sizeBefore = 0;
};

struct Fixture {
    QTemporaryDir dir;
    Catalogue big, tenth;
    // The names the rename benchmarks toggle between, per label.
    std::map<QString, QString> labelNow;
    int deleteTurn = 0, smallDeleteTurn = 0;
    QStringList plainNames, accentedNames;
    YesShell shell;
    sqlite3* raw = nullptr; // plain SQLite's own connection to the big catalogue
};
Fixture* g_fx = nullptr;

Catalogue generate(const QString& name, const catgen::Scale& scale) {
    Catalogue c;
    c.path = QDir(g_fx->dir.path()).filePath(name);
    std::fprintf(stderr, "generating %s (%d recordings)...\n", qPrintable(name), scale.recordings);
    c.g = catgen::GenerateCatalogue(c.path, scale);
    c.sizeBefore = c.g.fileSize;
    return c;
}

// ---- Open, count and the five name caches ---------------------------------------------

// What the start-up does through the layer: the open with its check of the tables it reads,
// the version row, the count on a second connection and the five name caches.
long layerStartup(const QString& path) {
    vdb::Database db = vdb::Database::open(path);
    db.checkTables(StartupReadTables());
    vdb::Recordset version = db.openTable(QStringLiteral("DBVersion"));
    version.moveFirst();
    benchmark::DoNotOptimize(version.field(QStringLiteral("LastCompactSize")).toInt());
    long names = 0;
    {
        vdb::Database second = db.secondConnection(vdb::OpenMode::ReadWrite);
        vdb::Recordset count =
            second.openDynaset(QStringLiteral("SELECT Count(*) AS TotalRecs FROM Recordings"));
        benchmark::DoNotOptimize(count.field(QStringLiteral("TotalRecs")).toInt());
    }
    for (const char* q : {"SELECT ComposerName FROM Composers", "SELECT ArtistName FROM Artists"}) {
        vdb::Database second = db.secondConnection(vdb::OpenMode::ReadOnly);
        vdb::Query rows = second.prepareQuery(QString::fromLatin1(q));
        rows.run();
        QStringList cache;
        while (rows.next())
            cache.append(rows.text(0));
        names += cache.size();
    }
    for (const auto& [table, field] :
         {std::pair{"Instruments", "Name"}, std::pair{"Genres", "Genre"},
          std::pair{"Labels", "LabelName"}}) {
        vdb::Recordset rs = db.openTable(QString::fromLatin1(table));
        rs.setIndex(QStringLiteral("PrimaryKey"));
        QStringList cache;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            cache.append(rs.field(QString::fromLatin1(field)).toString());
        names += cache.size();
    }
    db.close();
    return names;
}

long rawStartup(const QString& path) {
    sqlite3* raw = rawOpen(path);
    run(raw, "SELECT count(*) FROM sqlite_master");
    run(raw, "SELECT VersionNumber, LastCompactSize FROM DBVersion");
    run(raw, "SELECT count(*) FROM Recordings");
    long names = 0;
    for (const char* q :
         {"SELECT ComposerName FROM Composers", "SELECT ArtistName FROM Artists",
          "SELECT Name FROM Instruments ORDER BY Name", "SELECT Genre FROM Genres ORDER BY Genre",
          "SELECT LabelName FROM Labels ORDER BY LabelName"}) {
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(raw, q, -1, &st, nullptr), raw);
        QStringList cache;
        while (sqlite3_step(st) == SQLITE_ROW)
            cache.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                  sqlite3_column_bytes(st, 0)));
        sqlite3_finalize(st);
        names += cache.size();
    }
    sqlite3_close_v2(raw);
    return names;
}

void startupBench(benchmark::State& state, bool layer, const Catalogue* c) {
    long names = 0;
    for (auto _ : state)
        names = layer ? layerStartup(c->path) : rawStartup(c->path);
    state.counters["names"] = double(names);
}

// ---- Label rename ----------------------------------------------------------------------

const char* const kLabelTables[] = {
    "Recordings",       "RecordingSelections",       "RecordingMvtTimes",
    "RecordingArtists", "RecordingArtistSelections", "RecordingNotes"};

QString toggled(const QString& label, const QString& now) {
    return now == label ? label + QStringLiteral(" Renamed") : label;
}

// Each run renames the label and back again: a rename onto a name that sorts just after the
// old one costs SQLite about twice the way back, so both sides make both.
void renameBench(benchmark::State& state, bool layer, const QString* label) {
    QString& now = g_fx->labelNow[*label];
    if (now.isEmpty())
        now = *label;
    for (auto _ : state) {
        for (int way = 0; way < 2; ++way) {
            const QString next = toggled(*label, now);
            if (layer) {
                if (SaveLabelChanges(now, next, QStringLiteral("Record Company 1")) !=
                    LabelSave::Saved)
                    state.SkipWithError("the rename was not saved");
            } else {
                sqlite3* raw = g_fx->raw;
                exec(raw, "BEGIN");
                run(raw,
                    "UPDATE Labels SET LabelName = ?1, RecordCo = 'Record Company 1' WHERE "
                    "LabelName = ?2",
                    {next, now});
                for (const char* t : kLabelTables)
                    run(raw,
                        (std::string("UPDATE ") + t + " SET Label = ?1 WHERE Label = ?2").c_str(),
                        {next, now});
                exec(raw, "COMMIT");
            }
            now = next;
        }
    }
}

// ---- Composer delete -------------------------------------------------------------------

// The same change as the composer delete, written by hand: the composer's rows of the five
// work tables, the movement times and assignments of its selections, the selections, and
// each recording's remaining selections numbered again without a gap.
void rawDeleteComposer(const QString& name) {
    sqlite3* raw = g_fx->raw;
    exec(raw, "BEGIN");
    for (const char* t : {"ComposerNotes", "WorkNotes", "WorkScore", "Movements", "Works"})
        run(raw, (std::string("DELETE FROM ") + t + " WHERE Composer = ?1").c_str(), {name});
    exec(raw, "CREATE TEMP TABLE IF NOT EXISTS renumber (Label, ID, OldSeq, NewSeq)");
    exec(raw, "DELETE FROM temp.renumber");
    run(raw,
        "INSERT INTO temp.renumber WITH gone AS (SELECT Label AS L, ID AS I, "
        "min(WorkSequence) AS F FROM RecordingSelections WHERE Composer = ?1 GROUP BY Label, ID) "
        "SELECT s.Label, s.ID, s.WorkSequence, gone.F - 1 + row_number() OVER (PARTITION BY "
        "s.Label, s.ID ORDER BY s.WorkSequence) FROM RecordingSelections s JOIN gone ON s.Label "
        "= gone.L AND s.ID = gone.I WHERE s.WorkSequence > gone.F AND s.Composer <> ?1",
        {name});
    for (const char* t : {"RecordingMvtTimes", "RecordingArtistSelections"})
        run(raw,
            (std::string("DELETE FROM ") + t +
             " WHERE (Label, ID, WorkSequence) IN (SELECT Label, ID, WorkSequence FROM "
             "RecordingSelections WHERE Composer = ?1)")
                .c_str(),
            {name});
    run(raw, "DELETE FROM RecordingSelections WHERE Composer = ?1", {name});
    for (const char* t :
         {"RecordingArtistSelections", "RecordingMvtTimes", "RecordingSelections"}) {
        run(raw, (std::string("UPDATE ") + t +
                  " AS t SET WorkSequence = -m.NewSeq FROM temp.renumber m WHERE t.Label = "
                  "m.Label AND t.ID = m.ID AND t.WorkSequence = m.OldSeq")
                     .c_str());
        run(raw, (std::string("UPDATE ") + t +
                  " AS t SET WorkSequence = m.NewSeq FROM temp.renumber m WHERE t.Label = "
                  "m.Label AND t.ID = m.ID AND t.WorkSequence = -m.NewSeq")
                     .c_str());
    }
    run(raw, "DELETE FROM Composers WHERE ComposerName = ?1", {name});
    exec(raw, "COMMIT");
}

void deleteBench(benchmark::State& state, bool layer, bool small) {
    const QStringList& names =
        small ? g_fx->big.g.smallDeleteComposers : g_fx->big.g.deleteComposers;
    int& turn = small ? g_fx->smallDeleteTurn : g_fx->deleteTurn;
    for (auto _ : state) {
        if (turn >= names.size()) {
            state.SkipWithError("no composer left to delete");
            break;
        }
        const QString name = names[turn++];
        if (layer) {
            if (DeleteComposer(name) != PersonDeleteOutcome::Deleted)
                state.SkipWithError("the delete did not complete");
        } else {
            rawDeleteComposer(name);
        }
    }
}

// ---- Compaction ------------------------------------------------------------------------

// The layer's compaction of a catalogue into a new file, against plain SQLite's copy of the
// same file into a compact form; each copy is removed again.
void compactBench(benchmark::State& state, bool layer, const Catalogue* c) {
    const QString target = QDir(g_fx->dir.path()).filePath(QStringLiteral("compact.new"));
    for (auto _ : state) {
        QFile::remove(target);
        if (layer) {
            vdb::compactDatabase(c->path, target);
        } else {
            sqlite3* raw = rawOpen(c->path);
            run(raw, "VACUUM INTO ?1", {target});
            sqlite3_close_v2(raw);
        }
    }
    QFile::remove(target);
}

// ---- Sorted name box -------------------------------------------------------------------

void boxBench(benchmark::State& state, bool layer, const QStringList* names) {
    ui::ComboBox box(nullptr, ui::ComboBox::DropDownCombo, true);
    QComboBox plain;
    for (auto _ : state) {
        if (layer) {
            FillComboFromNames(box, *names);
            benchmark::DoNotOptimize(box.count());
        } else {
            plain.clear();
            plain.addItems(*names);
            benchmark::DoNotOptimize(plain.count());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_fx = new Fixture;
    platform::setShell(&g_fx->shell);
    const double factor = qEnvironmentVariableIsSet("VARNETH_BENCH_SCALE")
                              ? qEnvironmentVariable("VARNETH_BENCH_SCALE").toDouble()
                              : 1.0;
    catgen::Scale scale = catgen::Scale().scaled(factor);
    scale.deleteComposerCopies = 2 * kRepetitions;
    g_fx->big = generate(QStringLiteral("Varneth32.mdb"), scale);
    catgen::Scale tenthScale = scale.scaled(0.1);
    tenthScale.deleteComposerCopies = 1;
    g_fx->tenth = generate(QStringLiteral("tenth.mdb"), tenthScale);

    // The cascades run on the program's own shared connection and handles.
    g_sDbPath = g_fx->big.path;
    g_db = vdb::Database::open(g_sDbPath);
    for (const QString& t : SessionTableNames())
        OpenTableRecordset(t);
    g_fx->raw = rawOpen(g_fx->big.path);

    // Box names in catalogue order, as a name cache holds them after its load.
    catgen::Scale plain, accented;
    plain.accentEvery = 0;
    accented.accentEvery = 4;
    for (int i = 0; i < kBoxNames; ++i) {
        g_fx->plainNames << catgen::ArtistName(i, plain);
        g_fx->accentedNames << catgen::ArtistName(i, accented);
    }
    g_fx->plainNames = ui::InCatalogueOrder(g_fx->plainNames);
    g_fx->accentedNames = ui::InCatalogueOrder(g_fx->accentedNames);

    Fixture& fx = *g_fx;
    bench::Interleaved runs(kRepetitions);
    auto pair = [&](const std::string& what, std::function<void(benchmark::State&, bool)> fn,
                    int iterations = 0) {
        runs.add(
            what, [fn](benchmark::State& s) { fn(s, true); },
            [fn](benchmark::State& s) { fn(s, false); }, iterations);
    };
    pair("startup 50k", [&](benchmark::State& s, bool l) { startupBench(s, l, &fx.big); });
    pair("startup 5k", [&](benchmark::State& s, bool l) { startupBench(s, l, &fx.tenth); });
    pair(
        "rename 10k rec",
        [&](benchmark::State& s, bool l) { renameBench(s, l, &fx.big.g.heavyLabel); }, 1);
    pair(
        "rename 2.5k rec",
        [&](benchmark::State& s, bool l) { renameBench(s, l, &fx.big.g.smallLabel); }, 1);
    pair(
        "delete 400 works", [&](benchmark::State& s, bool l) { deleteBench(s, l, false); }, 1);
    pair(
        "delete 100 works", [&](benchmark::State& s, bool l) { deleteBench(s, l, true); }, 1);
    pair(
        "compact 5k", [&](benchmark::State& s, bool l) { compactBench(s, l, &fx.tenth); }, 1);
    pair(
        "compact 50k", [&](benchmark::State& s, bool l) { compactBench(s, l, &fx.big); }, 1);
    pair("box 20k plain", [&](benchmark::State& s, bool l) { boxBench(s, l, &fx.plainNames); });
    pair("box 20k accented",
         [&](benchmark::State& s, bool l) { boxBench(s, l, &fx.accentedNames); });
    runs.run();

    std::printf("\nmedians of %d interleaved repetitions\n", kRepetitions);
    runs.ratio("startup 50k", 3.0);
    runs.ratio("startup 5k", 3.0);
    runs.ratio("rename 10k rec", 1.3);
    runs.ratio("rename 2.5k rec", 1.3);
    runs.ratio("delete 400 works", 1.3);
    runs.ratio("delete 100 works", 1.3);
    runs.ratio("compact 5k", 1.2);
    runs.ratio("compact 50k", 1.2);
    runs.ratio("box 20k plain", 2.0);
    runs.ratio("box 20k accented", 2.0);
    auto perName = [&](const Catalogue& c, const std::string& name) {
        return runs.median(name) / double(layerStartup(c.path));
    };
    const double growth =
        perName(fx.big, "layer/startup 50k") / perName(fx.tenth, "layer/startup 5k");
    std::printf("startup per name loaded, 50k over 5k recordings = %.2f%s\n", growth,
                growth <= 1.5 ? "  (within target)" : "  (OVER target)");
    auto linear = [&](const char* what, const char* big, const char* small) {
        const double r = runs.median(big) / runs.median(small);
        std::printf("%-18s 4x the rows took %.2fx the time%s\n", what, r,
                    r <= 4.5 ? "  (within target)" : "  (OVER target)");
    };
    linear("label rename", "layer/rename 10k rec", "layer/rename 2.5k rec");
    linear("composer delete", "layer/delete 400 works", "layer/delete 100 works");

    CloseCatalogueTables();
    g_db.close();
    sqlite3_close_v2(fx.raw);
    std::printf("catalogue file: %.1f MB generated, %.1f MB after the benchmarks\n",
                double(fx.big.sizeBefore) / 1e6, double(QFileInfo(fx.big.path).size()) / 1e6);
    platform::setShell(nullptr);
    delete g_fx;
    benchmark::Shutdown();
    return 0;
}
