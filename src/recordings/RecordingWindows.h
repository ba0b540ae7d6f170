#pragma once
// The recording windows the main frame opens from its Forms menu and toolbar.

// Registers the factory of the Recording Control Center under its window-list key.
void RegisterRecordingWindows();
