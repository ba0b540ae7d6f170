#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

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

TEST(DiskFileOps, ReplaceSwapsTheTargetInOneRename) {
    QTemporaryDir dir;
    const QString part = dir.filePath("Varneth32.mdb.part");
    const QString mdb = dir.filePath("Varneth32.mdb");
    platform::DiskFileOps files;
    write(mdb, "the old catalogue");
    write(part, "restored");

    files.replaceFile(part, mdb); // unlike renameFile, an existing target is no error
    EXPECT_EQ(read(mdb), "restored");
    EXPECT_FALSE(files.exists(part));

    files.replaceFile(mdb, part); // and a missing one is created
    EXPECT_EQ(read(part), "restored");
    EXPECT_FALSE(files.exists(mdb));
}

// Records what the target held at the moment the copy was swapped in.
class WatchedReplace : public platform::DiskFileOps {
public:
    QByteArray targetBeforeSwap;
    bool targetExistedBeforeSwap = false;
    void replaceFile(const QString& from, const QString& to) override {
        targetExistedBeforeSwap = QFile::exists(to);
        targetBeforeSwap = read(to);
        DiskFileOps::replaceFile(from, to);
    }
};

// The copy used to delete the target before renaming its copy into place, so for a
// moment (and for good, when the rename failed) there was no file at all.
TEST(DiskFileOps, ACopyNeverLeavesTheTargetMissing) {
    QTemporaryDir dir;
    const QString mdb = dir.filePath("Varneth32.mdb");
    const QString bak = dir.filePath("Varneth32.bak");
    write(mdb, "catalogue");
    write(bak, "the previous backup");
    WatchedReplace files;

    files.copyFile(mdb, bak);
    EXPECT_TRUE(files.targetExistedBeforeSwap);
    EXPECT_EQ(files.targetBeforeSwap, "the previous backup");
    EXPECT_EQ(read(bak), "catalogue");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"Varneth32.bak", "Varneth32.mdb"})); // no temporary copy left
}

class FailingReplace : public platform::DiskFileOps {
public:
    void replaceFile(const QString&, const QString&) override {
        throw vdb::Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error"));
    }
};

#ifndef Q_OS_WIN
// Makes every write past `limit` bytes of a file fail, as on a full disk, while in scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = limit;
        m_ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};
#endif

// A copy that fails, whether half-way through writing or at the final swap, must leave
// the old target byte for byte and no partial copy behind.
TEST(DiskFileOps, AFailedCopyLeavesTheTargetAsItWas) {
    QTemporaryDir dir;
    const QString mdb = dir.filePath("Varneth32.mdb");
    const QString bak = dir.filePath("Varneth32.bak");
    const QByteArray catalogue(256 * 1024, 'c');
    const QByteArray previous(16 * 1024, 'p');
    write(mdb, catalogue);
    const auto expectFailedCopyLeftAll = [&](platform::DiskFileOps& files) {
        EXPECT_EQ(errorOf([&] { files.copyFile(mdb, bak); }), 75);
        EXPECT_EQ(read(bak), previous);
        EXPECT_EQ(read(mdb), catalogue);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  (QStringList{"Varneth32.bak", "Varneth32.mdb"}));
    };
    {
        SCOPED_TRACE("the swap fails");
        write(bak, previous);
        FailingReplace files;
        expectFailedCopyLeftAll(files);
    }
#ifndef Q_OS_WIN
    {
        SCOPED_TRACE("the disk fills half-way through the copy");
        write(bak, previous);
        platform::DiskFileOps files;
        FileSizeLimit full(64 * 1024);
        ASSERT_TRUE(full.ok());
        expectFailedCopyLeftAll(files);
    }
#endif
}

TEST(DiskFileOps, AMissingFileIsError53) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("none.mdb");
    platform::DiskFileOps files;
    EXPECT_EQ(errorOf([&] { files.fileLength(missing); }), 53);
    EXPECT_EQ(errorOf([&] { files.copyFile(missing, dir.filePath("x")); }), 53);
    EXPECT_EQ(errorOf([&] { files.renameFile(missing, dir.filePath("x")); }), 53);
    EXPECT_EQ(errorOf([&] { files.replaceFile(missing, dir.filePath("x")); }), 53);
    EXPECT_EQ(errorOf([&] { files.removeFile(missing); }), 53);
    EXPECT_FALSE(files.exists(missing));
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

} // namespace
