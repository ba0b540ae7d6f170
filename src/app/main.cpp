// The program: the main frame, the windows it can open, start-up and the event loop.
#include <QApplication>
#include <QDir>

#include "core/ChildWindows.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varneth32"));
    QApplication::setOrganizationName(QStringLiteral("Varneth32"));

    VrelMainForm mainForm;
    SetEndProgramHandler([] { QCoreApplication::exit(0); });
    StartApplication(mainForm);
    if (ProgramEnded())
        return 0;
    return app.exec();
}
