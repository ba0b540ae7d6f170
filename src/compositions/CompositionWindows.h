#pragma once
// The composition windows the main frame opens from its Forms menu and toolbar.

// Registers the factories of the Compositions window and of the single-composition
// windows under their window-list keys.
void RegisterCompositionWindows();
