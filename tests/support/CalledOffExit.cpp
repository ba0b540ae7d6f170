/*
 * Stages a close of every window that one older form calls off, then tells whether the program
 * came back to rest. The constructor puts the form into its new-entry state, expectRefusal scripts
 * the Cancel, and CalledOff runs the exit or compact command and checks the outcome. Script the
 * answers before that call, since its checks want no expectation left pending.
 */
#include "support/CalledOffExit.h"

#include <QTest>

#include "core/CatalogueTables.h"
#include "core/DatabaseUtilities.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "reference/frmMedia.h"
#include "support/ScriptedShell.h"

namespace vtest {

namespace {

const QString kTypedEntry = QStringLiteral("Wax cylinder");

} // namespace

OlderRefusingWindow::OlderRefusingWindow() : m_form(new frmMedia) {
    m_form->show();
    m_form->load();
    QTest::mouseClick(m_form->btnNew, Qt::LeftButton);
    QTest::keyClicks(m_form->txtEntry, kTypedEntry);
}

OlderRefusingWindow::~OlderRefusingWindow() {
    // The QPointer reads null once the form has been deleted elsewhere, which prevents a second
    // delete.
    if (!m_form)
        return;
    if (!m_form->isUnloaded()) {
        m_form->SetListEditorIdleState();
        m_form->unload();
    }
    delete m_form.data();
}

void OlderRefusingWindow::expectRefusal(ScriptedShell& shell) const {
    shell.expectExact(QStringLiteral("Do you want to save changes?"), vbCancel);
}

bool OlderRefusingWindow::holdsItsEntry() const {
    // State and text are both compared, so an editor still in New with its text cleared counts as
    // lost.
    return m_form && !m_form->isUnloaded() && m_form->editorState() == EditorState::New &&
           m_form->txtEntry->text() == kTypedEntry;
}

bool ExitCalledOff(const ScriptedShell& shell) {
    ExitCommand();
    return !ProgramEnded() && g_iExiting == 0 && g_iExitRefused == 0 &&
           shell.pendingExpectations() == 0;
}

bool CompactCalledOff(const ScriptedShell& shell) {
    CompactDatabaseCommand();
    return shell.statusText() == QStringLiteral("Compact cancelled") && g_db.isOpen() &&
           g_iExiting == 0 && g_iExitRefused == 0 && shell.pendingExpectations() == 0;
}

bool CalledOff(CloseAllAsker asker, const ScriptedShell& shell) {
    return asker == CloseAllAsker::Exit ? ExitCalledOff(shell) : CompactCalledOff(shell);
}

} // namespace vtest
