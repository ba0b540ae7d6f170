// Tries the single-recording windows by hand, the way the Views browser opens them: the
// program's main frame on the catalogue beside this executable, then one window for each
// "LABEL|ID" argument through OpenRecordingWindow, with its refusals.
//
//   varneth-recording-launcher "DG|DG 100" "Philips|PH 1"
#include <QApplication>
#include <QStringList>
#include <QTimer>

#include "compositions/CompositionWindows.h"
#include "core/GuardedApplication.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "recordings/RecordingWindows.h"
#include "recordings/frmTabRecSingle.h"
#include "reference/ReferenceWindows.h"

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varneth32"));
    QApplication::setOrganizationName(QStringLiteral("Varneth32"));
    RegisterReferenceWindows();
    RegisterCompositionWindows();
    RegisterRecordingWindows();

    VrelMainForm mainForm;
    SetEndProgramHandler([] { QCoreApplication::exit(0); });
    StartApplication(mainForm);
    if (ProgramEnded())
        return 0;
    const QStringList keys = QCoreApplication::arguments().mid(1);
    QTimer::singleShot(0, [keys] {
        for (const QString& key : keys) {
            const QStringList parts = key.split(u'|');
            if (parts.size() == 2)
                OpenRecordingWindow(parts[0], parts[1]);
        }
    });
    return app.exec();
}
