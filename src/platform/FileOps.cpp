#include "platform/FileOps.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "platform/db/Value.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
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

// The copy must be on the disk before it replaces anything, or a crash right after the
// rename could leave an empty file where the old one was.
void writeCopyToDisk(const QString& source, const QString& copy) {
    QFile in(source);
    QFile out(copy);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throwAccess();
    for (QByteArray chunk; !(chunk = in.read(1 << 20)).isEmpty();)
        if (out.write(chunk) != chunk.size())
            throwAccess();
    if (in.error() != QFileDevice::NoError || !out.flush() || !syncToDisk(out.handle()))
        throwAccess();
    out.close();
    if (out.error() != QFileDevice::NoError)
        throwAccess();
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
    try {
        writeCopyToDisk(source, temp);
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
