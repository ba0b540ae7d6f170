// The recording header save that changes a recording's ID, and the recording delete with its
// counts, against plain SQLite making the same change on the same generated catalogue, each
// in one transaction. The recording carries 40 selections, 160 movement times, 5 artists,
// 200 assignments and 3 notes, under the generator's heaviest label, so its neighbours fill
// the same index pages.
//
// Repetitions alternate between the two sides (layer, plain, layer, plain, ...), so a change
// in the machine's speed falls on both; the ratios printed at the end are of the medians.
//
//     build/bench/varneth_recordingbench                  the default scale (50,000 recordings)
//     VARNETH_BENCH_SCALE=0.1 build/bench/varneth_recordingbench     a tenth, for a quick run
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "CatalogueGenerator.h"
#include "RawSqlite.h"
#include "core/CatalogueTables.h"
#include "core/DatabaseSession.h"
#include "core/SharedState.h"
#include "platform/db/Collation.h"
#include "recordings/RecordingDelete.h"
#include "recordings/RecordingSave.h"

namespace {

// These sizes drive both the rows AddAnthologyRecording writes and the counts the two delete
// benchmarks check, so a change here reaches both. The header row and its children come to 1 + 40
// + 160 + 5 + 200 + 3 = 409 rows.
constexpr int kSelections = 40;
constexpr int kMovementsEach = 4;
constexpr int kArtists = 5;
constexpr int kNotes = 3;
// An odd number, so the median is a real middle value: of nine sorted times, index 4.
constexpr int kRepetitions = 9;
// A fixed count keeps the library from choosing its own, so both sides do the same work in each
// repetition.
constexpr int kIterations = 20;

// State shared by setUp, the benchmarks and main. The raw connection is not closed by a
// destructor: main closes it before the fixture goes, because destroying dir removes the directory
// holding the database file.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    sqlite3* raw = nullptr;
    catgen::Scale scale;
    QString label;
    // The recording's ID now; each save moves it to the other one.
    QString id = QStringLiteral("VRB 40-0001");
    // Must not be in use while id is the stored one, since the next save moves the recording here.
    QString otherId = QStringLiteral("VRB 40-0002");
    // Kept apart from the two IDs above, so the delete benchmarks never touch the recording being
    // renamed.
    QString deletedId = QStringLiteral("VRB 40-0003");
};

// Benchmark functions receive only their State, so they reach the fixture through this pointer,
// which is valid from setUp until main deletes it.
Fixture* g_fx = nullptr;

void exec(const char* sql) {
    rawsql::Exec(g_fx->raw, sql);
}

// A statement of the plain side on the benchmark's connection.
class Statement : public rawsql::Statement {
public:
    // Usable only once setUp has opened g_fx->raw. The benchmarks hold these as locals, so they
    // are finalized before main closes the connection.
    explicit Statement(const char* sql) : rawsql::Statement(g_fx->raw, sql) {}
};

