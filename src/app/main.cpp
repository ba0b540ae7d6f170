// The program: the main frame, the windows it can open, start-up and the event loop.
#include <QApplication>

#include "compositions/CompositionWindows.h"
#include "core/ChildWindows.h"
#include "core/DatabaseUtilities.h"
#include "core/GuardedApplication.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "core/frmPreferences.h"
#include "recordings/RecordingWindows.h"
#include "reference/ReferenceWindows.h"
#include "reports/ReportsMenu.h"
#include "views/frmViews.h"

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varneth32"));
    QApplication::setOrganizationName(QStringLiteral("Varneth32"));

    // Each subsystem registers the windows of its rows in WindowKeys.
    RegisterReferenceWindows();
    RegisterCompositionWindows();
    RegisterRecordingWindows();
    RegisterViewsWindows();

    VrelMainForm mainForm;
    mainForm.setMenuCommand(QStringLiteral("mnuFileBackupDB"), BackupDatabaseCommand);
    mainForm.setMenuCommand(QStringLiteral("mnuFileCompactDB"), CompactDatabaseCommand);
    mainForm.setMenuCommand(QStringLiteral("mnuFileRepairDB"), RepairDatabaseCommand);
    mainForm.setMenuCommand(QStringLiteral("mnuFileRestoreDB"), RestoreDatabaseCommand);
    mainForm.setMenuCommand(QStringLiteral("mnuFilePref"), ShowPreferencesDialog);
    RegisterReportCommands(mainForm);
    SetEndProgramHandler([] { QCoreApplication::exit(0); });
    StartApplication(mainForm);
    if (ProgramEnded())
        return 0; // the catalogue was refused before the loop began
    return app.exec();
}
