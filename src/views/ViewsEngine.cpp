#include "views/ViewsEngine.h"

#include <new>

#include "views/ViewPairs.h"

namespace views {

namespace {

bool tableEmpty(vdb::Database& db, const char* sql) {
    vdb::Query q = db.prepareQuery(QString::fromLatin1(sql));
    q.run();
    return !q.next();
}

} // namespace

ViewBuildResult ViewsEngine::BuildView(vdb::Database catalogue, const QString& category,
                                       const QString& item, const QString& path, bool more) {
    m_outline.clear();
    m_map.clear();
    m_countsText.clear();
    m_levels.clear();
    // Only More goes on from where the last part ended, and only in the view that part
    // belonged to; every other build starts afresh.
    const bool goOn = more && m_more && vdb::textEquals(category, m_partOf[0]) &&
                      vdb::textEquals(item, m_partOf[1]) && vdb::textEquals(path, m_partOf[2]);
    const ViewResumePoint from = goOn ? m_resume : ViewResumePoint();
    m_resume = ViewResumePoint();
    m_more = false;

    const ViewPair* pair = FindViewPair(category, path);
    if (!pair)
        return {};
    m_levels = QStringList{QString()} + pair->levels; // as ViewLevels, without a second search

    ViewBuildResult result;
    try {
        vdb::Database db = catalogue.secondConnection(vdb::OpenMode::ReadOnly);
        ViewBuildContext b(db, *pair, item, from, m_outline, m_map);
        bool full = false;
        try {
            pair->builder(b);
            m_countsText = pair->counts(pair->path, from.carried + b.counts());
        } catch (const ViewsOutlineFull&) {
            full = true;
        } catch (const std::bad_alloc&) {
            // Out of memory while adding rows: the outline is as full as it can be.
            full = true;
        }
        if (full) {
            m_resume = b.cutAtOverflow();
            m_more = true;
            m_partOf = {pair->category, item, pair->path};
            result.outcome = ViewBuildOutcome::Partial;
        }
    } catch (const vdb::Error& e) {
        m_resume = ViewResumePoint();
        m_more = false;
        result.outcome = ViewBuildOutcome::Failed;
        result.errorNumber = e.number();
        result.errorDescription = e.description();
        if (e.number() == vdb::ErrNoCurrentRecord) {
            // No current record on an empty catalogue is no error: with no composers there
            // is nothing to show, with no works the view is what it is.
            try {
                if (tableEmpty(catalogue, "SELECT 1 FROM Composers LIMIT 1"))
                    result = {ViewBuildOutcome::StoppedQuietly, 0, QString()};
                else if (tableEmpty(catalogue, "SELECT 1 FROM Works LIMIT 1"))
                    result = {ViewBuildOutcome::Complete, 0, QString()};
            } catch (const vdb::Error&) {
                // The box shows the first error.
            }
        }
    }
    return result;
}

} // namespace views
