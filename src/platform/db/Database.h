#pragma once
// The catalogue's database layer: table-type recordsets with a current index, Seek and
// moves, dynasets from SQL, one-level transactions and numbered errors, on libsqlite3.
//
// Every failure is thrown as vdb::Error carrying the engine error number the windows
// tell apart (3021, 3022, 3049, ...). Windows catch it at their event-handler boundary.
//
// One sqlite3 connection serves an open catalogue. secondConnection() hands out logical
// connections on the same handle, so a transaction begun anywhere covers the writes made
// through table handles and dynasets of every logical connection alike.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Value.h"

namespace vdb {

class DatabaseImpl;
class RecordsetImpl;

enum class EditMode { None, Edit, AddNew };
enum class SeekOp { Equal, GreaterEqual, Greater, LessEqual };

// "=", ">=", ">" and "<=" as the windows write them; throws Error(ErrInvalidArgument) otherwise.
SeekOp seekOpFromText(const QString& op);

class Recordset {
public:
    Recordset(); // not open: every operation throws ErrObjectNotSet
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    bool isOpen() const;
    void close();
    bool isTable() const; // table-type (true) or dynaset (false)
    QString name() const; // the table's name, or the dynaset's SQL text

    // Table-type only: the current index by name ("PrimaryKey", "idxComposer", ...).
    // Setting an index makes its first row current (EOF and BOF on an empty table); a table
    // opened without one walks in the order rows were added, or in key order when the table
    // is stored in its PrimaryKey (every catalogue table but DBVersion).
    void setIndex(const QString& indexName);
    QString index() const;
    QStringList indexFields() const; // the current index's fields, in order

    // Table-type only. Values for a prefix of the current index's fields, in index order.
    // "=" finds the first row with that prefix, ">=" the first at or after it, ">" the first
    // after every row with it, "<=" the last at or before it. Without a match noMatch() is
    // true and there is no current row (eof() is then true; for "<=" bof() is).
    //
    // Cursor rules the cascades rely on: after deleteRecord() there is no current row and
    // moveNext() goes to the first row after the deleted key; after an update() that changed
    // the key the row stays current at its new place; after addNew()+update() the position
    // is unchanged (just after setIndex, the first row as it was before the add); a move or seek
    // drops a pending AddNew/Edit; reading a row that another handle deleted throws
    // ErrRecordDeleted and leaves the position where it was.
    void seek(SeekOp op, const QList<Value>& keyValues);
    void seek(const QString& op, const QList<Value>& keyValues);
    bool noMatch() const;

    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    bool bof() const;
    bool eof() const;
    bool hasCurrent() const; // a current row exists (not BOF/EOF, not after NoMatch or Delete)

    // Field access by name, without regard to case. Reading with no current row throws
    // ErrNoCurrentRecord; an unknown name throws ErrItemNotFound. During AddNew/Edit the
    // buffer's value is read.
    Value field(const QString& fieldName) const;
    Value operator[](const QString& fieldName) const { return field(fieldName); }
    void setField(const QString& fieldName, const Value& v); // only during AddNew/Edit
    QStringList fieldNames() const;
    FieldType fieldType(const QString& fieldName) const;
    int fieldSize(const QString& fieldName) const; // defined size of a text field; 0 otherwise
    bool fieldRequired(const QString& fieldName) const;

    void addNew();
    void edit();
    void update(); // validates sizes, required fields, ranges and keys, then writes
    void cancelUpdate();
    void deleteRecord(); // deletes the current row; afterwards there is no current row
    EditMode editMode() const;

