// The deletion log of a table stored in its key needs the old row's key, which SQLite hands
// only to its pre-update hook.
#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#define SQLITE_ENABLE_PREUPDATE_HOOK
#endif
#include "platform/db/Database.h"

#include <QFileInfo>
#include <QUrl>
#include <cmath>

#include "platform/db/Collation.h"
#include "platform/db/DbInternal.h"

namespace vdb {

// ---- Errors -----------------------------------------------------------------------------

QString describe(int number, const QString& detail) {
    QString text;
    switch (number) {
    case ErrFileNotFound:
        text = QStringLiteral("The file could not be found.");
        break;
    case ErrObjectNotSet:
        text = QStringLiteral("The database or the table is not open.");
        break;
    case ErrInvalidArgument:
        text = QStringLiteral("The request could not be carried out as it was given.");
        break;
    case ErrUpdateWithoutEdit:
        text = QStringLiteral("A record was saved that was not being added or edited.");
        break;
    case ErrNoCurrentRecord:
        text = QStringLiteral("There is no current record.");
        break;
    case ErrDuplicateKey:
        text = QStringLiteral(
            "The changes were not saved because they would give the table two records with "
            "the same key. Change the entry that repeats an existing one, or remove it, and "
            "try again.");
        break;
    case ErrFileMissing:
        text = QStringLiteral("Could not find the database file.");
        break;
    case ErrReadOnly:
        text = QStringLiteral("The database or the table can be read but not changed.");
        break;
    case ErrTransaction:
        text = QStringLiteral("A set of changes was ended that had not begun, or begun twice.");
        break;
    case ErrNotADatabase:
        text =
            QStringLiteral("The file is not a database this program recognizes, or it is damaged.");
        break;
    case ErrNullKey:
        text = QStringLiteral("A record cannot be saved with an empty key.");
        break;
    case ErrTableNotFound:
        text = QStringLiteral("The database lacks a table the program needs.");
        break;
    case ErrIndexNotFound:
        text = QStringLiteral("The table lacks an index the program needs.");
        break;
    case ErrFieldTooSmall:
        text = QStringLiteral("An entry is longer than the database can hold in its place. "
                              "Shorten it and try again.");
        break;
    case ErrRecordDeleted:
        text = QStringLiteral("The record has been deleted.");
        break;
    case ErrFileInUse:
        text = QStringLiteral("The database is in use by another program.");
        break;
    case ErrDiskFull:
        text = QStringLiteral("There is not enough room on the disk, so nothing has been "
                              "changed. Make room on the disk and try again.");
        break;
    case ErrChangedElsewhere:
        text = QStringLiteral("The database was changed by another program, so this change "
                              "was not saved. Close Varneth32 and start it again to reopen the "
                              "database.");
        break;
    case ErrItemNotFound:
        text = QStringLiteral("The table has no such field.");
        break;
    case ErrRequired:
        text = QStringLiteral("A required entry was left empty.");
        break;
    case ErrOverflow:
        text = QStringLiteral("A number is too large for the database to hold in its place.");
        break;
    case ErrTypeConversion:
        text = QStringLiteral("An entry is not of the kind the database holds in its place: "
                              "text where a number belongs, or text that is not valid Unicode.");
        break;
    default:
        text = QStringLiteral("The database could not carry out the request.");
        break;
    }
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + u')';
    return text;
}

void raise(int number, const QString& detail) {
    // The engine's own words and the names of tables and fields mean nothing to the user
    // and stay out of the description; the number tells the error apart.
    (void)detail;
    throw Error(number, describe(number));
}

void raiseForFile(int number, const QString& path) {
    throw Error(number, describe(number, path));
}

SeekOp seekOpFromText(const QString& op) {
    const QString t = op.trimmed();
    if (t == u"=")
        return SeekOp::Equal;
    if (t == u">=")
        return SeekOp::GreaterEqual;
    if (t == u">")
        return SeekOp::Greater;
    if (t == u"<=")
        return SeekOp::LessEqual;
    raise(ErrInvalidArgument, QStringLiteral("seek comparison ") + op);
}

// ---- Fault injection --------------------------------------------------------------------

namespace {
int g_writesUntilFault = 0;
int g_faultNumber = 0;
int g_readsUntilFault = 0;
int g_readFaultNumber = 0;
} // namespace

void failNthRead(int n, int errorNumber) {
    g_readsUntilFault = n > 0 ? n : 0;
    g_readFaultNumber = errorNumber;
}

void failNthWrite(int n, int errorNumber) {
    g_writesUntilFault = n > 0 ? n : 0;
    g_faultNumber = errorNumber;
}

void clearInjectedFaults() {
    g_writesUntilFault = 0;
    g_readsUntilFault = 0;
}

namespace detail {

void countRead() {
    if (g_readsUntilFault <= 0)
        return;
    if (--g_readsUntilFault == 0)
        raise(g_readFaultNumber, QStringLiteral("injected"));
}

void countWrite() {
    if (g_writesUntilFault <= 0)
        return;
    if (--g_writesUntilFault == 0)
        raise(g_faultNumber, QStringLiteral("injected"));
}

// ---- Table descriptions -----------------------------------------------------------------

int TableInfo::findColumn(const QString& n) const {
    return byName.value(n.toLower(), -1);
}

QByteArray TableInfo::rowKeyWhere(int first) const {
    QByteArray w;
    for (int i = 0; i < rowKeySize(); ++i)
        w += (i ? " AND " : "") + rowKeySql[i] + " = ?" + QByteArray::number(first + i);
    return w;
}

const IndexInfo* TableInfo::findIndex(const QString& n) const {
    for (const IndexInfo& ix : indexes)
        if (ix.name.compare(n, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

namespace {

QByteArray quoteIdent(const QString& name) {
    QByteArray n = name.toUtf8();
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

// Kinds and sizes are kept in the declared column types: TEXT(50), LONGTEXT, SMALLINT,
// INTEGER, CURRENCY, DOUBLE.
void parseDeclaredType(const QString& declared, Column& c) {
    const QString t = declared.trimmed().toUpper();
    if (t.startsWith(u"SMALLINT")) {
        c.type = FieldType::Integer16;
    } else if (t.startsWith(u"INT") || (t.startsWith(u"LONG") && !t.startsWith(u"LONGTEXT"))) {
        c.type = FieldType::Integer32;
    } else if (t.startsWith(u"CURRENCY")) {
        c.type = FieldType::Currency;
    } else if (t.startsWith(u"DOUBLE") || t.startsWith(u"REAL") || t.startsWith(u"FLOAT")) {
        c.type = FieldType::Double;
    } else if (t.startsWith(u"LONGTEXT") || t.startsWith(u"MEMO")) {
        c.type = FieldType::Memo;
    } else {
        c.type = FieldType::Text;
        const qsizetype open = t.indexOf(u'(');
        const qsizetype close = t.indexOf(u')');
        if (open > 0 && close > open)
            c.size = t.mid(open + 1, close - open - 1).trimmed().toInt();
        if (c.size <= 0)
            c.size = 255;
    }
}

} // namespace

// ---- Values between SQLite and the layer ------------------------------------------------

Raw readRaw(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return Raw(static_cast<long long>(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT:
        return Raw(sqlite3_column_double(st, col));
    case SQLITE_NULL:
        return Raw();
    default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return Raw(QString::fromUtf8(p, sqlite3_column_bytes(st, col)));
    }
    }
}

void bindRaw(sqlite3_stmt* st, int idx, const Raw& v) {
    if (v.isNull()) {
        sqlite3_bind_null(st, idx);
    } else if (v.isInteger()) {
        sqlite3_bind_int64(st, idx, v.toInt());
    } else if (v.isCurrency()) {
        sqlite3_bind_int64(st, idx, v.toCurrency().units());
    } else if (v.isDouble()) {
        sqlite3_bind_double(st, idx, v.toDouble());
    } else {
        const QString text = v.toString();
        // UTF-8 has no form for a lone surrogate: it would be stored as "?" without a word.
        if (!QStringView(text).isValidUtf16())
            raise(ErrTypeConversion, QStringLiteral("the text is not valid Unicode"));
        const QByteArray u = text.toUtf8();
        sqlite3_bind_text(st, idx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
}

Value rawToValue(Raw raw, FieldType type) {
    if (raw.isNull())
        return raw;
    switch (type) {
    case FieldType::Currency:
        // Stored as a count of ten-thousandths; an average of them comes back as a real.
        return Value(
            Currency::fromUnits(raw.isDouble() ? std::llround(raw.toDouble()) : raw.toInt()));
    case FieldType::Text:
    case FieldType::Memo:
        if (raw.isText())
            return raw;
        return Value(raw.toString());
    default:
        return raw;
    }
}

namespace {

// A number a 64-bit integer cannot hold (NaN, infinity, beyond its range) stays a real, which
// the write refuses as an overflow; converting it would give the minimum integer.
Raw wholeNumberOf(double d) {
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
        return Raw(d);
    return Raw(static_cast<long long>(std::llround(d)));
}

// Money is stored as ten-thousandths in 64 bits; outside that range, or not a number, the
// value stays a real and the write refuses it.
Raw currencyUnitsOf(double amount, const Value& original) {
    constexpr long long kMaxWhole = 922337203685477LL; // the engine's currency range
    if (original.isInteger()) {
        const long long n = original.toInt();
        if (n > kMaxWhole || n < -kMaxWhole)
            return Raw(double(n));
        return Raw(n * 10000);
    }
    const double units = amount * 10000.0;
    if (!std::isfinite(units) || std::fabs(units) >= 9.2233720368547748e18)
        return Raw(amount);
    return Raw(static_cast<long long>(std::llround(units)));
}

} // namespace

Raw valueToRaw(const Value& v, const Column& c) {
    if (v.isNull())
        return v;
    switch (c.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.isText() ? v : Value(v.toString());
    case FieldType::Integer16:
    case FieldType::Integer32: {
        if (v.isText()) {
            bool ok = false;
            const QString t = v.toString().trimmed();
            qlonglong n = t.toLongLong(&ok);
            if (!ok) {
                double d = t.toDouble(&ok);
                if (!ok)
                    raise(ErrTypeConversion, c.name);
                return wholeNumberOf(d);
            }
            return Value(n);
        }
        if (v.isDouble())
            return wholeNumberOf(v.toDouble());
        return Value(static_cast<long long>(v.toInt()));
    }
    case FieldType::Currency: {
        if (v.isText()) {
            auto cur = Currency::parse(v.toString());
            if (!cur)
                raise(ErrTypeConversion, c.name);
            return Value(static_cast<long long>(cur->units()));
        }
        if (v.isCurrency())
            return Value(static_cast<long long>(v.toCurrency().units()));
        return currencyUnitsOf(v.isDouble() ? v.toDouble() : double(v.toInt()), v);
    }
    case FieldType::Double: {
        if (v.isText()) {
            bool ok = false;
            double d = v.toString().trimmed().toDouble(&ok);
            if (!ok)
                raise(ErrTypeConversion, c.name);
            return Value(d);
        }
        return Value(v.toDouble());
    }
    }
    return v;
}

} // namespace detail

// ---- The physical connection ------------------------------------------------------------

using namespace detail;

DatabaseImpl::~DatabaseImpl() {
    close();
}

void DatabaseImpl::ensureOpen() const {
    if (!db)
        raise(ErrObjectNotSet, QStringLiteral("the database is closed"));
}

sqlite3_stmt* DatabaseImpl::cachedStatement(const QByteArray& sql) {
    auto it = m_cache.constFind(sql);
    if (it == m_cache.constEnd())
        return nullptr;
    sqlite3_reset(*it);
    sqlite3_clear_bindings(*it);
    return *it;
}

void DatabaseImpl::cacheStatement(const QByteArray& sql, sqlite3_stmt* st) {
    m_cache.insert(sql, st);
}

sqlite3_stmt* DatabaseImpl::prepare(const QByteArray& sql) {
    ensureOpen();
    if (sqlite3_stmt* kept = cachedStatement(sql))
        return kept;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(rc);
    }
    m_cache.insert(sql, st);
    return st;
}

void DatabaseImpl::fail(int rc) const {
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        raise(ErrDuplicateKey, msg);
    case SQLITE_CONSTRAINT_NOTNULL:
        raise(ErrRequired, msg);
    case SQLITE_READONLY_DBMOVED:
        // Another program put a new file in its place (a compaction or restore): what this
        // connection still reads is the old one, and a write there would be lost.
        raise(ErrChangedElsewhere, msg);
    default:
        break;
    }
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise(ErrFileInUse, msg);
    case SQLITE_READONLY:
        raise(ErrReadOnly, msg);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        raise(ErrNotADatabase, msg);
    case SQLITE_CANTOPEN:
        raise(ErrFileMissing, msg);
    case SQLITE_FULL:
        raise(ErrDiskFull, msg);
    default:
        raise(ErrEngine, msg);
    }
}

void DatabaseImpl::exec(const char* sql) {
    ensureOpen();
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

std::shared_ptr<TableInfo> DatabaseImpl::table(const QString& name) {
    ensureOpen();
    const QString key = name.toLower();
    if (auto it = m_tables.constFind(key); it != m_tables.constEnd())
        return *it;

    // The table's own spelling, and whether it exists at all.
    sqlite3_stmt* st = prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                               "name = ?1 COLLATE NOCASE AND name NOT LIKE 'sqlite_%'");
    StmtReset r(st);
    const QByteArray u = name.toUtf8();
    sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    check(rc);
    if (rc != SQLITE_ROW)
        raise(ErrTableNotFound, name);
    auto t = std::make_shared<TableInfo>();
    t->name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    t->quoted = quoteIdent(t->name);
    t->utf8 = t->name.toUtf8();
    sqlite3_reset(st);

    {
        sqlite3_stmt* kind = prepare("SELECT wr FROM pragma_table_list WHERE name = ?1");
        StmtReset rk(kind);
        const QByteArray tn = t->name.toUtf8();
        sqlite3_bind_text(kind, 1, tn.constData(), int(tn.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(kind);
        check(rc);
        t->clustered = rc == SQLITE_ROW && sqlite3_column_int(kind, 0) != 0;
    }

    sqlite3_stmt* cols = nullptr;
    check(sqlite3_prepare_v2(db, "PRAGMA table_info(" + t->quoted + ")", -1, &cols, nullptr));
    QByteArray columnList;
    while ((rc = sqlite3_step(cols)) == SQLITE_ROW) {
        Column c;
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(cols, 1)));
        c.quoted = quoteIdent(c.name);
        parseDeclaredType(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(cols, 2))), c);
        c.required = sqlite3_column_int(cols, 3) != 0;
        t->byName.insert(c.name.toLower(), int(t->columns.size()));
        columnList += ", " + c.quoted;
        t->columns.push_back(std::move(c));
    }
    sqlite3_finalize(cols);
    {
        QByteArray names, marks;
        for (size_t i = 0; i < t->columns.size(); ++i) {
            names += (i ? ", " : "") + t->columns[i].quoted;
            marks += (i ? ", ?" : "?") + QByteArray::number(qsizetype(i) + 1);
        }
        t->insertSql = "INSERT INTO " + t->quoted + " (" + names + ") VALUES (" + marks + ")";
    }

    // Indexes are stored as "<Table>__<IndexName>", since SQLite names them per file while
    // every table here has its own "PrimaryKey".
    const QString prefix = t->name + QStringLiteral("__");
    sqlite3_stmt* list = nullptr;
    check(sqlite3_prepare_v2(db, "PRAGMA index_list(" + t->quoted + ")", -1, &list, nullptr));
    while (sqlite3_step(list) == SQLITE_ROW) {
        const QString phys =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
        // A table stored in key order carries its PrimaryKey as the table itself.
        const bool ownKey =
            t->clustered &&
            qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(list, 3)), "pk") == 0;
        if (!ownKey && !phys.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        IndexInfo ix;
        ix.physical = phys;
        ix.name = ownKey ? QStringLiteral("PrimaryKey") : phys.mid(prefix.size());
        ix.unique = sqlite3_column_int(list, 2) != 0;
        sqlite3_stmt* info = nullptr;
        check(sqlite3_prepare_v2(db, "PRAGMA index_info(" + quoteIdent(phys) + ")", -1, &info,
                                 nullptr));
        while (sqlite3_step(info) == SQLITE_ROW)
            ix.columns.append(sqlite3_column_int(info, 1));
        sqlite3_finalize(info);
        t->indexes.append(std::move(ix));
    }
    sqlite3_finalize(list);
    const IndexInfo* pk = t->findIndex(QStringLiteral("PrimaryKey"));
    if (pk)
        for (int c : pk->columns)
            if (c >= 0)
                t->columns[size_t(c)].key = true;
    if (t->clustered && pk) {
        for (int c : pk->columns) {
            t->rowKeySql.append(t->columns[size_t(c)].quoted);
            t->rowKeyColumns.push_back(c);
        }
    } else {
        t->clustered = false;
        t->rowKeySql.append("rowid");
    }
    for (const QByteArray& k : std::as_const(t->rowKeySql))
        t->selectList += (t->selectList.isEmpty() ? "" : ", ") + k;
    t->selectList += columnList;
    m_tables.insert(key, t);
    return t;
}

bool DatabaseImpl::deletedSince(const QByteArray& table, const RowKey& key, quint64 seenAt) const {
    const auto t = m_deleted.constFind(table);
    if (t == m_deleted.constEnd() || t->isEmpty())
        return false;
    const auto at = t->constFind(encodeKey(key));
    return at != t->constEnd() && *at > seenAt;
}

void DatabaseImpl::logDeletion(const char* table, const QByteArray& key) {
    // A later generation than any row read so far: whoever saw the row saw it before this.
    ++generation;
    auto& rows = m_deleted[QByteArray(table)];
    if (inTrans)
        m_transDeleted.push_back({QByteArray(table), key, rows.value(key, 0)});
    rows.insert(key, generation);
}

void DatabaseImpl::logKeyedDeletion(const char* table) {
    // Only a table some handle or dynaset has opened can have rows seen by anyone.
    const auto it = m_tables.constFind(QString::fromUtf8(table).toLower());
    if (it == m_tables.constEnd() || !(*it)->clustered)
        return;
    detail::RowKey key;
    for (int c : (*it)->rowKeyColumns) {
        sqlite3_value* v = nullptr;
        if (sqlite3_preupdate_old(db, c, &v) != SQLITE_OK || !v)
            return;
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            key.append(Value(static_cast<long long>(sqlite3_value_int64(v))));
            break;
        case SQLITE_FLOAT:
            key.append(Value(sqlite3_value_double(v)));
            break;
        case SQLITE_NULL:
            key.append(Value());
            break;
        default:
            key.append(Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                               sqlite3_value_bytes(v))));
        }
    }
    logDeletion(table, detail::encodeKey(key));
}

