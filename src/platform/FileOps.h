#pragma once
// File operations of the database utilities. Every failure is thrown as vdb::Error:
// 53 "File not found" for a missing source, 58 "File already exists" when a rename
// target exists, 61 when the disk is full, 75 "Path/File access error" for anything else.
// A copy never leaves its target missing or half-written: the finished copy is swapped in
// with one rename.

#include <QString>
#include <functional>

namespace platform {

enum FileErrorNumber : int {
    ErrFileNotFoundNumber = 53,
    ErrFileAlreadyExists = 58,
    ErrDiskFull = 61,
    ErrPathFileAccess = 75,
};

class FileOps {
public:
    virtual ~FileOps();
    virtual qint64 fileLength(const QString& path) const = 0; // 53 when missing
    virtual bool exists(const QString& path) const = 0;
    // Copies source over target: the copy is written beside target, flushed to disk and
    // then put in place with replaceFile. On failure target is as it was and the partial
    // copy is gone.
    virtual void copyFile(const QString& source, const QString& target) = 0;
    // Renames; the target must not exist.
    virtual void renameFile(const QString& from, const QString& to) = 0;
    // Renames from over to in one step: an existing to is replaced, and at no moment is
    // there no file at to.
    virtual void replaceFile(const QString& from, const QString& to) = 0;
    virtual void removeFile(const QString& path) = 0; // 53 when missing
    // True when the file (or, for a folder, a new file in it) can be written.
    virtual bool isWritable(const QString& path) const = 0;
    // Gives path the permissions and owner of model, as far as this process may: a file
    // written in place of another must not open it to other users or take it from them.
    virtual void copyAttributes(const QString& model, const QString& path) = 0;
    // The bytes a new file in this folder can take; -1 when the system does not say.
    virtual qint64 freeSpace(const QString& folder) const = 0;
};

// On the real file system.
class DiskFileOps : public FileOps {
public:
    qint64 fileLength(const QString& path) const override;
    bool exists(const QString& path) const override;
    void copyFile(const QString& source, const QString& target) override;
    void renameFile(const QString& from, const QString& to) override;
    void replaceFile(const QString& from, const QString& to) override;
    void removeFile(const QString& path) override;
    bool isWritable(const QString& path) const override;
    void copyAttributes(const QString& model, const QString& path) override;
    qint64 freeSpace(const QString& folder) const override;
};

// The disk-full error: how much room the step needed and how much there is, in plain words.
[[noreturn]] void throwDiskFull(qint64 needed, qint64 available);
// Sizes as the messages give them ("12.4 MB", "800 KB").
QString sizeText(qint64 bytes);

// The file a path names, through any symbolic links: a file written in place of the
// catalogue is written where the link points, so the link stays and its target changes.
// A path that is no link, or names nothing yet, is answered as it is.
QString resolvedPath(const QString& path);

// An advisory lock on a file, held through a descriptor of its own for as long as the
// object holds it. Only processes that ask for the same lock are kept out; the database
// engine's own locks are apart from it. It stays with the file it was taken on: a file
// renamed over that name is not locked until the lock is taken again.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock without waiting; false when another process holds it or the file
    // cannot be opened. A lock held already is let go first.
    bool tryLock(const QString& path);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    // True when the lock is held on the file that path names now.
    bool isOn(const QString& path) const;

private:
    int m_fd = -1;
};

FileOps& fileOps();
// Installs file operations (not owned); nullptr puts the disk ones back.
void setFileOps(FileOps* f);

// Every step that changes a file (a copy as it starts and as it is put in place, a rename,
// a removal, and the steps of the engine's compaction and repair) first reports itself
// here, so a test can end the process at any one of them and look at what it leaves.
void setFileStepObserver(std::function<void()> observer);
void noteFileStep();

} // namespace platform
