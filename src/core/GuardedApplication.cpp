#include "core/GuardedApplication.h"

#include <stdexcept>

#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "platform/Shell.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportUntrappedError(e);
    } catch (...) {
        ReportUntrappedError(std::runtime_error("Unknown error."));
    }
    // Whoever sent the event learns it was not handled: above all, a window whose close
    // handler failed stays open with its data rather than closing half unloaded.
    event->ignore();
    return false;
}

void ReportUntrappedError(const std::exception& e) {
    platform::Shell& sh = platform::shell();
    if (sh.isBusy())
        sh.setBusy(false);
    ShowErrorBox(e);
    g_sMsg.clear();
}
