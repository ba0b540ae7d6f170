#pragma once
// The recording's total time on its way to the selections dialog and back: the dialog is
// handed the seconds the time box holds, and after a save the box shows the total the
// dialog stored, in as many digits as the box showed before and under the mask of that
// length.

#include <QString>
#include <cstdint>

// The seconds of the time box's text: 0 for an empty box and for an empty mask, -1 for a
// text that does not read as a time.
int32_t SecondsOfTimeBox(const QString& timeBox);

struct TimeBoxShown {
    QString text;
    QString mask; // "" for none
};

// previousLength: the length of the box's text before the dialog. seconds: the total handed
// back. emptyMask: the mask an empty box keeps (the three-digit one where the box takes
// input, none while the Control Center browses).
TimeBoxShown TimeBoxAfterSelections(int previousLength, int32_t seconds, const QString& emptyMask);
