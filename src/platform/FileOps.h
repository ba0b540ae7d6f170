#pragma once
// File operations of the database utilities. Every failure is thrown as vdb::Error:
// 53 "File not found" for a missing source, 58 "File already exists" when a rename
// target exists, 75 "Path/File access error" for anything else. A copy never leaves its
// target missing or half-written: the finished copy is swapped in with one rename.

#include <QString>
#include <functional>

namespace platform {

enum FileErrorNumber : int {
    ErrFileNotFoundNumber = 53,
    ErrFileAlreadyExists = 58,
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
