/*
 * Puts the program's global state into a known condition before a run and takes it down
 * afterwards. Both ends clear the window factories and the ended flag, so a run that stopped half
 * way does not colour the next one.
 */
#include "support/ProgramSession.h"

#include <QCoreApplication>
#include <QDate>
#include <memory>

#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/DatabaseSession.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/cRegistry.h"
#include "core/frmSplash.h"
#include "platform/FileOps.h"
#include "support/ScriptedShell.h"

namespace vtest {

void ResetProgramState(ScriptedShell& shell, const QString& programFolder) {
    shell.setProgramFolder(programFolder);
    shell.setNow(QDateTime(QDate(2026, 12, 21), QTime(11, 0)));
    frmSplash::setDisplayMillis(1);
    ResetProgramEnded();
    InitSharedState();
    clearChildFactories();
    for (NameCache* c : {&ComposerNames, &ArtistNames, &InstrumentNames, &LabelNames, &GenreNames})
        c->clear();
    RecordingCount = 0;
    g_oRegistry = std::make_unique<cRegistry>();
}

void EndProgramState() {
    // Comes first, so windows still waiting for deletion are destroyed while the tables and the
    // database are open.
    FlushDeletes();
    ReleaseTables();
    if (g_db.isOpen())
        g_db.close();
    g_oRegistry.reset();
    clearChildFactories();
    platform::setFileOps(nullptr);
    vdb::clearInjectedFaults();
    ResetProgramEnded();
}

void FlushDeletes() {
    // Deleting one window can post further deletions, hence several rounds. Deferred deletions are
    // sent by name because processEvents alone does not deliver them outside a running event loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace vtest
