#include "core/DatabaseUtilities.h"

#include <functional>

#include "core/CatalogueTables.h"
#include "core/DatabaseSession.h"
#include "core/ErrorBox.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "platform/FileOps.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"

namespace {

void removeQuietly(const QString& path) noexcept {
    try {
        auto& files = platform::fileOps();
        if (files.exists(path))
            files.removeFile(path);
    } catch (...) {
        // A stray temporary copy is harmless; the next copy removes it first.
    }
}

QString quotedPath(const QString& path) {
    return QStringLiteral("\"") + path + QStringLiteral("\"");
}

// A failed step: the pointer back to normal and the standard box.
void reportFailure(const std::exception& e) {
    auto& sh = platform::shell();
    if (sh.isBusy())
        sh.setBusy(false);
    ShowErrorBox(e);
    g_sMsg.clear();
}

// Each command's one error handler. Nothing after the failing step runs.
void runCommand(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        reportFailure(e);
    }
}

void cancelled(const QString& status) {
    auto& sh = platform::shell();
    sh.setStatusText(status);
    sh.beep();
}

// Closes the windows with the busy pointer showing; when one refuses, the command stops
// here with the catalogue still open and nothing touched.
bool closeWindowsOrCancel(const QString& cancelledStatus) {
    if (CloseWindowsForUtility())
        return true;
    platform::shell().setBusy(false);
    cancelled(cancelledStatus);
    return false;
}

void reloadCache(NameCache& cache, void (*loader)()) {
    cache.clear();
    try {
        loader();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        g_sMsg.clear();
    }
}

// The whole open again (version test and compaction policy), then the state that
// describes the file, then the Views window.
void reopenCatalogue() {
    const bool opened = OpenDatabaseSession();
    if (ProgramEnded())
        return; // the reopened file was refused as too old
    if (opened)
        RefreshCatalogueState();
    ShowViewsWindow();
}

void showBackedUpAs(const QString& firstLine, int icon) {
    g_sMsg = firstLine + g_sLF + g_sLF;
    g_sMsg += QStringLiteral("Old database has been backed up as ") + g_sLF;
    g_sMsg += quotedPath(CompactionFileName(CatalogueFile(), QStringLiteral(".bak")));
    platform::shell().messageBox(g_sMsg, vbOKOnly, icon, QString());
    g_sMsg.clear();
}

// A restore only goes ahead from a backup that opens as a catalogue this program takes.
bool backupIsUsable(const QString& source) {
    auto& sh = platform::shell();
    QString problem;
    if (!platform::fileOps().exists(source))
        problem = QStringLiteral("No backup copy of the database was found at ") + g_sLF +
                  quotedPath(source) + g_sLF;
    else if (!IsUsableCatalogue(source))
        problem = QStringLiteral("The backup copy of the database ") + g_sLF + quotedPath(source) +
                  g_sLF + QStringLiteral("is not a Varneth database that can be restored.") + g_sLF;
    if (problem.isEmpty())
        return true;
    sh.setBusy(false);
    g_sMsg = problem + g_sLF + QStringLiteral("The current database has not been changed.");
    sh.messageBox(g_sMsg, vbOKOnly, vbCritical, QStringLiteral("Error!"));
    g_sMsg.clear();
    sh.setStatusText(QStringLiteral("Restore cancelled"));
    return false;
}

// Asks the question built in g_sMsg; on Yes shows the busy pointer and answers true.
bool askToProceed(const QString& title, const QString& cancelledStatus) {
    auto& sh = platform::shell();
    const int answer = sh.messageBox(g_sMsg, vbYesNo, vbQuestion, title);
    g_sMsg.clear();
    if (answer != vbYes) {
        cancelled(cancelledStatus);
        return false;
    }
    sh.setBusy(true);
    return true;
}

// Backup and Restore: with every window and the catalogue closed, source replaces target
// while no other process has the catalogue open; then the success box and the reopen.
void copyWithCatalogueClosed(const QString& source, const QString& target,
                             const QString& cancelledStatus, const QString& successText) {
    if (!closeWindowsOrCancel(cancelledStatus))
        return;
    CloseDatabaseSession();
    try {
        const QString catalogue = CatalogueFile();
        {
            const CatalogueHold hold(catalogue);
            if (target == catalogue)
                RequireWritableCatalogue(catalogue);
            ReplaceFileWithCopy(source, target, catalogue);
        }
        ClaimCatalogue(catalogue); // a restored catalogue is a new file to lock
    } catch (const std::exception& e) {
        // A failed copy leaves the catalogue file as it was (Backup only reads it), so it
        // is opened again rather than leaving every editor on closed tables.
        reportFailure(e);
        reopenCatalogue();
        return;
    }
    auto& sh = platform::shell();
    sh.setBusy(false);
    sh.beep();
    g_sMsg = successText;
    sh.messageBox(g_sMsg, vbOKOnly, vbInformation, QString());
    g_sMsg.clear();
    reopenCatalogue();
}

