#pragma once
// The checks of a name typed into an artist or instrument box of the recording windows:
// a name the box lists passes; any other is offered for addition, an artist through the
// add-artist dialog, an instrument straight into Instruments. Either new row is written at
// once, outside any transaction the caller is about to begin for its own save.

#include <QString>

namespace ui {
class ComboBox;
}

// True when name (the box's text, trimmed by the caller) is an entry of cmb, letter case
// ignored, or was just added through frmArtistModal; then the box lists the saved name and
// shows it. Shows its own boxes and statuses; every error is reported here and answers
// false.
bool EnsureArtist(ui::ComboBox& cmb, const QString& name);

// True when name is an entry of cmb or was just added to Instruments (and then to the box's
// list, InstrumentNames and the instruments stamp); false when the user declines. Errors
// are the caller's: an artist save rolls back, a box being left shows the error box.
bool EnsureInstrument(ui::ComboBox& cmb, const QString& name);
