#pragma once
// The reference-list editors the main frame opens from its Forms menu and toolbar.

// Registers the factory of each reference window under its window-list key.
void RegisterReferenceWindows();
