// Forward-only read statements: prepared once, run with bound parameters, stepped as SQLite
// yields the rows.

#include <QAnyStringView>
#include <QHashFunctions>
#include <QUtf8StringView>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/db/DbInternal.h"

namespace vdb {

class QueryImpl {
public:
    std::shared_ptr<DatabaseImpl> db;
    sqlite3_stmt* st = nullptr;
    QString sql;
    QByteArray utf8; // the text the statement was prepared from
    bool onRow = false;
    bool done = true;
    // The last text read from each column: a walk yields the same value in row after row
    // (the composer of every work, the label of every recording), and handing out the text
    // already made (shared, not copied) spares a conversion and an allocation per row. The
    // column's bytes are compared with that text as they stand. A column whose value has
    // changed twice running (a movement's title) is taken to change every row and is only
    // converted for the rest of the run. Forgotten at each run.
    struct LastText {
        QString text;
        bool valid = false;
        int misses = 0;
    };
    mutable std::vector<LastText> lastText;

    ~QueryImpl() {
        // The connection may be closed already: SQLite keeps it until its last statement
        // goes, and the statement is finalised.
        if (st)
            db->keepQueryStatement(utf8, st);
    }

    void alive() const { db->ensureOpen(); }

    void needRow(int column) const {
        if (!onRow)
            raise(ErrNoCurrentRecord);
        if (column < 0 || column >= sqlite3_column_count(st))
            raise(ErrItemNotFound, QString::number(column));
    }
};

namespace {
// Whether the column's bytes are exactly this text. Names and keys are mostly ASCII, compared
// here in place; the rest goes through Qt's comparison of UTF-8 with UTF-16. A text never has
// more UTF-16 units than its UTF-8 bytes.
bool holdsExactly(const QString& text, const char* p, qsizetype n) {
    if (text.size() > n)
        return false;
    if (text.size() == n) {
        const char16_t* u = reinterpret_cast<const char16_t*>(text.utf16());
        qsizetype i = 0;
        for (; i < n && uchar(p[i]) < 0x80; ++i)
            if (u[i] != uchar(p[i]))
                return false;
        if (i == n)
            return true;
    }
    return QAnyStringView::equal(text, QUtf8StringView(p, n));
}
} // namespace

Query::Query() = default;
Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

namespace {
QueryRunObserver& observer() {
    static QueryRunObserver o;
    return o;
}

QueryImpl& impl(const std::unique_ptr<QueryImpl>& d) {
    if (!d)
        raise(ErrObjectNotSet);
    d->alive();
    return *d;
}
} // namespace

bool Query::isPrepared() const {
    return d && d->db->db;
}

void setQueryRunObserver(QueryRunObserver o) {
    observer() = std::move(o);
}

void Query::run(const QList<Value>& params) {
    QueryImpl& q = impl(d);
    if (observer())
        observer()(q.sql, params);
    sqlite3_reset(q.st);
    sqlite3_clear_bindings(q.st);
    if (sqlite3_bind_parameter_count(q.st) != params.size())
        raise(ErrInvalidArgument, QStringLiteral("parameter count"));
    for (int i = 0; i < params.size(); ++i)
        detail::bindRaw(q.st, i + 1, params[i]);
    for (QueryImpl::LastText& t : q.lastText) {
        t.valid = false;
        t.misses = 0;
    }
    q.onRow = false;
    q.done = false;
}

bool Query::next() {
    QueryImpl& q = impl(d);
    if (q.done)
        return false;
    q.onRow = false;
    detail::countRead();
    const int rc = sqlite3_step(q.st);
    if (rc == SQLITE_ROW) {
        q.onRow = true;
        return true;
    }
    q.done = true;
    sqlite3_reset(q.st);
    if (rc != SQLITE_DONE)
        q.db->fail(rc);
    return false;
}

int Query::columnCount() const {
    return sqlite3_column_count(impl(d).st);
}

Value Query::value(int column) const {
    const QueryImpl& q = impl(d);
    q.needRow(column);
    return detail::readRaw(q.st, column);
}

namespace {
// The column's bytes, nullptr for a Null. A Null gives no text, which spares asking each
// value's type first; an empty value that gives none either (a zero-length blob) is told
// apart by its type.
const char* columnBytes(const QueryImpl& q, int column) {
    q.needRow(column);
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(q.st, column));
    if (!p && sqlite3_column_type(q.st, column) != SQLITE_NULL)
        p = "";
    return p;
}
} // namespace

