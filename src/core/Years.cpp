#include "core/Years.h"

#include <QDateTime>

#include "platform/Shell.h"

int CurrentYear() {
    return platform::shell().now().date().year();
}

QString CurrentYearText() {
    return QString::number(CurrentYear());
}