void DatabaseImpl::watchDeletions(bool on) {
    if (!on) {
        sqlite3_preupdate_hook(db, nullptr, nullptr);
        return;
    }
    sqlite3_preupdate_hook(
        db,
        [](void* self, sqlite3*, int op, const char*, const char* table, sqlite3_int64,
           sqlite3_int64) {
            if (op == SQLITE_DELETE)
                static_cast<DatabaseImpl*>(self)->logKeyedDeletion(table);
        },
        this);
}

void DatabaseImpl::keepDeletions() {
    m_transDeleted.clear();
}

void DatabaseImpl::forgetDeletions() {
    for (auto it = m_transDeleted.rbegin(); it != m_transDeleted.rend(); ++it) {
        auto& rows = m_deleted[it->table];
        if (it->before)
            rows.insert(it->key, it->before);
        else
            rows.remove(it->key);
    }
    m_transDeleted.clear();
}

void DatabaseImpl::registerRecordset(const std::shared_ptr<RecordsetImpl>& rs) {
    if (m_recordsets.size() > 64) {
        std::erase_if(m_recordsets, [](const auto& w) { return w.expired(); });
    }
    m_recordsets.push_back(rs);
}

void DatabaseImpl::finalizeCached() {
    for (sqlite3_stmt* st : std::as_const(m_cache))
        sqlite3_finalize(st);
    m_cache.clear();
    for (sqlite3_stmt* st : std::as_const(m_spareQueries))
        sqlite3_finalize(st);
    m_spareQueries.clear();
    dynasetPlans.clear();
}

