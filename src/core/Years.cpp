/*
 * Judges year entries key by key and then as a whole text, asking the shell's clock for the
 * current year at each call.
 */
#include "core/Years.h"

#include <QDateTime>

#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"

int CurrentYear() {
    return platform::shell().now().date().year();
}

QString CurrentYearText() {
    return QString::number(CurrentYear());
}

QString NotANumberText() {
    return QStringLiteral("Must type in a number");
}

YearKey JudgeYearKey(int keyAscii, int textLength, int selLength) {
    if (keyAscii != ui::vbKeyReturn && (keyAscii < '0' || keyAscii > '9'))
        return YearKey::NotANumber;
    // The key replaces the selected characters, so they do not count: 4 digits with 1 selected
    // leave 3.
    return textLength - selLength < 4 ? YearKey::Accept : YearKey::TooLong;
}

QString YearRangeMessage(const QString& boxName, const QString& text, int earliest) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    bool ok = false;
    const int year = trimmed.toInt(&ok);
    // Letters fail the conversion and get the same message as a year out of range.
    if (ok && year >= earliest && year <= CurrentYear())
        return QString();
    return boxName + QStringLiteral(" must be between ") + QString::number(earliest) +
           QStringLiteral(" and ") + CurrentYearText();
}
