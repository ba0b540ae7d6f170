#include "core/DatabaseSession.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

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

const cRegistry& settings() {
    if (!g_oRegistry)
        g_oRegistry = std::make_unique<cRegistry>();
    return *g_oRegistry;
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
    const int16_t mode = settings().Options_AutoCompact();
    if (mode != 1 && mode != 2)
        return;
    const qint64 cycle = settings().Options_CompactCycle();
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
    CompactDatabaseFile(); // reports its own failure; the table opens then report theirs
}

} // namespace

void SetFormsMenuHook(std::function<void(bool)> hook) {
    formsMenuHook() = std::move(hook);
}

void EnableFormsMenu(bool on) {
    if (formsMenuHook())
        formsMenuHook()(on);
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
    int step = 1;
    while (step <= 8) {
        try {
            switch (step) {
            case 1:
                g_sDbPath = platform::shell().programFolder() + QStringLiteral("/Varneth32.mdb");
                break;
            case 2:
                g_db = vdb::Database::open(g_sDbPath, vdb::OpenMode::ReadWrite);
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
                const int answer = sh.messageBox(
                    QStringLiteral("Database is corrupt and repair will be attempted now."),
                    vbOKCancel, vbNoIcon, QStringLiteral("Corrupt database"));
                g_sMsg.clear();
                if (answer != vbOK)
                    return false;
                // The repair needs the file closed by us; a step that needed the open
                // connection is retried from the open itself. A failing repair is the
                // caller's to report.
                closeDatabaseQuietly();
                vdb::repairDatabase(g_sDbPath);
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

// The file moves of a compaction, undone in reverse order when a later one fails.
class FileSwap {
public:
    explicit FileSwap(platform::FileOps& files) : m_files(files) {}
    void rename(const QString& from, const QString& to) {
        m_files.renameFile(from, to);
        m_done.push_back({from, to});
    }
    void undo() noexcept {
        for (auto it = m_done.rbegin(); it != m_done.rend(); ++it) {
            try {
                m_files.renameFile(it->second, it->first);
            } catch (...) {
                // Nothing better to do: the remaining moves still put back what they can.
            }
        }
        m_done.clear();
    }

private:
    platform::FileOps& m_files;
    std::vector<std::pair<QString, QString>> m_done;
};

void removeQuietly(platform::FileOps& files, const QString& path) noexcept {
    try {
        if (files.exists(path))
            files.removeFile(path);
    } catch (...) {
    }
}

} // namespace

bool CompactDatabaseFile() {
    auto& files = platform::fileOps();
    const QString dbFile = g_sDbPath;
    const QString bakFile = CompactionFileName(dbFile, QStringLiteral(".bak"));
    const QString newFile = CompactionFileName(dbFile, QStringLiteral(".new"));
    // The previous backup waits here until the new one is in place.
    const QString oldBakFile = CompactionFileName(dbFile, QStringLiteral(".old"));
    FileSwap swap(files);
    bool swapped = false;
    try {
        showStatusNow(QStringLiteral("Compacting database"));
        if (files.exists(newFile))
            files.removeFile(newFile);
        vdb::compactDatabase(dbFile, newFile);
        if (!vdb::isCatalogueFile(newFile))
            throw vdb::Error(vdb::ErrNotADatabase,
                             QStringLiteral("The compacted copy could not be read back."));
        if (files.exists(bakFile)) {
            if (files.exists(oldBakFile))
                files.removeFile(oldBakFile);
            swap.rename(bakFile, oldBakFile);
        }
        swap.rename(dbFile, bakFile);
        swap.rename(newFile, dbFile);
        swapped = true;
        removeQuietly(files, oldBakFile);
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
        if (!swapped) {
            swap.undo();
            removeQuietly(files, newFile);
        }
        // A failure after the swap leaves the compacted catalogue in place; the open that
        // follows reports what is wrong with it.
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
