/*
 * Builds a catalogue by running an external tool and opens the database layer on it for a test.
 * TempCatalogue runs the tool in its constructor, SetUp stops the test if that failed, and
 * TearDown clears injected faults before it closes the database.
 */
#include "support/CatalogueFixture.h"

#include <QProcess>

namespace vtest {

bool RunCatalogueTool(const QString& path, QString* output) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(VARNETH_CATALOGUE_TOOL_PATH), {path});
    // After a minute the tool is killed and waited for, so its process has ended before the
    // QProcess goes; *output stays untouched then.
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(tool.readAll());
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

TempCatalogue::TempCatalogue(const QString& fileName) {
    if (!m_dir.isValid())
        return;
    m_path = m_dir.filePath(fileName);
    m_ok = RunCatalogueTool(m_path);
}

vdb::Database TempCatalogue::open() {
    return vdb::Database::open(m_path);
}

void CatalogueFixture::SetUp() {
    ASSERT_TRUE(catalogue.ok()) << "the catalogue tool could not make "
                                << qPrintable(catalogue.path());
    folder = catalogue.folder();
    path = catalogue.path();
    db = catalogue.open();
}

void CatalogueFixture::TearDown() {
    vdb::clearInjectedFaults();
    db.close();
}

void CatalogueFixture::reopen() {
    db.close();
    db = catalogue.open();
}

} // namespace vtest
