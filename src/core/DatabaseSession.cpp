#include "core/DatabaseSession.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/CatalogueSchema.h"
#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/cRegistry.h"
#include "platform/FileOps.h"
#include "platform/Shell.h"

namespace {

std::function<void(bool)>& formsMenuHook() {
    static std::function<void(bool)> hook;
    return hook;
}

struct SessionTable {
    const char* name;
    vdb::Recordset* handle;
};

// The opening order is fixed: the first table that fails stops the rest.
const std::array<SessionTable, 19>& sessionTables() {
    static const std::array<SessionTable, 19> tables{{
        {"Labels", &g_tblLabels},
        {"Artists", &g_tblArtists},
        {"ArtistNotes", &g_tblArtistNotes},
        {"Composers", &g_tblComposers},
        {"ComposerNotes", &g_tblComposerNotes},
        {"Genres", &g_tblGenres},
        {"Instruments", &g_tblInstruments},
        {"GenreStandardScores", &g_tblGenreStandardScores},
        {"Works", &g_tblWorks},
        {"Movements", &g_tblMovements},
        {"WorkScore", &g_tblWorkScore},
        {"WorkNotes", &g_tblWorkNotes},
        {"RecordingMedia", &g_tblRecordingMedia},
        {"Recordings", &g_tblRecordings},
        {"RecordingSelections", &g_tblRecordingSelections},
        {"RecordingMvtTimes", &g_tblRecordingMvtTimes},
        {"RecordingArtists", &g_tblRecordingArtists},
        {"RecordingArtistSelections", &g_tblRecordingArtistSelections},
        {"RecordingNotes", &g_tblRecordingNotes},
    }};
    return tables;
}

int32_t clampToInt32(qint64 n) {
    return int32_t(std::clamp<qint64>(n, 0, std::numeric_limits<int32_t>::max()));
}

// A whole number from a field that must hold one (Null is refused, as the open demands).
qint64 requiredNumber(const vdb::Recordset& rs, const QString& field) {
    const vdb::Value v = rs.field(field);
    if (v.isNull())
        throw vdb::Error(ErrInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return v.toInt();
}

void showStatusNow(const QString& text) {
    // The main window's status sink repaints the panel at once.
    platform::shell().setStatusText(text);
}

void openDbVersion() {
    g_tblDBVersion = g_db.openTable(QStringLiteral("DBVersion"));
    g_tblDBVersion.moveFirst();
}

void closeDatabaseQuietly() {
    ReleaseTables();
    if (g_db.isOpen())
        g_db.close();
}

// The version refusal: the file is closed before the program ends.
void refuseOldVersion() {
    auto& sh = platform::shell();
    sh.beep();
    g_sMsg = QStringLiteral("The Varneth database is in an older format that is not") + g_sLF;
    g_sMsg += QStringLiteral("supported by this version of the program. Reinstall Varneth") + g_sLF;
    g_sMsg += QStringLiteral("using the Setup program to update your database.") + g_sLF;
    sh.messageBox(g_sMsg, vbOKOnly, vbCritical, QString());
    g_sMsg.clear();
    closeDatabaseQuietly();
    EndProgram();
}

void applyCompactionPolicy() {
    if (g_db.isReadOnly())
        return; // a compaction would write a new catalogue where the old one cannot change
    const int16_t mode = Registry().Options_AutoCompact();
    if (mode != 1 && mode != 2)
        return;
    const qint64 cycle = Registry().Options_CompactCycle();
    const qint64 length = platform::fileOps().fileLength(g_sDbPath);
    const qint64 last = requiredNumber(g_tblDBVersion, QStringLiteral("LastCompactSize"));
    if (length <= last + cycle)
        return;
    if (mode == 2) {
        g_sMsg = QStringLiteral("Database has grown by over ") + QString::number(cycle) +
                 QStringLiteral(" bytes ") + g_sLF;
        g_sMsg += QStringLiteral("since it was compacted.") + g_sLF + g_sLF;
        g_sMsg += QStringLiteral("Compact database now?");
        const int answer = platform::shell().messageBox(g_sMsg, vbYesNo, vbQuestion,
                                                        QStringLiteral("Compact Database?"));
        g_sMsg.clear();
        if (answer != vbYes)
            return;
    }
    g_tblDBVersion.close();
    g_db.close();
    // A compaction that failed has said why and left the file as it was; the start-up goes
    // on with the catalogue opened again, not with every table closed.
    if (!CompactDatabaseFile()) {
        g_db = vdb::Database::open(g_sDbPath, vdb::OpenMode::ReadWrite);
        openDbVersion();
    }
}

QString quotedPath(const QString& path) {
    return QStringLiteral("\"") + path + QStringLiteral("\"");
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral(".") : path.left(slash);
}

// A compaction of an earlier version renamed the catalogue to ".bak" before the compacted
// copy took its name, so a process ended in between left no catalogue at all, only the two
// copies. A complete one is put back under the catalogue's name, and the user is told. A
// backup alone is not taken for one: it may be far older, and Restore is there for it.
void recoverMissingCatalogue() {
    auto& files = platform::fileOps();
    if (files.exists(g_sDbPath) ||
        !files.exists(CompactionFileName(g_sDbPath, QStringLiteral(".new"))))
        return;
    for (const QString& ext : {QStringLiteral(".new"), QStringLiteral(".bak")}) {
        const QString copy = CompactionFileName(g_sDbPath, ext);
        if (!files.exists(copy) || !IsUsableCatalogue(copy))
            continue;
        // The compacted copy is moved; the backup stays a backup, so it is copied.
        if (ext == u".new")
            files.renameFile(copy, g_sDbPath);
        else
            files.copyFile(copy, g_sDbPath);
        g_sMsg = QStringLiteral("The database file was missing. It has been recovered from") +
                 g_sLF + quotedPath(copy) + g_sLF +
                 QStringLiteral("left by a compaction that was interrupted.");
        platform::shell().messageBox(g_sMsg, vbOKOnly, vbInformation, QString());
        g_sMsg.clear();
        return;
    }
}

platform::FileLock& catalogueLock() {
    static platform::FileLock lock;
    return lock;
}

// A second copy of the program on a catalogue another copy has open: told, and this copy
// ends before it reads or writes anything.
bool claimOrRefuse() {
    if (!platform::fileOps().exists(g_sDbPath) || ClaimCatalogue(g_sDbPath))
        return true;
    g_sMsg = QStringLiteral("Varneth32 is already running with the database") + g_sLF +
             quotedPath(g_sDbPath) + g_sLF + g_sLF;
    g_sMsg += QStringLiteral("Only one copy of the program can use a database at a time, so this "
                             "copy will close.");
    platform::shell().messageBox(g_sMsg, vbOKOnly, vbExclamation, QString());
    g_sMsg.clear();
    closeDatabaseQuietly();
    EndProgram();
    return false;
}

// A database of another program (sound, but without the catalogue's tables) is told as
// such once, and the program ends: every step after the open would only fail again.
bool refuseForeignFile() {
    for (const QString& table : StartupReadTables())
        if (!g_db.tableExists(table)) {
            closeDatabaseQuietly();
            g_sMsg = QStringLiteral("The file") + g_sLF + quotedPath(g_sDbPath) + g_sLF;
            g_sMsg += QStringLiteral("is not a Varneth database, so the program cannot use it "
                                     "and will close.");
            platform::shell().messageBox(g_sMsg, vbOKOnly, vbCritical, QString());
            g_sMsg.clear();
            EndProgram();
            return true;
        }
    return false;
}

// Said once in the run, at the first open of that file that needs saying.
void tellOnce(QString& toldAbout, const QString& text) {
    if (toldAbout == g_sDbPath)
        return;
    toldAbout = g_sDbPath;
    g_sMsg = text;
    platform::shell().messageBox(g_sMsg, vbOKOnly, vbInformation, QString());
    g_sMsg.clear();
}

// A catalogue that cannot be written (a read-only file, or a folder where the engine cannot
// make its journal) is opened for reading, so the windows still show it and every save is
// refused by the engine; the user is told once in the run, at the first such open. False
// when the file is not a catalogue (the program then ends).
bool openCatalogue() {
    static QString toldAbout;
    static QString toldAboutJournal;
    auto& files = platform::fileOps();
    const bool writable = !files.exists(g_sDbPath) ||
                          (files.isWritable(g_sDbPath) && files.isWritable(folderOf(g_sDbPath)));
    g_db = vdb::Database::open(g_sDbPath,
                               writable ? vdb::OpenMode::ReadWrite : vdb::OpenMode::ReadOnly);
    if (refuseForeignFile())
        return false;
    // The open reads only the schema; the tables the start-up reads in full are checked
    // here, so that damage in them is offered for repair now. A damaged file is not kept
    // open, as when the open itself refused it.
    try {
        g_db.checkTables(StartupReadTables());
    } catch (...) {
        g_db.close();
        throw;
    }
    if (writable)
        return true;
    if (g_db.unfinishedChangesKept())
        tellOnce(toldAboutJournal,
                 QStringLiteral("The database file cannot be written, so it has been opened for "
                                "reading only.") +
                     g_sLF +
                     QStringLiteral("It holds changes a program did not finish, which cannot be "
                                    "undone in a file that cannot be written: some of what it "
                                    "shows may be incomplete.") +
                     g_sLF + QStringLiteral("Changes cannot be saved."));
    else
        tellOnce(toldAbout, QStringLiteral("The database file cannot be written, so it has been "
                                           "opened for reading only.") +
                                g_sLF + QStringLiteral("Changes cannot be saved."));
    return true;
}

// How many rows of a table the repair could not read: the number where the damaged file
// tells it, else an estimate within the bounds it does tell. An upper bound far above
// the estimate (the room of pages cut off, say) tells the collector nothing and is left out.
QString lossText(const vdb::RepairLoss& loss, const QLocale& locale) {
    const auto number = [&](long n) { return locale.toString(qlonglong(n)); };
    if (loss.exact())
        return number(loss.lost) + QStringLiteral(" could not be read");
    const long likely = std::max(loss.lost, loss.atLeast);
    QStringList bounds;
    if (loss.atLeast > 0)
        bounds << QStringLiteral("at least ") + number(loss.atLeast);
    if (loss.atMost >= 0 && (likely == 0 || loss.atMost <= 2 * likely))
        bounds << QStringLiteral("at most ") + number(loss.atMost);
    const QString range = bounds.join(QStringLiteral(", "));
    if (loss.lost >= 0)
        return QStringLiteral("about ") + number(loss.lost) + QStringLiteral(" could not be read") +
               (range.isEmpty() ? QString() : QStringLiteral(" (") + range + u')');
    if (loss.atLeast > 0)
        return range + QStringLiteral(" could not be read");
    return QStringLiteral("an unknown number could not be read") +
           (range.isEmpty() ? QString() : QStringLiteral(" (") + range + u')');
}

// Tells, per table that lost rows, how many the repair kept and how many it could not read,
// and where the damaged file was kept. A repair that kept everything says nothing.
void reportRepairLosses(const vdb::RepairReport& report) {
    if (report.losses.isEmpty())
        return;
    QLocale locale;
    g_sMsg = QStringLiteral("The database has been repaired, but some rows could not be read:") +
             g_sLF + g_sLF;
    for (const vdb::RepairLoss& loss : report.losses) {
        g_sMsg += loss.table + QStringLiteral(": ") + locale.toString(qlonglong(loss.kept)) +
                  QStringLiteral(" rows kept, ");
        g_sMsg += lossText(loss, locale) + g_sLF;
    }
    if (!report.damagedCopy.isEmpty())
        g_sMsg += g_sLF + QStringLiteral("The damaged file has been kept as ") + g_sLF +
                  quotedPath(report.damagedCopy);
    platform::shell().messageBox(g_sMsg, vbOKOnly, vbExclamation, QString());
    g_sMsg.clear();
}

} // namespace

bool IsUsableCatalogue(const QString& path) {
    if (!vdb::isCatalogueFile(path) || !vdb::isSoundDatabaseFile(path))
        return false;
    try {
        const vdb::Database db = vdb::Database::open(path, vdb::OpenMode::ReadOnly);
        for (const QString& table : SessionTableNames())
            if (!db.tableExists(table))
                return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool AskToRepairCorruptCatalogue() {
    const int answer = platform::shell().messageBox(
        QStringLiteral("Database is corrupt and repair will be attempted now."), vbOKCancel,
        vbNoIcon, QStringLiteral("Corrupt database"));
    g_sMsg.clear();
    return answer == vbOK;
}

bool ClaimCatalogue(const QString& path) {
    platform::FileLock& lock = catalogueLock();
    return lock.isOn(path) || lock.tryLock(path);
}

void ReleaseCatalogue() {
    catalogueLock().unlock();
}

CatalogueHold::CatalogueHold(const QString& path) {
    const vdb::Error inUse(vdb::ErrFileInUse,
                           QStringLiteral("The database is in use by another program, so "
                                          "nothing has been changed. Close the other program "
                                          "and try again."));
    // A catalogue that is not there (a restore brings it back) is no one else's either.
    if (!platform::fileOps().exists(path))
        return;
    // Another copy of the program holds the advisory lock for its whole run; another
    // program holds the engine's locks while it reads or writes.
    if (!ClaimCatalogue(path))
        throw inUse;
    try {
        m_use.emplace(path);
    } catch (const vdb::Error& e) {
        if (e.number() == vdb::ErrFileInUse)
            throw inUse;
        throw;
    }
}

void RequireFreeSpace(const QString& nearFile, qint64 needed) {
    const qint64 available = platform::fileOps().freeSpace(folderOf(nearFile));
    if (available >= 0 && available < needed)
        platform::throwDiskFull(needed, available);
}

void RequireWritableCatalogue(const QString& path) {
    auto& files = platform::fileOps();
    if ((!files.exists(path) || files.isWritable(path)) && files.isWritable(folderOf(path)))
        return;
    throw vdb::Error(vdb::ErrReadOnly,
                     QStringLiteral("The database file cannot be written, so it has been left "
                                    "as it is."));
}

QString CatalogueFile() {
    const QString path = g_sDbPath.isEmpty()
                             ? platform::shell().programFolder() + QStringLiteral("/Varneth32.mdb")
                             : g_sDbPath;
    return platform::resolvedPath(path);
}

bool RepairCatalogueFile(const QString& linkOrFile) {
    const QString path = platform::resolvedPath(linkOrFile);
    const CatalogueHold hold(path);
    if (vdb::isSoundDatabaseFile(path))
        return false; // nothing to mend, so nothing is asked of the file or the disk
    RequireWritableCatalogue(path);
    // The rebuilt file is at most as large as the damaged one, which stays beside it.
    RequireFreeSpace(path, platform::fileOps().fileLength(path));
    const vdb::RepairReport report = vdb::repairDatabase(path, CatalogueSchemaDdl());
    reportRepairLosses(report);
    return report.rebuilt;
}

void SetFormsMenuHook(std::function<void(bool)> hook) {
    formsMenuHook() = std::move(hook);
}

void EnableFormsMenu(bool on) {
    if (formsMenuHook())
        formsMenuHook()(on);
}

const QStringList& StartupReadTables() {
    static const QStringList names = {QStringLiteral("DBVersion"),   QStringLiteral("Recordings"),
                                      QStringLiteral("Composers"),   QStringLiteral("Artists"),
                                      QStringLiteral("Instruments"), QStringLiteral("Genres"),
                                      QStringLiteral("Labels")};
    return names;
}

const QStringList& SessionTableNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const SessionTable& t : sessionTables())
            n << QString::fromLatin1(t.name);
        return n;
    }();
    return names;
}

