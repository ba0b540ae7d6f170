/*
 * Turns the level name at a row's indent into the thing Open acts on. The level list is read by
 * indent from 1, so its slot 0 is never consulted, and an indent beyond the list gives an empty
 * name that matches no level. The window asks OpenOffered when a row is selected; on opening it
 * runs LabelFixUp first, because ResolveOpen reads the levels that call may rewrite.
 */
#include "views/ViewsOpen.h"

#include "platform/db/Value.h"

namespace views {

namespace {

bool levelIs(const QString& level, const char* name) {
    return level.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString levelAt(const QStringList& levels, int indent) {
    return indent >= 1 && indent < levels.size() ? levels[indent] : QString();
}

} // namespace

bool OpenOffered(const QStringList& levels, const QString& pathText, int indent) {
    const int n = int(pathText.count(u'-'));
    // A path with one dash has two levels, so indents 1 and 2 pass and 3 is refused.
    if (indent < 1 || indent > n + 1)
        return false;
    const QString level = levelAt(levels, indent);
    for (const char* name : {"Artist", "Composer", "ID", "Rec", "Work"})
        if (levelIs(level, name))
            return true;
    return false;
}

void LabelFixUp(QStringList& levels, const QString& category, const QString& path,
                const ViewsOutline& outline, int row) {
    const int indent = outline.indent(row);
    if (!vdb::textEquals(category, QStringLiteral("Label")) ||
        !vdb::textEquals(path, QStringLiteral("Recording-Artist-Composer-Work")) ||
        (indent != 3 && indent != 4) || levels.size() < 4)
        return;
    bool artists = false;
    // The scan starts at the row itself, so a row at indent 4 settles it at once. From a row at
    // indent 3, following rows at 3 and then 1 make it a work, while a 4 met first makes it a
    // composer; running out of rows counts like a 1.
    for (int r = row; r < outline.count(); ++r) {
        const int i = outline.indent(r);
        if (i == 4 || i == 1) {
            artists = i == 4;
            break;
        }
    }
    levels[2] = artists ? QStringLiteral("Artist") : QStringLiteral("Composer");
    levels[3] = artists ? QStringLiteral("Composer") : QStringLiteral("Work");
}

OpenTarget ResolveOpen(const QStringList& levels, const QString& item, const ViewsOutline& outline,
                       const RecordingRowMap& map, int row) {
    if (row < 0 || row >= outline.count())
        return {};
    const QString level = levelAt(levels, outline.indent(row));
    const ViewRowKeys keys = outline.keys(row);
    if (levelIs(level, "Artist"))
        return {OpenKind::Artist, keys.artist, QString()};
    if (levelIs(level, "Composer"))
        return {OpenKind::Composer, keys.composer, QString()};
    if (levelIs(level, "ID"))
        return {OpenKind::Work, item, keys.work};
    if (levelIs(level, "Work"))
        return {OpenKind::Work, keys.composer.isEmpty() ? item : keys.composer, keys.work};
    if (levelIs(level, "Rec")) {
        const std::optional<RecordingRowEntry> e = map.find(row);
        if (!e)
            return {};
        return {OpenKind::Recording, e->Label, e->ID};
    }
    return {};
}

} // namespace views
