#include "core/GuardedApplication.h"

#include <stdexcept>

#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "platform/Shell.h"

namespace {
int g_iOuterTraps = 0;
} // namespace

OuterErrorTrap::OuterErrorTrap() {
    ++g_iOuterTraps;
}

OuterErrorTrap::~OuterErrorTrap() {
    --g_iOuterTraps;
}

bool OuterErrorTrap::active() {
    return g_iOuterTraps > 0;
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (OuterErrorTrap::active())
            throw;
        ReportUntrappedError(e);
    } catch (...) {
        if (OuterErrorTrap::active())
            throw;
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
