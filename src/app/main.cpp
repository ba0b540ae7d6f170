// The program: the main frame, the windows it can open, start-up and the event loop.
#include <QApplication>

#include "core/ChildWindows.h"
#include "core/DatabaseUtilities.h"
#include "core/GuardedApplication.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "core/frmPreferences.h"
#include "reference/frmArtists.h"
#include "reference/frmComposers.h"
#include "reference/frmGenres.h"
#include "reference/frmInstruments.h"
#include "reference/frmLabels.h"
#include "reference/frmMedia.h"
#include "reference/frmTemplates.h"

namespace {

template <class Window> void registerWindow(const char* key) {
    registerChildFactory(QLatin1String(key), [](QWidget* parent) { return new Window(parent); });
}

} // namespace

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varneth32"));
    QApplication::setOrganizationName(QStringLiteral("Varneth32"));

    registerWindow<frmComposers>("frmComposers");
    registerWindow<frmArtists>("frmArtists");
    registerWindow<frmLabels>("frmLabels");
    registerWindow<frmGenres>("frmGenres");
    registerWindow<frmInstruments>("frmInstruments");
    registerWindow<frmMedia>("frmMedia");
    registerWindow<frmTemplates>("frmTemplates");

    VrelMainForm mainForm;
    mainForm.setMenuCommand(QStringLiteral("mnuFileBackupDB"), BackupDatabaseCommand);
    mainForm.setMenuCommand(QStringLiteral("mnuFileCompactDB"), CompactDatabaseCommand);
    mainForm.setMenuCommand(QStringLiteral("mnuFileRepairDB"), RepairDatabaseCommand);
    mainForm.setMenuCommand(QStringLiteral("mnuFileRestoreDB"), RestoreDatabaseCommand);
    mainForm.setMenuCommand(QStringLiteral("mnuFilePref"), ShowPreferencesDialog);
    SetEndProgramHandler([] { QCoreApplication::exit(0); });
    StartApplication(mainForm);
    if (ProgramEnded())
        return 0; // the catalogue was refused before the loop began
    return app.exec();
}
