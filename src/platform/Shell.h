#pragma once
// The one seam between the program and the desktop: message boxes, the beep, the
// status panel text, the busy pointer, the clock, the program folder and help.
// Windows never call QMessageBox or QApplication::beep themselves; tests install a
// scripted double with setShell().

#include <QDateTime>
#include <QString>
#include <functional>

// Button sets of a message box (combine with one icon).
enum MsgBoxButtons : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
};

// Icons of a message box.
enum MsgBoxIcon : int {
    vbNoIcon = 0,
    vbCritical = 16, // the stop icon
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

// The button a message box answers.
enum MsgBoxAnswer : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

namespace platform {

// The title a box carries when its caller gives none.
QString programTitle(); // "Varneth32 for Windows"

class Shell {
public:
    virtual ~Shell();

    // Shows a modal box; answers the button pressed (vbOK, vbYes, ...). An empty title
    // means the program's title. Enter answers the first button. Esc and the close box
    // answer vbCancel where the box has Cancel, vbNo on a Yes/No box, vbAbort on
    // Abort/Retry/Ignore and vbOK on an OK-only box: never Yes.
    virtual int messageBox(const QString& text, int buttons = vbOKOnly, int icon = vbNoIcon,
                           const QString& title = QString()) = 0;
    virtual void beep() = 0;

    // The caption of the main window's status panel.
    virtual QString statusText() const = 0;
    virtual void setStatusText(const QString& text) = 0;

    // The busy (hourglass) pointer, on or off; switching it on twice needs one off.
    virtual void setBusy(bool on) = 0;
    virtual bool isBusy() const = 0;

    virtual QDateTime now() const = 0;
    // The folder the program runs from, without a trailing separator.
    virtual QString programFolder() const = 0;
    // Opens the help file at a topic (context number).
    virtual void help(int topic) = 0;
};

// The shell in use: the real one unless a test installed another.
Shell& shell();
// Installs a shell (not owned); nullptr puts the real one back.
void setShell(Shell* s);

// Restores the pointer to what it was when the guard was made.
class BusyPointer {
public:
    BusyPointer() : m_was(shell().isBusy()) { shell().setBusy(true); }
    ~BusyPointer() { release(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    // The pointer as it was, before a box the user has to answer.
    void release() {
        if (m_held)
            shell().setBusy(m_was);
        m_held = false;
    }

private:
    bool m_was;
    bool m_held = true;
};

// The desktop shell on Qt Widgets.
class QtShell : public Shell {
public:
    int messageBox(const QString& text, int buttons, int icon, const QString& title) override;
    void beep() override;
    QString statusText() const override;
    void setStatusText(const QString& text) override;
    void setBusy(bool on) override;
    bool isBusy() const override;
    QDateTime now() const override;
    QString programFolder() const override;
    void help(int topic) override;

    // The main window shows the status text; until it installs this, the text is only kept.
    void setStatusSink(std::function<void(const QString&)> sink);
    // The help file to open (full path); set at start-up.
    void setHelpFile(const QString& path);
    QString helpFile() const;

private:
    QString m_status;
    std::function<void(const QString&)> m_sink;
    bool m_busy = false;
    QString m_helpFile;
};

// The real shell (the one shell() answers when no test shell is installed).
QtShell& qtShell();

} // namespace platform
