// Table-type recordsets and dynasets.
//
// A table-type cursor keeps the current row's index key and row key (its rowid, or its
// primary key in a table stored in key order) and moves with keyset queries,
// "(k1, .., kn, rowkey) > (?, .., ?)" in index order, so a row whose key changes or
// disappears never loses the cursor its place. Rows of a walk are fetched in growing
// batches; any write through the connection bumps a generation counter that makes cached
// rows and batches be read again.
//
// A dynaset over one table fixes its set of row keys when it opens and reads each row's
// values when the walk reaches it; any other query (aggregates, GROUP BY, joins) is a
// read-only snapshot.

#include <QRegularExpression>
#include <algorithm>
#include <string>

#include "platform/db/DbInternal.h"

namespace vdb {
namespace detail {

namespace {

enum class Kind { Table, Keyed, Snapshot };
enum class Pos { Unresolved, BeforeFirst, AfterLast, OnRow, Gap };

// The rows of one query as SQLite gave them: numbers in place, the bytes of every text in one
// buffer, decoded only when a field is read. A walk thus costs no allocation per row.
struct Batch {
    struct Cell {
        qint64 num = 0; // an integer, or a real's bits
        int off = 0;
        int len = 0;
        int type = SQLITE_NULL;
    };
    int ncols = 0;                                     // columns fetched, row key first
    int keyCols = 0;                                   // of which the row key
    std::shared_ptr<const std::vector<int>> fetchedAt; // table column -> fetched column, or -1
    size_t rows = 0;
    std::vector<Cell> cells;
    // The texts' bytes one after another: a plain buffer, as every row appends some.
    std::string text;
    quint64 readAt = 0; // the connection's generation when the rows were read

    size_t size() const { return rows; }

    void append(sqlite3_stmt* st) {
        ++rows;
        for (int c = 0; c < ncols; ++c) {
            // One value handle per column: fewer calls than asking the statement each time.
            sqlite3_value* v = sqlite3_column_value(st, c);
            Cell cell;
            cell.type = sqlite3_value_type(v);
            switch (cell.type) {
            case SQLITE_INTEGER:
                cell.num = sqlite3_value_int64(v);
                break;
            case SQLITE_FLOAT: {
                const double d = sqlite3_value_double(v);
                memcpy(&cell.num, &d, sizeof d);
                break;
            }
            case SQLITE_NULL:
                break;
            default: {
                const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
                cell.type = SQLITE_TEXT;
                cell.len = sqlite3_value_bytes(v);
                cell.off = int(text.size());
                text.append(p, size_t(cell.len));
                break;
            }
            }
            cells.push_back(cell);
        }
    }

    bool has(int col) const { return (*fetchedAt)[size_t(col)] >= 0; }

    Raw value(size_t row, int col) const { return cell(row, (*fetchedAt)[size_t(col)]); }

    RowKey rowKey(size_t row) const {
        RowKey k;
        k.reserve(keyCols);
        for (int i = 0; i < keyCols; ++i)
            k.append(cell(row, i));
        return k;
    }

    Raw cell(size_t row, int fetched) const {
        const Cell& c = cells[row * size_t(ncols) + size_t(fetched)];
        switch (c.type) {
        case SQLITE_INTEGER:
            return Raw(static_cast<long long>(c.num));
        case SQLITE_FLOAT: {
            double d;
            memcpy(&d, &c.num, sizeof d);
            return Raw(d);
        }
        case SQLITE_TEXT:
            return Raw(QString::fromUtf8(text.data() + c.off, c.len));
        default:
            return Raw();
        }
    }
};

struct Row {
    RowKey id;          // when the row did not come with a batch
    quint64 seenAt = 0; // the generation the row was first seen at: its deletions come later
    std::shared_ptr<const Batch> batch; // the values, when the row came with a batch
    size_t at = 0;
    std::vector<Raw> vals; // otherwise: in field order (table columns or the dynaset's)

    bool has(int c) const { return !batch || batch->has(c); }
    Raw get(int c) const { return batch ? batch->value(at, c) : vals[size_t(c)]; }
    RowKey key() const { return batch ? batch->rowKey(at) : id; }
};

Row rowOf(const std::shared_ptr<const Batch>& b, size_t i) {
    Row r;
    r.seenAt = b->readAt;
    r.batch = b;
    r.at = i;
    return r;
}

// The row key's fields in a dynaset's own query, under names no catalogue field has.
QByteArray rowKeyAlias(int i) {
    return "\"vdb_rowkey_" + QByteArray::number(i) + '"';
}

void bindKey(sqlite3_stmt* st, int first, const RowKey& key) {
    for (int i = 0; i < key.size(); ++i)
        bindRaw(st, first + i, key[i]);
}

} // namespace

// A row key written out: the bookmark of a table row, and its entry in the deletion log.
QByteArray encodeKey(const RowKey& key) {
    QByteArray out;
    for (const Raw& v : key) {
        if (v.isNull()) {
            out += 'N';
        } else if (v.isText()) {
            const QByteArray t = v.toString().toUtf8();
            out += 'T' + QByteArray::number(t.size()) + ':' + t;
        } else if (v.isDouble()) {
            out += 'D' + QByteArray::number(v.toDouble(), 'g', 17) + ';';
        } else {
            out += 'I' + QByteArray::number(qint64(v.toInt())) + ';';
        }
    }
    return out;
}

namespace {

bool decodeKey(const QByteArray& b, int size, RowKey& key) {
    key.clear();
    qsizetype i = 0;
    while (i < b.size()) {
        const char tag = b[i++];
        if (tag == 'N') {
            key.append(Raw());
            continue;
        }
        const qsizetype end = b.indexOf(tag == 'T' ? ':' : ';', i);
        if (end < 0)
            return false;
        bool ok = false;
        const QByteArray num = b.mid(i, end - i);
        i = end + 1;
        if (tag == 'T') {
            const qsizetype len = num.toLongLong(&ok);
            if (!ok || len < 0 || i + len > b.size())
                return false;
            key.append(Raw(QString::fromUtf8(b.mid(i, len))));
            i += len;
        } else if (tag == 'D') {
            key.append(Raw(num.toDouble(&ok)));
        } else if (tag == 'I') {
            key.append(Raw(static_cast<long long>(num.toLongLong(&ok))));
        }
        if (!ok)
            return false;
    }
    return key.size() == size;
}
constexpr int kMaxBatch = 4096;

} // namespace
} // namespace detail

using namespace detail;

class RecordsetImpl {
public:
    std::shared_ptr<DatabaseImpl> db;
    bool readOnly = false;
    Kind kind = Kind::Table;
    QString name;
    std::shared_ptr<TableInfo> table; // Table and Keyed

