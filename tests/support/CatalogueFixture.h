#pragma once
// A real, empty catalogue made by the catalogue tool in a temporary folder, with the
// database layer open on it.

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/db/Database.h"

namespace vtest {

// Runs the catalogue tool on path; answers true when it made the file. *output gets what
// the tool printed.
bool RunCatalogueTool(const QString& path, QString* output = nullptr);

// A temporary folder holding "Varneth32.mdb" made by the tool; removed with the object.
class TempCatalogue {
public:
    explicit TempCatalogue(const QString& fileName = QStringLiteral("Varneth32.mdb"));
    bool ok() const { return m_ok; }
    QString folder() const { return m_dir.path(); }
    QString path() const { return m_path; }
    // Opens (or reopens) the catalogue read/write.
    vdb::Database open();

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_ok = false;
};

// Test fixture: `db` is open on a fresh catalogue at `path` in `folder`.
class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Closes and opens the catalogue again (the same file).
    void reopen();

    TempCatalogue catalogue;
    QString folder;
    QString path;
    vdb::Database db;
};

} // namespace vtest
