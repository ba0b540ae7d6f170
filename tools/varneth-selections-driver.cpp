// A hand-check driver until the recording editors open the selections dialog: the program
// starts as usual on the catalogue beside it, then opens the dialog on the recording named on
// the command line (label, ID, title, total seconds, units) and shows what it handed back.
#include <QApplication>
#include <QTimer>

#include "compositions/CompositionWindows.h"
#include "core/Conversions.h"
#include "core/GuardedApplication.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "platform/Shell.h"
#include "reference/ReferenceWindows.h"
#include "selections/SelectionsDriver.h"

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varneth32"));
    QApplication::setOrganizationName(QStringLiteral("Varneth32"));
    const QStringList args = QApplication::arguments();
    if (args.size() < 6) {
        fprintf(stderr, "usage: varneth-selections-driver LABEL ID TITLE SECONDS UNITS\n");
        return 2;
    }
    RegisterReferenceWindows();
    RegisterCompositionWindows();
    VrelMainForm mainForm;
    SetEndProgramHandler([] { QCoreApplication::exit(0); });
    StartApplication(mainForm);
    if (ProgramEnded())
        return 0;
    QTimer::singleShot(0, [&args] {
        FillRecSelectionsArgs(args[1], args[2], args[3], args[4].toInt(), int16_t(args[5].toInt()));
        ShowRecSelections();
        ShowMessage(QStringLiteral("Saved: %1%2Seconds: %3 (%4)")
                        .arg(DialogArgs.Saved)
                        .arg(g_sLF)
                        .arg(DialogArgs.Seconds)
                        .arg(SecondsToTimeText(DialogArgs.Seconds)),
                    vbOKOnly, vbInformation, QStringLiteral("Selections driver"));
    });
    return app.exec();
}