    // Fields as the caller sees them.
    QStringList fieldNames;
    std::vector<int> fieldColumn; // table column of each field; -1 in a snapshot
    std::vector<FieldType> fieldTypes;
    QHash<QString, int> fieldExact;
    QHash<QString, int> fieldLower;

    // Table cursor.
    const IndexInfo* index = nullptr;
    Pos pos = Pos::Unresolved;
    bool bofFlag = false;
    bool eofFlag = false;
    bool noMatch = false;
    Row cur;
    quint64 curGen = 0;
    std::shared_ptr<const Batch> batch;
    size_t batchIdx = 0;
    quint64 batchGen = 0;
    int nextBatch = 4;
    qsizetype textPerRow = 48;      // bytes of text a fetched row held lately
    QByteArray orderAsc, orderDesc; // SQL pieces for the current index
    bool keyNullable = false;
    // A unique index over required fields orders its rows alone; any other index is
    // completed by the row key, so that equal keys still have an order to walk in.
    bool uniqueKey = false;
    // Walks fetch the index fields and the fields this recordset has been asked for; a
    // field read for the first time reads its row in full.
    std::vector<bool> wanted;
    QByteArray wantedList;
    std::shared_ptr<const std::vector<int>> wantedSlots;
    int wantedCount = 0;

    // Dynaset.
    std::shared_ptr<std::vector<RowKey>> rowids;
    std::shared_ptr<std::vector<quint64>> rowsSeenAt; // Keyed: the generation each row came in
    std::shared_ptr<std::vector<std::vector<Raw>>> openRows; // values as they were at open
    quint64 openGen = 0;
    long idx = -1;
    bool curDeleted = false;
    long visited = 0;
    long removedHere = 0; // rows deleted through this dynaset: they leave its count
    QByteArray liveSql;   // Keyed: the fields of one row by its row key

    // AddNew/Edit buffer, in table column order.
    EditMode mode = EditMode::None;
    std::vector<Raw> buffer;
    std::vector<bool> changed;
    RowKey editKey;
    quint64 editSeenAt = 0;

    // ---- shared helpers ----

    void alive() const { db->ensureOpen(); }

    // Names looked up lately. Each entry holds a copy of the caller's string, so its buffer
    // stays alive and unchanged: the same address and length is then the same name.
    struct NameHit {
        QString name;
        int field = -1;
    };
    mutable NameHit recent[8];
    mutable unsigned recentNext = 0;

    int fieldIndex(const QString& n) const {
        for (const NameHit& h : recent)
            if (h.field >= 0 && h.name.constData() == n.constData() && h.name.size() == n.size())
                return h.field;
        const int f = fieldIndexSlow(n);
        recent[recentNext++ % 8] = {n, f};
        return f;
    }

    int fieldIndexSlow(const QString& n) const {
        auto it = fieldExact.constFind(n);
        if (it != fieldExact.constEnd())
            return *it;
        int i = fieldLower.value(n.toLower(), -1);
        if (i < 0)
            raise(ErrItemNotFound, n);
        return i;
    }

    void setFields(QStringList names, std::vector<int> cols, std::vector<FieldType> types) {
        fieldNames = std::move(names);
        fieldColumn = std::move(cols);
        fieldTypes = std::move(types);
        for (int i = 0; i < fieldNames.size(); ++i) {
            fieldExact.insert(fieldNames[i], i);
            if (!fieldLower.contains(fieldNames[i].toLower()))
                fieldLower.insert(fieldNames[i].toLower(), i);
        }
    }

    void checkWritable() const {
        if (readOnly || kind == Kind::Snapshot)
            raise(ErrReadOnly, name);
    }

    // ---- table cursor ----

    void setIndex(const IndexInfo* ix) {
        index = ix;
        orderAsc.clear();
        orderDesc.clear();
        keyNullable = false;
        if (ix) {
            for (int c : ix->columns) {
                const Column& col = table->columns[size_t(c)];
                orderAsc += col.quoted + ", ";
                orderDesc += col.quoted + " DESC, ";
                if (!col.required)
                    keyNullable = true;
            }
        }
        uniqueKey = ix && ix->unique && !keyNullable;
        if (table) {
            wanted.resize(table->columns.size(), false);
            if (ix)
                for (int c : ix->columns)
                    wanted[size_t(c)] = true;
            wantedList.clear();
        }
        if (uniqueKey) {
            orderAsc.chop(2);
            orderDesc.chop(2);
        } else if (table) {
            for (int i = 0; i < table->rowKeySize(); ++i) {
                orderAsc += (i ? ", " : "") + table->rowKeySql[i];
                orderDesc += (i ? ", " : "") + table->rowKeySql[i] + " DESC";
            }
        }
        batch.reset();
        cancelEdit();
        pos = Pos::Unresolved;
        noMatch = false;
    }

    int keyCount() const { return index ? int(index->columns.size()) : 0; }

    Raw keyValue(const Row& r, int i) const { return r.get(index->columns[i]); }

    Row readRow(sqlite3_stmt* st) const {
        Row r;
        const int k = table->rowKeySize();
        for (int i = 0; i < k; ++i)
            r.id.append(readRaw(st, i));
        const int n = int(table->columns.size());
        r.vals.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            r.vals.push_back(readRaw(st, k + i));
        return r;
    }

    int rowKeySize() const { return table ? table->rowKeySize() : 1; }

    // The name of key place i: an index field, then the row key's fields.
    QByteArray keyPlace(int i) const {
        return i < keyCount() ? table->columns[size_t(index->columns[i])].quoted
                              : table->rowKeySql[i - keyCount()];
    }

    // A comparison of the index fields (a prefix of `count` of them, plus the row key when
    // withRowid) against bound values, true for rows after (forward) or before them.
    // Row values serve when no Null takes part; Null sorts first, so otherwise it is spelt
    // out field by field.
    QByteArray comparison(const QList<Raw>& values, int count, bool withRowid, bool forward,
                          bool inclusive, QList<Raw>& binds) const {
        bool anyNull = false;
        for (int i = 0; i < count; ++i)
            anyNull = anyNull || values[i].isNull();
        const int n = count + (withRowid ? rowKeySize() : 0);
        auto colName = [&](int i) -> QByteArray {
            return i < count ? table->columns[size_t(index->columns[i])].quoted
                             : table->rowKeySql[i - count];
        };
        if (!anyNull && (forward || !keyNullable)) {
            QByteArray l = "(", r = "(";
            for (int i = 0; i < n; ++i) {
                if (i) {
                    l += ", ";
                    r += ", ";
                }
                l += colName(i);
                binds.append(values[i]);
                r += '?' + QByteArray::number(binds.size());
            }
            return l + ") " + (forward ? ">" : "<") + (inclusive ? "=" : "") + " " + r + ")";
        }
        QList<QByteArray> terms;
        QByteArray equalPrefix;
        for (int i = 0; i < n; ++i) {
            const QByteArray c = colName(i);
            const Raw& v = values[i];
            QByteArray step;
            if (v.isNull()) {
                step = forward ? c + " IS NOT NULL" : QByteArray("0");
            } else {
                binds.append(v);
                const QByteArray p = '?' + QByteArray::number(binds.size());
                step = forward ? c + " > " + p : "(" + c + " < " + p + " OR " + c + " IS NULL)";
            }
            terms.append("(" + equalPrefix + step + ")");
            if (v.isNull()) {
                equalPrefix += c + " IS NULL AND ";
            } else {
                equalPrefix += c + " = ?" + QByteArray::number(binds.size()) + " AND ";
            }
        }
        if (inclusive) {
            equalPrefix.chop(5);
            terms.append("(" + equalPrefix + ")");
        }
        QByteArray out = "(";
        for (int i = 0; i < terms.size(); ++i)
            out += (i ? " OR " : "") + terms[i];
        return out + ")";
    }

