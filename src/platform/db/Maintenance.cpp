// Whole-file operations: compaction into a new file, repair of a damaged file, and the
// test whether a file is a catalogue at all.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "platform/db/Collation.h"
#include "platform/db/DbInternal.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vdb {
namespace {

// A raw connection for the file operations, closed when it leaves scope.
class RawConnection {
public:
    RawConnection(const QString& path, int flags) {
        int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            raise(rc == SQLITE_CANTOPEN ? ErrFileMissing : ErrNotADatabase, path);
        }
        sqlite3_extended_result_codes(m_db, 1);
        registerCatalogueCollation(m_db);
    }
    ~RawConnection() { sqlite3_close_v2(m_db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    sqlite3* get() const { return m_db; }

    // Runs SQL; answers the SQLite code.
    int exec(const QByteArray& sql) const {
        return sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

private:
    sqlite3* m_db = nullptr;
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

struct SchemaItem {
    QString type, name, table;
    QByteArray sql;
};

// Copies the readable rows of one table; stops at the first unreadable page.
void copyRows(sqlite3* from, sqlite3* to, const SchemaItem& t) {
    QByteArray quoted = t.name.toUtf8();
    quoted.replace('"', "\"\"");
    quoted = '"' + quoted + '"';
    Statement read(from, "SELECT * FROM " + quoted);
    if (!read.st)
        return;
    const int n = sqlite3_column_count(read.st);
    QByteArray marks;
    for (int i = 0; i < n; ++i)
        marks += i ? ", ?" : "?";
    Statement write(to, "INSERT INTO " + quoted + " VALUES (" + marks + ")");
    if (!write.st)
        raise(ErrEngine, QString::fromUtf8(sqlite3_errmsg(to)));
    while (sqlite3_step(read.st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i)
            sqlite3_bind_value(write.st, i + 1, sqlite3_column_value(read.st, i));
        // A row that breaks a constraint of the rebuilt table is one of the damaged ones.
        sqlite3_step(write.st);
        sqlite3_reset(write.st);
    }
}

void rebuild(const QString& source, const QString& target) {
    RawConnection from(source, SQLITE_OPEN_READONLY);
    QList<SchemaItem> items;
    {
        Statement s(from.get(), "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql "
                                "IS NOT NULL AND name NOT LIKE 'sqlite_%' ORDER BY rowid");
        if (!s.st)
            raise(ErrNotADatabase, source);
        int rc;
        while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
            SchemaItem it;
            it.type =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)));
            it.name =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1)));
            it.table =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 2)));
            it.sql = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 3));
            items.append(it);
        }
        if (rc != SQLITE_DONE || items.isEmpty())
            raise(ErrNotADatabase, source);
    }
    RawConnection to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (to.exec("BEGIN") != SQLITE_OK)
        raise(ErrEngine, to.error());
    for (const SchemaItem& it : items)
        if (it.type == u"table" && to.exec(it.sql) != SQLITE_OK)
            raise(ErrEngine, to.error());
    // Rows go in before the indexes, so a unique index on damaged rows can still be made.
    for (const SchemaItem& it : items)
        if (it.type == u"table")
            copyRows(from.get(), to.get(), it);
    for (const SchemaItem& it : items) {
        if (it.type != u"index" && it.type != u"view" && it.type != u"trigger")
            continue;
        if (to.exec(it.sql) == SQLITE_OK)
            continue;
        raise(ErrEngine, to.error());
    }
    if (to.exec("COMMIT") != SQLITE_OK)
        raise(ErrEngine, to.error());
    if (!integrityOk(to.get()))
        raise(ErrNotADatabase, target);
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
        Database db = Database::open(sourcePath, OpenMode::ReadOnly);
        db.close();
        RawConnection c(sourcePath, SQLITE_OPEN_READONLY);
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
            raise(ErrEngine, msg);
        }
        // SQLite leaves the copy in the system's buffers; it is about to take the catalogue's
        // name, so it must be on the disk first, as the repair's rebuilt file is.
        writeToDisk(targetPath);
    } catch (...) {
        QFile::remove(targetPath);
        throw;
    }
}

void repairDatabase(const QString& path) {
    if (!QFileInfo::exists(path))
        raise(ErrFileMissing, path);
    {
        // A sound file needs nothing; leave it as it is.
        try {
            RawConnection c(path, SQLITE_OPEN_READONLY);
            if (integrityOk(c.get()))
                return;
        } catch (const Error&) {
        }
    }
    const QFileInfo fi(path);
    const QString temp =
        fi.absoluteDir().filePath(fi.completeBaseName() + QStringLiteral(".repair"));
    QFile::remove(temp);
    try {
        rebuild(path, temp);
        writeToDisk(temp);
        std::error_code ec;
        // One rename replaces the damaged file, so it is never half rewritten.
        std::filesystem::rename(nativePath(temp), nativePath(fi.absoluteFilePath()), ec);
        if (ec)
            raise(ErrEngine, QString::fromStdString(ec.message()));
    } catch (...) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        throw;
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