sqlite3_stmt* DatabaseImpl::takeQueryStatement(const QByteArray& sql) {
    return db ? m_spareQueries.take(sql) : nullptr;
}

void DatabaseImpl::keepQueryStatement(const QByteArray& sql, sqlite3_stmt* st) {
    if (!db || m_spareQueries.contains(sql)) {
        sqlite3_finalize(st);
        return;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    m_spareQueries.insert(sql, st);
}

void DatabaseImpl::forgetSchema() {
    finalizeCached();
    m_tables.clear();
    ++generation;
}

void DatabaseImpl::close() {
    if (!db)
        return;
    finalizeCached();
    m_tables.clear();
    if (inTrans)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    inTrans = false;
    m_deleted.clear();
    m_transDeleted.clear();
    sqlite3_update_hook(db, nullptr, nullptr);
    sqlite3_preupdate_hook(db, nullptr, nullptr);
    sqlite3_close_v2(db);
    db = nullptr;
    ++generation;
}

// ---- Database ---------------------------------------------------------------------------

Database::Database() = default;
Database::~Database() = default;
Database::Database(const Database&) = default;
Database& Database::operator=(const Database&) = default;

namespace {

// immutable: the file is read as it stands, past the engine's locks and journal; only for
// a file nothing can write.
std::shared_ptr<DatabaseImpl> openConnection(const QString& path, int flags,
                                             bool immutable = false) {
    auto impl = std::make_shared<DatabaseImpl>();
    impl->path = path;
    sqlite3* db = nullptr;
    const QString full = QFileInfo(path).absoluteFilePath();
    const QByteArray name =
        immutable ? QUrl::fromLocalFile(full).toEncoded() + "?immutable=1" : full.toUtf8();
    // The program reads and writes its catalogue from one thread only, so the connection
    // goes without SQLite's own lock, which it would otherwise take and release at every
    // call, every column of every row read included.
    int rc =
        sqlite3_open_v2(name.constData(), &db,
                        flags | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
    impl->db = db;
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : path;
        impl->close();
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            raiseForFile(ErrFileInUse, path);
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
            raiseForFile(ErrNotADatabase, path);
        if (rc == SQLITE_CANTOPEN)
            raiseForFile(ErrFileMissing, path);
        raise(ErrEngine, msg);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);
    registerCatalogueCollation(db);
    sqlite3_update_hook(
        db,
        [](void* self, int op, const char*, const char* table, sqlite3_int64 rowid) {
            if (op == SQLITE_DELETE)
                static_cast<DatabaseImpl*>(self)->logDeletion(
                    table, detail::encodeKey({Raw(static_cast<long long>(rowid))}));
        },
        impl.get());
    impl->watchDeletions(true);
    // The Views walks read much of the file: a page cache of 32 MB keeps it in memory. This
    // setting lives in the connection only; nothing is written to the file.
    sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    return impl;
}

// Steps sql once: the SQLite code, and in answer the first column of its first row.
int firstAnswer(sqlite3* db, const char* sql, QByteArray& answer) {
    answer.clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return rc;
}

// Closes the connection an open could not use and throws what the failure means.
[[noreturn]] void refuseOpen(DatabaseImpl& impl, int rc, const QString& path) {
    const int code = rc & 0xff;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(impl.db));
    impl.close();
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        raiseForFile(ErrFileInUse, path);
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        raiseForFile(ErrNotADatabase, path);
    raise(ErrEngine, msg);
}

} // namespace

