/*
 * Pure rules turn keys, text and option states into answers, and two Apply functions write
 * settings through cRegistry. CompactCycleForSave builds on CompactCycleNumber, and
 * NextCompactText on ByteCountText and GroupedDigits.
 */
#include "core/PreferencesRules.h"

#include <QLocale>

#include "core/cRegistry.h"

CycleKeyAction CompactCycleKeyAction(int keyAscii) {
    if (keyAscii == 8 || keyAscii == 13)
        return CycleKeyAction::Pass;
    if (keyAscii == 27)
        return CycleKeyAction::Restore;
    if (keyAscii >= '0' && keyAscii <= '9')
        return CycleKeyAction::Pass;
    return CycleKeyAction::Refuse;
}

std::optional<qint64> CompactCycleNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // Checking each character first keeps out signs, which toLongLong would accept: "-5" gives
    // nullopt.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // Digits alone can still overflow 64 bits, as a run of twenty nines does.
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<int32_t> CompactCycleForSave(const QString& text) {
    const std::optional<qint64> n = CompactCycleNumber(text);
    // A blank text arrives here as 0 and fails the lower bound; the bounds also make the narrowing
    // to int32_t lossless.
    if (!n || *n < MinCompactCycle || *n > MaxCompactCycle)
        return std::nullopt;
    return int32_t(*n);
}

QString CompactCycleRangeMessage() {
    return QStringLiteral("File size must be between 100,000 and 10,000,000");
}

int16_t CompactModeFromOptions(bool autoChosen, bool promptChosen) {
    if (autoChosen)
        return 1;
    if (promptChosen)
        return 2;
    return 0;
}

QString GroupedDigits(qint64 n, const QString& groupSeparator) {
    const bool negative = n < 0;
    QString digits = QString::number(negative ? -n : n);
    // Working from the right keeps the positions still to come valid: 1234567 becomes "1234,567"
    // at 4, then "1,234,567" at 1. The sign is left off until the end, so -123 gets no separator.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, groupSeparator);
    return negative ? QStringLiteral("-") + digits : digits;
}

QString ByteCountText(qint64 n) {
    return GroupedDigits(n, QLocale::system().groupSeparator()) + QStringLiteral(" bytes");
}

QString NextCompactText(int16_t mode, qint64 lastCompactSize, qint64 cycle) {
    if (mode == 0)
        return QStringLiteral("(not selected)");
    return ByteCountText(lastCompactSize + cycle);
}

void ApplyCompactionSettings(cRegistry& registry, int16_t mode, int32_t size) {
    if (mode != registry.Options_AutoCompact())
        registry.Options_AutoCompact(mode);
    if (size != registry.Options_CompactCycle())
        registry.Options_CompactCycle(size);
}

void ApplyQuickViewOption(cRegistry& registry, bool ticked) {
    // Any non-zero setting counts as on, so one that is already on is not rewritten as -1.
    const bool on = registry.Options_SaveViewsOnExit() != 0;
    if (ticked != on)
        registry.Options_SaveViewsOnExit(ticked ? int16_t(-1) : int16_t(0));
}
