#pragma once
// How an opener shows the selections dialog on a recording, as the recording editors do:
// DialogArgs filled, the dialog shown modally over the main window, the result read back
// from DialogArgs.Saved (-1 when anything was written) and DialogArgs.Seconds (the total).

#include <QString>
#include <cstdint>

// DialogArgs for one recording: its key, title, total time in seconds (0 for none) and number
// of units; Saved starts at 0.
void FillRecSelectionsArgs(const QString& label, const QString& id, const QString& title,
                           int32_t seconds, int16_t numUnits);
// Shows the dialog modally under the busy pointer, which its load restores; false when the
// resources check refused (nothing was shown).
bool ShowRecSelections();