Database Database::open(const QString& path, OpenMode mode) {
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        raiseForFile(ErrFileMissing, path);
    // SQLite takes an empty file for an empty database; a catalogue is never empty.
    if (fi.size() == 0)
        raiseForFile(ErrNotADatabase, path);
    const bool readOnly = mode == OpenMode::ReadOnly;
    auto impl = openConnection(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    impl->fileReadOnly = readOnly;
    // The first read of the schema tells a damaged file or a foreign one; nothing is written.
    QByteArray answer;
    int rc = firstAnswer(impl->db, "SELECT count(*) FROM sqlite_master", answer);
    if (readOnly && sqlite3_extended_errcode(impl->db) == SQLITE_READONLY_ROLLBACK) {
        // A journal left by a program that ended in the middle of a change: undoing it
        // needs a write. A file that cannot be written is read as it stands instead.
        impl->close();
        impl = openConnection(path, SQLITE_OPEN_READONLY, true);
        impl->fileReadOnly = true;
        impl->unfinishedKept = true;
        rc = firstAnswer(impl->db, "SELECT count(*) FROM sqlite_master", answer);
    }
    if (rc != SQLITE_ROW)
        refuseOpen(*impl, rc, path);
    // Nothing more is read here: a catalogue of tens of thousands of recordings is hundreds
    // of megabytes, and reading all of it made every start wait for seconds. A damaged page
    // is found by the read that meets it (checkTables for what the caller reads at once).
    Database d;
    d.d = std::move(impl);
    d.m_readOnly = readOnly;
    return d;
}

Database Database::create(const QString& path) {
    if (QFileInfo::exists(path))
        raiseForFile(ErrInvalidArgument, QStringLiteral("the file already exists: ") + path);
    Database d;
    d.d = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return d;
}

void Database::checkTables(const QStringList& tableNames) const {
    if (!d)
        raise(ErrObjectNotSet);
    d->ensureOpen();
    // Counting the rows of the table's own tree visits every one of its pages, and a page
    // that is not a sound tree page fails the count; it costs what one read of the table
    // costs, where an integrity check would compare every row with every index.
    for (const QString& name : tableNames) {
        QByteArray answer;
        const QByteArray sql = "SELECT count(*) FROM " + quoteIdent(name) + " NOT INDEXED";
        const int rc = firstAnswer(d->db, sql.constData(), answer);
        if (rc != SQLITE_ROW)
            d->fail(rc);
    }
}

bool Database::isOpen() const {
    return d && d->db;
}

void Database::close() {
    if (m_logical)
        d.reset();
    else if (d)
        d->close();
}

QString Database::path() const {
    return d ? d->path : QString();
}

bool Database::isReadOnly() const {
    return m_readOnly;
}

bool Database::unfinishedChangesKept() const {
    return d && d->unfinishedKept;
}

Database Database::secondConnection(OpenMode mode) const {
    if (!isOpen())
        raise(ErrObjectNotSet, QStringLiteral("the database is closed"));
    Database other(*this);
    other.m_readOnly = mode == OpenMode::ReadOnly || d->fileReadOnly;
    other.m_logical = true;
    return other;
}

Recordset Database::openTable(const QString& tableName) {
    if (!d)
        raise(ErrObjectNotSet);
    auto rs = detail::makeTableRecordset(d, d->table(tableName), m_readOnly);
    d->registerRecordset(rs);
    return Recordset(rs);
}

Recordset Database::openDynaset(const QString& sql, const QList<Value>& params) {
    if (!d)
        raise(ErrObjectNotSet);
    d->ensureOpen();
    auto rs = detail::makeDynaset(d, sql, params, m_readOnly);
    d->registerRecordset(rs);
    return Recordset(rs);
}

int Database::execute(const QString& sql, const QList<Value>& params) {
    if (!d)
        raise(ErrObjectNotSet);
    d->ensureOpen();
    const QByteArray u = sql.toUtf8();
    int rc = SQLITE_OK;
    // A statement with parameters is one the program runs again and again with other values
    // (a renumbering writes row after row alike): it is kept prepared, and only reset after
    // each run. One without is finalised.
    sqlite3_stmt* st = d->cachedStatement(u);
    const bool kept = st != nullptr;
    if (!kept) {
        const char* tail = nullptr;
        rc = sqlite3_prepare_v3(d->db, u.constData(), int(u.size()), 0, &st, &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            d->fail(rc);
        }
        if (!st)
            return 0;
        if (tail && QByteArray(tail).trimmed().size() > 0) {
            sqlite3_finalize(st);
            raise(ErrInvalidArgument, QStringLiteral("one statement at a time"));
        }
    }
    const bool keep = kept || sqlite3_bind_parameter_count(st) > 0;
    if (keep && !kept)
        d->cacheStatement(u, st);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, keep ? sqlite3_reset
                                                                         : sqlite3_finalize);
    if (sqlite3_bind_parameter_count(st) != params.size())
        raise(ErrInvalidArgument, QStringLiteral("parameter count"));
    for (int i = 0; i < params.size(); ++i)
        detail::bindRaw(st, i + 1, params[i]);
    const bool writes = !sqlite3_stmt_readonly(st);
    if (writes) {
        if (m_readOnly)
            raise(ErrReadOnly);
        detail::countWrite();
    }
    // With a pre-update hook installed SQLite reads back every row an UPDATE rewrites, which
    // doubled a cascade renaming a label of 440,000 rows; only deletions are logged, so an
    // UPDATE runs without the hook.
    const bool update = u.trimmed().left(6).compare("UPDATE", Qt::CaseInsensitive) == 0;
    if (update)
        d->watchDeletions(false);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (update)
        d->watchDeletions(true);
    if (writes)
        ++d->generation;
    if (rc != SQLITE_DONE)
        d->fail(rc);
    return writes ? sqlite3_changes(d->db) : 0;
}

