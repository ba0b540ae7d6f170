#pragma once
// The program's application object. Every event handler is meant to trap its own errors;
// one that lets an error through (a table handle that never opened, say) must not end
// the program with the user's unsaved work in other windows. The error is shown in the
// standard box instead and the operation ends there, as a trapped one would.

#include <QApplication>
#include <exception>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// While one lives, an error that reaches the event loop goes on to the code that made it,
// which reports it in its own words (a window opener: a beep, and the out-of-memory box
// for error 7).
class OuterErrorTrap {
public:
    OuterErrorTrap();
    ~OuterErrorTrap();
    OuterErrorTrap(const OuterErrorTrap&) = delete;
    OuterErrorTrap& operator=(const OuterErrorTrap&) = delete;
    static bool active();
};

// What an error that reached the event loop does: the normal pointer, the standard box
// without a context line, the message buffer emptied.
void ReportUntrappedError(const std::exception& e);