    QByteArray bookmark() const;
    void setBookmark(const QByteArray& bookmark);
    Recordset clone() const; // same rows and index, own position (at the same row)
    // Table: exact. Dynaset: the rows visited so far and those added through it, less those
    // deleted through it; exact after moveLast.
    long recordCount() const;

private:
    friend class DatabaseImpl;
    friend class Database;
    explicit Recordset(std::shared_ptr<RecordsetImpl> impl);
    std::shared_ptr<RecordsetImpl> d;
};

enum class OpenMode { ReadWrite, ReadOnly };

class QueryImpl;

// Texts a walk meets again and again, though not row after row: the labels of an artist's
// recordings, the titles of recordings, the names of the artists on them. Each is converted
// once and shared by every row holding it, which spares a conversion and an allocation per
// row and keeps one copy in memory. Exact bytes decide, never the catalogue comparison, so
// every text is the row's own. Once it holds its limit of texts the pool takes no more: a
// column whose values hardly repeat is then converted as it comes.
class TextPool {
public:
    explicit TextPool(qsizetype limit = 4096) : m_limit(limit) {}
    qsizetype size() const { return m_count; }

private:
    friend class Query;
    QString take(const char* p, qsizetype n);
    void insert(size_t hash, const char* p, qsizetype n, const QString& text);

    // Open addressing on the hash of the bytes, kept in the slot: a lookup reads one slot
    // (a few when they collide) and compares bytes only where the hash matches. A walk asks
    // for a text per row, so the pool must cost less than the conversion it spares, cache
    // misses included; the bytes of all texts lie one after the other in m_bytes.
    struct Slot {
        size_t hash = 0;
        qsizetype at = -1; // where the text's bytes start in m_bytes; -1 for a free slot
        qsizetype size = 0;
        QString text;
    };
    std::vector<Slot> m_slots;
    QByteArray m_bytes;
    qsizetype m_count = 0;
    qsizetype m_limit;
};

// A read-only statement prepared once and run any number of times with new parameters,
// stepping forward through its rows as SQLite yields them. Builders of large read-outs use
// it where a dynaset would first copy every row of the answer: a walk that stops early
// reads no further than it went, and a statement run once per group is parsed once.
class Query {
public:
    Query(); // not prepared: every operation throws ErrObjectNotSet
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;

    bool isPrepared() const;
    // Starts the statement afresh with these parameters, before its first row.
    void run(const QList<Value>& params = {});
    // The next row; false once the rows are done (and on every call after that).
    bool next();
    int columnCount() const;
    // The current row's column (0-based): Null kept apart from the empty text.
    Value value(int column) const;
    QString text(int column) const; // Null as ""
    // The column's text as text() gives it, but when the column holds exactly the bytes of
    // known (a non-null text) it is known itself, shared: a join that yields one key from
    // both its tables, or a row repeating the row before, makes the text only once.
    QString text(int column, const QString& known) const;
    // The column's text as text() gives it, taken from the pool when the pool holds the same
    // bytes (and added to it otherwise).
    QString text(int column, TextPool& pool) const;
    bool isNull(int column) const;
    long long integer(int column) const; // Null as 0

private:
    friend class Database;
    std::unique_ptr<QueryImpl> d;
};

class Database {
public:
    Database(); // closed
    ~Database();
    Database(const Database&);
    Database& operator=(const Database&);

