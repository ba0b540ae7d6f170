#pragma once
// The rules behind the Preferences dialog, without its widgets: what a key does in the
// compaction size box, which sizes OK accepts, how sizes are shown, and which settings
// OK writes.

#include <QString>
#include <cstdint>
#include <optional>

class cRegistry;

inline constexpr int32_t MinCompactCycle = 100000;
inline constexpr int32_t MaxCompactCycle = 10000000;

// What a typed character does in the size box.
enum class CycleKeyAction {
    Pass,    // Backspace, Enter and the digits
    Restore, // Esc: the value the box had when it got the focus goes back
    Refuse,  // anything else: dropped with a beep and "Must type in a number"
};
CycleKeyAction CompactCycleKeyAction(int keyAscii);

// The box's number: a blank text is 0; nullopt when the text is not plain digits (pasted
// text) or is too long to be held at all.
std::optional<qint64> CompactCycleNumber(const QString& text);
// The size OK may save: the box's number when it lies in 100,000..10,000,000 (both ends
// allowed); nullopt for anything else, whatever its length.
std::optional<int32_t> CompactCycleForSave(const QString& text);
QString CompactCycleRangeMessage(); // "File size must be between 100,000 and 10,000,000"

// 1 automatic, 2 prompt, 0 never (also when no option is chosen).
int16_t CompactModeFromOptions(bool autoChosen, bool promptChosen);

// Digits grouped by thousands with the given separator ("1,234,567"); 0 is "0".
QString GroupedDigits(qint64 n, const QString& groupSeparator);
// GroupedDigits with the system's separator, followed by " bytes".
QString ByteCountText(qint64 n);
// Where the next automatic compaction will occur: "(not selected)" with mode 0, else the
// byte count of lastCompactSize + cycle.
QString NextCompactText(int16_t mode, qint64 lastCompactSize, qint64 cycle);

// Writes the mode and the size, each only when it differs from the setting.
void ApplyCompactionSettings(cRegistry& registry, int16_t mode, int32_t size);
// Writes the save-QuickViews-on-exit switch only when the check box differs from it.
void ApplyQuickViewOption(cRegistry& registry, bool ticked);
