// A second process on a catalogue, for the tests of what the program does while another one
// has the file: it takes the file as told, writes "ready" (or "failed") on its output, and
// keeps it until its input closes.
//
//   varneth-test-holder lock|save|read|unfinished|replace PATH
//
// lock: the program's own lock, as a second copy of the program holds it. save: in the middle
// of a write. read: in the middle of a read. unfinished: ends in the middle of a change of many
// rows, leaving its journal. replace: compacts the file into a new one and renames that over
// it, as a compaction in another copy does.
#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/FileOps.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"

namespace {

sqlite3* openRaw(const char* path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return nullptr;
    vdb::registerCatalogueCollation(db);
    return db;
}

bool run(sqlite3* db, const char* sql) {
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const char* mode = argv[1];
    const char* path = argv[2];
    platform::FileLock lock;
    bool holding = false;
    if (std::strcmp(mode, "lock") == 0) {
        holding = lock.tryLock(QFile::decodeName(path));
    } else if (std::strcmp(mode, "save") == 0) {
        holding = run(openRaw(path), "BEGIN IMMEDIATE; UPDATE DBVersion SET LastCompactSize = "
                                     "LastCompactSize");
    } else if (std::strcmp(mode, "read") == 0) {
        holding = run(openRaw(path), "BEGIN; SELECT count(*) FROM Recordings");
    } else if (std::strcmp(mode, "unfinished") == 0) {
        sqlite3* db = openRaw(path);
        // A small cache makes the change reach the file itself before the process ends.
        holding = run(db, "PRAGMA cache_size = 2; BEGIN");
        for (int i = 0; holding && i < 5000; ++i) {
            const QByteArray sql = "INSERT INTO Labels (LabelName) VALUES ('Unfinished " +
                                   QByteArray::number(i) + " with a long name')";
            holding = run(db, sql.constData());
        }
        if (holding) {
            std::puts("ready");
            std::fflush(stdout);
            _exit(0); // neither commit nor rollback: the journal stays
        }
    } else if (std::strcmp(mode, "replace") == 0) {
        const QString file = QFile::decodeName(path);
        const QString copy = file + QStringLiteral(".replacement");
        try {
            vdb::compactDatabase(file, copy);
            holding = std::rename(QFile::encodeName(copy).constData(), path) == 0;
        } catch (const std::exception&) {
        }
    }
    std::puts(holding ? "ready" : "failed");
    std::fflush(stdout);
    char c = 0;
    while (::read(0, &c, 1) == 1) {
    }
    return 0;
}
