#pragma once
// The program's life cycle: start-up, the exit with its refusal protocol, the walk that
// closes every child window, and the Views window opener.

#include <QList>
#include <QString>
#include <functional>

namespace ui {
class MdiForm;
}

class VrelMainForm;

// The main window's Load: brings the shared state into being, shows the splash and the
// main window, opens the catalogue, fills the name caches and opens the Views window.
// Each failing step shows the start-up error box and start-up goes on with the next.
void StartApplication(VrelMainForm& mainForm);
// The main window StartApplication was given (nullptr before, or once it is gone).
VrelMainForm* MainForm();
// The main window registers itself when it is made.
void SetMainForm(VrelMainForm* mainForm);

// Closes the child windows; stops when one refuses during an exit (both exit flags are
// then cleared and the database stays open); otherwise closes the database, saves the
// QuickViews when asked to, releases the settings and ends the program.
void ExitApplication();
// File > Exit and the toolbar's exit button.
void ExitCommand();

// Asks every registered window to close, newest first. A window that refuses keeps its
// entry; during an exit the walk stops at it.
void CloseAllWindows();
// Asks each window's close question in turn (the first newest) without unloading any:
// true when all agreed; after a refusal none keeps its answer and false is returned.
bool AskWindowsToClose(const QList<ui::MdiForm*>& forms, int mode);
// True when an entry with this key (case ignored) is open.
bool IsWindowOpen(const QString& sKey);
// Shows the Views window (once its window is registered with the main window).
void ShowViewsWindow();
// Writes the five QuickView paths back to the settings.
void SaveQuickViews();

// Ends the program: closes the main window and leaves the event loop (or keeps it from
// starting). ProgramEnded() then answers true.
void EndProgram();
bool ProgramEnded();
// What ending does beyond closing the main window (the program leaves its event loop).
void SetEndProgramHandler(std::function<void()> handler);
// A test starting the program again from scratch.
void ResetProgramEnded();

// The start-up error box's context line.
QString StartupErrorContext(); // "Error while starting Varneth. "
