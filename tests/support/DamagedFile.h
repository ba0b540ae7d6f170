#pragma once
// Damage as a failing disk leaves it, for the tests of the repair.

#include <QList>
#include <QString>

namespace vtest {

// Overwrites the whole root page of the SQLite index physicalName
// ("Works__idxComposerGenre") in the closed database at path with garbage, leaving every
// table page as it was. Answers false when the index is not in the file or the page cannot
// be written. A table with a PrimaryKey is stored in its key and has no such index.
bool DamageIndexPage(const QString& path, const QString& physicalName);

// The same for the root page of a table or index ("Labels", "Works__idxComposerGenre").
bool DamageRootPage(const QString& path, const QString& physicalName);

// Overwrites the last leaf page of a table or index (the one holding its highest keys), so
// the rows on its other pages can still be read. False as above.
bool DamageLastLeafPage(const QString& path, const QString& physicalName);

// One page of a table or index as SQLite's own page statistics tell it, read from the sound
// file before it is damaged: an independent count of the rows each page holds.
struct PageInfo {
    int page = 0;
    QString type; // "leaf", "internal" or "overflow"
    int cells = 0;
};
QList<PageInfo> PagesOf(const QString& path, const QString& tableOrIndex);
// True when the table is stored clustered on its key (its interior pages hold rows too).
bool IsClustered(const QString& path, const QString& table);
// Overwrites one page of the closed database with zeros.
bool ZeroPage(const QString& path, int page);
// Overwrites the second half of one page with garbage, as a failed disk sector does,
// leaving the page's header and the first half of its cells readable.
bool GarblePageEnd(const QString& path, int page);

} // namespace vtest
