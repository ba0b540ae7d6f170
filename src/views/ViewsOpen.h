#pragma once
// What Open does with an outline row, without the window: whether it is offered for the row,
// the fix-up of the Label view's levels, and which item the row stands for. The item's keys
// come from the keys the builder gave the row, never from splitting its text, since a pasted
// name or title may hold the separators; a recording row is found in the recording map.

#include <QString>
#include <QStringList>

#include "views/ViewRows.h"
#include "views/ViewsOutline.h"

namespace views {

// True when Open is offered for a row at indent: within the path's levels (the path text's
// "-" count plus one) and at a level that stands for an artist, a composer, a work (also the
// ID view's rows) or a recording.
bool OpenOffered(const QStringList& levels, const QString& pathText, int indent);

// In Label / Recording-Artist-Composer-Work a recording's rows below it are either artists
// with composers and works below them, or composers and works alone: the rows from the
// selected one down to the next row at indent 4 or 1 tell which, and levels 2 and 3 are set
// to match. Does nothing outside that view or for rows at other indents.
void LabelFixUp(QStringList& levels, const QString& category, const QString& path,
                const ViewsOutline& outline, int row);

enum class OpenKind { Nothing, Artist, Composer, Work, Recording };

struct OpenTarget {
    OpenKind kind = OpenKind::Nothing;
    QString key1; // the artist, the composer, the work's composer, the recording's Label
    QString key2; // the work's title, the recording's ID
    bool operator==(const OpenTarget&) const = default;
};

// The item a row opens, by the level of its indent. item is the selected entry of the item
// list (the composer of the ID view's works). A recording row that no map entry covers
// opens nothing.
OpenTarget ResolveOpen(const QStringList& levels, const QString& item, const ViewsOutline& outline,
                       const RecordingRowMap& map, int row);

} // namespace views