    std::shared_ptr<const Batch> query(const QByteArray& where, const QList<Raw>& binds,
                                       bool forward, int limit) {
        auto rows = std::make_shared<Batch>();
        queryInto(*rows, where, binds, forward, limit);
        return rows;
    }

    // Appends to rows what the query gives, at most limit rows; answers how many.
    int queryInto(Batch& rows, const QByteArray& where, const QList<Raw>& binds, bool forward,
                  int limit) {
        if (wantedList.isEmpty()) {
            auto fetchedAt = std::make_shared<std::vector<int>>(table->columns.size(), -1);
            wantedList.clear();
            for (const QByteArray& k : std::as_const(table->rowKeySql))
                wantedList += (wantedList.isEmpty() ? "" : ", ") + k;
            wantedCount = table->rowKeySize();
            // The row key of a table stored in its key is its key fields: they are fetched
            // once, as the row key, and read from there.
            for (int k = 0; k < int(table->rowKeyColumns.size()); ++k)
                (*fetchedAt)[size_t(table->rowKeyColumns[size_t(k)])] = k;
            for (size_t c = 0; c < table->columns.size(); ++c) {
                if (!wanted[c] || (*fetchedAt)[c] >= 0)
                    continue;
                wantedList += ", " + table->columns[c].quoted;
                (*fetchedAt)[c] = wantedCount++;
            }
            wantedSlots = std::move(fetchedAt);
        }
        QByteArray sql = "SELECT " + wantedList + " FROM " + table->quoted;
        if (!where.isEmpty())
            sql += " WHERE " + where;
        sql +=
            " ORDER BY " + (forward ? orderAsc : orderDesc) + " LIMIT " + QByteArray::number(limit);
        sqlite3_stmt* st = db->prepare(sql);
        StmtReset reset(st);
        for (int i = 0; i < binds.size(); ++i)
            bindRaw(st, i + 1, binds[i]);
        rows.readAt = db->generation;
        if (!rows.fetchedAt) {
            rows.ncols = wantedCount;
            rows.keyCols = table->rowKeySize();
            rows.fetchedAt = wantedSlots;
            rows.cells.reserve(size_t(limit) * size_t(rows.ncols));
            rows.text.reserve(size_t(limit) * size_t(textPerRow));
        }
        int rc;
        int n = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            rows.append(st);
            ++n;
        }
        db->check(rc);
        // The next batch's text is reserved at this one's size a row, so it is not copied
        // again and again as it grows.
        if (rows.rows > 0)
            textPerRow = std::max<qsizetype>(16, qsizetype(rows.text.size() / rows.rows) + 8);
        return n;
    }

    // The rows after a key, in index order, asked level by level: first those that share
    // every key field but the last, then those that share one field fewer, and so on. Each
    // level is an equality prefix and one range that the index answers by itself, so no
    // comparison is made again for every row of a long walk.
    std::shared_ptr<const Batch> rowsAfter(const QList<Raw>& key, int limit) {
        auto rows = std::make_shared<Batch>();
        int remaining = limit;
        for (int level = int(key.size()) - 1; level >= 0 && remaining > 0; --level) {
            QList<Raw> binds;
            QByteArray where;
            for (int i = 0; i <= level; ++i) {
                const QByteArray col = keyPlace(i);
                if (i)
                    where += " AND ";
                if (key[i].isNull()) {
                    where += col + (i < level ? " IS NULL" : " IS NOT NULL");
                    continue;
                }
                binds.append(key[i]);
                where += col + (i < level ? " = ?" : " > ?") + QByteArray::number(binds.size());
            }
            remaining -= queryInto(*rows, where, binds, true, remaining);
        }
        return rows;
    }

    void land(Row&& r) {
        cur = std::move(r);
        curGen = db->generation;
        pos = Pos::OnRow;
        bofFlag = eofFlag = false;
    }

    void useBatch(std::shared_ptr<const Batch> rows) {
        batch = std::move(rows);
        batchIdx = 0;
        batchGen = db->generation;
        land(rowOf(batch, 0));
    }

    void tableEnd(bool forward) {
        if (forward) {
            pos = Pos::AfterLast;
            eofFlag = true;
            bofFlag = false;
        } else {
            pos = Pos::BeforeFirst;
            bofFlag = true;
            eofFlag = false;
        }
        batch.reset();
    }

    void tableEdge(bool first) {
        cancelEdit();
        noMatch = false;
        // A walk from the start begins with a small batch: many callers only look at the
        // first rows. Batches grow while the walk goes on.
        auto rows = query(QByteArray(), {}, first, first ? 4 : 1);
        if (rows->size() == 0) {
            pos = Pos::AfterLast;
            bofFlag = eofFlag = true;
            batch.reset();
            return;
        }
        nextBatch = first ? 8 : 4;
        if (!first) {
            batch.reset();
            land(rowOf(rows, 0));
            return;
        }
        useBatch(std::move(rows));
    }

    void resolve() {
        if (pos == Pos::Unresolved)
            tableEdge(true);
    }

