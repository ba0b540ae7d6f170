#pragma once
// What the database-utility and Preferences tests share: a catalogue made by the tool in
// a temporary folder that is also the program's folder, a scripted shell, in-memory
// settings, and child windows that may refuse to close.

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/DatabaseSession.h"
#include "core/DatabaseUtilities.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/cRegistry.h"
#include "platform/FileOps.h"
#include "platform/ui/MdiForm.h"
#include "support/CatalogueFixture.h"
#include "support/MemorySettings.h"
#include "support/ScriptedShell.h"

namespace utiltest {

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The rows that tell one catalogue from another.
struct CatalogueRows {
    QStringList composers;
    QStringList labels;
    int recordings = 0; // on the first label
};

// Fills a closed catalogue file.
inline void fillCatalogue(const QString& path, const CatalogueRows& rows) {
    vdb::Database db = vdb::Database::open(path);
    for (const QString& c : rows.composers)
        db.execute(QStringLiteral("INSERT INTO Composers (ComposerName) VALUES (?)"),
                   {vdb::Value(c)});
    for (const QString& l : rows.labels)
        db.execute(QStringLiteral("INSERT INTO Labels (LabelName) VALUES (?)"), {vdb::Value(l)});
    for (int i = 1; i <= rows.recordings; ++i)
        db.execute(QStringLiteral("INSERT INTO Recordings (Label, ID) VALUES (?, ?)"),
                   {vdb::Value(rows.labels.value(0)), vdb::Value(QStringLiteral("CAT-%1").arg(i))});
    db.close();
}

// A registered child window (key "frmLabels" unless told otherwise) that refuses to close
// while refuse is set, as an editor does whose save question was answered Cancel.
class UtilChild : public ui::MdiForm {
public:
    explicit UtilChild(const QString& key = QStringLiteral("frmLabels")) : m_key(key) {
        resize(200, 100);
        load();
        show();
    }
    bool refuse = false;

protected:
    void formLoad() override { setTag(QString::number(RegisterWindow(m_key))); }
    void queryUnload(int& cancel, int) override {
        if (!refuse)
            return;
        cancel = 1;
        if (g_iExiting == -1)
            g_iExitRefused = -1;
    }
    void formUnload(int&) override { MarkWindowClosed(tag()); }

private:
    QString m_key;
};

class UtilityFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(catalogue.ok());
        shell.setProgramFolder(catalogue.folder());
        shell.setNow(QDateTime(QDate(2026, 12, 21), QTime(12, 0)));
        ResetProgramEnded();
        InitSharedState();
        clearChildFactories();
        clearCaches();
        RecordingCount = 0;
        // The reopen's compaction policy stays out of the way unless a test wants it.
        settings.preset(QStringLiteral("Options"), QStringLiteral("AutoCompact"),
                        QStringLiteral("0"));
        g_oRegistry = std::make_unique<cRegistry>();
    }

    void TearDown() override {
        platform::setFileOps(nullptr);
        CloseDatabaseSession();
        ReleaseCatalogue(); // the next test's catalogue is a file of its own
        QCoreApplication::processEvents();
        g_oRegistry.reset();
        clearCaches();
        vdb::clearInjectedFaults();
        ResetProgramEnded();
    }

    static void clearCaches() {
        for (NameCache* c :
             {&ComposerNames, &ArtistNames, &InstrumentNames, &LabelNames, &GenreNames})
            c->clear();
    }

    // Opens the catalogue as start-up does, with its count and caches.
    void openAsAtStartup() {
        ASSERT_TRUE(OpenDatabaseSession());
        RefreshCatalogueState();
        shell.clearRecords();
    }

    QString mdb() const { return catalogue.path(); }
    QString bak() const { return catalogue.folder() + QStringLiteral("/Varneth32.bak"); }
    QString sibling(const QString& ext) const { return CompactionFileName(mdb(), ext); }

    vtest::TempCatalogue catalogue;
    MemorySettings settings;
    ScriptedShell shell;
};

} // namespace utiltest
