#pragma once
// What the start-up, connection and main-window tests share: a fresh catalogue beside a
// scripted shell and in-memory settings, the shared state reset before each test, and a
// child window whose close can be refused.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "core/VrelMainForm.h"
#include "platform/FileOps.h"
#include "platform/ui/MdiForm.h"
#include "support/CatalogueFixture.h"
#include "support/MemorySettings.h"
#include "support/ScriptedShell.h"

namespace apptest {

// A registered child window: enters WindowList at load, marks its entry at unload, and
// refuses to close while refuse is set (setting the exit refusal during an exit).
class TestChild : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TestChild(const QString& key, QWidget* parent = nullptr);
    QString key;
    bool refuse = false;
    bool refuseWithoutFlag = false;    // stays open without setting the exit refusal
    static QStringList& unloadOrder(); // keys, in the order the windows unloaded
    static int& made();                // windows made since the last reset

protected:
    void formLoad() override;
    void queryUnload(int& cancel, int unloadMode) override;
    void formUnload(int& cancel) override;
};

// Registers a factory for key that makes a TestChild.
void registerTestChild(const QString& key);
// The loaded TestChild for key, or nullptr.
TestChild* findChild(const QString& key);

// File operations on disk that fail at the nth change from now: a copy, rename, replace or
// removal. A copy counts twice, as it starts and at the replace that puts it in place, so
// either of its two ways to fail can be chosen.
class FailingFileOps : public platform::DiskFileOps {
public:
    explicit FailingFileOps(int failAt) : m_left(failAt) {}
    ~FailingFileOps() override;
    void copyFile(const QString& source, const QString& target) override;
    void renameFile(const QString& from, const QString& to) override;
    void replaceFile(const QString& from, const QString& to) override;
    void removeFile(const QString& path) override;
    qint64 fileLength(const QString& path) const override;
    bool fired() const { return m_fired; }
    int lengthReads() const { return m_lengthReads; }
    int changes() const { return m_changes; } // the changes tried

private:
    void step();
    int m_left;
    int m_changes = 0;
    bool m_fired = false;
    mutable int m_lengthReads = 0;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rewrites the DBVersion row (the catalogue must be closed).
    void setDbVersion(long long versionNumber, long long lastCompactSize);
    // Runs SQL on the closed catalogue.
    void execute(const QString& sql, const QList<vdb::Value>& params = {});
    qint64 fileLength() const;
    QString sibling(const QString& ext) const; // the catalogue's name with another extension
    void makeMainForm();

    vtest::TempCatalogue catalogue;
    MemorySettings settings;
    ScriptedShell shell;
    std::unique_ptr<VrelMainForm> mainForm;
};

// Drops every posted deletion, so closed windows are gone.
void flushDeletes();

} // namespace apptest