QString Query::text(int column) const {
    const QueryImpl& q = impl(d);
    const char* p = columnBytes(q, column);
    if (!p)
        return QString();
    const int n = sqlite3_column_bytes(q.st, column);
    if (q.lastText.size() <= size_t(column))
        q.lastText.resize(size_t(column) + 1);
    QueryImpl::LastText& last = q.lastText[size_t(column)];
    if (last.valid && last.misses < 2) {
        if (holdsExactly(last.text, p, n)) {
            last.misses = 0;
            return last.text;
        }
        ++last.misses;
    }
    last.text = QString::fromUtf8(p, n);
    last.valid = true;
    return last.text;
}

QString Query::text(int column, const QString& known) const {
    const QueryImpl& q = impl(d);
    q.needRow(column);
    if (!known.isNull()) {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(q.st, column));
        if (p && holdsExactly(known, p, sqlite3_column_bytes(q.st, column)))
            return known;
    }
    return text(column);
}

QString TextPool::take(const char* p, qsizetype n) {
    const size_t hash = qHashBits(p, size_t(n));
    if (!m_slots.empty()) {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask; m_slots[i].at >= 0; i = (i + 1) & mask) {
            const Slot& s = m_slots[i];
            if (s.hash == hash && s.size == n &&
                std::memcmp(m_bytes.constData() + s.at, p, size_t(n)) == 0)
                return s.text;
        }
    }
    QString text = QString::fromUtf8(p, n);
    if (m_count < m_limit)
        insert(hash, p, n, text);
    return text;
}

void TextPool::insert(size_t hash, const char* p, qsizetype n, const QString& text) {
    // At most half the slots in use, so that a lookup ends at a free slot soon.
    if (size_t(m_count + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (Slot& s : old) {
            if (s.at < 0)
                continue;
            size_t i = s.hash & mask;
            while (m_slots[i].at >= 0)
                i = (i + 1) & mask;
            m_slots[i] = std::move(s);
        }
    }
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].at >= 0)
        i = (i + 1) & mask;
    m_slots[i] = Slot{hash, m_bytes.size(), n, text};
    m_bytes.append(p, n);
    ++m_count;
}

QString Query::text(int column, TextPool& pool) const {
    const QueryImpl& q = impl(d);
    const char* p = columnBytes(q, column);
    return p ? pool.take(p, sqlite3_column_bytes(q.st, column)) : QString();
}

bool Query::isNull(int column) const {
    const QueryImpl& q = impl(d);
    q.needRow(column);
    return sqlite3_column_type(q.st, column) == SQLITE_NULL;
}

long long Query::integer(int column) const {
    const QueryImpl& q = impl(d);
    q.needRow(column);
    return sqlite3_column_int64(q.st, column);
}

Query Database::prepareQuery(const QString& sql) {
    if (!d)
        raise(ErrObjectNotSet);
    d->ensureOpen();
    const QByteArray u = sql.toUtf8();
    // A statement kept from an earlier query of this text passed the checks below already.
    sqlite3_stmt* st = d->takeQueryStatement(u);
    if (!st) {
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(d->db, u.constData(), int(u.size()),
                                          SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            d->fail(rc);
        }
        if (!st || (tail && QByteArray(tail).trimmed().size() > 0) || !sqlite3_stmt_readonly(st) ||
            sqlite3_column_count(st) == 0) {
            sqlite3_finalize(st);
            raise(ErrInvalidArgument, QStringLiteral("a query reads with one SELECT statement"));
        }
    }
    Query q;
    q.d = std::make_unique<QueryImpl>();
    q.d->db = d;
    q.d->st = st;
    q.d->sql = sql;
    q.d->utf8 = u;
    return q;
}

} // namespace vdb
