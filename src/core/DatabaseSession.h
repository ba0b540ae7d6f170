#pragma once
// The catalogue connection: open the file beside the program, test its version, apply
// the compaction policy, open the shared table handles, and close it all again. Also
// the compaction of the file and the recording count.

#include <QString>
#include <functional>
#include <optional>

#include "platform/db/Database.h"

// Opens g_db on the program folder's "Varneth32.mdb", tests the version, applies the
// compaction policy, enables the Forms menu and opens the table handles. True when the
// database and all nineteen handles are open.
bool OpenDatabaseSession();
// Fills the fixed lists and opens the nineteen table handles in their fixed order,
// stopping at the first one that fails. True when all are open.
bool OpenTables();
// Opens one table of g_db into its shared handle with the index "PrimaryKey"; on failure
// shows the standard error box and answers false.
bool OpenTableRecordset(const QString& tableName);
// The nineteen tables in opening order.
const QStringList& SessionTableNames();
// The tables the start-up reads in full (the version row, the recording count and the name
// caches); the open checks their pages, so damage there is offered for repair at once.
const QStringList& StartupReadTables();

// Closes every child window, releases the handles, closes g_db, disables the Forms menu.
// Safe when the database was never opened or is already closed.
void CloseDatabaseSession();
// Releases all twenty handles (DBVersion among them); closes nothing else.
void ReleaseTables();

// Sets RecordingCount from a count query on a second connection.
void CountRecordings();

// Compacts the closed database file, keeping the old file as "Varneth32.bak", then
// reopens g_db and g_tblDBVersion and records the new length. All or nothing: on any
// failure the catalogue and the old backup are put back as they were and it answers false.
bool CompactDatabaseFile();

// True when the file is a sound catalogue of a version this program takes, holding every
// table the open needs.
bool IsUsableCatalogue(const QString& path);

// The start-up's question before a repair of a damaged catalogue; true when answered OK.
bool AskToRepairCorruptCatalogue();

// Repairs the closed catalogue file at path: a damaged one is rebuilt from this program's
// own catalogue schema with every row that can still be read, the damaged file is kept
// beside it, and a box tells per table the rows that could not be read. True when the file
// was rebuilt, false when it was sound and left alone. Throws when no catalogue can be made;
// the file is then left as it was.
bool RepairCatalogueFile(const QString& path);

// One catalogue, one program: each copy holds an advisory lock on its catalogue from the
// open until it ends, so a second copy started on the same file is refused at its start.
// True when this copy holds the lock on the file path names now (taken now if need be);
// false when another copy holds it.
bool ClaimCatalogue(const QString& path);
// Lets the lock go (at the program's end).
void ReleaseCatalogue();

// For the whole run of a utility that reads the catalogue as one whole or replaces it: no
// other process may read or write the file meanwhile. Throws ErrFileInUse, changing
// nothing, when another copy of the program or another program has the file open.
class CatalogueHold {
public:
    explicit CatalogueHold(const QString& path);
    CatalogueHold(const CatalogueHold&) = delete;
    CatalogueHold& operator=(const CatalogueHold&) = delete;

private:
    std::optional<vdb::ExclusiveUse> m_use;
};

// Throws, naming the room needed and the room there is, when the folder of nearFile has
// less than needed bytes free (a system that does not say is not refused).
void RequireFreeSpace(const QString& nearFile, qint64 needed);
// Throws ErrReadOnly when the catalogue file or its folder cannot be written: a catalogue
// that opened for reading only is never replaced.
void RequireWritableCatalogue(const QString& path);
// The catalogue file a utility works on: where the last open found it, else beside the
// program, followed through a symbolic link to the file itself.
QString CatalogueFile();

// The database path with its ".mdb" extension (any case) replaced by ext (".bak",
// ".new"); ext is appended when the path has no ".mdb" extension.
QString CompactionFileName(const QString& dbPath, const QString& ext);

// The main window's Forms menu is switched through this hook, so the connection code
// needs no window (the main window installs it; empty means no menu to switch).
void SetFormsMenuHook(std::function<void(bool)> hook);
void EnableFormsMenu(bool on);

// The open-error numbers handled by name (the engine's own numbering).
inline constexpr int ErrSkipStep = 3191;    // the failing step is skipped
inline constexpr int ErrUserCancel = 32755; // the open answers false without a word
inline constexpr int ErrInvalidUseOfNull = 94;
