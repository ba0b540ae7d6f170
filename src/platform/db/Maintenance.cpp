// Whole-file operations: compaction into a new file, repair of a damaged file, and the
// tests whether a file is a catalogue at all and whether it is sound.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <climits>
#include <cmath>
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
    QList<int> primaryKey;  // columns of the key, in key order
    bool clustered = false; // stored on its key, without rowids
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
    Statement list(db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT "
                       "LIKE 'sqlite_%' ORDER BY rowid");
    while (list.st && sqlite3_step(list.st) == SQLITE_ROW) {
        TargetTable t;
        t.name = textColumn(list.st, 0);
        t.clustered = textColumn(list.st, 1).contains(u"WITHOUT ROWID", Qt::CaseInsensitive);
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

// One b-tree of a table in the damaged file, its own or an index's: what its readable pages
// held and what it could not read. Each one counts the table's rows on its own, as each
// holds one record per row.
struct TreeRead {
    bool walked = false; // its first page is known
    detail::TreeAccount account;
    long orphanCells = 0;   // lost cells of the unreached pages taken for it
    long orphanRecords = 0; // the records they held
    long orphanPages = 0, orphanInteriors = 0;
};

// A secondary index of a table as the damaged file holds it.
struct IndexRead {
    QString name;
    QList<int> order; // where each value of its records goes
    TreeRead tree;
    QSet<QByteArray> named; // identities of the rows its records name
};

// What the damaged file holds for one table: its rows, and what each of its trees tells of
// the rows it held.
struct Salvage {
    bool clustered = false; // stored on its key, without rowids
    TreeRead own;
    long misfits = 0; // records of its tree that cannot be its rows (garbled cells)
    std::vector<std::vector<Value>> rows; // in declaration order
    QSet<QByteArray> kept;                // identities
    QList<IndexRead> indexes;

    bool damaged() const { return !own.walked || !own.account.whole(); }
    bool named(const QByteArray& id) const {
        return std::any_of(indexes.begin(), indexes.end(),
                           [&](const IndexRead& ix) { return ix.named.contains(id); });
    }
};

// How many rows a table held, as far as the damaged file tells it.
struct RowCount {
    long low = 0;
    long high = -1;          // -1: no bound
    long estimate = -1;      // -1: nothing to estimate from
    double missingPages = 0; // the pages below lost ones the estimate expects among the unclaimed
};

// The most records a page of a tree holds, and how many pages no readable page claims.
struct PageRoom {
    int leaf = 0, interior = 0;
};

// The rows one tree tells of: what it read, its readable pages' unreadable cells (one row
// each), and for each lost page one row at least (the engine leaves no page but a root
// empty) and at most a page's room. A lost page above the leaves takes the pages below it
// too: those found unreached and taken for the tree, and those among the pages nothing
// claims. When nothing is left unclaimed and all it took were leaves, the lost pages were
// their parents, and each held one record fewer than it had children. The estimate fills
// each lost page as its tree's readable pages at that depth are filled.
RowCount countTree(const TreeRead& tree, long read, bool rowidTable, PageRoom room, long unclaimed,
                   double share) {
    const detail::TreeAccount& a = tree.account;
    RowCount c;
    const long base = read + tree.orphanCells + (tree.walked ? a.lostCells : 0);
    const long poolRoom = unclaimed < 0 ? -1 : unclaimed * std::max(room.leaf, room.interior);
    c.low = base;
    if (!tree.walked) {
        c.high = poolRoom < 0 ? -1 : base + poolRoom;
        return c;
    }
    const double perLeaf = a.leaves ? double(a.leafCells) / a.leaves : -1;
    // Where the leaves lie: where the walk met them, else right below the lost pages when all
    // that was found below them were leaves.
    int leafDepth = a.leafDepth;
    if (leafDepth < 0 && tree.orphanPages > 0 && tree.orphanInteriors == 0)
        for (const detail::TreeAccount::LostPage& p : a.lostPages)
            leafDepth = std::max(leafDepth, p.depth + 1);
    // An interior page of a tree stored on its key holds records as its leaves do, each with
    // a child's number more: as many, near enough, where no such page was read.
    const auto cellsAt = [&](int depth) {
        if (size_t(depth) < a.pagesAt.size() && a.pagesAt[size_t(depth)] > 0)
            return double(a.cellsAt[size_t(depth)]) / a.pagesAt[size_t(depth)];
        return perLeaf;
    };
    // The pages below a page at the depth given: an interior page of n cells has n + 1
    // children.
    const auto pagesBelow = [&](int depth) {
        double pages = 0;
        for (int d = leafDepth - 1; d >= depth; --d)
            pages = (cellsAt(d) + 1) * (1 + pages);
        return pages;
    };
    long leafLow = 0, leafHigh = 0, openLow = 0, openHigh = 0;
    double leafEstimate = 0, openOwn = 0;
    int open = 0;
    bool known = true, guessed = perLeaf < 0 && !a.lostPages.empty();
    double below = 0;
    for (const detail::TreeAccount::LostPage& p : a.lostPages) {
        const bool leaf = p.page != 0 && leafDepth >= 0 && p.depth == leafDepth;
        if (leaf) {
            leafLow += p.depth > 0;
            leafHigh += room.leaf;
            leafEstimate += cellsAt(p.depth);
            continue;
        }
        ++open;
        openLow += p.depth > 0 && !rowidTable;
        openHigh += rowidTable ? 0 : room.interior;
        known = known && p.page != 0 && (leafDepth < 0 || p.depth < leafDepth);
        if (rowidTable || leafDepth < 0 || p.depth >= leafDepth) {
            guessed = true;
        } else {
            openOwn += cellsAt(p.depth);
            below += pagesBelow(p.depth);
        }
    }
    double openEstimate = 0;
    if (open > 0 && !rowidTable && known && unclaimed == 0 && tree.orphanInteriors == 0) {
        openLow = openHigh = tree.orphanPages - open;
        openEstimate = double(openLow);
        guessed = false;
    } else if (open > 0) {
        openHigh = poolRoom < 0 ? -1 : openHigh + poolRoom;
        // The lost pages' own records, and the leaves below them that were not found: as
        // many as their tree's fill makes, less those taken for it, in the share of the
        // unclaimed pages that the other trees' expectations leave it.
        c.missingPages = std::max(0.0, below - double(tree.orphanPages));
        openEstimate = openOwn + c.missingPages * share * perLeaf;
    }
    c.low = base + leafLow + openLow;
    c.high = openHigh < 0 ? -1 : base + leafHigh + openHigh;
    if (!guessed) {
        c.estimate = std::max(c.low, std::lround(double(base) + leafEstimate + openEstimate));
        if (c.high >= 0)
            c.estimate = std::min(c.estimate, c.high);
    }
    return c;
}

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
        m_schemaWhole = m_reader.walk(1, schemaRow);
        m_reader.markFreePages();
        if (!m_schemaWhole) {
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
        }
        for (qsizetype t = 0; t < m_tables.size(); ++t) {
            const TargetTable& table = m_tables[t];
            Salvage& found = m_found[size_t(t)];
            found.clustered = table.clustered;
            const auto entry = std::find_if(schema.begin(), schema.end(), [&](const SchemaRow& r) {
                return r.type == u"table" && r.name.compare(table.name, Qt::CaseInsensitive) == 0;
            });
            if (entry == schema.end())
                continue; // its schema entry lost with a damaged page
            // How the damaged file stored it, where its first page tells; else as the
            // program stores it.
            const detail::PageKind root = m_reader.kind(entry->root);
            found.clustered = root == detail::PageKind::Unreadable
                                  ? table.clustered
                                  : root == detail::PageKind::IndexLeaf ||
                                        root == detail::PageKind::IndexInterior;
            const QList<int> order = table.layout(found.clustered);
            m_reader.walk(entry->root, [&](const detail::StoredRecord& r) {
                if (!take(table, found, r, order))
                    ++found.misfits;
            });
            found.own.walked = true;
            found.own.account = m_reader.lastWalk();
            for (const SchemaRow& ix : std::as_const(schema)) {
                if (ix.type != u"index" || ix.table.compare(table.name, Qt::CaseInsensitive) != 0)
                    continue;
                readIndex(table, found, ix.name, ix.root);
            }
        }
        // The trees the program no longer has (an index dropped, a table of another
        // program): read only so that their pages are not taken for lost ones.
        for (const SchemaRow& entry : std::as_const(schema))
            if (entry.root > 1 && !m_reader.seen(entry.root))
                m_reader.walk(entry.root, [](const detail::StoredRecord&) {});
        takeOrphans();
        countUnclaimed();
        // The unclaimed pages are shared out among the trees that lost pages above their
        // leaves, as each one's fill expects.
        double expected = 0;
        for (qsizetype t = 0; t < m_tables.size(); ++t)
            for (const RowCount& c : treeCounts(t, 1))
                expected += c.missingPages;
        if (m_unclaimed >= 0 && expected > 0)
            m_share = std::min(1.0, double(m_unclaimed) / expected);
    }

    const Salvage& found(qsizetype t) const { return m_found[size_t(t)]; }

    // How many rows the table held before the damage, from every tree of it: each gives a
    // range, and the rows are in all of them. The estimate is the narrowest tree's.
    RowCount held(qsizetype t) const {
        const Salvage& found = m_found[size_t(t)];
        const std::vector<RowCount> trees = treeCounts(t, m_share);
        RowCount all = trees.front();
        // A row any tree names is one the table held.
        QSet<QByteArray> known = found.kept;
        for (const IndexRead& ix : found.indexes)
            known.unite(ix.named);
        all.low = long(known.size());
        all.high = -1;
        for (const RowCount& c : trees) {
            all.low = std::max(all.low, c.low);
            if (c.high >= 0)
                all.high = all.high < 0 ? c.high : std::min(all.high, c.high);
        }
        if (all.high >= 0 && all.high < all.low)
            all.high = all.low; // garbled cells read as records: the larger count stands
        // The middle one of the trees' estimates: a tree that lost a page high up expects
        // a whole subtree from its fill, and can be far off where the others are not.
        std::vector<long> estimates;
        for (const RowCount& c : trees)
            if (c.estimate >= 0)
                estimates.push_back(std::max(c.estimate, all.low));
        std::sort(estimates.begin(), estimates.end());
        const size_t n = estimates.size();
        all.estimate = n == 0  ? -1
                       : n % 2 ? estimates[n / 2]
                               : (estimates[n / 2 - 1] + estimates[n / 2] + 1) / 2;
        if (all.estimate >= 0 && all.high >= 0)
            all.estimate = std::min(all.estimate, all.high);
        if (all.high == all.low)
            all.estimate = all.low;
        return all;
    }

    // What each tree of the table tells of its rows: its own tree first, then its indexes.
    std::vector<RowCount> treeCounts(qsizetype t, double share) const {
        const Salvage& found = m_found[size_t(t)];
        const detail::PageKind leaf =
            found.clustered ? detail::PageKind::IndexLeaf : detail::PageKind::TableLeaf;
        const int values = int(m_tables[t].columns.size());
        std::vector<RowCount> counts;
        counts.push_back(countTree(
            found.own, long(found.rows.size()) + found.misfits, !found.clustered,
            {m_reader.maxCells(leaf, values),
             found.clustered ? m_reader.maxCells(detail::PageKind::IndexInterior, values) : 0},
            m_unclaimed, share));
        for (const IndexRead& ix : found.indexes) {
            if (!ix.tree.walked)
                continue;
            const int n = int(ix.order.size()) + (found.clustered ? 0 : 1);
            counts.push_back(countTree(ix.tree, long(ix.named.size()), false,
                                       {m_reader.maxCells(detail::PageKind::IndexLeaf, n),
                                        m_reader.maxCells(detail::PageKind::IndexInterior, n)},
                                       m_unclaimed, share));
        }
        return counts;
    }

    bool damaged(qsizetype t) const {
        const Salvage& found = m_found[size_t(t)];
        return found.damaged() && (found.own.walked || !m_schemaWhole);
    }