void Database::beginTrans() {
    if (!d)
        raise(ErrObjectNotSet);
    if (d->inTrans)
        raise(ErrTransaction, QStringLiteral("a transaction is already open"));
    d->exec("BEGIN");
    d->inTrans = true;
}

void Database::commitTrans() {
    if (!d)
        raise(ErrObjectNotSet);
    if (!d->inTrans)
        raise(ErrTransaction, QStringLiteral("no transaction is open"));
    d->exec("COMMIT");
    d->inTrans = false;
    d->keepDeletions();
}

void Database::rollback() {
    if (!d)
        raise(ErrObjectNotSet);
    if (!d->inTrans)
        raise(ErrTransaction, QStringLiteral("no transaction is open"));
    d->inTrans = false;
    ++d->generation;
    d->dropPendingEdits();
    d->forgetDeletions();
    d->exec("ROLLBACK");
}

bool Database::inTransaction() const {
    return d && d->inTrans;
}

int Database::definedSize(const QString& tableName, const QString& fieldName) const {
    if (!d)
        raise(ErrObjectNotSet);
    auto t = d->table(tableName);
    int c = t->findColumn(fieldName);
    if (c < 0)
        raise(ErrItemNotFound, fieldName);
    const auto& col = t->columns[size_t(c)];
    return col.type == FieldType::Text ? col.size : 0;
}

