#pragma once
// An exit called off by an older window: the recording-media editor, opened before the
// window under test, holds a new entry and answers Cancel to its save question. Every window
// asked before it (the newer ones, asked first) has then agreed to a close that never comes,
// and must be left exactly as it was, holding what it held.

#include <QPointer>
#include <QString>

class ScriptedShell;
class frmMedia;

namespace vtest {

class OlderRefusingWindow {
public:
    // Opens the editor with a new entry typed; open it before the window under test.
    OlderRefusingWindow();
    // Gives the typed entry up and closes the editor.
    ~OlderRefusingWindow();
    OlderRefusingWindow(const OlderRefusingWindow&) = delete;
    OlderRefusingWindow& operator=(const OlderRefusingWindow&) = delete;

    // Its question, answered Cancel, as the next box of the script.
    void expectRefusal(ScriptedShell& shell) const;
    // Still open, with its entry still typed.
    bool holdsItsEntry() const;

private:
    QPointer<frmMedia> m_form;
};

// File > Exit, which the scripted answers call off: true when the program is still running
// with both exit flags cleared and every question of the script asked.
bool ExitCalledOff(const ScriptedShell& shell);
// File > Database Utilities > Compact Database, called off the same way: true when the
// compaction was cancelled with the catalogue still open and every question asked.
bool CompactCalledOff(const ScriptedShell& shell);

// The ways a close of every window is asked for.
enum class CloseAllAsker { Exit, Compact };
bool CalledOff(CloseAllAsker asker, const ScriptedShell& shell);

} // namespace vtest
