#pragma once
// The recording windows the main frame opens from its Forms menu and toolbar.

// Registers the factories of the Recording Control Center and of the single-recording
// windows under their window-list keys.
void RegisterRecordingWindows();
