#pragma once
// File operations that find one file (or folder) read-only. The tests run as an
// administrator, for whom no mode keeps a file from being written.

#include <QString>
#include <utility>

#include "platform/FileOps.h"

namespace vtest {

class ReadOnlyFiles : public platform::DiskFileOps {
public:
    explicit ReadOnlyFiles(QString path) : m_path(std::move(path)) {}
    bool isWritable(const QString& path) const override {
        return path != m_path && DiskFileOps::isWritable(path);
    }

private:
    QString m_path;
};

} // namespace vtest
