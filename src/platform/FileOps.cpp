#include "platform/FileOps.h"

#include <QFile>
#include <QFileInfo>

#include "platform/db/Value.h"

namespace platform {

FileOps::~FileOps() = default;

namespace {
FileOps* g_installedFileOps = nullptr;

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
    // Copy beside the target first, so a failed copy never leaves a half-written target.
    const QString temp = target + QStringLiteral(".copying");
    QFile::remove(temp);
    if (!QFile::copy(source, temp))
        throwAccess();
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::remove(temp);
        throwAccess();
    }
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        throwAccess();
    }
}

void DiskFileOps::renameFile(const QString& from, const QString& to) {
    requireFile(from);
    if (QFileInfo::exists(to))
        throw vdb::Error(ErrFileAlreadyExists, QStringLiteral("File already exists"));
    if (!QFile::rename(from, to))
        throwAccess();
}

void DiskFileOps::removeFile(const QString& path) {
    requireFile(path);
    if (!QFile::remove(path))
        throwAccess();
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

} // namespace platform
