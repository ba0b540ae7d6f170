#pragma once
// Internals of the database layer shared by its source files; nothing outside
// src/platform/db includes this.

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <sqlite3.h>
#include <vector>

#include "platform/db/Database.h"

namespace vdb {

// Throws the error with its plain description; detail is for the reader of the code only.
[[noreturn]] void raise(int number, const QString& detail = QString());
// The same, naming the file concerned in the description.
[[noreturn]] void raiseForFile(int number, const QString& path);
QString describe(int number, const QString& detail = QString());

namespace detail {

struct Column {
    QString name;
    QByteArray quoted; // "Name" ready for SQL text
    FieldType type = FieldType::Text;
    int size = 0;
    bool required = false;
    bool key = false; // part of PrimaryKey: Null and the empty text are refused
};

struct IndexInfo {
    QString name;     // as the windows name it: PrimaryKey, idxComposer, ...
    QString physical; // the SQLite index name (index names are per file there)
    QList<int> columns;
    bool unique = false;
};

// What tells one row from every other: the rowid, or the primary key's fields in a table
// stored in key order (WITHOUT ROWID), whose rows have no rowid at all.
using RowKey = QList<Value>;

struct TableInfo {
    QString name;
    QByteArray quoted;
    QByteArray utf8; // the name as the engine reports it in its deletion log
    std::vector<Column> columns;
    QHash<QString, int> byName; // lower-case name -> column
    QList<IndexInfo> indexes;
    bool clustered = false;         // WITHOUT ROWID: rows are stored in PrimaryKey order
    QList<QByteArray> rowKeySql;    // "rowid", or the primary key's quoted fields
    std::vector<int> rowKeyColumns; // clustered: the primary key's columns
    QByteArray selectList;          // the row key's fields, then "c1", "c2", ...
    QByteArray insertSql;           // INSERT of every column, ?1 .. ?n in column order

    int rowKeySize() const { return int(rowKeySql.size()); }
    // "k1 = ?first AND k2 = ?first+1 ..." for the row key.
    QByteArray rowKeyWhere(int first) const;

    int findColumn(const QString& name) const; // -1 when unknown
    const IndexInfo* findIndex(const QString& name) const;
};

// What a dynaset's statement was found to be, kept by its text: a window reading the same
// rows again (a work's score, its note titles) needs no new look at the statement. A keyed
// one reads the rows' keys with the statement keyedSql and each row live with liveSql.
struct DynasetPlan {
    bool keyed = false;
    std::shared_ptr<TableInfo> table;
    QByteArray keyedSql;
    QByteArray liveSql;
    QStringList names;
    std::vector<int> cols;
    std::vector<FieldType> types;
};

// A raw stored value: integers (currency as ten-thousandths), reals, text, Null.
using Raw = Value;

Raw readRaw(sqlite3_stmt* st, int col);
void bindRaw(sqlite3_stmt* st, int idx, const Raw& v);
Value rawToValue(Raw raw, FieldType type);
// Converts a value for storage in a column; throws 3421 when it cannot be stored.
Raw valueToRaw(const Value& v, const Column& c);

// A row key written out as bytes (texts, numbers and Nulls kept apart).
QByteArray encodeKey(const RowKey& key);

// Counts writes for the fault-injection hook; throws the injected error when its turn comes.
void countWrite();
// The same for the rows a Query reads.
void countRead();

} // namespace detail

class DatabaseImpl : public std::enable_shared_from_this<DatabaseImpl> {
public:
    ~DatabaseImpl();

    sqlite3* db = nullptr;
    QString path;
    bool fileReadOnly = false;
    bool unfinishedKept = false; // read as it stands past a journal that cannot be played
    bool inTrans = false;
    quint64 generation = 1; // bumped by every write, so cached rows are read again

    // A cached statement, reset and with its bindings cleared.
    sqlite3_stmt* prepare(const QByteArray& sql);
    // The cached statement of that text, reset and with its bindings cleared, or nullptr;
    // cacheStatement keeps one prepared elsewhere until the connection closes.
    sqlite3_stmt* cachedStatement(const QByteArray& sql);
    void cacheStatement(const QByteArray& sql, sqlite3_stmt* st);
    // The statements of queries that have gone, one per text, for the next query of that
    // text: a window that reads the same rows at each show parses their SQL once. take
    // answers nullptr when none is kept; keep finalises the statement when one of its text
    // is kept already or the connection is closed.
    sqlite3_stmt* takeQueryStatement(const QByteArray& sql);
    void keepQueryStatement(const QByteArray& sql, sqlite3_stmt* st);
    // Maps an SQLite failure onto the layer's numbers and throws it.
    [[noreturn]] void fail(int rc) const;
    void check(int rc) const {
        if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(rc);
    }
    std::shared_ptr<detail::TableInfo> table(const QString& name); // throws 3078

    // SQLite gives a new row the number of a deleted one, so a handle, clone, bookmark or
    // dynaset row that stood on the deleted row would read and edit the new one. Every
    // deletion on the connection is logged here, by table and rowid, with the generation
    // it happened at; a row seen before its deletion stays deleted for whoever saw it.
    // A table stored in its key has no rowids and SQLite reports nothing of it: the layer
    // logs the deletions it makes there itself, by the row key written out.
    // The key is written out only for a table that has lost rows: a walk of a table nothing
    // was deleted from compares nothing.
    bool deletedSince(const QByteArray& table, const detail::RowKey& key, quint64 seenAt) const;
    void logDeletion(const char* table, const QByteArray& key);
    void logKeyedDeletion(const char* table); // from the pre-update hook of a DELETE
    void watchDeletions(bool on);             // installs or removes that hook
    void keepDeletions();                     // at commit
    void forgetDeletions(); // at rollback: the rows deleted in the transaction are back
    void exec(const char* sql);
    void ensureOpen() const;
    void registerRecordset(const std::shared_ptr<RecordsetImpl>& rs);
    void dropPendingEdits();
    void forgetSchema();
    void close();

private:
    QHash<QByteArray, QHash<QByteArray, quint64>> m_deleted;
    struct Undo {
        QByteArray table;
        QByteArray key;
        quint64 before; // 0: not logged before
    };
    std::vector<Undo> m_transDeleted;
    QHash<QByteArray, sqlite3_stmt*> m_cache;
    QHash<QByteArray, sqlite3_stmt*> m_spareQueries;

public:
    QHash<QString, std::shared_ptr<const detail::DynasetPlan>> dynasetPlans;

private:
    void finalizeCached();
    QHash<QString, std::shared_ptr<detail::TableInfo>> m_tables;
    std::vector<std::weak_ptr<RecordsetImpl>> m_recordsets;
};

namespace detail {

// Finalises the statement when leaving scope unless it is a cached one (those are reset).
class StmtReset {
public:
    explicit StmtReset(sqlite3_stmt* st) : m_st(st) {}
    ~StmtReset() {
        if (m_st)
            sqlite3_reset(m_st);
    }
    StmtReset(const StmtReset&) = delete;
    StmtReset& operator=(const StmtReset&) = delete;

private:
    sqlite3_stmt* m_st;
};

std::shared_ptr<RecordsetImpl> makeTableRecordset(std::shared_ptr<DatabaseImpl> db,
                                                  std::shared_ptr<TableInfo> table, bool readOnly);
std::shared_ptr<RecordsetImpl> makeDynaset(std::shared_ptr<DatabaseImpl> db, const QString& sql,
                                           const QList<Value>& params, bool readOnly);

} // namespace detail
} // namespace vdb
