#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/db/Value.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

FileOps::~FileOps() = default;

namespace {
FileOps* g_installedFileOps = nullptr;

std::function<void()>& fileStepObserver() {
    static std::function<void()> observer;
    return observer;
}

[[noreturn]] void throwNotFound() {
    throw vdb::Error(ErrFileNotFoundNumber, QStringLiteral("File not found"));
}
[[noreturn]] void throwAccess() {
    throw vdb::Error(ErrPathFileAccess, QStringLiteral("Path/File access error"));
}

void requireFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throwNotFound();
}

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

bool syncToDisk(int handle) {
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

bool diskWasFull() {
    return errno == ENOSPC
#ifdef EDQUOT
           || errno == EDQUOT
#endif
        ;
}

// A write that failed: a full disk is told as such, with what the copy still needed.
[[noreturn]] void throwWriteFailure(const QString& copy, qint64 stillNeeded) {
    if (diskWasFull())
        throwDiskFull(stillNeeded, fileOps().freeSpace(folderOf(copy)));
    throwAccess();
}

// The copy must be on the disk before it replaces anything, or a crash right after the
// rename could leave an empty file where the old one was.
void writeCopyToDisk(const QString& source, const QString& copy) {
    QFile in(source);
    QFile out(copy);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throwAccess();
    const qint64 total = in.size();
    qint64 written = 0;
    for (QByteArray chunk; !(chunk = in.read(1 << 20)).isEmpty(); written += chunk.size()) {
        errno = 0;
        if (out.write(chunk) != chunk.size() || !out.flush())
            throwWriteFailure(copy, total - written);
    }
    errno = 0;
    if (in.error() != QFileDevice::NoError)
        throwAccess();
    if (!out.flush() || !syncToDisk(out.handle()))
        throwWriteFailure(copy, 0);
    out.close();
    if (out.error() != QFileDevice::NoError)
        throwWriteFailure(copy, 0);
}
} // namespace

qint64 DiskFileOps::fileLength(const QString& path) const {
    requireFile(path);
    return QFileInfo(path).size();
}

bool DiskFileOps::exists(const QString& path) const {
    return QFileInfo::exists(path);
}

void DiskFileOps::copyFile(const QString& source, const QString& target) {
    requireFile(source);
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        throwAccess();
    // Written beside the target, so the final rename stays on one file system and the
    // target holds either its old bytes or the whole copy, never anything in between.
    const QString temp = target + QStringLiteral(".copying");
    noteFileStep();
    QFile::remove(temp); // left by a copy that was interrupted
    const qint64 needed = QFileInfo(source).size();
    const qint64 available = freeSpace(folderOf(target));
    if (available >= 0 && available < needed)
        throwDiskFull(needed, available);
    try {
        writeCopyToDisk(source, temp);
        // A copy is the same file again: it is no more open to others than its source.
        copyAttributes(source, temp);
        replaceFile(temp, target);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
}

void DiskFileOps::renameFile(const QString& from, const QString& to) {
    requireFile(from);
    if (QFileInfo::exists(to))
        throw vdb::Error(ErrFileAlreadyExists, QStringLiteral("File already exists"));
    noteFileStep();
    if (!QFile::rename(from, to))
        throwAccess();
}

void DiskFileOps::replaceFile(const QString& from, const QString& to) {
    requireFile(from);
    std::error_code ec;
    noteFileStep();
    std::filesystem::rename(fsPath(from), fsPath(to), ec); // replaces to atomically
    if (ec)
        throwAccess();
}

void DiskFileOps::removeFile(const QString& path) {
    requireFile(path);
    noteFileStep();
    if (!QFile::remove(path))
        throwAccess();
}

bool DiskFileOps::isWritable(const QString& path) const {
    const QFileInfo fi(path);
    return fi.exists() && fi.isWritable();
}

void DiskFileOps::copyAttributes(const QString& model, const QString& path) {
#ifdef Q_OS_WIN
    QFile::setPermissions(path, QFileInfo(model).permissions());
#else
    struct stat st {};
    if (::stat(QFile::encodeName(model).constData(), &st) != 0)
        return;
    const QByteArray name = QFile::encodeName(path);
    // The owner first: a change of owner may clear the set-id bits the mode then restores.
    // Only the owner's own process or an administrator may give a file away; the group can
    // still be set where the process belongs to it.
    if (::chown(name.constData(), st.st_uid, st.st_gid) != 0 &&
        ::chown(name.constData(), uid_t(-1), st.st_gid) != 0) {
        // The file stays this process's: the mode below still keeps others out.
    }
    if (::chmod(name.constData(), st.st_mode & 07777) != 0)
        throwAccess();
#endif
}

qint64 DiskFileOps::freeSpace(const QString& folder) const {
    const QStorageInfo info(folder);
    return info.isValid() ? info.bytesAvailable() : -1;
}

QString sizeText(qint64 bytes) {
    return QLocale().formattedDataSize(std::max<qint64>(bytes, 0), 1,
                                       QLocale::DataSizeTraditionalFormat);
}

void throwDiskFull(qint64 needed, qint64 available) {
    QString text = QStringLiteral("There is not enough room on the disk.");
    if (needed > 0) {
        text += QStringLiteral(" This needs ") + sizeText(needed) + QStringLiteral(" free");
        text += available >= 0 ? QStringLiteral(" and only ") + sizeText(available) +
                                     QStringLiteral(" is free.")
                               : QStringLiteral(".");
    }
    text += QStringLiteral(" Make room on the disk and try again.");
    throw vdb::Error(ErrDiskFull, text);
}

QString resolvedPath(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.isSymLink())
        return path;
    const QString target = fi.canonicalFilePath();
    return target.isEmpty() ? path : target;
}

FileLock::~FileLock() {
    unlock();
}

bool FileLock::tryLock(const QString& path) {
    unlock();
#ifdef Q_OS_WIN
    (void)path;
    return true; // the system refuses to replace a file another program has open
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A lock of the whole file apart from the engine's byte-range locks: closing another
    // descriptor of the same file, as the engine does, does not let it go.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
#endif
}

void FileLock::unlock() {
#ifndef Q_OS_WIN
    if (m_fd >= 0)
        ::close(m_fd); // the lock goes with the descriptor
#endif
    m_fd = -1;
}

bool FileLock::isOn(const QString& path) const {
#ifdef Q_OS_WIN
    (void)path;
    return m_fd >= 0;
#else
    struct stat held {
    }, named{};
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 &&
           ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
#endif
}

FileOps& fileOps() {
    if (g_installedFileOps)
        return *g_installedFileOps;
    static DiskFileOps real;
    return real;
}

void setFileOps(FileOps* f) {
    g_installedFileOps = f;
}

void setFileStepObserver(std::function<void()> observer) {
    fileStepObserver() = std::move(observer);
}

void noteFileStep() {
    if (fileStepObserver())
        fileStepObserver()();
}

} // namespace platform