    void tableStep(bool forward) {
        resolve();
        cancelEdit();
        noMatch = false;
        if (pos == Pos::AfterLast) {
            if (forward)
                raise(ErrNoCurrentRecord);
            tableEdge(false);
            return;
        }
        if (pos == Pos::BeforeFirst) {
            if (!forward)
                raise(ErrNoCurrentRecord);
            tableEdge(true);
            return;
        }
        if (forward && pos == Pos::OnRow && batchGen == db->generation && batch &&
            batchIdx + 1 < batch->size()) {
            ++batchIdx;
            if (cur.batch == batch) {
                // Still inside the batch the current row came from: only the place moves.
                cur.at = batchIdx;
                curGen = db->generation;
                return;
            }
            land(rowOf(batch, batchIdx));
            return;
        }
        if (batchGen != db->generation)
            nextBatch = 2;
        QList<Raw> key;
        for (int i = 0; i < keyCount(); ++i)
            key.append(keyValue(cur, i));
        if (!uniqueKey)
            key.append(cur.key());
        std::shared_ptr<const Batch> rows;
        if (forward) {
            rows = rowsAfter(key, nextBatch);
        } else {
            QList<Raw> binds;
            const QByteArray where = comparison(key, keyCount(), !uniqueKey, forward, false, binds);
            rows = query(where, binds, forward, 1);
        }
        if (rows->size() == 0) {
            tableEnd(forward);
            return;
        }
        if (forward) {
            nextBatch = std::min(nextBatch * 2, kMaxBatch);
            useBatch(std::move(rows));
        } else {
            batch.reset();
            land(rowOf(rows, 0));
        }
    }

    void seek(SeekOp op, const QList<Value>& keyValues) {
        alive();
        if (kind != Kind::Table)
            raise(ErrInvalidArgument, QStringLiteral("Seek needs a table-type recordset"));
        if (!index)
            raise(ErrIndexNotFound, QStringLiteral("no current index"));
        if (keyValues.isEmpty() || keyValues.size() > keyCount())
            raise(ErrInvalidArgument, QStringLiteral("Seek key values"));
        cancelEdit();
        QList<Raw> values;
        for (int i = 0; i < keyValues.size(); ++i)
            values.append(valueToRaw(keyValues[i], table->columns[size_t(index->columns[i])]));
        const int n = int(values.size());
        QList<Raw> binds;
        QByteArray where;
        bool forward = true;
        switch (op) {
        case SeekOp::Equal:
            for (int i = 0; i < n; ++i) {
                const QByteArray& c = table->columns[size_t(index->columns[i])].quoted;
                if (i)
                    where += " AND ";
                if (values[i].isNull()) {
                    where += c + " IS NULL";
                } else {
                    binds.append(values[i]);
                    where += c + " = ?" + QByteArray::number(binds.size());
                }
            }
            break;
        case SeekOp::GreaterEqual:
            where = comparison(values, n, false, true, true, binds);
            break;
        case SeekOp::Greater:
            where = comparison(values, n, false, true, false, binds);
            break;
        case SeekOp::LessEqual:
            forward = false;
            where = comparison(values, n, false, false, true, binds);
            break;
        }
        auto rows = query(where, binds, forward, 1);
        if (rows->size() == 0) {
            noMatch = true;
            tableEnd(op != SeekOp::LessEqual);
            return;
        }
        noMatch = false;
        nextBatch = 4;
        batch.reset();
        land(rowOf(rows, 0));
    }

    // Reads a table row again by its row key; false when the row seen at seenAt is gone,
    // even when a row added since has its number or its key.
    bool reloadTableRow(const RowKey& key, quint64 seenAt, Row& into) {
        if (db->deletedSince(table->utf8, key, seenAt))
            return false;
        sqlite3_stmt* st = db->prepare("SELECT " + table->selectList + " FROM " + table->quoted +
                                       " WHERE " + table->rowKeyWhere(1));
        StmtReset reset(st);
        bindKey(st, 1, key);
        int rc = sqlite3_step(st);
        db->check(rc);
        if (rc != SQLITE_ROW)
            return false;
        into = readRow(st);
        into.seenAt = seenAt;
        return true;
    }

    // ---- dynaset ----

    bool loadDynasetRow(long i, Row& into) {
        if (kind == Kind::Snapshot) {
            into.vals = (*openRows)[size_t(i)];
            return true;
        }
        into.id = (*rowids)[size_t(i)];
        into.seenAt = (*rowsSeenAt)[size_t(i)];
        if (db->deletedSince(table->utf8, into.id, into.seenAt))
            return false;
        if (db->generation == openGen && size_t(i) < openRows->size()) {
            into.vals = (*openRows)[size_t(i)];
            return true;
        }
        sqlite3_stmt* st = db->prepare(liveSql);
        StmtReset reset(st);
        bindKey(st, 1, into.id);
        int rc = sqlite3_step(st);
        db->check(rc);
        if (rc != SQLITE_ROW)
            return false;
        into.vals.clear();
        for (int c = 0; c < int(fieldNames.size()); ++c)
            into.vals.push_back(readRaw(st, c));
        return true;
    }

    long dynCount() const {
        return long(kind == Kind::Snapshot ? openRows->size() : rowids->size());
    }

    void dynStep(int step) {
        cancelEdit();
        const long n = dynCount();
        for (;;) {
            idx += step;
            if (idx < 0) {
                idx = -1;
                break;
            }
            if (idx >= n) {
                idx = n;
                break;
            }
            Row r;
            if (loadDynasetRow(idx, r)) {
                cur = std::move(r);
                curGen = db->generation;
                curDeleted = false;
                visited = std::max(visited, idx + 1);
                return;
            }
        }
        curDeleted = false;
    }

    bool dynOnRow() const { return idx >= 0 && idx < dynCount() && !curDeleted; }

    // ---- common ----

    void move(int how) { // 0 first, 1 next, 2 previous, 3 last
        alive();
        if (kind == Kind::Table) {
            switch (how) {
            case 0:
                tableEdge(true);
                break;
            case 1:
                tableStep(true);
                break;
            case 2:
                tableStep(false);
                break;
            default:
                tableEdge(false);
                break;
            }
            return;
        }
        const long n = dynCount();
        switch (how) {
        case 0:
            idx = -1;
            dynStep(1);
            break;
        case 1:
            if (idx >= n)
                raise(ErrNoCurrentRecord);
            dynStep(1);
            break;
        case 2:
            if (idx < 0)
                raise(ErrNoCurrentRecord);
            dynStep(-1);
            break;
        default:
            idx = n;
            dynStep(-1);
            if (idx >= 0)
                visited = n;
            break;
        }
    }

    bool hasCurrent() {
        alive();
        if (kind == Kind::Table) {
            resolve();
            return pos == Pos::OnRow;
        }
        return dynOnRow();
    }

    bool bof() {
        alive();
        if (kind == Kind::Table) {
            resolve();
            return bofFlag;
        }
        return idx < 0 || dynCount() == 0;
    }

    bool eof() {
        alive();
        if (kind == Kind::Table) {
            resolve();
            return eofFlag;
        }
        return idx >= dynCount() || dynCount() == 0;
    }