    // Opens an existing catalogue file; never creates or alters a file. Throws
    // ErrFileMissing (3024) for a missing file, ErrNotADatabase (3049) for a file that is not a
    // database or whose schema is damaged (left byte for byte as it was), ErrFileInUse
    // (3196). The open reads the schema only; a damaged table or index page raises 3049 at
    // the first read or write that meets it.
    static Database open(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    // Makes a new empty database file (the catalogue tool only). Throws if it exists.
    static Database create(const QString& path);

    // Reads every page of each table's own tree, writing nothing; throws ErrNotADatabase
    // (3049) at the first damaged one. For the few tables a caller is about to read in full,
    // so damage there is found before any of it is used.
    void checkTables(const QStringList& tableNames) const;

    bool isOpen() const;
    // Closes the physical connection and every logical connection on it. On a logical
    // connection it only lets go of that one: a second connection released once its
    // query is done must not close the catalogue under every window.
    void close();
    QString path() const;
    bool isReadOnly() const;
    // True for a file opened for reading that holds changes another connection did not
    // finish: they cannot be undone in a file that cannot be written, so it is read as it
    // stands.
    bool unfinishedChangesKept() const;

    // A logical connection on the same physical one (the "second connection").
    Database secondConnection(OpenMode mode) const;

    Recordset openTable(const QString& tableName); // ErrTableNotFound when missing
    Recordset openDynaset(const QString& sql, const QList<Value>& params = {});
    // A read-only statement for Query::run; ErrInvalidArgument for one that writes.
    Query prepareQuery(const QString& sql);
    int execute(const QString& sql, const QList<Value>& params = {}); // rows changed

    void beginTrans(); // one level: nested begin throws ErrTransaction
    void commitTrans();
    void rollback(); // also drops every pending AddNew/Edit buffer
    bool inTransaction() const;

    int definedSize(const QString& tableName, const QString& fieldName) const;
    QStringList tableNames() const;
    QStringList indexNames(const QString& tableName) const;
    bool tableExists(const QString& tableName) const;

    // Used only by the catalogue tool: runs DDL text as it stands.
    void executeScript(const QString& ddl);

private:
    friend class DatabaseImpl;
    std::shared_ptr<DatabaseImpl> d;
    bool m_readOnly = false;
    bool m_logical = false; // made by secondConnection()
};

// Begins in its constructor, rolls back in its destructor unless commit() was called.
class ScopedTransaction {
public:
    explicit ScopedTransaction(Database& db);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

// Keeps every other connection, in this process or another, from reading or writing the
// database file at path while it lives, for an operation on the whole file: a copy made
// meanwhile is of one state of the file, and no one writes to a file about to be replaced.
// Throws ErrFileInUse when another connection is reading or writing the file now. Changes
// left unfinished by a program that ended are undone first, as any open does. The layer's
// whole-file operations on that file (compactDatabase, repairDatabase, isSoundDatabaseFile)
// work through the hold.
class ExclusiveUse {
public:
    explicit ExclusiveUse(const QString& path);
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;

private:
    QString m_key;
};

// Compacts the (closed) database at source into a new file at target. Throws on failure
// and leaves no target behind.
void compactDatabase(const QString& sourcePath, const QString& targetPath);
// What a repair did: whether it rebuilt the file, where it kept the damaged one, and per
// table that lost rows how many it kept and how many it could not read. That number is
// exact when atLeast == atMost; else lost is an estimate (-1: nothing to estimate from)
// within the bounds the file tells (atMost -1: no upper bound).
struct RepairLoss {
    QString table;
    long kept = 0;
    long lost = -1;
    long atLeast = 0;
    long atMost = -1;
    bool exact() const { return atLeast == atMost; }
};
struct RepairReport {
    bool rebuilt = false;
    QString damagedCopy;
    QList<RepairLoss> losses;
};
// Rebuilds a damaged database from what can still be read. The new file is made from
// schemaDdl (the program's own schema, never the SQL stored in the damaged file) and gets
// every row whose page can still be read, found by walking each table's pages straight from
// the file's bytes, stepping over damaged pages and taking in the pages that no readable
// page points to any more. The damaged file is kept beside the repaired one under a name of
// its own, never overwritten. A sound file is left as it is. Throws when no catalogue can be
// made (nothing readable, no version row); the file is then left as it was.
RepairReport repairDatabase(const QString& path, const QString& schemaDdl);
// True when the file opens as a database holding a DBVersion row with VersionNumber >= 1.
bool isCatalogueFile(const QString& path);
// True when every page of the database file reads back sound (a check that only reads).
bool isSoundDatabaseFile(const QString& path);

// Fault injection for tests: the Nth write from now (Update, Delete or a changing execute)
// throws Error(errorNumber) instead of writing. n <= 0 clears it.
void failNthWrite(int n, int errorNumber);
// The Nth row read by a Query from now throws Error(errorNumber) instead. n <= 0 clears it.
void failNthRead(int n, int errorNumber);
void clearInjectedFaults();

// For benchmarks: told the statement text and parameters of every Query::run, so the same
// statements can be timed through plain SQLite. An empty function stops it.
using QueryRunObserver = std::function<void(const QString& sql, const QList<Value>& params)>;
void setQueryRunObserver(QueryRunObserver observer);

} // namespace vdb
