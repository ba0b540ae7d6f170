/*
 * Turns a time box's text into seconds and a total back into text, with the mask chosen by text
 * length.
 */
#include "recordings/SelectionsDialogTime.h"

#include "core/Conversions.h"
#include "recordings/RecordingEntryRules.h"

int32_t SecondsOfTimeBox(const QString& timeBox) {
    if (timeBox.isEmpty() || timeBox == EmptyThreeDigitTime() ||
        timeBox == QStringLiteral("##") + g_sTimeSep + QStringLiteral("##"))
        return 0;
    return TimeTextToSeconds(timeBox);
}

TimeBoxShown TimeBoxAfterSelections(int previousLength, int32_t seconds, const QString& emptyMask) {
    if (seconds == 0)
        return {QString(), emptyMask};
    QString text = SecondsToTimeText(seconds);
    // Padding only lengthens: with previousLength 6, a five-character time gains one zero and
    // takes the three-digit mask, while a seven-character time stays whole.
    while (text.size() < previousLength)
        text.prepend(u'0');
    switch (text.size()) {
    case 5:
        return {text, QStringLiteral("##") + g_sSecondsMask};
    case 6:
        return {text, ThreeDigitTimeMask()};
    case 7:
        return {text, FourDigitTimeMask()};
    default:
        return {text, QString()};
    }
}
