/*
 * Supplies the start-up and window tests with their child windows, failing disk operations and
 * reset between tests. A TestChild takes a tag from the window list at load and hands it back at
 * unload, when it also logs its key in a static list. FailingFileOps counts a change before
 * passing it to the disk and throws at the chosen one. AppFixture clears the static records before
 * a test, and afterwards destroys the main window before it ends the program state.
 */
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
#include "support/ProgramSession.h"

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
    // A plain cancel keeps the window open without touching the exit refusal; RefuseUnload is the
    // other way to stay open. With neither flag set, cancel is left as it came.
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
    // The application still lists a closed window until its posted deletion runs, so unloaded ones
    // are passed over.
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
    // With failAt 3 the count goes 2, 1, 0 and the third change throws. It then stays at 0, so
    // later changes succeed; a failAt of 0 fails none.
    if (m_left > 0 && --m_left == 0) {
        m_fired = true;
        throw vdb::Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error"));
    }
}

void FailingFileOps::copyFile(const QString& source, const QString& target) {
    // Counted before the disk is touched, so a failure here leaves both files as they were.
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
    vtest::FlushDeletes();
}

void AppFixture::SetUp() {
    ASSERT_TRUE(catalogue.ok());
    vtest::ResetProgramState(shell, catalogue.folder());
    TestChild::unloadOrder().clear();
    TestChild::made() = 0;
}

void AppFixture::TearDown() {
    mainForm.reset();
    vtest::EndProgramState();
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
