#pragma once
// The composition windows the main frame opens from its Forms menu and toolbar.

// Registers the factory of the Compositions window under its window-list key.
void RegisterCompositionWindows();