    // The current row with its values as they are now; throws 3021 without one.
    const Row& current() {
        if (!hasCurrent())
            raise(ErrNoCurrentRecord);
        if (curGen != db->generation) {
            Row r;
            bool found = kind == Kind::Table ? reloadTableRow(cur.key(), cur.seenAt, r)
                                             : loadDynasetRow(idx, r);
            if (!found) {
                if (kind == Kind::Table)
                    pos = Pos::Gap;
                else
                    curDeleted = true;
                raise(ErrRecordDeleted);
            }
            cur.id = cur.key();
            cur.vals = std::move(r.vals);
            cur.batch.reset();
            curGen = db->generation;
        }
        return cur;
    }

    Value field(const QString& n) {
        alive();
        const int f = fieldIndex(n);
        if (mode != EditMode::None && fieldColumn[size_t(f)] >= 0)
            return rawToValue(buffer[size_t(fieldColumn[size_t(f)])], fieldTypes[size_t(f)]);
        const Row& r = current();
        if (kind == Kind::Table) {
            if (!wanted[size_t(f)]) {
                wanted[size_t(f)] = true;
                wantedList.clear();
            }
            if (!r.has(f)) {
                Row full;
                if (!reloadTableRow(cur.key(), cur.seenAt, full)) {
                    pos = Pos::Gap;
                    raise(ErrRecordDeleted);
                }
                cur.id = std::move(full.id);
                cur.vals = std::move(full.vals);
                cur.batch.reset();
            }
            return rawToValue(cur.get(f), fieldTypes[size_t(f)]);
        }
        return rawToValue(r.get(f), fieldTypes[size_t(f)]);
    }

    void cancelEdit() {
        mode = EditMode::None;
        buffer.clear();
        changed.clear();
    }

    void addNew() {
        alive();
        checkWritable();
        cancelEdit();
        // The row made current by opening the table or setting its index is fixed now:
        // found only after the new row is in, it could be the new row or any other, and the
        // next MoveNext would not go on from the row the handle stood on. An empty table is
        // left to find its first row later, which is then the new one.
        if (kind == Kind::Table && pos == Pos::Unresolved) {
            tableEdge(true);
            if (bofFlag && eofFlag)
                pos = Pos::Unresolved;
        }
        buffer.assign(table->columns.size(), Raw());
        changed.assign(table->columns.size(), false);
        mode = EditMode::AddNew;
    }

    void edit() {
        alive();
        checkWritable();
        cancelEdit();
        if (!hasCurrent())
            raise(ErrNoCurrentRecord);
        Row full;
        if (!reloadTableRow(cur.key(), cur.seenAt, full)) {
            if (kind == Kind::Table)
                pos = Pos::Gap;
            else
                curDeleted = true;
            raise(ErrRecordDeleted);
        }
        buffer = std::move(full.vals);
        changed.assign(table->columns.size(), false);
        editKey = cur.key();
        editSeenAt = cur.seenAt;
        mode = EditMode::Edit;
    }

    void setField(const QString& n, const Value& v) {
        alive();
        const int f = fieldIndex(n);
        if (mode == EditMode::None)
            raise(ErrUpdateWithoutEdit);
        const int c = fieldColumn[size_t(f)];
        if (c < 0)
            raise(ErrReadOnly, n);
        buffer[size_t(c)] = valueToRaw(v, table->columns[size_t(c)]);
        changed[size_t(c)] = true;
    }

    void validate(const Column& c, const Raw& v) const {
        const QString what = table->name + u'.' + c.name;
        if (c.key && (v.isNull() || (v.isText() && v.toString().isEmpty())))
            raise(ErrNullKey, what);
        if (v.isNull()) {
            if (c.required)
                raise(ErrRequired, what);
            return;
        }
        switch (c.type) {
        case FieldType::Text:
        case FieldType::Memo:
            if (c.type == FieldType::Text && v.toString().size() > c.size)
                raise(ErrFieldTooSmall, what);
            if (!QStringView(v.toString()).isValidUtf16())
                raise(ErrTypeConversion, what + QStringLiteral(": the text is not valid Unicode"));
            break;
        case FieldType::Integer16:
            if (v.isDouble() || v.toInt() < -32768 || v.toInt() > 32767)
                raise(ErrOverflow, what);
            break;
        case FieldType::Integer32:
            if (v.isDouble() || v.toInt() < -2147483648LL || v.toInt() > 2147483647LL)
                raise(ErrOverflow, what);
            break;
        case FieldType::Currency:
            // A real here is an amount the currency type cannot hold (see valueToRaw).
            if (v.isDouble())
                raise(ErrOverflow, what);
            break;
        default:
            break;
        }
    }

    [[noreturn]] void lostWhileEditing() {
        cancelEdit();
        if (kind == Kind::Table)
            pos = Pos::Gap;
        else
            curDeleted = true;
        raise(ErrRecordDeleted);
    }