// The recording of the benchmarks, written by plain SQL in one transaction: the generator's
// own recordings carry a handful of selections, this one a long anthology.
void AddAnthologyRecording(const QString& label, const QString& id) {
    // One transaction for the whole recording, rather than a commit for each of its rows.
    exec("BEGIN");
    // The fixed values here are the same ones BM_Rekey_Raw writes back, so its update leaves the
    // rest of the header as it was.
    Statement recording("INSERT INTO Recordings (Label, ID, Title, Media, NumUnits, TotalTime, "
                        "SPARS, Price, \"Owned?\", Year, \"Reissue?\", RateSound, "
                        "RatePerformance) VALUES (?1, ?2, 'The Complete Sonatas', 'CD', 6, "
                        "25200, 'DDD', 899900, 'Y', 2001, 'N', 4, 5)");
    recording.run(label, id);
    Statement selection("INSERT INTO RecordingSelections (Label, ID, WorkSequence, Composer, "
                        "Title, Time, Venue, Location, YearRecorded) VALUES (?1, ?2, ?3, ?4, ?5, "
                        "600, 1, 'Berlin', 1999)");
    // ?4 is used twice, so the four values bound below fill both RecMvtSeq and MvtSequence with
    // the same number.
    Statement movement("INSERT INTO RecordingMvtTimes (Label, ID, WorkSequence, RecMvtSeq, "
                       "MvtSequence, Indent, Time) VALUES (?1, ?2, ?3, ?4, ?4, 1, 150)");
    for (int ws = 1; ws <= kSelections; ++ws) {
        // Composers repeat every seven selections: 1 to 6 take numbers 1 to 6, 7 takes 0 and 8
        // takes 1 again. The assignments below use the same expressions, so their composer and
        // title agree with the selection's.
        selection.run(label, id, ws, catgen::ComposerName(ws % 7, g_fx->scale),
                      catgen::WorkTitle(ws, g_fx->scale));
        for (int m = 1; m <= kMovementsEach; ++m)
            movement.run(label, id, ws, m);
    }
    Statement artist("INSERT INTO RecordingArtists (Label, ID, Seq, ArtistName, Instrument, "
                     "Role) VALUES (?1, ?2, ?3, ?4, 'Piano', 'Solo')");
    Statement assignment("INSERT INTO RecordingArtistSelections (Label, ID, Seq, WorkSequence, "
                         "ArtistName, Instrument, Composer, Title) VALUES (?1, ?2, ?3, ?4, ?5, "
                         "'Piano', ?6, ?7)");
    // Artists are numbered from 0 while selections start at 1. Each artist is assigned to each
    // selection, which gives the 5 x 40 assignment rows.
    for (int seq = 0; seq < kArtists; ++seq) {
        const QString name = catgen::ArtistName(seq, g_fx->scale);
        artist.run(label, id, seq, name);
        for (int ws = 1; ws <= kSelections; ++ws)
            assignment.run(label, id, seq, ws, name, catgen::ComposerName(ws % 7, g_fx->scale),
                           catgen::WorkTitle(ws, g_fx->scale));
    }
    Statement note("INSERT INTO RecordingNotes (Label, ID, Title, Notes) VALUES (?1, ?2, ?3, "
                   "'Recorded over three seasons in the same hall.')");
    for (int n = 1; n <= kNotes; ++n)
        note.run(label, id, QStringLiteral("Note %1").arg(n));
    exec("COMMIT");
}