private:
    // A record of the table's own tree, in the given layout, into the row and its identity;
    // false when it cannot be one of the table's rows.
    bool take(const TargetTable& table, Salvage& found, const detail::StoredRecord& r,
              const QList<int>& order) {
        if (!table.fits(r.values, order))
            return false;
        std::vector<Value> row = rowOf(table, r, order);
        const QByteArray id = identity(table, found.clustered, r, row);
        if (found.kept.contains(id))
            return true;
        found.kept.insert(id);
        found.rows.push_back(std::move(row));
        return true;
    }

    static std::vector<Value> rowOf(const TargetTable& table, const detail::StoredRecord& r,
                                    const QList<int>& order) {
        std::vector<Value> row(size_t(table.columns.size()));
        for (qsizetype i = 0; i < order.size(); ++i)
            row[size_t(order[i])] = r.values[size_t(i)];
        return row;
    }

    static QByteArray identity(const TargetTable& table, bool clustered,
                               const detail::StoredRecord& r, const std::vector<Value>& row) {
        if (!clustered)
            return identityOf({Value(static_cast<long long>(r.rowid))});
        std::vector<Value> key;
        for (int c : table.primaryKey)
            key.push_back(row[size_t(c)]);
        return identityOf(key);
    }

    // The identity of the row an index record names; empty when the record is not one of
    // the index's.
    static QByteArray namedBy(const TargetTable& table, bool clustered, const IndexRead& ix,
                              const detail::StoredRecord& r) {
        if (!clustered) {
            if (r.values.size() == size_t(ix.order.size()) + 1 && r.values.back().isInteger())
                return identityOf({r.values.back()});
            return {};
        }
        if (!table.fits(r.values, ix.order))
            return {};
        std::vector<Value> key;
        for (int c : table.primaryKey)
            key.push_back(r.values[size_t(ix.order.indexOf(c))]);
        return identityOf(key);
    }

    void readIndex(const TargetTable& table, Salvage& found, const QString& name, int root) {
        const auto ix =
            std::find_if(table.indexes.begin(), table.indexes.end(), [&](const auto& i) {
                return i.name.compare(name, Qt::CaseInsensitive) == 0;
            });
        if (ix == table.indexes.end())
            return;
        IndexRead read;
        read.name = ix->name;
        read.order = table.indexLayout(*ix, found.clustered);
        long misfits = 0;
        m_reader.walk(root, [&](const detail::StoredRecord& r) {
            const QByteArray id = namedBy(table, found.clustered, read, r);
            if (id.isEmpty())
                ++misfits;
            else
                read.named.insert(id);
        });
        read.tree.walked = true;
        read.tree.account = m_reader.lastWalk();
        read.tree.account.lostCells += int(misfits);
        found.indexes.append(read);
    }

    // Pages no readable page points to: those below a damaged interior page. The records of
    // one may be rows of a damaged table or records of a damaged index, and a table and an
    // index of the same shape cannot be told apart by the records alone: the other trees
    // tell, the other such pages among them. A table's records are named by its indexes; an
    // index's records name rows its table holds. A page goes to the one reading the others
    // bear out most; with nothing to bear any out, only to the one reading it fits. Any
    // other is not guessed at.
    void takeOrphans() {
        struct Reading {
            qsizetype table;
            int index;                   // -1: the table's own rows
            std::vector<QByteArray> ids; // the rows it holds or names
            long support = 0;
        };
        struct Orphan {
            int page;
            bool clustered, interior;
            std::vector<detail::StoredRecord> records;
            int lostCells;
            QList<Reading> readings;
        };
        std::vector<Orphan> orphans;
        // Where each row some reading of an unreached page holds, or names, is read from.
        std::vector<QHash<QByteArray, int>> rowsOn(m_found.size()), namedOn(m_found.size());
        for (int n = 2; n <= m_reader.pageCount(); ++n) {
            if (m_reader.seen(n))
                continue;
            const detail::PageKind kind = m_reader.kind(n);
            if (kind != detail::PageKind::TableLeaf && kind != detail::PageKind::IndexLeaf &&
                kind != detail::PageKind::IndexInterior)
                continue;
            Orphan o{n,
                     kind != detail::PageKind::TableLeaf,
                     kind == detail::PageKind::IndexInterior,
                     {},
                     0,
                     {}};
            const int lostBefore = m_reader.lastWalk().lostCells;
            m_reader.pageRecords(n, o.records);
            o.lostCells = m_reader.lastWalk().lostCells - lostBefore;
            if (o.records.empty())
                continue;
            for (qsizetype t = 0; t < m_tables.size(); ++t) {
                const TargetTable& table = m_tables[t];
                const Salvage& found = m_found[size_t(t)];
                if (found.damaged() && (found.clustered == o.clustered || found.rows.empty())) {
                    const QList<int> order = table.layout(o.clustered);
                    Reading r{t, -1, {}, 0};
                    for (const detail::StoredRecord& rec : o.records) {
                        if (!table.fits(rec.values, order))
                            break;
                        r.ids.push_back(
                            identity(table, o.clustered, rec, rowOf(table, rec, order)));
                    }
                    if (r.ids.size() == o.records.size()) {
                        for (const QByteArray& id : r.ids)
                            rowsOn[size_t(t)].insert(id, n);
                        o.readings.append(std::move(r));
                    }
                }
                if (kind == detail::PageKind::TableLeaf || found.clustered != o.clustered)
                    continue;
                for (qsizetype i = 0; i < found.indexes.size(); ++i) {
                    const IndexRead& ix = found.indexes[i];
                    if (ix.tree.account.whole())
                        continue;
                    Reading r{t, int(i), {}, 0};
                    for (const detail::StoredRecord& rec : o.records) {
                        QByteArray id = namedBy(table, o.clustered, ix, rec);
                        if (id.isEmpty())
                            break;
                        r.ids.push_back(std::move(id));
                    }
                    if (r.ids.size() == o.records.size()) {
                        for (const QByteArray& id : r.ids)
                            namedOn[size_t(t)].insert(id, n);
                        o.readings.append(std::move(r));
                    }
                }
            }
            if (!o.readings.isEmpty())
                orphans.push_back(std::move(o));
        }
        for (Orphan& o : orphans) {
            for (Reading& r : o.readings) {
                const Salvage& found = m_found[size_t(r.table)];
                const auto& others =
                    r.index < 0 ? namedOn[size_t(r.table)] : rowsOn[size_t(r.table)];
                for (const QByteArray& id : r.ids) {
                    const bool known = r.index < 0 ? found.named(id) : found.kept.contains(id);
                    r.support += known || others.value(id, o.page) != o.page;
                }
            }
        }
        for (const Orphan& o : orphans) {
            const auto most = std::max_element(
                o.readings.begin(), o.readings.end(),
                [](const Reading& a, const Reading& b) { return a.support < b.support; });
            const long top = most->support;
            const bool alone =
                std::count_if(o.readings.begin(), o.readings.end(),
                              [&](const Reading& r) { return r.support == top; }) == 1;
            if (!alone || (top == 0 && o.readings.size() > 1))
                continue;
            m_taken.insert(o.page);
            Salvage& found = m_found[size_t(most->table)];
            const TargetTable& table = m_tables[most->table];
            // The page tells how full its tree's pages are, as a page the walk read does.
            const auto tally = [&](TreeRead& tree) {
                tree.orphanCells += o.lostCells;
                tree.orphanRecords += long(o.records.size());
                ++tree.orphanPages;
                tree.orphanInteriors += o.interior;
                const long cells = long(o.records.size()) + o.lostCells;
                if (o.interior) {
                    ++tree.account.interiors;
                    tree.account.interiorCells += cells;
                } else {
                    ++tree.account.leaves;
                    tree.account.leafCells += cells;
                }
            };
            if (most->index >= 0) {
                IndexRead& ix = found.indexes[most->index];
                tally(ix.tree);
                for (const QByteArray& id : most->ids)
                    ix.named.insert(id);
                continue;
            }
            tally(found.own);
            found.clustered = o.clustered;
            const QList<int> order = table.layout(o.clustered);
            for (const detail::StoredRecord& r : o.records)
                take(table, found, r, order);
        }
    }

    // The pages of the file as it was that no tree reached and no reading took: lost pages
    // below lost ones, pages beyond a cut end, readable pages whose tree is not known. When
    // the header's count of pages is lost, how many were cut off is not known.
    void countUnclaimed() {
        const int pages = m_reader.headerPageCount();
        if (pages <= 0) {
            m_unclaimed = -1;
            return;
        }
        m_unclaimed = 0;
        for (int n = 2; n <= m_reader.pageCount(); ++n)
            m_unclaimed += !m_reader.seen(n) && !m_taken.contains(n);
        // Past a cut end only the pages readable pages point to are claimed.
        if (pages > m_reader.pageCount())
            m_unclaimed += pages - m_reader.pageCount() - m_reader.seenBeyondEnd();
    }

    detail::PageReader& m_reader;
    const QList<TargetTable>& m_tables;
    std::vector<Salvage> m_found;
    QSet<int> m_taken;
    long m_unclaimed = -1;
    double m_share = 1;
    bool m_schemaWhole = true;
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
        // Rows the new table refused, and those the damaged pages held, as the file tells
        // them: exactly where it can, else within bounds that hold.
        const RowCount held = salvager.held(t);
        RepairLoss loss{tables[t].name, inserted, -1, held.low - inserted, -1};
        if (held.high >= 0)
            loss.atMost = held.high - inserted;
        if (held.estimate >= 0)
            loss.lost = held.estimate - inserted;
        if (loss.atLeast > 0 || (salvager.damaged(t) && loss.atMost != 0))
            report.losses.append(loss);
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
