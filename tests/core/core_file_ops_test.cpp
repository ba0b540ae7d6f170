#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/FileOps.h"
#include "platform/db/Value.h"

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int errorOf(const std::function<void()>& op) {
    try {
        op();
    } catch (const vdb::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(DiskFileOps, LengthCopyRenameRemove) {
    QTemporaryDir dir;
    const QString mdb = dir.filePath("Varneth32.mdb");
    const QString bak = dir.filePath("Varneth32.bak");
    const QString fresh = dir.filePath("Varneth32.new");
    platform::DiskFileOps files;
    write(mdb, "catalogue");
    write(bak, "an older, longer backup");

    EXPECT_EQ(files.fileLength(mdb), 9);
    files.copyFile(mdb, bak); // an existing target is replaced
    EXPECT_EQ(read(bak), "catalogue");
    EXPECT_FALSE(QFile::exists(bak + ".copying"));

    files.renameFile(bak, fresh);
    EXPECT_FALSE(files.exists(bak));
    EXPECT_TRUE(files.exists(fresh));
    EXPECT_EQ(errorOf([&] { files.renameFile(fresh, mdb); }), 58); // target exists
    EXPECT_EQ(read(mdb), "catalogue");

    files.removeFile(fresh);
    EXPECT_FALSE(files.exists(fresh));
}

TEST(DiskFileOps, AMissingFileIsError53) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("none.mdb");
    platform::DiskFileOps files;
    EXPECT_EQ(errorOf([&] { files.fileLength(missing); }), 53);
    EXPECT_EQ(errorOf([&] { files.copyFile(missing, dir.filePath("x")); }), 53);
    EXPECT_EQ(errorOf([&] { files.renameFile(missing, dir.filePath("x")); }), 53);
    EXPECT_EQ(errorOf([&] { files.removeFile(missing); }), 53);
    EXPECT_FALSE(files.exists(missing));
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

} // namespace
