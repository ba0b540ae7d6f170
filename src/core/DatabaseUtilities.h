#pragma once
// The File menu's database utilities: Backup, Compact, Repair and Restore. Each closes
// every child window and the catalogue, works on the file, opens the catalogue again and
// shows the Views window (after a failed copy too, since that leaves the file as it was).
// They are the only code that replaces the catalogue file, so none of them touches a file
// until every window has agreed to close, and a copy never leaves a half-written catalogue
// or backup behind.

#include <QString>

// File > Database Utilities > Backup Database (mnuFileBackupDB).
void BackupDatabaseCommand();
// File > Database Utilities > Compact Database (mnuFileCompactDB).
void CompactDatabaseCommand();
// File > Database Utilities > Repair Database (mnuFileRepairDB).
void RepairDatabaseCommand();
// File > Database Utilities > Restore Database from Backup (mnuFileRestoreDB).
void RestoreDatabaseCommand();
// After a damaged page was met while the catalogue is open: the start-up's question, and on
// OK the Repair command. Nothing when the catalogue is closed (a utility's own failure) or the
// program has ended.
void OfferRepairOfDamagedCatalogue();

// The backup written by Backup and read by Restore: the program folder's "Varneth32.bak".
QString BackupFilePath();

// Replaces target by a copy of source: the copy is written beside target, flushed to
// disk, given the permissions and owner of attributesOf (the catalogue's: a backup is no
// more open to others than the catalogue, and a restored catalogue keeps its own), and
// then renamed over target in one step. On any failure target is left as it was, no
// partial file stays behind, and the failure is thrown as vdb::Error.
void ReplaceFileWithCopy(const QString& source, const QString& target,
                         const QString& attributesOf = QString());

// Closes every child window, newest first, stopping at the first one that refuses (its
// save question answered Cancel, or its save failed). True when none is left open.
bool CloseWindowsForUtility();

// After the catalogue was opened again on a file that may hold other rows: counts the
// recordings and reloads the five name caches from it.
void RefreshCatalogueState();
