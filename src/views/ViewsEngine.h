#pragma once
// Building a view without its window: empties the outline, the recording map and the counts,
// runs the builder of the category and path, and answers how the build ended. A view larger
// than the outline is shown in parts; More (more = true) continues with the next part.

#include <QString>
#include <QStringList>

#include "platform/db/Database.h"
#include "views/ViewBuildContext.h"
#include "views/ViewRows.h"
#include "views/ViewsOutline.h"

namespace views {

enum class ViewBuildOutcome {
    Complete,       // the whole view, or its last part; the counts text is set
    Partial,        // the outline was full: More shows the next part
    StoppedQuietly, // nothing to show for an empty catalogue, and nothing to say
    Failed,         // an error stopped the build; the rows added so far stay
};

struct ViewBuildResult {
    ViewBuildOutcome outcome = ViewBuildOutcome::Complete;
    int errorNumber = 0; // Failed: the error to show in the standard box
    QString errorDescription;
};

class ViewsEngine {
public:
    explicit ViewsEngine(ViewsOutline& outline) : m_outline(outline) {}

    // Builds the item's view along the category's path on the catalogue. Without more the
    // view starts with its first group; with more it goes on where the last part ended.
    // A category or path that names no view builds nothing and is complete.
    ViewBuildResult BuildView(vdb::Database catalogue, const QString& category, const QString& item,
                              const QString& path, bool more = false);

    ViewsOutline& outline() { return m_outline; }
    // The level names of the view built last, from indent 1 (element 0 unused).
    const QStringList& ViewLevels() const { return m_levels; }
    const RecordingRowMap& recordingRowMap() const { return m_map; }
    const QString& countsText() const { return m_countsText; }
    // True after a partial build: More has a part to show.
    bool moreOffered() const { return m_more; }
    const ViewResumePoint& resumePoint() const { return m_resume; }

private:
    ViewsOutline& m_outline;
    QStringList m_levels;
    RecordingRowMap m_map;
    QString m_countsText;
    ViewResumePoint m_resume;
    QStringList m_partOf{QString(), QString(), QString()}; // category, item, path of the part
    bool m_more = false;
};

} // namespace views
