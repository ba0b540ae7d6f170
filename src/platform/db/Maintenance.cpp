// Whole-file operations: compaction into a new file, repair of a damaged file, and the
// tests whether a file is a catalogue at all and whether it is sound.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <filesystem>

#include "platform/FileOps.h"
#include "platform/db/Collation.h"
#include "platform/db/DbInternal.h"
#include "platform/db/PageReader.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vdb {
namespace {

// The files held by an ExclusiveUse, by their full name, with the connection that holds
// each: the engine's locks belong to a connection, so any other connection to a held file,
// in this process too, is refused.
QHash<QString, sqlite3*>& heldFiles() {
    static QHash<QString, sqlite3*> held;
    return held;
}

QString holdKey(const QString& path) {
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

sqlite3* heldConnection(const QString& path) {
    const auto& held = heldFiles();
    return held.isEmpty() ? nullptr : held.value(holdKey(path), nullptr);
}

// Whether another process holds any of the engine's locks on the file, tested without
// taking one, for a file the engine cannot open to lock. The engine locks bytes from 1 GB
// on (the pending and reserved bytes, then the readers' range).
bool lockedElsewhere(const QString& path) {
#ifdef Q_OS_WIN
    (void)path;
    return false;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0x40000000;
    probe.l_len = 512;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
#endif
}

// A raw connection for the file operations, closed when it leaves scope. On a file an
// ExclusiveUse holds it is the hold's own connection, which stays open.
class RawConnection {
public:
    RawConnection(const QString& path, int flags) {
        if ((m_db = heldConnection(path))) {
            m_borrowed = true;
            return;
        }
        int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            raiseForFile(rc == SQLITE_CANTOPEN ? ErrFileMissing : ErrNotADatabase, path);
        }
        sqlite3_extended_result_codes(m_db, 1);
        registerCatalogueCollation(m_db);
    }
    ~RawConnection() {
        if (!m_borrowed)
            sqlite3_close_v2(m_db);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    sqlite3* get() const { return m_db; }

    // Runs SQL; answers the SQLite code.
    int exec(const QByteArray& sql) const {
        return sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }
    // Throws the last failure: a full disk as such, anything else as the engine's.
    [[noreturn]] void fail() const {
        raise((sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_FULL ? ErrDiskFull : ErrEngine,
              error());
    }

private:
    sqlite3* m_db = nullptr;
    bool m_borrowed = false;
};

struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const QByteArray& sql) {
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            st = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

bool integrityOk(sqlite3* db) {
    Statement s(db, "PRAGMA integrity_check");
    if (!s.st || sqlite3_step(s.st) != SQLITE_ROW)
        return false;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0));
    return text && qstrcmp(text, "ok") == 0;
}

QString textColumn(sqlite3_stmt* st, int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
}

QByteArray quoteName(const QString& name) {
    QByteArray n = name.toUtf8();
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

// A table of the repaired file as the program's own schema made it.
struct TargetTable {
    QString name;
    QStringList columns; // in declaration order
    std::vector<bool> text, required;
    QList<int> primaryKey; // columns of the key, in key order
    struct Index {
        QString name;
        QList<int> columns;
    };
    QList<Index> indexes;

    // Where each value of a stored record goes: a table with rowids stores the columns in
    // declaration order, one clustered on its key stores the key's columns first.
    QList<int> layout(bool clustered) const {
        QList<int> order;
        if (clustered)
            order = primaryKey;
        for (int c = 0; c < columns.size(); ++c)
            if (!order.contains(c))
                order.append(c);
        return order;
    }
    // A secondary index's record: its columns, then the row's identity (the rowid, or the
    // key columns it does not hold already).
    QList<int> indexLayout(const Index& ix, bool clustered) const {
        QList<int> order = ix.columns;
        if (clustered)
            for (int c : primaryKey)
                if (!order.contains(c))
                    order.append(c);
        return order;
    }
    // Whether a record could be one of this table's rows stored in the given layout.
    bool fits(const std::vector<Value>& values, const QList<int>& order) const {
        if (values.size() != size_t(order.size()))
            return false;
        for (size_t i = 0; i < values.size(); ++i) {
            const int c = order[qsizetype(i)];
            const Value& v = values[i];
            if (v.isNull() ? required[size_t(c)] : text[size_t(c)] != v.isText())
                return false;
        }
        return true;
    }
};

QList<TargetTable> targetTables(sqlite3* db) {
    QList<TargetTable> tables;
    Statement list(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite_%' ORDER BY rowid");
    while (list.st && sqlite3_step(list.st) == SQLITE_ROW) {
        TargetTable t;
        t.name = textColumn(list.st, 0);
        QMap<int, int> keyAt;
        Statement cols(db, "PRAGMA table_info(" + quoteName(t.name) + ")");
        while (cols.st && sqlite3_step(cols.st) == SQLITE_ROW) {
            const QString type = textColumn(cols.st, 2).toUpper();
            t.text.push_back(type.startsWith(u"TEXT") || type.startsWith(u"LONGTEXT") ||
                             type.startsWith(u"MEMO"));
            t.required.push_back(sqlite3_column_int(cols.st, 3) != 0);
            if (const int pk = sqlite3_column_int(cols.st, 5); pk > 0)
                keyAt.insert(pk, int(t.columns.size()));
            t.columns << textColumn(cols.st, 1);
        }
        t.primaryKey = keyAt.values();
        Statement indexes(db, "PRAGMA index_list(" + quoteName(t.name) + ")");
        while (indexes.st && sqlite3_step(indexes.st) == SQLITE_ROW) {
            TargetTable::Index ix;
            ix.name = textColumn(indexes.st, 1);
            Statement info(db, "PRAGMA index_info(" + quoteName(ix.name) + ")");
            while (info.st && sqlite3_step(info.st) == SQLITE_ROW)
                ix.columns << sqlite3_column_int(info.st, 1);
            if (ix.name.startsWith(u"sqlite_autoindex"))
                continue; // the clustered key itself
            if (t.primaryKey.isEmpty() && ix.name.endsWith(u"__PrimaryKey", Qt::CaseInsensitive))
                t.primaryKey = ix.columns;
            t.indexes.append(ix);
        }
        tables.append(t);
    }
    return tables;
}

// A row's identity as the damaged file stores it, for telling which rows were lost.
QByteArray identityOf(const std::vector<Value>& values) {
    QByteArray id;
    for (const Value& v : values) {
        id += v.isNull() ? 'n' : v.isText() ? 't' : 'i';
        id += v.toString().toUtf8();
        id += '\0';
    }
    return id;
}

// What the damaged file holds for one table: its rows, and the identities of the rows its
// readable indexes know of.
struct Salvage {
    bool clustered = false; // stored on its key, without rowids
    bool damaged = false;   // a page of its tree could not be read
    bool identitiesKnown = false;
    bool wholeIndexRead = false; // an index read without a damaged page: it names every row
    int lostCells = 0;           // rows of readable pages that could not be read
    int lostPages = 0;           // pages not readable at all: their rows cannot be counted
    std::vector<std::vector<Value>> rows; // in declaration order
    QSet<QByteArray> kept, indexed;       // identities
    QSet<QByteArray> wholeIndexed;        // identities named by the indexes read whole
};

class Salvager {
public:
    Salvager(detail::PageReader& reader, const QList<TargetTable>& tables)
        : m_reader(reader), m_tables(tables), m_found(size_t(tables.size())) {}

    void run() {
        struct SchemaRow {
            QString type, name, table;
            int root = 0;
        };
        QList<SchemaRow> schema;
        // Only the kind, name and first page of each entry are taken from the stored schema.
        auto schemaRow = [&](const detail::StoredRecord& r) {
            if (r.values.size() == 5 && r.values[0].isText() && r.values[1].isText() &&
                r.values[2].isText() && r.values[3].isInteger())
                schema.append({r.values[0].toString(), r.values[1].toString(),
                               r.values[2].toString(), int(r.values[3].toInt())});
        };
        const bool schemaWhole = m_reader.walk(1, schemaRow);
        m_reader.markFreePages();
        chargeLosses(nullptr);
        if (!schemaWhole) {
            // The schema's first page lost: its other pages still name every table's pages.
            for (int n = 2; n <= m_reader.pageCount(); ++n) {
                std::vector<detail::StoredRecord> records;
                if (m_reader.seen(n) || m_reader.kind(n) != detail::PageKind::TableLeaf ||
                    !m_reader.pageRecords(n, records))
                    continue;
                const bool isSchema =
                    std::all_of(records.begin(), records.end(), [](const auto& r) {
                        static const QStringList kinds = {"table", "index", "view", "trigger"};
                        return r.values.size() == 5 && kinds.contains(r.values[0].toString()) &&
                               r.values[3].isInteger();
                    });
                if (!isSchema)
                    continue;
                m_reader.walk(n, schemaRow);
            }
            chargeLosses(nullptr);
        }
        for (qsizetype t = 0; t < m_tables.size(); ++t) {
            const TargetTable& table = m_tables[t];
            Salvage& found = m_found[size_t(t)];
            const auto entry = std::find_if(schema.begin(), schema.end(), [&](const SchemaRow& r) {
                return r.type == u"table" && r.name.compare(table.name, Qt::CaseInsensitive) == 0;
            });
            if (entry == schema.end()) {
                // Its schema entry lost with a damaged page: its rows cannot be counted.
                found.damaged = !schemaWhole;
                found.lostPages = found.damaged ? 1 : 0;
                continue;
            }
            const detail::PageKind root = m_reader.kind(entry->root);
            found.clustered =
                root == detail::PageKind::IndexLeaf || root == detail::PageKind::IndexInterior;
            const QList<int> order = table.layout(found.clustered);
            found.damaged = !m_reader.walk(
                entry->root, [&](const detail::StoredRecord& r) { take(table, found, r, order); });
            chargeLosses(&found);
            for (const SchemaRow& ix : std::as_const(schema)) {
                if (ix.type != u"index" || ix.table.compare(table.name, Qt::CaseInsensitive) != 0)
                    continue;
                readIndex(table, found, ix.name, ix.root);
            }
            chargeLosses(nullptr); // a damaged index loses no row
        }
        takeOrphans();
    }

    const Salvage& found(qsizetype t) const { return m_found[size_t(t)]; }

    // The losses of the reads since the last call, for the table they were made for.
    void chargeLosses(Salvage* to) {
        int cells = 0, pages = 0;
        m_reader.takeLosses(cells, pages);
        if (to) {
            to->lostCells += cells;
            to->lostPages += pages;
        }
    }

private:
    // A record of the table's own tree, in the given layout, into the row and its identity.
    void take(const TargetTable& table, Salvage& found, const detail::StoredRecord& r,
              const QList<int>& order) {
        if (!table.fits(r.values, order))
            return;
        std::vector<Value> row(size_t(table.columns.size()));
        for (qsizetype i = 0; i < order.size(); ++i)
            row[size_t(order[i])] = r.values[size_t(i)];
        const QByteArray id = identity(table, found, r, row);
        if (found.kept.contains(id))
            return;
        found.kept.insert(id);
        found.rows.push_back(std::move(row));
    }

    QByteArray identity(const TargetTable& table, const Salvage& found,
                        const detail::StoredRecord& r, const std::vector<Value>& row) const {
        if (!found.clustered)
            return identityOf({Value(static_cast<long long>(r.rowid))});
        std::vector<Value> key;
        for (int c : table.primaryKey)
            key.push_back(row[size_t(c)]);
        return identityOf(key);
    }

    void readIndex(const TargetTable& table, Salvage& found, const QString& name, int root) {
        const auto ix =
            std::find_if(table.indexes.begin(), table.indexes.end(), [&](const auto& i) {
                return i.name.compare(name, Qt::CaseInsensitive) == 0;
            });
        if (ix == table.indexes.end())
            return;
        const QList<int> order = table.indexLayout(*ix, found.clustered);
        found.identitiesKnown = true;
        QSet<QByteArray> named;
        const bool whole = m_reader.walk(root, [&](const detail::StoredRecord& r) {
            if (!found.clustered) {
                if (r.values.size() == size_t(order.size()) + 1 && r.values.back().isInteger())
                    named.insert(identityOf({r.values.back()}));
                return;
            }
            if (r.values.size() != size_t(order.size()))
                return;
            std::vector<Value> key;
            for (int c : table.primaryKey)
                key.push_back(r.values[size_t(order.indexOf(c))]);
            named.insert(identityOf(key));
        });
        // An index damaged with the rows names only some of them: it tells which rows a page
        // held, never how many were lost.
        if (whole) {
            found.wholeIndexRead = true;
            found.wholeIndexed.unite(named);
        }
        found.indexed.unite(named);
    }

    // Pages no readable page points to: the leaves below a damaged interior page. Each is
    // given to the one damaged table whose rows it can hold (and whose indexes know its
    // rows, when several could); a page that fits no such table, or more than one, is not
    // guessed at.
    void takeOrphans() {
        for (int n = 2; n <= m_reader.pageCount(); ++n) {
            if (m_reader.seen(n))
                continue;
            const detail::PageKind kind = m_reader.kind(n);
            if (kind != detail::PageKind::TableLeaf && kind != detail::PageKind::IndexLeaf &&
                kind != detail::PageKind::IndexInterior)
                continue;
            std::vector<detail::StoredRecord> records;
            chargeLosses(nullptr);
            m_reader.pageRecords(n, records);
            if (records.empty())
                continue;
            const bool clustered = kind != detail::PageKind::TableLeaf;
            QList<qsizetype> candidates;
            for (qsizetype t = 0; t < m_tables.size(); ++t) {
                const Salvage& found = m_found[size_t(t)];
                if (!found.damaged || (found.clustered != clustered && !found.rows.empty()))
                    continue;
                const QList<int> order = m_tables[t].layout(clustered);
                if (std::all_of(records.begin(), records.end(),
                                [&](const auto& r) { return m_tables[t].fits(r.values, order); }))
                    candidates.append(t);
            }
            if (candidates.size() > 1) {
                QList<qsizetype> known;
                for (qsizetype t : std::as_const(candidates))
                    if (indexesKnowAll(t, records, clustered))
                        known.append(t);
                candidates = known;
            }
            if (candidates.size() != 1)
                continue;
            const qsizetype t = candidates.front();
            Salvage& found = m_found[size_t(t)];
            chargeLosses(&found);
            found.clustered = clustered;
            const QList<int> order = m_tables[t].layout(clustered);
            for (const detail::StoredRecord& r : records)
                take(m_tables[t], found, r, order);
        }
    }

    bool indexesKnowAll(qsizetype t, const std::vector<detail::StoredRecord>& records,
                        bool clustered) const {
        Salvage probe = m_found[size_t(t)];
        if (!probe.identitiesKnown)
            return false;
        probe.clustered = clustered;
        const QList<int> order = m_tables[t].layout(clustered);
        for (const detail::StoredRecord& r : records) {
            std::vector<Value> row(size_t(m_tables[t].columns.size()));
            for (qsizetype i = 0; i < order.size(); ++i)
                row[size_t(order[i])] = r.values[size_t(i)];
            if (!probe.indexed.contains(identity(m_tables[t], probe, r, row)))
                return false;
        }
        return true;
    }

    detail::PageReader& m_reader;
    const QList<TargetTable>& m_tables;
    std::vector<Salvage> m_found;
};

// Puts the rows into the rebuilt table; answers how many went in. A row the new table
// refuses (a key it already holds) is one that cannot be kept.
long insertRows(sqlite3* to, const TargetTable& t, const Salvage& found) {
    QByteArray names, marks;
    for (qsizetype i = 0; i < t.columns.size(); ++i) {
        names += (i ? ", " : "") + quoteName(t.columns[i]);
        marks += (i ? ", ?" : "?");
    }
    Statement write(to,
                    "INSERT INTO " + quoteName(t.name) + " (" + names + ") VALUES (" + marks + ")");
    if (!write.st)
        raise(ErrEngine, QString::fromUtf8(sqlite3_errmsg(to)));
    long inserted = 0;
    for (const std::vector<Value>& row : found.rows) {
        for (size_t i = 0; i < row.size(); ++i)
            detail::bindRaw(write.st, int(i) + 1, row[i]);
        const int rc = sqlite3_step(write.st);
        if (rc == SQLITE_DONE)
            ++inserted;
        else if ((rc & 0xff) == SQLITE_FULL)
            raise(ErrDiskFull, QString::fromUtf8(sqlite3_errmsg(to)));
        sqlite3_reset(write.st);
    }
    return inserted;
}

// Builds target from the program's schema and the rows salvaged from source; fills the
// losses of the report.
void rebuild(const uchar* source, qint64 size, const QString& target, const QString& schemaDdl,
             RepairReport& report) {
    detail::PageReader reader;
    if (!source || !reader.load(source, size))
        raise(ErrNotADatabase, QStringLiteral("the file cannot be repaired"));
    RawConnection to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (to.exec("BEGIN") != SQLITE_OK || to.exec(schemaDdl.toUtf8()) != SQLITE_OK)
        to.fail();
    const QList<TargetTable> tables = targetTables(to.get());
    Salvager salvager(reader, tables);
    salvager.run();
    long keptRows = 0;
    bool versionKept = false;
    for (qsizetype t = 0; t < tables.size(); ++t) {
        const Salvage& found = salvager.found(t);
        const long inserted = insertRows(to.get(), tables[t], found);
        keptRows += inserted;
        if (tables[t].name.compare(u"DBVersion", Qt::CaseInsensitive) == 0)
            versionKept = inserted > 0;
        // Rows the new table refused, then those the damaged pages held: counted from the
        // table's own pages where they could be read, else from an index read whole, else
        // not known. An index is never taken for the count when it was damaged too.
        long lost = long(found.rows.size()) - inserted;
        if (found.lostPages == 0 && found.lostCells == 0) {
            // the table's own tree was read whole
        } else if (found.wholeIndexRead) {
            for (const QByteArray& id : found.wholeIndexed)
                if (!found.kept.contains(id))
                    ++lost;
        } else if (found.lostPages > 0) {
            lost = -1;
        } else {
            lost += found.lostCells;
        }
        if (lost != 0)
            report.losses.append({tables[t].name, inserted, lost});
    }
    if (keptRows == 0)
        raise(ErrNotADatabase, QStringLiteral("nothing of the catalogue could be read"));
    // The rows were made under this program's schema, which is version 1's: a lost version
    // row must not make every other row unreachable.
    if (!versionKept && to.exec("INSERT INTO DBVersion (VersionNumber, LastCompactSize) VALUES "
                                "(1, 0)") != SQLITE_OK)
        to.fail();
    if (to.exec("COMMIT") != SQLITE_OK)
        to.fail();
    if (!integrityOk(to.get()))
        raise(ErrNotADatabase, target);
}

// A name beside the catalogue that no file has yet: the damaged file is never overwritten.
QString damagedCopyName(const QFileInfo& fi) {
    const QString stem =
        fi.absoluteDir().filePath(fi.completeBaseName() + QStringLiteral(".damaged"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QString::number(n);
    return name;
}

// The rebuilt file must be on the disk before it takes the damaged one's name, or a crash
// right after the rename could leave a file with nothing in it under the catalogue's name.
void writeToDisk(const QString& path) {
    QFile f(path);
    bool ok = f.open(QIODevice::ReadWrite) && f.flush();
#ifdef Q_OS_WIN
    ok = ok && _commit(f.handle()) == 0;
#else
    ok = ok && ::fsync(f.handle()) == 0;
#endif
    if (!ok)
        raise(ErrEngine, QStringLiteral("the new file could not be written to disk: ") + path);
}

// The file name as the file system spells it.
std::filesystem::path nativePath(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    return std::filesystem::path(std::string(name.constData(), size_t(name.size())));
}

} // namespace

void compactDatabase(const QString& sourcePath, const QString& targetPath) {
    if (!QFileInfo::exists(sourcePath))
        raise(ErrFileNotFound, sourcePath);
    if (QFileInfo::exists(targetPath))
        raise(ErrInvalidArgument, QStringLiteral("the target file already exists: ") + targetPath);
    try {
        RawConnection c(sourcePath, SQLITE_OPEN_READONLY);
        {
            // The first read tells a damaged or foreign file before anything is written.
            Statement schema(c.get(), "SELECT count(*) FROM sqlite_master");
            const int rc = schema.st ? sqlite3_step(schema.st) : sqlite3_errcode(c.get());
            if (rc != SQLITE_ROW) {
                if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
                    raiseForFile(ErrFileInUse, sourcePath);
                raiseForFile(ErrNotADatabase, sourcePath);
            }
        }
        platform::noteFileStep();
        Statement s(c.get(), "VACUUM INTO ?1");
        if (!s.st)
            raise(ErrEngine, c.error());
        const QByteArray t = QFileInfo(targetPath).absoluteFilePath().toUtf8();
        sqlite3_bind_text(s.st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s.st) != SQLITE_DONE) {
            const int rc = sqlite3_extended_errcode(c.get());
            const QString msg = c.error();
            if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
                raise(ErrNotADatabase, msg);
            if ((rc & 0xff) == SQLITE_FULL)
                raise(ErrDiskFull, msg);
            raise(ErrEngine, msg);
        }
        // SQLite leaves the copy in the system's buffers; it is about to take the catalogue's
        // name, so it must be on the disk first, as the repair's rebuilt file is.
        platform::noteFileStep();
        writeToDisk(targetPath);
    } catch (...) {
        // The copy's journal too: a copy that failed for room leaves it behind.
        QFile::remove(targetPath);
        QFile::remove(targetPath + QStringLiteral("-journal"));
        throw;
    }
}

ExclusiveUse::ExclusiveUse(const QString& path) : m_key(holdKey(path)) {
    if (heldFiles().contains(m_key)) {
        m_key.clear(); // held already: the outer hold serves this one too
        return;
    }
    const QFileInfo fi(path);
    if (!fi.isFile())
        raiseForFile(ErrFileMissing, path);
    // The engine takes an empty file for a new database, and its empty transaction would
    // write one into it. An empty file holds nothing to keep others from.
    if (fi.size() == 0) {
        if (lockedElsewhere(path))
            raiseForFile(ErrFileInUse, path);
        m_key.clear();
        return;
    }
    const bool writable = fi.isWritable() && QFileInfo(fi.absolutePath()).isWritable();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(fi.absoluteFilePath().toUtf8().constData(), &db,
                             writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        registerCatalogueCollation(db);
        // A reader between two statements holds no lock: a short wait rides over it.
        sqlite3_busy_timeout(db, 250);
        // In this mode the connection keeps every lock it takes: an empty write transaction
        // leaves it holding the file alone; a file it cannot write is held for reading,
        // which still keeps every writer out.
        rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(
                db, writable ? "BEGIN EXCLUSIVE; COMMIT" : "SELECT count(*) FROM sqlite_master",
                nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        heldFiles().insert(m_key, db);
        return;
    }
    const int code = sqlite3_extended_errcode(db) & 0xff;
    sqlite3_close_v2(db);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED || lockedElsewhere(path))
        raiseForFile(ErrFileInUse, path);
    // A file too damaged for the engine to lock (its first page lost) is not held: no
    // other program can read it either, and the repair reads its bytes itself.
    m_key.clear();
}

ExclusiveUse::~ExclusiveUse() {
    if (m_key.isEmpty())
        return;
    sqlite3_close_v2(heldFiles().take(m_key));
}

RepairReport repairDatabase(const QString& path, const QString& schemaDdl) {
    if (!QFileInfo::exists(path))
        raise(ErrFileMissing, path);
    RepairReport report;
    if (isSoundDatabaseFile(path))
        return report; // a sound file needs nothing; it is left as it is
    // The damaged file is read through a mapping: it is only read, and it may be large.
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        raise(ErrFileInUse, path);
    const qint64 size = in.size();
    const uchar* bytes = size > 0 ? in.map(0, size) : nullptr;
    const QFileInfo fi(path);
    const QString temp =
        fi.absoluteDir().filePath(fi.completeBaseName() + QStringLiteral(".repair"));
    QFile::remove(temp);
    try {
        platform::noteFileStep();
        rebuild(bytes, size, temp, schemaDdl, report);
        in.close(); // the mapping goes before the file gets its second name
        writeToDisk(temp);
        platform::fileOps().copyAttributes(fi.absoluteFilePath(), temp);
        // The damaged file gets a second name of its own first (a link, else a copy), so
        // that the catalogue's name is never without a complete file.
        const QString kept = damagedCopyName(fi);
        platform::noteFileStep();
        std::error_code ec;
        std::filesystem::create_hard_link(nativePath(fi.absoluteFilePath()), nativePath(kept), ec);
        if (ec) {
            ec.clear();
            std::filesystem::copy_file(nativePath(fi.absoluteFilePath()), nativePath(kept), ec);
            if (ec)
                raise(ErrEngine, QString::fromStdString(ec.message()));
            writeToDisk(kept);
        }
        report.damagedCopy = kept;
        // One rename replaces the damaged file, so it is never half rewritten.
        platform::noteFileStep();
        std::filesystem::rename(nativePath(temp), nativePath(fi.absoluteFilePath()), ec);
        if (ec)
            raise(ErrEngine, QString::fromStdString(ec.message()));
        report.rebuilt = true;
        return report;
    } catch (...) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        throw;
    }
}

bool isSoundDatabaseFile(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.size() == 0)
        return false; // the engine takes an empty file for an empty database
    try {
        RawConnection c(path, SQLITE_OPEN_READONLY);
        Statement tables(c.get(), "SELECT count(*) FROM sqlite_master");
        if (!tables.st || sqlite3_step(tables.st) != SQLITE_ROW ||
            sqlite3_column_int(tables.st, 0) == 0)
            return false;
        return integrityOk(c.get());
    } catch (const Error&) {
        return false;
    }
}

bool isCatalogueFile(const QString& path) {
    try {
        Database db = Database::open(path, OpenMode::ReadOnly);
        if (!db.tableExists(QStringLiteral("DBVersion")))
            return false;
        Recordset rs = db.openTable(QStringLiteral("DBVersion"));
        if (!rs.hasCurrent())
            return false;
        const Value v = rs.field(QStringLiteral("VersionNumber"));
        return !v.isNull() && v.toInt() >= 1;
    } catch (const Error&) {
        return false;
    }
}

} // namespace vdb
