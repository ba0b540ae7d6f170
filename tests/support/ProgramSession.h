#pragma once
// The program's shared state around a test that runs start-up, the main frame and exit: what
// a run starts from, and everything a run leaves behind taken down again.

#include <QString>

class ScriptedShell;

namespace vtest {

// A fresh start: the shell's folder and clock, a splash that closes at once, the shared
// state, the name caches and the recording count reset, no window factories, a new
// settings object (on whatever settings store is installed).
void ResetProgramState(ScriptedShell& shell, const QString& programFolder);
// After the frame is gone: posted deletions done, the tables and the catalogue closed, the
// settings object, the factories, the file operations and injected faults dropped.
void EndProgramState();
// Drops every posted deletion, so closed windows are gone.
void FlushDeletes();

} // namespace vtest
