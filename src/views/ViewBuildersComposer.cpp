// The views of one composer: the works alone, with movements or recordings, grouped by genre,
// key, identifier or year, and the composer's recordings.

#include <optional>

#include "views/ViewBuildHelpers.h"
#include "views/ViewBuilders.h"
#include "views/ViewPairs.h"

namespace views {

namespace {

using vdb::Value;

constexpr auto same = SameText;

// The composer's works in title order, from the resume point's title on.
vdb::Query& worksInTitleOrder(ViewBuildContext& b) {
    if (b.resumeGroup().isEmpty()) {
        vdb::Query& q = b.query("SELECT Composer, Title, Identifier FROM Works "
                                "WHERE Composer = ?1 ORDER BY Title");
        q.run({b.item()});
        return q;
    }
    vdb::Query& q = b.query("SELECT Composer, Title, Identifier FROM Works "
                            "WHERE Composer = ?1 AND Title >= ?2 ORDER BY Title");
    q.run({b.item(), b.resumeGroup().value(0)});
    return q;
}

// Counts slots of the works views.
constexpr int kWorks = 0;
constexpr int kSecond = 1; // movements, or recording selections

} // namespace

namespace {

// The work rows of the composer in title order, each a group; after each, what the view shows
// below it.
template <typename Below> void walkWorks(ViewBuildContext& b, Below below) {
    vdb::Query& works = worksInTitleOrder(b);
    while (works.next()) {
        const QString composer = works.text(0);
        const QString title = works.text(1);
        b.startGroup({title});
        b.add(WorkRowText(title, works.text(2)), 1, WorkKeys(composer, title), kWorks);
        below(composer, title);
    }
}

} // namespace

void BuildWorksView(ViewBuildContext& b) {
    if (!PathHas(b.path(), u"Movements")) {
        walkWorks(b, [](const QString&, const QString&) {});
        return;
    }
    walkWorks(b, [&b](const QString& composer, const QString& title) {
        vdb::Query& mv = b.query("SELECT \"Level\", Designator, Title1, Title2 FROM Movements "
                                 "WHERE Composer = ?1 AND WorkTitle = ?2 ORDER BY \"Sequence\"");
        mv.run({composer, title});
        while (mv.next()) {
            ViewRowKeys k = WorkKeys(composer, title);
            k.kind = ViewRowKind::Movement;
            // Sub-movements go deeper than the path's two levels.
            b.add(MovementRowText(mv.text(1), mv.text(2), mv.text(3)),
                  1 + std::max(1, int(mv.integer(0))), k, kSecond);
        }
    });
}

WorkRecordingsReport AddWorkRecordings(ViewBuildContext& b, const QString& composer,
                                       const QString& title, int indent, bool withArtists,
                                       int recordingSlot) {
    WorkRecordingsReport report;
    // A selection whose recording is missing is passed over with all it would bring.
    vdb::Query& sel =
        b.query("SELECT s.Label, s.ID, r.Label, r.ID, r.Title FROM RecordingSelections s "
                "JOIN Recordings r ON r.Label = s.Label AND r.ID = s.ID "
                "WHERE s.Composer = ?1 AND s.Title = ?2 "
                "ORDER BY s.Label, s.ID, s.WorkSequence");
    sel.run({composer, title});
    std::optional<std::pair<QString, QString>> previous;
    while (sel.next()) {
        // The rows of one recording come together: its key's text is made once. Labels and
        // titles come back out of order: the build's pool keeps one text of each.
        const QString label = previous ? sel.text(0, previous->first) : sel.text(0, b.texts());
        const QString id = previous ? sel.text(1, previous->second) : sel.text(1);
        // A recording that holds the work in two selections is listed once.
        if (previous && same(previous->first, label) && same(previous->second, id))
            continue;
        previous.emplace(label, id);
        const RecordingRef rec{sel.text(2, label), sel.text(3, id), sel.text(4, b.texts())};
        b.addRecording(RecordingRowText(label, id, rec.title), indent + 1, rec,
                       RecordingEntry::SpanMerge, recordingSlot);
        ++report.recordings;
        if (!withArtists)
            continue;
        vdb::Query& art = b.query("SELECT ArtistName, Instrument FROM RecordingArtistSelections "
                                  "WHERE Label = ?1 AND ID = ?2 AND Composer = ?3 AND Title = ?4 "
                                  "ORDER BY Seq, WorkSequence");
        art.run({label, id, composer, title});
        std::optional<std::pair<QString, QString>> lastArtist;
        while (art.next()) {
            const QString name = art.text(0, b.texts());
            const QString instrument = art.text(1, b.texts());
            if (lastArtist && same(lastArtist->first, name) && same(lastArtist->second, instrument))
                continue;
            lastArtist.emplace(name, instrument);
            b.add(ArtistRowText(name, instrument, true), indent + 2, ArtistKeys(name));
            ++report.artists;
        }
    }
    b.closeRecordingSpan();
    return report;
}

void BuildWorkRecordingsView(ViewBuildContext& b) {
    const bool withArtists = PathHas(b.path(), u"Artist");
    walkWorks(b, [&](const QString& composer, const QString& title) {
        AddWorkRecordings(b, composer, title, 1, withArtists, kSecond);
    });
}

namespace {

// A grouping value of Works in which Null and the empty text both mean "not given": the works
// editor stores a blank box as the empty text, older rows hold Null, and both belong in the one
// group that stands first in the view's order, so its position is the view's start.
struct GroupValue {
    bool given = false;
    QString text;
};

GroupValue groupValue(const vdb::Query& q, int column) {
    GroupValue g;
    g.text = q.text(column);
    g.given = !g.text.isEmpty();
    return g;
}

// Walks the composer's works ordered by one text field and then by title (ties in the order
// the works were added), a group per value; the ungiven value forms one group of its own.
void buildTextGroups(ViewBuildContext& b, const char* fromStart, const char* fromValue,
                     ViewRowKind kind, const QString& ungivenText, bool countUngiven,
                     int workIndent, bool recordings, bool artists) {
    vdb::Query* q;
    if (b.resumeGroup().isEmpty()) {
        q = &b.query(fromStart);
        q->run({b.item()});
    } else {
        q = &b.query(fromValue);
        q->run({b.item(), b.resumeGroup().value(0)});
    }
    // No group yet: unset, so that no stored value (not even "X") is taken for one.
    std::optional<GroupValue> current;
    while (q->next()) {
        const QString composer = q->text(0);
        const QString title = q->text(1);
        const GroupValue g = groupValue(*q, 3);
        if (!current || current->given != g.given || (g.given && !same(current->text, g.text))) {
            g.given ? b.startGroup({g.text}) : b.startGroup({});
            b.add(g.given ? g.text : ungivenText, 1, GroupKeys(kind),
                  g.given || countUngiven ? 0 : -1);
            current = g;
        }
        b.add(WorkRowText(title, q->text(2)), workIndent, WorkKeys(composer, title), 1);
        if (recordings)
            AddWorkRecordings(b, composer, title, workIndent, artists, 2);
    }
}

} // namespace

void BuildWorksByGenreView(ViewBuildContext& b) {
    buildTextGroups(b,
                    "SELECT Composer, Title, Identifier, Genre FROM Works "
                    "WHERE Composer = ?1 ORDER BY Genre, Title",
                    "SELECT Composer, Title, Identifier, Genre FROM Works "
                    "WHERE Composer = ?1 AND Genre >= ?2 ORDER BY Genre, Title",
                    ViewRowKind::GenreGroup, kNoGenreText, true, 2, PathHas(b.path(), u"Recording"),
                    PathHas(b.path(), u"Artist"));
}

void BuildWorksByKeyView(ViewBuildContext& b) {
    buildTextGroups(b,
                    "SELECT Composer, Title, Identifier, \"Key\" FROM Works "
                    "WHERE Composer = ?1 ORDER BY \"Key\", Title",
                    "SELECT Composer, Title, Identifier, \"Key\" FROM Works "
                    "WHERE Composer = ?1 AND \"Key\" >= ?2 ORDER BY \"Key\", Title",
                    ViewRowKind::KeyGroup, kNotSpecifiedText, false, 2, false, false);
}

void BuildWorksByIdView(ViewBuildContext& b) {
    // Works without an identifier, Null or empty alike, come first, by title.
    vdb::Query* q;
    if (b.resumeGroup().isEmpty()) {
        q = &b.query("SELECT Composer, Title, Identifier FROM Works WHERE Composer = ?1 "
                     "ORDER BY COALESCE(Identifier, '') COLLATE CATALOGUE, Title");
        q->run({b.item()});
    } else {
        q = &b.query("SELECT Composer, Title, Identifier FROM Works WHERE Composer = ?1 "
                     "AND (COALESCE(Identifier, '') COLLATE CATALOGUE, Title) >= (?2, ?3) "
                     "ORDER BY COALESCE(Identifier, '') COLLATE CATALOGUE, Title");
        q->run({b.item(), b.resumeGroup().value(0), b.resumeGroup().value(1)});
    }
    while (q->next()) {
        const QString composer = q->text(0);
        const QString title = q->text(1);
        const QString identifier = q->text(2);
        b.startGroup({identifier, title});
        b.add(IdRowText(identifier, title), 1, WorkKeys(composer, title), 0);
    }
}

void BuildWorksByYearView(ViewBuildContext& b) {
    vdb::Query* q;
    const bool resume = !b.resumeGroup().isEmpty();
    const QList<Value> params =
        resume ? QList<Value>{b.item(), b.resumeGroup().value(0)} : QList<Value>{b.item()};
    if (PathHas(b.path(), u"YearStart"))
        q = &b.query(resume ? "SELECT Composer, Title, Identifier, ComposeStart FROM Works "
                              "WHERE Composer = ?1 AND ComposeStart >= ?2 "
                              "ORDER BY ComposeStart, Title, Composer"
                            : "SELECT Composer, Title, Identifier, ComposeStart FROM Works "
                              "WHERE Composer = ?1 ORDER BY ComposeStart, Title, Composer");
    else if (PathHas(b.path(), u"YearEnd"))
        q = &b.query(resume ? "SELECT Composer, Title, Identifier, ComposeEnd FROM Works "
                              "WHERE Composer = ?1 AND ComposeEnd >= ?2 "
                              "ORDER BY ComposeEnd, Title, Composer"
                            : "SELECT Composer, Title, Identifier, ComposeEnd FROM Works "
                              "WHERE Composer = ?1 ORDER BY ComposeEnd, Title, Composer");
    else
        q = &b.query(resume ? "SELECT Composer, Title, Identifier, PublishedYear FROM Works "
                              "WHERE Composer = ?1 AND PublishedYear >= ?2 "
                              "ORDER BY PublishedYear, Title, Composer"
                            : "SELECT Composer, Title, Identifier, PublishedYear FROM Works "
                              "WHERE Composer = ?1 ORDER BY PublishedYear, Title, Composer");
    q->run(params);
    bool started = false;
    std::optional<long long> year; // the current group's year; nullopt for "(Not specified)"
    while (q->next()) {
        const QString composer = q->text(0);
        const QString title = q->text(1);
        const std::optional<long long> y =
            q->isNull(3) ? std::nullopt : std::optional<long long>(q->integer(3));
        if (!started || y != year) {
            y ? b.startGroup({Value(*y)}) : b.startGroup({});
            b.add(y ? QString::number(*y) : kNotSpecifiedText, 1,
                  GroupKeys(ViewRowKind::YearGroup));
            started = true;
            year = y;
        }
        b.add(WorkRowText(title, q->text(2)), 2, WorkKeys(composer, title), 0);
    }
}

void BuildRecordingWorksView(ViewBuildContext& b) {
    vdb::Query* q;
    if (b.resumeGroup().isEmpty()) {
        q = &b.query("SELECT s.Label, s.ID, s.Composer, s.Title, r.Label, r.ID, r.Title, "
                     "w.Identifier FROM RecordingSelections s "
                     "JOIN Recordings r ON r.Label = s.Label AND r.ID = s.ID "
                     "LEFT JOIN Works w ON w.Composer = s.Composer AND w.Title = s.Title "
                     "WHERE s.Composer = ?1 ORDER BY s.Label, s.ID, s.WorkSequence");
        q->run({b.item()});
    } else {
        q = &b.query("SELECT s.Label, s.ID, s.Composer, s.Title, r.Label, r.ID, r.Title, "
                     "w.Identifier FROM RecordingSelections s "
                     "JOIN Recordings r ON r.Label = s.Label AND r.ID = s.ID "
                     "LEFT JOIN Works w ON w.Composer = s.Composer AND w.Title = s.Title "
                     "WHERE s.Composer = ?1 AND (s.Label, s.ID) >= (?2, ?3) "
                     "ORDER BY s.Label, s.ID, s.WorkSequence");
        q->run({b.item(), b.resumeGroup().value(0), b.resumeGroup().value(1)});
    }
    std::optional<std::pair<QString, QString>> current; // the recording whose rows are added
    auto addArtists = [&b](const QString& label, const QString& id) {
        vdb::Query& art = b.query("SELECT ArtistName, Instrument FROM RecordingArtists "
                                  "WHERE Label = ?1 AND ID = ?2 ORDER BY Seq");
        art.run({label, id});
        while (art.next()) {
            const QString name = art.text(0, b.texts());
            b.add(ArtistRowText(name, art.text(1, b.texts()), true), 3, ArtistKeys(name), 2);
        }
    };
    while (q->next()) {
        const QString label = q->text(0);
        const QString id = q->text(1);
        if (!current || !same(current->first, label) || !same(current->second, id)) {
            if (current)
                addArtists(current->first, current->second);
            current.emplace(label, id);
            const RecordingRef rec{q->text(4, label), q->text(5, id), q->text(6, b.texts())};
            b.startGroup({label, id});
            b.addRecording(RecordingRowText(label, id, rec.title), 1, rec, RecordingEntry::Span, 0);
        }
        const QString title = q->text(3);
        b.add(WorkRowText(title, q->text(7)), 2, WorkKeys(q->text(2), title), 1);
    }
    if (current)
        addArtists(current->first, current->second);
    b.closeRecordingSpan();
}

} // namespace views
