#include "AppTestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiSubWindow>

#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/DatabaseSession.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "core/cRegistry.h"
#include "core/frmSplash.h"
#include "platform/db/Value.h"

namespace apptest {

TestChild::TestChild(const QString& k, QWidget* parent) : ui::MdiForm(parent), key(k) {
    setAttribute(Qt::WA_DeleteOnClose);
    setCaption(k);
    resize(200, 120);
    ++made();
}

QStringList& TestChild::unloadOrder() {
    static QStringList order;
    return order;
}

int& TestChild::made() {
    static int n = 0;
    return n;
}

void TestChild::formLoad() {
    setTag(QString::number(RegisterWindow(key)));
}

void TestChild::queryUnload(int& cancel, int) {
    if (refuseWithoutFlag)
        cancel = 1;
    if (!refuse)
        return;
    RefuseUnload(cancel);
}

void TestChild::formUnload(int&) {
    MarkWindowClosed(tag());
    unloadOrder() << key;
}

void registerTestChild(const QString& key) {
    registerChildFactory(key, [key](QWidget* parent) { return new TestChild(key, parent); });
}

TestChild* findChild(const QString& key) {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* c = qobject_cast<TestChild*>(w); c && !c->isUnloaded() && c->key == key)
            return c;
    return nullptr;
}

FailingFileOps::~FailingFileOps() {
    platform::setFileOps(nullptr);
}

void FailingFileOps::step() {
    ++m_changes;
    if (m_left > 0 && --m_left == 0) {
        m_fired = true;
        throw vdb::Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error"));
    }
}

void FailingFileOps::copyFile(const QString& source, const QString& target) {
    step();
    DiskFileOps::copyFile(source, target);
}

void FailingFileOps::renameFile(const QString& from, const QString& to) {
    step();
    DiskFileOps::renameFile(from, to);
}

void FailingFileOps::replaceFile(const QString& from, const QString& to) {
    step();
    DiskFileOps::replaceFile(from, to);
}

void FailingFileOps::removeFile(const QString& path) {
    step();
    DiskFileOps::removeFile(path);
}

qint64 FailingFileOps::fileLength(const QString& path) const {
    ++m_lengthReads;
    return DiskFileOps::fileLength(path);
}

void flushDeletes() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void AppFixture::SetUp() {
    ASSERT_TRUE(catalogue.ok());
    shell.setProgramFolder(catalogue.folder());
    shell.setNow(QDateTime(QDate(2026, 12, 21), QTime(11, 0)));
    frmSplash::setDisplayMillis(1);
    ResetProgramEnded();
    InitSharedState();
    clearChildFactories();
    TestChild::unloadOrder().clear();
    TestChild::made() = 0;
    for (NameCache* c : {&ComposerNames, &ArtistNames, &InstrumentNames, &LabelNames, &GenreNames})
        c->clear();
    RecordingCount = 0;
    g_oRegistry = std::make_unique<cRegistry>();
}

void AppFixture::TearDown() {
    mainForm.reset();
    flushDeletes();
    ReleaseTables();
    if (g_db.isOpen())
        g_db.close();
    g_oRegistry.reset();
    clearChildFactories();
    platform::setFileOps(nullptr);
    vdb::clearInjectedFaults();
    ResetProgramEnded();
}

void AppFixture::execute(const QString& sql, const QList<vdb::Value>& params) {
    vdb::Database db = catalogue.open();
    db.execute(sql, params);
    db.close();
}

void AppFixture::setDbVersion(long long versionNumber, long long lastCompactSize) {
    execute(QStringLiteral("UPDATE DBVersion SET VersionNumber = ?, LastCompactSize = ?"),
            {vdb::Value(versionNumber), vdb::Value(lastCompactSize)});
}

qint64 AppFixture::fileLength() const {
    return QFileInfo(catalogue.path()).size();
}

QString AppFixture::sibling(const QString& ext) const {
    return CompactionFileName(catalogue.path(), ext);
}

void AppFixture::makeMainForm() {
    mainForm = std::make_unique<VrelMainForm>();
}

} // namespace apptest
