#include "support/DamagedFile.h"

#include <QFile>
#include <sqlite3.h>

namespace vtest {
namespace {

// The root page number of the index and the file's page size, read without writing.
bool findIndexPage(const QString& path, const QString& physicalName, qint64& page,
                   qint64& pageSize) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    page = pageSize = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND "
                           "name = ?1",
                           -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray name = physicalName.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            page = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        pageSize = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return page > 1 && pageSize > 0;
}

} // namespace

bool DamageIndexPage(const QString& path, const QString& physicalName) {
    qint64 page = 0, pageSize = 0;
    if (!findIndexPage(path, physicalName, page, pageSize))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || f.size() < page * pageSize)
        return false;
    return f.seek((page - 1) * pageSize) &&
           f.write(QByteArray(int(pageSize), char(0xa5))) == pageSize && f.flush();
}

} // namespace vtest
