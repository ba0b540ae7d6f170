#pragma once
// Where the composition windows' Save and Delete meet the work's header save and delete.
// The windows ask here whether the header changed, save it and delete the work, so the
// header's transaction and cascades live beside the other window-free saves.

class CompositionWindow;

namespace WorkHeaderSeam {

// Whether the header boxes differ from the Works row the table handle is on.
bool changed(CompositionWindow& window);
// Saves the header; true once committed (the window then holds the saved key).
bool save(CompositionWindow& window);
// The Delete button: question, cascade and the window's return to its composer.
void remove(CompositionWindow& window);

} // namespace WorkHeaderSeam
