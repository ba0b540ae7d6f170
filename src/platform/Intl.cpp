#include "platform/Intl.h"

#include <QLocale>

namespace platform {

Intl::~Intl() = default;

namespace {
Intl* g_installedIntl = nullptr;
} // namespace

QString Intl::groupSeparator() const {
    return decimalSeparator() == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
}

QString SystemIntl::groupSeparator() const {
    return QLocale::system().groupSeparator();
}

QString SystemIntl::decimalSeparator() const {
    return QLocale::system().decimalPoint();
}

QString SystemIntl::timeSeparator() const {
    // The first character of the short time format that is not a letter of its pattern.
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (c.isLetter() || c.isSpace() || c == u'\'')
            continue;
        return QString(c);
    }
    return QString();
}

Intl& intl() {
    if (g_installedIntl)
        return *g_installedIntl;
    static SystemIntl real;
    return real;
}

void setIntl(Intl* i) {
    g_installedIntl = i;
}

} // namespace platform
