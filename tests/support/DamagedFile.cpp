/*
 * Finds pages of a closed SQLite file through its schema and page statistics, then overwrites them
 * in place with plain file writes. Look runs the queries, and overwritePage does the writing for
 * the damaging functions. A lookup that finds nothing gives 0, which the page checks turn into
 * false before a byte is written.
 */
#include "support/DamagedFile.h"

#include <QFile>
#include <sqlite3.h>

namespace vtest {
namespace {

// A read-only look at the closed database, writing nothing.
class Look {
public:
    explicit Look(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            // SQLite can hand back a handle even when the open fails, so it is closed here. The
            // null m_db then makes rows() yield nothing and number() yield 0.
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~Look() { sqlite3_close(m_db); }
    Look(const Look&) = delete;
    Look& operator=(const Look&) = delete;

    // Runs sql with name bound to ?1, handing each row to row.
    template <typename F> void rows(const char* sql, const QString& name, F row) const {
        sqlite3_stmt* st = nullptr;
        // A statement that fails to prepare gives no rows, just like one without a match.
        if (m_db && sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray n = name.toUtf8();
            if (sqlite3_bind_parameter_count(st) > 0)
                sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                row(st);
        }
        sqlite3_finalize(st);
    }
    qint64 number(const char* sql, const QString& name = QString()) const {
        qint64 n = 0;
        rows(sql, name, [&](sqlite3_stmt* st) { n = sqlite3_column_int64(st, 0); });
        return n;
    }

private:
    sqlite3* m_db = nullptr;
};

QString textAt(sqlite3_stmt* st, int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
}

// Overwrites a page from the given fraction of it on (0 for the whole page).
bool overwritePage(const QString& path, qint64 page, char fill, int fromHalf = 0) {
    const qint64 pageSize = Look(path).number("PRAGMA page_size");
    QFile f(path);
    // Pages count from 1, and the file must already hold the page in full, so the write cannot
    // lengthen it.
    if (pageSize <= 0 || page < 1 || !f.open(QIODevice::ReadWrite) || f.size() < page * pageSize)
        return false;
    // With 4096-byte pages, page 3 starts at 8192; with fromHalf set, the write starts at 10240
    // and covers 2048 bytes.
    const qint64 from = fromHalf ? pageSize / 2 : 0;
    const QByteArray bytes(int(pageSize - from), fill);
    return f.seek((page - 1) * pageSize + from) && f.write(bytes) == bytes.size() && f.flush();
}

} // namespace

bool DamageIndexPage(const QString& path, const QString& physicalName) {
    const qint64 page = Look(path).number(
        "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND name = ?1", physicalName);
    // Page 1 carries the file header and the schema table, so it is refused along with the 0 of a
    // missing index.
    return page > 1 && overwritePage(path, page, char(0xa5));
}

bool DamageRootPage(const QString& path, const QString& physicalName) {
    const qint64 page = Look(path).number(
        "SELECT rootpage FROM sqlite_master WHERE type IN ('table', 'index') AND name = ?1",
        physicalName);
    return page > 1 && overwritePage(path, page, char(0xa5));
}

bool DamageLastLeafPage(const QString& path, const QString& physicalName) {
    const Look look(path);
    const qint64 root = look.number(
        "SELECT rootpage FROM sqlite_master WHERE type IN ('table', 'index') AND name = ?1",
        physicalName);
    // dbstat walks the b-tree in key order; its paths sort as the walk goes.
    const qint64 leaf = look.number("SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = "
                                    "'leaf' ORDER BY path DESC LIMIT 1",
                                    physicalName);
    // In a b-tree of a single page the root is also the leaf; damaging it would leave no other
    // page to read rows from, so that case answers false.
    return leaf > 1 && leaf != root && overwritePage(path, leaf, char(0xa5));
}

QList<PageInfo> PagesOf(const QString& path, const QString& tableOrIndex) {
    QList<PageInfo> pages;
    Look(path).rows(
        "SELECT pageno, pagetype, ncell FROM dbstat WHERE name = ?1 ORDER BY pageno", tableOrIndex,
        [&](sqlite3_stmt* st) {
            pages.append({sqlite3_column_int(st, 0), textAt(st, 1), sqlite3_column_int(st, 2)});
        });
    return pages;
}

bool IsClustered(const QString& path, const QString& table) {
    bool clustered = false;
    Look(path).rows("SELECT sql FROM sqlite_master WHERE name = ?1", table, [&](sqlite3_stmt* st) {
        // The stored CREATE statement is searched for the clause; an unknown table gives no row
        // and so stays false.
        clustered = textAt(st, 0).contains(QStringLiteral("WITHOUT ROWID"), Qt::CaseInsensitive);
    });
    return clustered;
}

bool ZeroPage(const QString& path, int page) {
    return overwritePage(path, page, '\0');
}

bool GarblePageEnd(const QString& path, int page) {
    return overwritePage(path, page, char(0xa5), 1);
}

} // namespace vtest