// Builds the catalogue, adds the recording over the plain connection, then opens the layer on the
// same file. A failed step ends the program, so nothing is timed on a half-made fixture.
void setUp() {
    g_fx = new Fixture;
    if (const char* factor = std::getenv("VARNETH_BENCH_SCALE"))
        g_fx->scale = catgen::Scale().scaled(std::atof(factor));
    g_fx->path = QDir(g_fx->dir.path()).filePath(QStringLiteral("Varneth32.mdb"));
    catgen::Generated generated;
    try {
        generated = catgen::GenerateCatalogue(g_fx->path, g_fx->scale);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(1);
    }
    g_fx->label = generated.heavyLabel;
    // Without the create flag a missing file is an error instead of a new empty database. NOMUTEX
    // drops SQLite's own locking for the connection, so it must not be used by two threads at
    // once.
    if (sqlite3_open_v2(g_fx->path.toUtf8().constData(), &g_fx->raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        rawsql::Fail(g_fx->raw, "open");
    // SQLite keeps collations per connection, so this one needs its own registration before
    // statements that depend on it are prepared.
    vdb::registerCatalogueCollation(g_fx->raw);
    // The same connection settings as the layer's, so the ratio shows the layer's own cost.
    exec("PRAGMA cache_size = -32768");
    // Two connections share the file. A lock held by the other is waited for up to a second, where
    // an immediate busy error would end the program through Fail.
    sqlite3_busy_timeout(g_fx->raw, 1000);
    AddAnthologyRecording(g_fx->label, g_fx->id);

    // The layer's functions work through these globals, so they are set before OpenTables and
    // before the first call that counts or saves.
    g_db = vdb::Database::open(g_fx->path);
    g_sDbPath = g_fx->path;
    InitSharedState();
    if (!OpenTables()) {
        std::fprintf(stderr, "cannot open the tables\n");
        std::exit(1);
    }
    // Both connections start with the recording's pages in their caches.
    CountRecordingChildren({g_fx->label, g_fx->id});
    Statement warm("SELECT Count(*) FROM RecordingArtistSelections WHERE Label = ?1 AND ID = ?2");
    warm.run(g_fx->label, g_fx->id);
}

// ---- the header save that changes the ID ------------------------------------------------

void BM_Rekey_Layer(benchmark::State& state) {
    for (auto _ : state) {
        // The index is chosen anew on each pass, so the seek does not depend on how the previous
        // save left the table. The seek and the reading of the box texts are timed as part of the
        // layer's side.
        g_tblRecordings.setIndex(QStringLiteral("PrimaryKey"));
        g_tblRecordings.seek(vdb::SeekOp::Equal, {g_fx->label, g_fx->id});
        if (g_tblRecordings.noMatch()) {
            state.SkipWithError("the recording is missing");
            break;
        }
        // The boxes start as the stored values and only the ID is changed. The save below gets the
        // old key separately, to tell it which recording is being edited.
        RecordingHeader boxes = RecordingBoxTexts(g_tblRecordings);
        boxes.ID = g_fx->otherId;
        const RecordingSaveResult r =
            SaveRecordingHeader(RecordingWindowKind::ControlCenter, RecordingSaveState::Edit,
                                {g_fx->label, g_fx->id}, boxes, {QStringLiteral("CD")});
        if (r.outcome != RecordingSaveResult::Outcome::Saved) {
            state.SkipWithError(qPrintable(r.description + r.refusal.Text));
            break;
        }
        // Swapped only after a successful save, so id names the stored recording: 0001 becomes
        // 0002, and the next pass turns it back. The plain side swaps the same pair, so either
        // side can follow the other.
        std::swap(g_fx->id, g_fx->otherId);
    }
}

void BM_Rekey_Raw(benchmark::State& state) {
    // ?1 and ?2 carry the new key and ?4 and ?5 the old one. The statements are prepared before
    // the loop, so preparing them is not timed.
    Statement header("UPDATE Recordings SET Label = ?1, ID = ?2, Title = ?3, Media = 'CD', "
                     "NumUnits = 6, TotalTime = 25200, SPARS = 'DDD', Price = 899900, "
                     "\"Owned?\" = 'Y', Year = 2001, \"Reissue?\" = 'N', RateSound = 4, "
                     "RatePerformance = 5 WHERE Label = ?4 AND ID = ?5");
    // The child tables that repeat the recording's key; one left out would keep its rows under the
    // old ID.
    const char* children[] = {"RecordingSelections", "RecordingMvtTimes", "RecordingArtists",
                              "RecordingArtistSelections", "RecordingNotes"};
    // Held by pointer because Statement cannot be copied or moved, which a growing vector would
    // need.
    std::vector<std::unique_ptr<Statement>> rekeys;
    for (const char* table : children)
        rekeys.push_back(
            std::make_unique<Statement>((std::string("UPDATE ") + table +
                                         " SET Label = ?1, ID = ?2 WHERE Label = ?3 AND ID = ?4")
                                            .c_str()));
    for (auto _ : state) {
        // Header and children change in one transaction, so no other connection sees children
        // under a different key from their header.
        exec("BEGIN");
        header.run(g_fx->label, g_fx->otherId, QStringLiteral("The Complete Sonatas"), g_fx->label,
                   g_fx->id);
        for (auto& rekey : rekeys)
            rekey->run(g_fx->label, g_fx->otherId, g_fx->label, g_fx->id);
        exec("COMMIT");
        std::swap(g_fx->id, g_fx->otherId);
    }
}

// ---- the delete with its counts ---------------------------------------------------------

// Puts the deleted recording back between timed runs.
void restoreDeleted(benchmark::State& state) {
    // Inserting the rows is kept out of the measured time. Both sides restore through the plain
    // connection, so each delete starts from the same rows.
    state.PauseTiming();
    AddAnthologyRecording(g_fx->label, g_fx->deletedId);
    state.ResumeTiming();
}

void BM_Delete_Layer(benchmark::State& state) {
    for (auto _ : state) {
        restoreDeleted(state);
        const RecordingKey key{g_fx->label, g_fx->deletedId};
        const RecordingChildCounts counts = CountRecordingChildren(key);
        // A wrong count stops the run, so a delete of an incomplete recording is not reported as a
        // time. Movement times and assignments are not part of this check.
        if (counts.Selections != kSelections || counts.Artists != kArtists ||
            counts.Notes != kNotes) {
            state.SkipWithError("wrong counts");
            break;
        }
        // The question's text is not used, so this keeps the compiler from dropping the work of
        // building it.
        benchmark::DoNotOptimize(RecordingDeleteQuestion(counts));
        if (DeleteRecording(key).outcome != RecordingDeleteResult::Outcome::Deleted) {
            state.SkipWithError("the delete failed");
            break;
        }
    }
}

void BM_Delete_Raw(benchmark::State& state) {
    const char* counted[] = {"RecordingArtists", "RecordingSelections", "RecordingNotes"};
    // The recording's own row goes last, after the rows that carry its key.
    const char* deleted[] = {"RecordingNotes",   "RecordingMvtTimes",         "RecordingSelections",
                             "RecordingArtists", "RecordingArtistSelections", "Recordings"};
    std::vector<std::unique_ptr<Statement>> counts, deletes;
    for (const char* table : counted)
        counts.push_back(std::make_unique<Statement>(
            (std::string("SELECT Count(*) FROM ") + table + " WHERE Label = ?1 AND ID = ?2")
                .c_str()));
    for (const char* table : deleted)
        deletes.push_back(std::make_unique<Statement>(
            (std::string("DELETE FROM ") + table + " WHERE Label = ?1 AND ID = ?2").c_str()));
    for (auto _ : state) {
        restoreDeleted(state);
        // Only the sum is checked: 40 selections, 5 artists and 3 notes make 48. The counts run
        // before BEGIN, and the deletes share one transaction.
        int64_t total = 0;
        for (auto& count : counts)
            total += count->run(g_fx->label, g_fx->deletedId);
        if (total != kSelections + kArtists + kNotes) {
            state.SkipWithError("wrong counts");
            break;
        }
        exec("BEGIN");
        for (auto& del : deletes)
            del->run(g_fx->label, g_fx->deletedId);
        exec("COMMIT");
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    // The order matters: entries are taken in pairs, layer first. Four functions at nine
    // repetitions give 36 registered runs, and the names must match those given to printRatio
    // below.
    rawsql::RegisterAlternating({{"BM_Rekey_Layer", BM_Rekey_Layer},
                                 {"BM_Rekey_Raw", BM_Rekey_Raw},
                                 {"BM_Delete_Layer", BM_Delete_Layer},
                                 {"BM_Delete_Raw", BM_Delete_Raw}},
                                kRepetitions, kIterations);
    rawsql::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The bound of 1.5 only chooses the words printed; the exit code stays 0 when it is exceeded.
    // A side left out by a filter is shown as not measured.
    reporter.printRatio("save changing the ID", "BM_Rekey_Layer", "BM_Rekey_Raw", 1.5);
    reporter.printRatio("delete with its counts", "BM_Delete_Layer", "BM_Delete_Raw", 1.5);
    // The tables close before their database, and both connections before the fixture removes the
    // file's directory.
    CloseCatalogueTables();
    g_db.close();
    sqlite3_close_v2(g_fx->raw);
    delete g_fx;
    benchmark::Shutdown();
    return 0;
}