QString CompactionFileName(const QString& dbPath, const QString& ext) {
    if (dbPath.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
        return dbPath.left(dbPath.size() - 4) + ext;
    return dbPath + ext;
}

bool OpenDatabaseSession() {
    bool result = false;
    bool repaired = false;
    int step = 1;
    while (step <= 8) {
        try {
            switch (step) {
            case 1:
                g_sDbPath = platform::shell().programFolder() + QStringLiteral("/Varneth32.mdb");
                break;
            case 2:
                // The lock comes before anything is moved or read; a catalogue the recovery
                // brings back is locked as it appears.
                if (!claimOrRefuse())
                    return false;
                recoverMissingCatalogue();
                if (!claimOrRefuse() || !openCatalogue())
                    return false;
                break;
            case 3:
                openDbVersion();
                break;
            case 4:
                g_lLastCompactSize =
                    clampToInt32(requiredNumber(g_tblDBVersion, QStringLiteral("LastCompactSize")));
                break;
            case 5: {
                const vdb::Value version = g_tblDBVersion.field(QStringLiteral("VersionNumber"));
                if (!version.isNull() && version.toInt() < 1) {
                    refuseOldVersion();
                    return false;
                }
                break;
            }
            case 6:
                applyCompactionPolicy();
                break;
            case 7:
                EnableFormsMenu(true);
                break;
            case 8:
                result = OpenTables();
                break;
            }
            ++step;
        } catch (const vdb::Error& e) {
            auto& sh = platform::shell();
            switch (e.number()) {
            case vdb::ErrNotADatabase: {
                // A file the repair has already rebuilt and that still fails is not offered
                // again: the offer would come back for ever.
                if (repaired) {
                    closeDatabaseQuietly();
                    throw;
                }
                if (!AskToRepairCorruptCatalogue())
                    return false;
                // The repair needs the file closed by us; a step that needed the open
                // connection is retried from the open itself. A failing repair is the
                // caller's to report.
                closeDatabaseQuietly();
                RepairCatalogueFile(g_sDbPath);
                repaired = true;
                step = std::min(step, 2);
                break;
            }
            case ErrUserCancel:
                return false;
            case ErrSkipStep:
                ++step;
                break;
            case vdb::ErrFileInUse:
                sh.messageBox(QStringLiteral("Can't open database: File by that name ") +
                                  QStringLiteral("already in use."),
                              vbOKOnly, vbNoIcon, QStringLiteral("Error!"));
                g_sMsg.clear();
                return false;
            default:
                if (sh.isBusy())
                    sh.setBusy(false);
                ShowErrorBox(e);
                return false;
            }
        } catch (const std::exception& e) {
            auto& sh = platform::shell();
            if (sh.isBusy())
                sh.setBusy(false);
            ShowErrorBox(e);
            return false;
        }
    }
    return result;
}

bool OpenTables() {
    FillKeyList();
    FillRoleList();
    FillRatingList();
    for (const SessionTable& t : sessionTables())
        if (!OpenTableRecordset(QString::fromLatin1(t.name)))
            return false;
    return true;
}

bool OpenTableRecordset(const QString& tableName) {
    const auto& tables = sessionTables();
    const auto it = std::find_if(tables.begin(), tables.end(), [&](const SessionTable& t) {
        return tableName.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0;
    });
    try {
        if (it == tables.end())
            throw vdb::Error(vdb::ErrTableNotFound,
                             QStringLiteral("Could not find table '%1'.").arg(tableName));
        *it->handle = g_db.openTable(QString::fromLatin1(it->name));
        it->handle->setIndex(QStringLiteral("PrimaryKey"));
        return true;
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        g_sMsg.clear();
        return false;
    }
}

void ReleaseTables() {
    CloseCatalogueTables();
    g_tblDBVersion = vdb::Recordset();
    for (const SessionTable& t : sessionTables())
        *t.handle = vdb::Recordset();
}

void CloseDatabaseSession() {
    CloseAllWindows();
    ReleaseTables();
    if (g_db.isOpen())
        g_db.close();
    EnableFormsMenu(false);
}

void CountRecordings() {
    vdb::Database second;
    vdb::Recordset rs;
    for (int step = 1; step <= 3; ++step) {
        try {
            switch (step) {
            case 1:
                second = g_db.secondConnection(vdb::OpenMode::ReadWrite);
                break;
            case 2:
                rs = second.openDynaset(
                    QStringLiteral("SELECT Count(*) AS TotalRecs FROM Recordings"));
                break;
            case 3:
                RecordingCount = clampToInt32(rs.field(QStringLiteral("TotalRecs")).toInt());
                break;
            }
        } catch (const std::exception& e) {
            if (ErrorNumberOf(e) == platform::ErrFileNotFoundNumber)
                continue;
            ShowErrorBox(e, QStringLiteral("Count Error"));
            g_sMsg.clear();
            return;
        }
    }
}

namespace {

void removeQuietly(platform::FileOps& files, const QString& path) noexcept {
    try {
        if (files.exists(path))
            files.removeFile(path);
    } catch (...) {
    }
}

} // namespace

// The catalogue keeps its own name at every moment: the file as it was is first copied to
// ".old", the compacted copy then replaces the catalogue in one step, and only then does the
// copy replace the backup, again in one step. A process ended between any two steps leaves
// a complete catalogue under its name; what it leaves besides (".new", ".old") is cleared
// away by the next compaction.
bool CompactDatabaseFile() {
    auto& files = platform::fileOps();
    const QString dbFile = platform::resolvedPath(g_sDbPath);
    const QString bakFile = CompactionFileName(dbFile, QStringLiteral(".bak"));
    const QString newFile = CompactionFileName(dbFile, QStringLiteral(".new"));
    const QString oldFile = CompactionFileName(dbFile, QStringLiteral(".old"));
    bool swapped = false;
    std::optional<CatalogueHold> hold;
    try {
        hold.emplace(dbFile);
        RequireWritableCatalogue(dbFile);
        // The compacted copy and the copy of the file as it was are on the disk together,
        // each at most the catalogue's length.
        RequireFreeSpace(dbFile, 2 * files.fileLength(dbFile));
        showStatusNow(QStringLiteral("Compacting database"));
        if (files.exists(newFile))
            files.removeFile(newFile);
        if (files.exists(oldFile))
            files.removeFile(oldFile);
        vdb::compactDatabase(dbFile, newFile);
        if (!vdb::isCatalogueFile(newFile))
            throw vdb::Error(vdb::ErrNotADatabase,
                             QStringLiteral("The compacted copy could not be read back."));
        files.copyFile(dbFile, oldFile);
        files.copyAttributes(dbFile, newFile);
        files.replaceFile(newFile, dbFile);
        swapped = true;
        files.replaceFile(oldFile, bakFile);
        hold.reset();
        ClaimCatalogue(dbFile); // the lock goes with the new file
        showStatusNow(QStringLiteral("Database compacted"));

        g_db = vdb::Database::open(dbFile, vdb::OpenMode::ReadWrite);
        openDbVersion();
        const qint64 length = files.fileLength(dbFile);
        g_tblDBVersion.edit();
        g_tblDBVersion.setField(QStringLiteral("LastCompactSize"), vdb::Value(qint64(length)));
        g_tblDBVersion.update();
        g_lLastCompactSize = clampToInt32(length);
        return true;
    } catch (const std::exception& e) {
        // Before the swap nothing has changed but the temporary copies, which go. After it
        // the compacted catalogue stays; a copy not yet made the backup stays as ".old".
        if (!swapped) {
            removeQuietly(files, newFile);
            removeQuietly(files, newFile + QStringLiteral("-journal"));
            removeQuietly(files, oldFile);
        }
        if (g_tblDBVersion.isOpen())
            g_tblDBVersion = vdb::Recordset();
        if (g_db.isOpen())
            g_db.close();
        ShowErrorBox(ErrorNumberOf(e), ErrorDescriptionOf(e),
                     QStringLiteral("Error while attempting to compact database. "));
        g_sMsg.clear();
        return false;
    }
}
