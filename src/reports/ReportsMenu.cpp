/*
 * Ties the Reports menu's items to the functions behind them. Reports that print at once go
 * through underBusyPointer. The two recording lists open a dialog instead: it waits for the user
 * under the normal pointer and shows the busy one itself after OK.
 */
#include "reports/ReportsMenu.h"

#include "core/VrelMainForm.h"
#include "platform/Shell.h"
#include "reports/ListReports.h"
#include "reports/frmRecordingFullList.h"

namespace {

// The busy pointer while the report prints, the normal one after, whatever its
// outcome.
std::function<void()> underBusyPointer(void (*report)()) {
    return [report] {
        // Made inside the returned function, so the pointer changes when the command runs and not
        // while the menu is being registered.
        platform::BusyPointer busy;
        report();
    };
}

} // namespace

void RegisterReportCommands(VrelMainForm& mainForm) {
    mainForm.setMenuCommand(QStringLiteral("mnuRptsRecordingStats"),
                            underBusyPointer(PrintRecordingStats));
    mainForm.setMenuCommand(QStringLiteral("mnuRptsRecordingsFull"),
                            [] { ShowRecordingListDialog(QStringLiteral("Full")); });
    mainForm.setMenuCommand(QStringLiteral("mnuRptsRecordingsShort"),
                            [] { ShowRecordingListDialog(QStringLiteral("Short")); });
    mainForm.setMenuCommand(QStringLiteral("mnuRptsRecRateSound"),
                            underBusyPointer(PrintRecordingsBySound));
    mainForm.setMenuCommand(QStringLiteral("mnuRptsRecRatePerf"),
                            underBusyPointer(PrintRecordingsByPerformance));
    mainForm.setMenuCommand(QStringLiteral("mnuRptsArtists"), underBusyPointer(PrintArtistsList));
    mainForm.setMenuCommand(QStringLiteral("mnuRptComposers"),
                            underBusyPointer(PrintComposersList));
}