QStringList Database::tableNames() const {
    if (!d)
        raise(ErrObjectNotSet);
    QStringList names;
    sqlite3_stmt* st = d->prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                  "name NOT LIKE 'sqlite_%' ORDER BY name");
    detail::StmtReset r(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    return names;
}

QStringList Database::indexNames(const QString& tableName) const {
    if (!d)
        raise(ErrObjectNotSet);
    QStringList names;
    for (const auto& ix : d->table(tableName)->indexes)
        names << ix.name;
    return names;
}

bool Database::tableExists(const QString& tableName) const {
    if (!d)
        raise(ErrObjectNotSet);
    try {
        d->table(tableName);
        return true;
    } catch (const Error& e) {
        if (e.number() == ErrTableNotFound)
            return false;
        throw;
    }
}

void Database::executeScript(const QString& ddl) {
    if (!d)
        raise(ErrObjectNotSet);
    if (m_readOnly)
        raise(ErrReadOnly);
    d->exec(ddl.toUtf8().constData());
    d->forgetSchema();
}

// ---- ScopedTransaction ------------------------------------------------------------------

ScopedTransaction::ScopedTransaction(Database& db) : m_db(db) {
    m_db.beginTrans();
}

ScopedTransaction::~ScopedTransaction() {
    if (m_done)
        return;
    try {
        if (m_db.inTransaction())
            m_db.rollback();
    } catch (...) {
        // A destructor must not throw; the connection rolls back when it closes anyway.
    }
}

void ScopedTransaction::commit() {
    m_db.commitTrans();
    m_done = true;
}

} // namespace vdb
