#pragma once
// Readable and stable CTest names for value-parameterised cases. Without a name the
// discovery would name a case by its index alone, which says nothing of what failed.
#include <QRegularExpression>
#include <QString>
#include <string>

namespace testsupport {

// GoogleTest accepts only letters, digits and underscores in a case name.
inline std::string caseName(const QString& words) {
    QString n = words;
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return n.isEmpty() ? std::string("empty") : n.toStdString();
}

// The index keeps cases unique when their words are alike.
inline std::string caseName(size_t index, const QString& words) {
    return std::to_string(index) + "_" + caseName(words);
}

} // namespace testsupport