    void update() {
        alive();
        if (mode == EditMode::None)
            raise(ErrUpdateWithoutEdit);
        checkWritable();
        const auto& cols = table->columns;
        const bool adding = mode == EditMode::AddNew;
        QByteArray sql;
        QList<Raw> binds;
        if (adding) {
            for (size_t i = 0; i < cols.size(); ++i)
                validate(cols[i], buffer[i]);
            sql = table->insertSql;
        } else {
            QByteArray sets;
            for (size_t i = 0; i < cols.size(); ++i) {
                if (!changed[i])
                    continue;
                validate(cols[i], buffer[i]);
                binds.append(buffer[i]);
                sets += (sets.isEmpty() ? "" : ", ") + cols[i].quoted + " = ?" +
                        QByteArray::number(binds.size());
            }
            if (binds.isEmpty()) {
                cancelEdit();
                return;
            }
            // Deleted while the edit was pending, and its number or key perhaps given to a
            // new row since: the write must not reach that row.
            if (db->deletedSince(table->utf8, editKey, editSeenAt))
                lostWhileEditing();
            const int first = int(binds.size()) + 1;
            binds.append(editKey);
            sql =
                "UPDATE " + table->quoted + " SET " + sets + " WHERE " + table->rowKeyWhere(first);
        }
        countWrite();
        sqlite3_stmt* st = db->prepare(sql);
        {
            StmtReset reset(st);
            if (adding) {
                for (size_t i = 0; i < cols.size(); ++i)
                    bindRaw(st, int(i) + 1, buffer[i]);
            } else {
                for (int i = 0; i < binds.size(); ++i)
                    bindRaw(st, i + 1, binds[i]);
            }
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE)
                db->fail(rc);
        }
        // The row was deleted through another handle while its edit was pending: nothing
        // was written, and the save must not be taken for done.
        if (!adding && sqlite3_changes(db->db) == 0)
            lostWhileEditing();
        ++db->generation;
        // Where the row now is: in a table stored in key order its key is its place, and an
        // edit may have changed it; a handle still on the old key finds that row gone.
        RowKey newKey;
        if (table->clustered) {
            for (int c : table->rowKeyColumns)
                newKey.append(buffer[size_t(c)]);
            if (!adding && encodeKey(newKey) != encodeKey(editKey))
                db->logDeletion(table->utf8.constData(), encodeKey(editKey));
        } else {
            newKey = adding ? RowKey{Raw(static_cast<long long>(sqlite3_last_insert_rowid(db->db)))}
                            : editKey;
        }
        const RowKey changedRow = newKey;
        const quint64 changedSeenAt = table->clustered ? db->generation : editSeenAt;
        cancelEdit();
        if (adding) {
            // The position stays where it was; a dynaset gains the new row at its end.
            if (kind == Kind::Keyed) {
                rowids->push_back(newKey);
                rowsSeenAt->push_back(db->generation);
                ++visited;
            }
            return;
        }
        if (kind == Kind::Table) {
            // The row stays current at the place its new key gives it.
            Row r;
            if (reloadTableRow(changedRow, changedSeenAt, r))
                land(std::move(r));
            batch.reset();
        }
    }

    void deleteRecord() {
        alive();
        checkWritable();
        current();
        cancelEdit();
        countWrite();
        sqlite3_stmt* st =
            db->prepare("DELETE FROM " + table->quoted + " WHERE " + table->rowKeyWhere(1));
        {
            StmtReset reset(st);
            bindKey(st, 1, cur.key());
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE)
                db->fail(rc);
        }
        ++db->generation;
        if (kind == Kind::Table) {
            pos = Pos::Gap; // cur keeps the deleted key: the next move starts from there
            batch.reset();
        } else {
            curDeleted = true;
            ++removedHere;
        }
    }

    QByteArray bookmark() {
        if (!hasCurrent())
            raise(ErrNoCurrentRecord);
        if (kind == Kind::Table)
            return QByteArray::number(cur.seenAt) + '|' + encodeKey(cur.key());
        const qint64 v[2] = {qint64(idx), qint64(cur.seenAt)};
        return QByteArray(reinterpret_cast<const char*>(v), sizeof v);
    }

    void setBookmark(const QByteArray& b) {
        alive();
        if (kind == Kind::Table) {
            // "<generation seen>|<row key>"
            const qsizetype bar = b.indexOf('|');
            bool ok = bar > 0;
            const quint64 seenAt = ok ? b.left(bar).toULongLong(&ok) : 0;
            RowKey key;
            if (!ok || !decodeKey(b.mid(bar + 1), table->rowKeySize(), key))
                raise(ErrInvalidArgument, QStringLiteral("not a bookmark"));
            cancelEdit();
            Row r;
            if (!reloadTableRow(key, seenAt, r))
                raise(ErrRecordDeleted);
            noMatch = false;
            batch.reset();
            land(std::move(r));
            return;
        }
        if (b.size() != 2 * sizeof(qint64))
            raise(ErrInvalidArgument, QStringLiteral("not a bookmark"));
        qint64 mark[2];
        memcpy(mark, b.constData(), sizeof mark);
        const qint64 v = mark[0];
        cancelEdit();
        if (v < 0 || v >= dynCount())
            raise(ErrInvalidArgument, QStringLiteral("not a bookmark"));
        Row r;
        if (!loadDynasetRow(long(v), r))
            raise(ErrRecordDeleted);
        idx = long(v);
        cur = std::move(r);
        curGen = db->generation;
        curDeleted = false;
        visited = std::max(visited, idx + 1);
    }

    long recordCount() {
        alive();
        if (kind != Kind::Table)
            return visited - removedHere;
        sqlite3_stmt* st = db->prepare("SELECT count(*) FROM " + table->quoted);
        StmtReset reset(st);
        const int rc = sqlite3_step(st);
        db->check(rc);
        return long(sqlite3_column_int64(st, 0));
    }

    std::shared_ptr<RecordsetImpl> clone() {
        alive();
        if (kind == Kind::Table)
            resolve();
        auto c = std::make_shared<RecordsetImpl>();
        c->db = db;
        c->readOnly = readOnly;
        c->kind = kind;
        c->name = name;
        c->table = table;
        c->fieldNames = fieldNames;
        c->fieldColumn = fieldColumn;
        c->fieldTypes = fieldTypes;
        c->fieldExact = fieldExact;
        c->fieldLower = fieldLower;
        if (kind == Kind::Table)
            c->setIndex(index);
        c->pos = pos;
        c->bofFlag = bofFlag;
        c->eofFlag = eofFlag;
        c->cur = cur;
        c->curGen = curGen;
        c->rowids = rowids;
        c->rowsSeenAt = rowsSeenAt;
        c->openRows = openRows;
        c->openGen = openGen;
        c->idx = idx;
        c->curDeleted = curDeleted;
        c->visited = visited;
        c->removedHere = removedHere;
        c->liveSql = liveSql;
        return c;
    }
};

