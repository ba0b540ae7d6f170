#pragma once
// The twenty-six category/path pairs of the Views browser: the level name at each indent,
// the builder that lays the outline out and the wording of its counts.

#include <QList>
#include <QString>
#include <QStringList>

#include "views/ViewBuildContext.h"

namespace views {

using ViewBuilder = void (*)(ViewBuildContext&);
using ViewCountsWording = QString (*)(const QString& path, const ViewCounts& counts);

struct ViewPair {
    QString category;
    QString path;
    QStringList levels; // the level name of indent 1, 2, ...
    ViewBuilder builder;
    ViewCountsWording counts;
};

const QList<ViewPair>& AllViewPairs();
// The pair of a category and path, compared without regard to case; nullptr for none.
const ViewPair* FindViewPair(const QString& category, const QString& path);
// The level names of the pair's path, indexed from 1 by indent (element 0 unused, ""); an
// empty list for a pair that does not exist.
QStringList ViewLevels(const QString& category, const QString& path);
// True when the path holds the word, compared without regard to case.
bool PathHas(const QString& path, QStringView word);

} // namespace views
