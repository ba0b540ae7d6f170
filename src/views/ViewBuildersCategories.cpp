// The Composer-Work views of the Artist, Genre, Instrument and Label categories: the composers
// whose works are linked to the item, each with those works and, where the path asks, their
// recordings and artists.

#include <optional>

#include "views/ViewBuildHelpers.h"
#include "views/ViewBuilders.h"
#include "views/ViewPairs.h"

namespace views {

namespace {

using vdb::Value;

constexpr auto same = SameText;

constexpr int kComposers = 0;
constexpr int kWorks = 1;
constexpr int kRecordings = 2;

// The walk of one category: its statement from the start and from a composer on. Every one
// yields the composer and the work title first.
vdb::Query& walk(ViewBuildContext& b, const char* fromStart, const char* fromComposer) {
    if (b.resumeGroup().isEmpty()) {
        vdb::Query& q = b.query(fromStart);
        q.run({b.item()});
        return q;
    }
    vdb::Query& q = b.query(fromComposer);
    q.run({b.item(), b.resumeGroup().value(0)});
    return q;
}

// Adds the composer row when the row's composer starts a new group; answers true then.
bool composerRow(ViewBuildContext& b, std::optional<QString>& current, const QString& composer) {
    if (current && same(*current, composer))
        return false;
    current = composer;
    b.startGroup({composer});
    b.add(composer, 1, ComposerKeys(composer), kComposers);
    return true;
}

void workRow(ViewBuildContext& b, const QString& composer, const QString& title,
             const QString& identifier) {
    b.add(WorkRowText(title, identifier), 2, WorkKeys(composer, title), kWorks);
}

void artistBranch(ViewBuildContext& b) {
    vdb::Query& q =
        walk(b,
             "SELECT x.Composer, x.Title, x.Label, x.ID, w.Identifier, r.Label, r.ID, r.Title "
             "FROM RecordingArtistSelections x "
             "JOIN Recordings r ON r.Label = x.Label AND r.ID = x.ID "
             "LEFT JOIN Works w ON w.Composer = x.Composer AND w.Title = x.Title "
             "WHERE x.ArtistName = ?1 ORDER BY x.Composer, x.Title, x.Label, x.ID, x.Seq, "
             "x.WorkSequence",
             "SELECT x.Composer, x.Title, x.Label, x.ID, w.Identifier, r.Label, r.ID, r.Title "
             "FROM RecordingArtistSelections x "
             "JOIN Recordings r ON r.Label = x.Label AND r.ID = x.ID "
             "LEFT JOIN Works w ON w.Composer = x.Composer AND w.Title = x.Title "
             "WHERE x.ArtistName = ?1 AND x.Composer >= ?2 "
             "ORDER BY x.Composer, x.Title, x.Label, x.ID, x.Seq, x.WorkSequence");
    std::optional<QString> composer, title;
    std::optional<std::pair<QString, QString>> recording;
    while (q.next()) {
        const QString c = q.text(0);
        const QString t = q.text(1);
        // The rows of one recording come together: its key's text is made once. Labels and
        // titles come back out of order: the build's pool keeps one text of each.
        const QString label = recording ? q.text(2, recording->first) : q.text(2, b.texts());
        const QString id = recording ? q.text(3, recording->second) : q.text(3);
        if (composerRow(b, composer, c)) {
            title.reset();
            recording.reset();
        }
        if (!title || !same(*title, t)) {
            title = t;
            recording.reset();
            workRow(b, c, t, q.text(4));
        }
        if (!recording || !same(recording->first, label) || !same(recording->second, id)) {
            recording.emplace(label, id);
            const RecordingRef rec{q.text(5, label), q.text(6, id), q.text(7, b.texts())};
            b.addRecording(RecordingRowText(label, id, rec.title), 3, rec, RecordingEntry::Alone,
                           kRecordings);
        }
    }
}

void genreBranch(ViewBuildContext& b) {
    const bool recordings = PathHas(b.path(), u"Recording");
    const bool artists = PathHas(b.path(), u"Artist");
    vdb::Query& q = walk(b,
                         "SELECT Composer, Title, Identifier FROM Works "
                         "WHERE Genre = ?1 ORDER BY Composer, Title",
                         "SELECT Composer, Title, Identifier FROM Works "
                         "WHERE Genre = ?1 AND Composer >= ?2 ORDER BY Composer, Title");
    std::optional<QString> composer;
    while (q.next()) {
        const QString c = q.text(0);
        const QString t = q.text(1);
        composerRow(b, composer, c);
        // Every Works row is a work of its own: nothing to remember between them.
        workRow(b, c, t, q.text(2));
        if (recordings)
            AddWorkRecordings(b, c, t, 2, artists, kRecordings);
    }
}

void instrumentBranch(ViewBuildContext& b) {
    vdb::Query& q =
        walk(b,
             "SELECT s.Composer, s.WorkTitle, w.Identifier FROM WorkScore s "
             "LEFT JOIN Works w ON w.Composer = s.Composer AND w.Title = s.WorkTitle "
             "WHERE s.Instrument = ?1 ORDER BY s.Composer, s.WorkTitle, s.Instrument, s.Role",
             "SELECT s.Composer, s.WorkTitle, w.Identifier FROM WorkScore s "
             "LEFT JOIN Works w ON w.Composer = s.Composer AND w.Title = s.WorkTitle "
             "WHERE s.Instrument = ?1 AND s.Composer >= ?2 "
             "ORDER BY s.Composer, s.WorkTitle, s.Instrument, s.Role");
    std::optional<QString> composer;
    while (q.next()) {
        const QString c = q.text(0);
        composerRow(b, composer, c);
        // One row per scoring row: a work scoring the instrument in two roles shows twice.
        workRow(b, c, q.text(1), q.text(2));
    }
}

void labelBranch(ViewBuildContext& b) {
    const bool artists = PathHas(b.path(), u"Artist");
    vdb::Query& q =
        walk(b,
             "SELECT s.Composer, s.Title, s.Label, s.ID, w.Identifier, r.Label, r.ID, r.Title "
             "FROM RecordingSelections s JOIN Recordings r ON r.Label = s.Label AND r.ID = s.ID "
             "LEFT JOIN Works w ON w.Composer = s.Composer AND w.Title = s.Title "
             "WHERE s.Label = ?1 ORDER BY s.Composer, s.Title, s.ID, s.WorkSequence, s.Label",
             "SELECT s.Composer, s.Title, s.Label, s.ID, w.Identifier, r.Label, r.ID, r.Title "
             "FROM RecordingSelections s JOIN Recordings r ON r.Label = s.Label AND r.ID = s.ID "
             "LEFT JOIN Works w ON w.Composer = s.Composer AND w.Title = s.Title "
             "WHERE s.Label = ?1 AND s.Composer >= ?2 "
             "ORDER BY s.Composer, s.Title, s.ID, s.WorkSequence, s.Label");
    std::optional<QString> composer, title, artist;
    std::optional<std::pair<QString, QString>> recording;
    while (q.next()) {
        const QString c = q.text(0);
        const QString t = q.text(1);
        // The rows of one recording come together: its key's text is made once. Labels and
        // titles come back out of order: the build's pool keeps one text of each.
        const QString label = recording ? q.text(2, recording->first) : q.text(2, b.texts());
        const QString id = recording ? q.text(3, recording->second) : q.text(3);
        const bool sameRecording =
            recording && same(recording->first, label) && same(recording->second, id);
        // A second selection of the same work on the same recording adds nothing.
        if (composer && same(*composer, c) && title && same(*title, t) && sameRecording)
            continue;
        if (composerRow(b, composer, c)) {
            title.reset();
            recording.reset();
            artist.reset();
        }
        if (!title || !same(*title, t)) {
            title = t;
            recording.reset();
            artist.reset();
            workRow(b, c, t, q.text(4));
        }
        if (!recording || !same(recording->first, label) || !same(recording->second, id)) {
            recording.emplace(label, id);
            artist.reset();
            const RecordingRef rec{q.text(5, label), q.text(6, id), q.text(7, b.texts())};
            b.addRecording(RecordingRowText(label, id, rec.title), 3, rec, RecordingEntry::Alone,
                           kRecordings);
        }
        if (!artists)
            continue;
        vdb::Query& art = b.query("SELECT ArtistName FROM RecordingArtistSelections "
                                  "WHERE Label = ?1 AND ID = ?2 AND Composer = ?3 AND Title = ?4 "
                                  "ORDER BY Seq, WorkSequence");
        art.run({label, id, c, t});
        while (art.next()) {
            const QString name = art.text(0, b.texts());
            // An artist who plays two instruments on the recording is listed once.
            if (artist && same(*artist, name))
                continue;
            artist = name;
            b.add(name, 4, ArtistKeys(name));
        }
    }
}

} // namespace

void BuildComposerWorksView(ViewBuildContext& b) {
    if (vdb::textEquals(b.category(), u"Artist"))
        artistBranch(b);
    else if (vdb::textEquals(b.category(), u"Genre"))
        genreBranch(b);
    else if (vdb::textEquals(b.category(), u"Instrument"))
        instrumentBranch(b);
    else if (vdb::textEquals(b.category(), u"Label"))
        labelBranch(b);
}

} // namespace views