namespace detail {

std::shared_ptr<RecordsetImpl> makeTableRecordset(std::shared_ptr<DatabaseImpl> db,
                                                  std::shared_ptr<TableInfo> table, bool readOnly) {
    auto rs = std::make_shared<RecordsetImpl>();
    rs->db = std::move(db);
    rs->readOnly = readOnly;
    rs->kind = Kind::Table;
    rs->name = table->name;
    rs->table = std::move(table);
    QStringList names;
    std::vector<int> cols;
    std::vector<FieldType> types;
    for (size_t i = 0; i < rs->table->columns.size(); ++i) {
        names << rs->table->columns[i].name;
        cols.push_back(int(i));
        types.push_back(rs->table->columns[i].type);
    }
    rs->setFields(std::move(names), std::move(cols), std::move(types));
    rs->setIndex(nullptr);
    return rs;
}

namespace {

FieldType typeOfResult(sqlite3_stmt* st, int col, const Raw& sample) {
    if (const char* decl = sqlite3_column_decltype(st, col)) {
        const QString t = QString::fromUtf8(decl).toUpper();
        if (t.startsWith(u"SMALLINT"))
            return FieldType::Integer16;
        if (t.startsWith(u"INT"))
            return FieldType::Integer32;
        if (t.startsWith(u"CURRENCY"))
            return FieldType::Currency;
        if (t.startsWith(u"LONGTEXT"))
            return FieldType::Memo;
        if (t.startsWith(u"DOUBLE"))
            return FieldType::Double;
        return FieldType::Text;
    }
    if (sample.isInteger())
        return FieldType::Integer32;
    if (sample.isDouble())
        return FieldType::Double;
    return FieldType::Text;
}

// Sum, Min, Max and Avg of a currency column are money too, though SQLite reports no type
// for them: finds those results by their place in the select list.
std::vector<bool> moneyAggregates(const QString& sql, DatabaseImpl& db) {
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression aggregate(
        QStringLiteral("^\\s*(SUM|MIN|MAX|AVG|TOTAL)\\s*\\(\\s*(?:[\\w\\[\\]]+\\.)?\\[?([^\\]\\)"
                       "\\s]+)\\]?\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(QStringLiteral("^\\s*\\[?(\\w+)\\]?"));
    std::vector<bool> money;
    const auto m = head.match(sql);
    if (!m.hasMatch())
        return money;
    // The select list ends at the first FROM outside parentheses.
    QStringList items;
    QString item;
    int depth = 0;
    qsizetype i = m.capturedEnd();
    qsizetype fromAt = -1;
    for (; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (depth == 0 && c == u',') {
            items << item;
            item.clear();
            continue;
        }
        if (depth == 0 &&
            sql.mid(i, 5).compare(QStringLiteral("FROM "), Qt::CaseInsensitive) == 0 && i > 0 &&
            sql[i - 1].isSpace()) {
            fromAt = i + 5;
            break;
        }
        item += c;
    }
    items << item;
    if (fromAt < 0)
        return money;
    std::vector<QRegularExpressionMatch> sums;
    for (const QString& it : std::as_const(items))
        sums.push_back(aggregate.match(it));
    // Without an aggregate the table's columns are not read: a count at start-up would
    // otherwise read the whole description of a wide table it does not open.
    if (std::none_of(sums.begin(), sums.end(), [](const auto& a) { return a.hasMatch(); }))
        return money;
    const auto t = from.match(sql.mid(fromAt));
    if (!t.hasMatch())
        return money;
    std::shared_ptr<TableInfo> table;
    try {
        table = db.table(t.captured(1));
    } catch (const Error&) {
        return money;
    }
    for (const auto& a : sums) {
        bool isMoney = false;
        if (a.hasMatch()) {
            const int c = table->findColumn(a.captured(2));
            isMoney = c >= 0 && table->columns[size_t(c)].type == FieldType::Currency;
        }
        money.push_back(isMoney);
    }
    return money;
}

void bindAll(sqlite3_stmt* st, const QList<Value>& params) {
    if (sqlite3_bind_parameter_count(st) != params.size())
        raise(ErrInvalidArgument, QStringLiteral("parameter count"));
    for (int i = 0; i < params.size(); ++i)
        bindRaw(st, i + 1, params[i]);
}

} // namespace

namespace {

// Looks at the statement of a dynaset once: a plain SELECT of one table's own columns is kept
// by row key and read live; anything else is a snapshot of its rows.
std::shared_ptr<const DynasetPlan> planDynaset(DatabaseImpl& db, const QString& sql,
                                               sqlite3_stmt* plain) {
    auto plan = std::make_shared<DynasetPlan>();
    const int n = sqlite3_column_count(plain);
    static const QRegularExpression grouped(
        QStringLiteral("\\b(GROUP\\s+BY|DISTINCT|UNION|INTERSECT|EXCEPT|JOIN|HAVING)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression leadingSelect(QStringLiteral("^\\s*SELECT\\s+"),
                                                  QRegularExpression::CaseInsensitiveOption);
    QString origin;
    bool keyed = !grouped.match(sql).hasMatch() && leadingSelect.match(sql).hasMatch();
    for (int c = 0; keyed && c < n; ++c) {
        const char* t = sqlite3_column_table_name(plain, c);
        const char* o = sqlite3_column_origin_name(plain, c);
        if (!t || !o) {
            keyed = false;
            break;
        }
        const QString tn = QString::fromUtf8(t);
        if (origin.isEmpty())
            origin = tn;
        else if (origin.compare(tn, Qt::CaseInsensitive) != 0)
            keyed = false;
    }
    if (!keyed)
        return plan;
    auto table = db.table(origin);
    const QRegularExpressionMatch m = leadingSelect.match(sql);
    QByteArray rowidSql = "SELECT ";
    for (int i = 0; i < table->rowKeySize(); ++i)
        rowidSql += table->rowKeySql[i] + " AS " + rowKeyAlias(i) + ", ";
    rowidSql += sql.mid(m.capturedEnd()).trimmed().toUtf8();
    sqlite3_stmt* probe = nullptr;
    keyed = sqlite3_prepare_v2(db.db, rowidSql.constData(), int(rowidSql.size()), &probe,
                               nullptr) == SQLITE_OK &&
            probe && sqlite3_column_count(probe) == n + table->rowKeySize();
    sqlite3_finalize(probe);
    if (!keyed)
        return plan;
    QByteArray live = "SELECT ";
    for (int c = 0; c < n; ++c) {
        plan->names << QString::fromUtf8(sqlite3_column_name(plain, c));
        const int tc = table->findColumn(QString::fromUtf8(sqlite3_column_origin_name(plain, c)));
        if (tc < 0)
            raise(ErrItemNotFound, plan->names.last());
        plan->cols.push_back(tc);
        plan->types.push_back(table->columns[size_t(tc)].type);
        live += (c ? ", " : "") + table->columns[size_t(tc)].quoted;
    }
    plan->keyed = true;
    plan->liveSql = live + " FROM " + table->quoted + " WHERE " + table->rowKeyWhere(1);
    plan->keyedSql = std::move(rowidSql);
    plan->table = std::move(table);
    return plan;
}

} // namespace

std::shared_ptr<RecordsetImpl> makeDynaset(std::shared_ptr<DatabaseImpl> db, const QString& sql,
                                           const QList<Value>& params, bool readOnly) {
    auto rs = std::make_shared<RecordsetImpl>();
    rs->db = db;
    rs->readOnly = readOnly;
    rs->name = sql;
    rs->openGen = db->generation;
    rs->openRows = std::make_shared<std::vector<std::vector<Raw>>>();
    rs->rowids = std::make_shared<std::vector<RowKey>>();
    rs->rowsSeenAt = std::make_shared<std::vector<quint64>>();

    std::shared_ptr<const DynasetPlan> plan = db->dynasetPlans.value(sql);
    sqlite3_stmt* plain = nullptr;
    if (!plan || !plan->keyed) {
        plain = db->prepare(sql.trimmed().toUtf8());
        if (!sqlite3_stmt_readonly(plain) || sqlite3_column_count(plain) == 0) {
            sqlite3_reset(plain);
            raise(ErrInvalidArgument, QStringLiteral("a dynaset needs a SELECT statement"));
        }
        if (!plan) {
            StmtReset resetPlain(plain);
            plan = planDynaset(*db, sql, plain);
            db->dynasetPlans.insert(sql, plan);
        }
    }

    if (plan->keyed) {
        rs->kind = Kind::Keyed;
        rs->table = plan->table;
        rs->liveSql = plan->liveSql;
        sqlite3_stmt* withRowid = db->prepare(plan->keyedSql);
        StmtReset resetRowid(withRowid);
        bindAll(withRowid, params);
        const int n = int(plan->names.size());
        const int k = rs->table->rowKeySize();
        int rc;
        while ((rc = sqlite3_step(withRowid)) == SQLITE_ROW) {
            RowKey key;
            key.reserve(k);
            for (int i = 0; i < k; ++i)
                key.append(readRaw(withRowid, i));
            rs->rowids->push_back(std::move(key));
            rs->rowsSeenAt->push_back(db->generation);
            std::vector<Raw> vals;
            vals.reserve(size_t(n));
            for (int c = 0; c < n; ++c)
                vals.push_back(readRaw(withRowid, c + k));
            rs->openRows->push_back(std::move(vals));
        }
        db->check(rc);
        rs->setFields(plan->names, plan->cols, plan->types);
    } else {
        StmtReset resetPlain(plain);
        const int n = sqlite3_column_count(plain);
        QStringList names;
        std::vector<int> cols;
        std::vector<FieldType> types;
        rs->kind = Kind::Snapshot;
        bindAll(plain, params);
        int rc;
        while ((rc = sqlite3_step(plain)) == SQLITE_ROW) {
            std::vector<Raw> vals;
            vals.reserve(size_t(n));
            for (int c = 0; c < n; ++c)
                vals.push_back(readRaw(plain, c));
            if (types.empty())
                for (int c = 0; c < n; ++c)
                    types.push_back(typeOfResult(plain, c, vals[size_t(c)]));
            rs->openRows->push_back(std::move(vals));
        }
        db->check(rc);
        for (int c = 0; c < n; ++c) {
            names << QString::fromUtf8(sqlite3_column_name(plain, c));
            cols.push_back(-1);
            if (int(types.size()) < n)
                types.push_back(typeOfResult(plain, c, Raw()));
        }
        const std::vector<bool> money = moneyAggregates(sql, *db);
        for (size_t c = 0; c < money.size() && c < types.size(); ++c)
            if (money[c])
                types[c] = FieldType::Currency;
        rs->setFields(std::move(names), std::move(cols), std::move(types));
    }
    rs->idx = -1;
    rs->dynStep(1);
    return rs;
}

} // namespace detail

void DatabaseImpl::dropPendingEdits() {
    for (auto& w : m_recordsets)
        if (auto rs = w.lock())
            rs->cancelEdit();
}

// ---- Recordset --------------------------------------------------------------------------

namespace {
RecordsetImpl& need(const std::shared_ptr<RecordsetImpl>& d) {
    if (!d)
        raise(ErrObjectNotSet, QStringLiteral("the recordset is not open"));
    return *d;
}
} // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::Recordset(std::shared_ptr<RecordsetImpl> impl) : d(std::move(impl)) {}

bool Recordset::isOpen() const {
    return d && d->db && d->db->db;
}
void Recordset::close() {
    d.reset();
}
bool Recordset::isTable() const {
    return need(d).kind == detail::Kind::Table;
}
QString Recordset::name() const {
    return need(d).name;
}

void Recordset::setIndex(const QString& indexName) {
    RecordsetImpl& r = need(d);
    r.alive();
    if (r.kind != detail::Kind::Table)
        raise(ErrInvalidArgument, QStringLiteral("only a table-type recordset has an index"));
    const detail::IndexInfo* ix = r.table->findIndex(indexName);
    if (!ix)
        raise(ErrIndexNotFound, indexName);
    r.setIndex(ix);
}

QString Recordset::index() const {
    const RecordsetImpl& r = need(d);
    return r.index ? r.index->name : QString();
}

QStringList Recordset::indexFields() const {
    const RecordsetImpl& r = need(d);
    QStringList out;
    if (r.index)
        for (int c : r.index->columns)
            out << r.table->columns[size_t(c)].name;
    return out;
}

void Recordset::seek(SeekOp op, const QList<Value>& keyValues) {
    need(d).seek(op, keyValues);
}
void Recordset::seek(const QString& op, const QList<Value>& keyValues) {
    need(d).seek(seekOpFromText(op), keyValues);
}
bool Recordset::noMatch() const {
    return need(d).noMatch;
}

void Recordset::moveFirst() {
    need(d).move(0);
}
void Recordset::moveNext() {
    need(d).move(1);
}
void Recordset::movePrevious() {
    need(d).move(2);
}
void Recordset::moveLast() {
    need(d).move(3);
}
bool Recordset::bof() const {
    return need(d).bof();
}
bool Recordset::eof() const {
    return need(d).eof();
}
bool Recordset::hasCurrent() const {
    return need(d).hasCurrent();
}

Value Recordset::field(const QString& fieldName) const {
    return need(d).field(fieldName);
}
void Recordset::setField(const QString& fieldName, const Value& v) {
    need(d).setField(fieldName, v);
}
QStringList Recordset::fieldNames() const {
    return need(d).fieldNames;
}

FieldType Recordset::fieldType(const QString& fieldName) const {
    RecordsetImpl& r = need(d);
    return r.fieldTypes[size_t(r.fieldIndex(fieldName))];
}

int Recordset::fieldSize(const QString& fieldName) const {
    RecordsetImpl& r = need(d);
    const int c = r.fieldColumn[size_t(r.fieldIndex(fieldName))];
    if (c < 0 || r.table->columns[size_t(c)].type != FieldType::Text)
        return 0;
    return r.table->columns[size_t(c)].size;
}

bool Recordset::fieldRequired(const QString& fieldName) const {
    RecordsetImpl& r = need(d);
    const int c = r.fieldColumn[size_t(r.fieldIndex(fieldName))];
    return c >= 0 && (r.table->columns[size_t(c)].required || r.table->columns[size_t(c)].key);
}

void Recordset::addNew() {
    need(d).addNew();
}
void Recordset::edit() {
    need(d).edit();
}
void Recordset::update() {
    need(d).update();
}
void Recordset::cancelUpdate() {
    need(d).cancelEdit();
}
void Recordset::deleteRecord() {
    need(d).deleteRecord();
}
EditMode Recordset::editMode() const {
    return d ? d->mode : EditMode::None;
}

QByteArray Recordset::bookmark() const {
    return need(d).bookmark();
}
void Recordset::setBookmark(const QByteArray& bookmark) {
    need(d).setBookmark(bookmark);
}

Recordset Recordset::clone() const {
    auto c = need(d).clone();
    d->db->registerRecordset(c);
    return Recordset(c);
}

long Recordset::recordCount() const {
    return need(d).recordCount();
}

} // namespace vdb