// Compact and Repair: with every window and the catalogue closed, the file is repaired
// (Repair only) and compacted; a failed compaction has said so itself, so only a
// completed one gets the success box. The catalogue is opened again either way.
void compactWithCatalogueClosed(const QString& cancelledStatus, bool repairFirst,
                                const QString& successLine, int successIcon) {
    auto& sh = platform::shell();
    sh.setBusy(true);
    if (!closeWindowsOrCancel(cancelledStatus))
        return;
    CloseDatabaseSession();
    if (repairFirst) {
        try {
            RepairCatalogueFile(CatalogueFile());
        } catch (const std::exception& e) {
            // The file is as it was: it is opened again rather than left closed.
            reportFailure(e);
            reopenCatalogue();
            return;
        }
    }
    const bool compacted = CompactDatabaseFile();
    sh.setBusy(false);
    if (compacted)
        showBackedUpAs(successLine, successIcon);
    reopenCatalogue();
}

} // namespace

QString BackupFilePath() {
    return platform::shell().programFolder() + QStringLiteral("/Varneth32.bak");
}

void ReplaceFileWithCopy(const QString& source, const QString& target,
                         const QString& attributesOf) {
    auto& files = platform::fileOps();
    if (!files.exists(source))
        throw vdb::Error(platform::ErrFileNotFoundNumber, QStringLiteral("File not found"));
    const QString temp = target + QStringLiteral(".part");
    removeQuietly(temp); // left by a copy that was interrupted
    try {
        files.copyFile(source, temp); // on the disk when it returns
        if (!attributesOf.isEmpty() && files.exists(attributesOf))
            files.copyAttributes(attributesOf, temp);
        files.replaceFile(temp, target);
    } catch (...) {
        removeQuietly(temp);
        throw;
    }
}

bool CloseWindowsForUtility() {
    // The walk runs as an exit's does, so that it stops at the first window that refuses
    // and leaves that window and every older one open.
    const int16_t wasExiting = g_iExiting;
    g_iExiting = -1;
    g_iExitRefused = 0;
    CloseAllWindows();
    bool refused = g_iExitRefused == -1;
    g_iExiting = wasExiting;
    g_iExitRefused = 0;
    for (int16_t i = 1; i <= g_iWindowListCount && i < WindowList.size(); ++i)
        if (WindowList[i].Closed == 0)
            refused = true;
    return !refused;
}

void RefreshCatalogueState() {
    CountRecordings();
    reloadCache(ComposerNames, &LoadComposerNames);
    reloadCache(ArtistNames, &LoadArtistNames);
    reloadCache(InstrumentNames, &LoadInstrumentNames);
    reloadCache(GenreNames, &LoadGenreNames);
    reloadCache(LabelNames, &LoadLabelNames);
}

void CompactDatabaseCommand() {
    runCommand([] {
        compactWithCatalogueClosed(QStringLiteral("Compact cancelled"), false,
                                   QStringLiteral("Database successfully compacted."),
                                   vbInformation);
    });
}

void RepairDatabaseCommand() {
    runCommand([] {
        compactWithCatalogueClosed(QStringLiteral("Repair cancelled"), true,
                                   QStringLiteral("Database successfully repaired and compacted."),
                                   vbNoIcon);
    });
}

void OfferRepairOfDamagedCatalogue() {
    if (!g_db.isOpen() || ProgramEnded())
        return;
    if (AskToRepairCorruptCatalogue())
        RepairDatabaseCommand();
}

void BackupDatabaseCommand() {
    runCommand([] {
        g_sMsg = QStringLiteral("Database must be closed to be backed up,") + g_sLF;
        g_sMsg += QStringLiteral("which will close all open forms.") + g_sLF + g_sLF;
        g_sMsg += QStringLiteral("Proceed with backup operation?") + g_sLF;
        g_sMsg += QStringLiteral("(Varneth will reopen the database after the backup is complete)");
        if (!askToProceed(QStringLiteral("Backup Database"), QStringLiteral("Backup cancelled")))
            return;
        const QString target = BackupFilePath();
        QString done = QStringLiteral("Database successfully backed up.") + g_sLF + g_sLF;
        done += QStringLiteral("File name of backup copy of the database is ") + g_sLF;
        done += quotedPath(target);
        copyWithCatalogueClosed(CatalogueFile(), target, QStringLiteral("Backup cancelled"), done);
    });
}

void RestoreDatabaseCommand() {
    runCommand([] {
        const QString& lf = g_sLF;
        g_sMsg = QStringLiteral(
                     "WARNING: The current database will be replaced by the backup copy and") +
                 lf;
        g_sMsg += QStringLiteral(
                      "all of the contents of the current database will be irrevocably lost.") +
                  lf;
        g_sMsg += lf;
        g_sMsg += QStringLiteral("Also, all open forms will be closed.") + lf;
        g_sMsg +=
            QStringLiteral(
                "(Varneth32 will reopen the database after the restore process is complete)") +
            lf;
        g_sMsg += lf;
        g_sMsg += QStringLiteral("Proceed with restore operation?") + lf;
        if (!askToProceed(QStringLiteral("Restore Database from Backup"),
                          QStringLiteral("Restore cancelled")))
            return;
        const QString source = BackupFilePath();
        if (!backupIsUsable(source))
            return;
        copyWithCatalogueClosed(source, CatalogueFile(), QStringLiteral("Restore cancelled"),
                                QStringLiteral("Database successfully restored from backup.") + lf +
                                    lf);
    });
}
