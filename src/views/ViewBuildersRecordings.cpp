// The views that list recordings first: an artist's recordings (by recording or by label), an
// instrument's artists with their recordings, and a label's recordings with their artists.

#include <optional>

#include "views/ViewBuildHelpers.h"
#include "views/ViewBuilders.h"
#include "views/ViewPairs.h"

namespace views {

namespace {

using vdb::Value;

// Keys are matched with SameText rather than ==, so spellings that differ only in case stay in one
// group, and the group's row shows the spelling met first.
constexpr auto same = SameText;

// Reads the row the statement stands on, so next() must have returned true. The columns are taken
// by position: the SELECT lists of the artist and instrument builders have to keep the same six
// columns in the same order.
RecordingArtistRow artistRow(const vdb::Query& q, vdb::TextPool& texts) {
    // Columns: ArtistName, Label, ID, then the recording's Label, ID and Title. The join
    // yields the recording's key twice: its text is made once. Labels and titles come back
    // from row to row, though not in a run: the build's pool keeps one text of each.
    RecordingArtistRow row;
    row.artist = q.text(0);
    row.label = q.text(1, texts);
    row.id = q.text(2);
    // The label and ID set above are passed in as the texts to reuse, so this line has to come
    // after them.
    row.recording = {q.text(3, row.label), q.text(4, row.id), q.text(5, texts)};
    return row;
}

// What a recording's subtree shows in this build's view, decided once per build rather than
// once per recording row.
struct SubtreeShape {
    bool labelPath = false;       // the ID alone on the recording row
    bool artistCategory = false;  // the works the artist plays on the recording
    bool instrumentWorks = false; // the works the artist plays on the item's instrument
};

// The label path is matched as a whole, because the artist's other path also holds Recording,
// Composer and Work. For an instrument only the presence of Composer counts: Artist-Recording
// leaves all three flags false, Artist-Recording-Composer-Work sets instrumentWorks.
SubtreeShape subtreeShape(const ViewBuildContext& b) {
    SubtreeShape shape;
    shape.labelPath = vdb::textEquals(b.path(), u"Label-Recording-Composer-Work");
    shape.artistCategory = vdb::textEquals(b.category(), u"Artist");
    shape.instrumentWorks =
        vdb::textEquals(b.category(), u"Instrument") && PathHas(b.path(), u"Composer");
    return shape;
}

// Adds the recording row at indent, composer rows at indent + 1 and work rows at indent + 2. With
// indent 2 that gives 2, 3 and 4. The caller must have started the group the rows belong to.
RecordingSubtreeReport addRecordingSubtree(ViewBuildContext& b, const SubtreeShape& shape,
                                           const RecordingArtistRow& row, int indent,
                                           int recordingSlot, int workSlot) {
    RecordingSubtreeReport report;
    b.addRecording(RecordingRowText(row.label, row.id, row.recording.title, shape.labelPath),
                   indent, row.recording, RecordingEntry::Alone, recordingSlot);
    ++report.recordings;

    const bool artistCategory = shape.artistCategory;
    // Without works to show, the recording row stands alone and the report reads 1 recording, 0
    // composers, 0 works.
    if (!artistCategory && !shape.instrumentWorks)
        return report;
    vdb::Query* q;
    if (artistCategory) {
        // The LEFT JOIN keeps a selection that has no Works row; its title is still shown, with no
        // identifier to go with it.
        q = &b.query("SELECT x.Composer, x.Title, w.Identifier FROM RecordingArtistSelections x "
                     "LEFT JOIN Works w ON w.Composer = x.Composer AND w.Title = x.Title "
                     "WHERE x.ArtistName = ?1 AND x.Label = ?2 AND x.ID = ?3 "
                     "ORDER BY x.WorkSequence, x.Seq");
        q->run({row.artist, row.label, row.id});
    } else {
        // Only the works the artist plays on the item's instrument.
        q = &b.query("SELECT x.Composer, x.Title, w.Identifier FROM RecordingArtistSelections x "
                     "LEFT JOIN Works w ON w.Composer = x.Composer AND w.Title = x.Title "
                     "WHERE x.ArtistName = ?1 AND x.Label = ?2 AND x.ID = ?3 "
                     "AND x.Instrument = ?4 ORDER BY x.WorkSequence, x.Seq");
        q->run({row.artist, row.label, row.id, b.item()});
    }
    // Works come in the recording's own sequence, not sorted by composer, and only a change from
    // the previous row is noticed. Composers A, B, A therefore give three composer rows and a
    // count of 3. A title repeated in adjacent rows, as when the artist plays it on two
    // instruments, gives one work row.
    ComposerWorkRows rows(b, indent + 1, workSlot);
    while (q->next())
        rows.add(q->text(0, b.texts()), q->text(1, b.texts()), q->text(2, b.texts()));
    report.composers = rows.composers;
    report.works = rows.works;
    return report;
}

} // namespace

// Works out the shape on each call; the builders below work it out once and call the inner
// function directly.
RecordingSubtreeReport AddRecordingSubtree(ViewBuildContext& b, const RecordingArtistRow& row,
                                           int indent, int recordingSlot, int workSlot) {
    return addRecordingSubtree(b, subtreeShape(b), row, indent, recordingSlot, workSlot);
}

// The resume group has to hold the same values that startGroup is given below: the label alone in
// the label path, label and ID otherwise. The resumed statements use >=, so the group resumed from
// is laid out again from its first row.
void BuildArtistRecordingsView(ViewBuildContext& b) {
    const SubtreeShape shape = subtreeShape(b);
    const bool labelPath = shape.labelPath;
    vdb::Query* q;
    if (b.resumeGroup().isEmpty()) {
        q = &b.query(
            "SELECT a.ArtistName, a.Label, a.ID, r.Label, r.ID, r.Title "
            "FROM RecordingArtists a JOIN Recordings r ON r.Label = a.Label AND r.ID = a.ID "
            "WHERE a.ArtistName = ?1 ORDER BY a.Label, a.ID, a.Seq");
        q->run({b.item()});
    } else if (labelPath) {
        q = &b.query(
            "SELECT a.ArtistName, a.Label, a.ID, r.Label, r.ID, r.Title "
            "FROM RecordingArtists a JOIN Recordings r ON r.Label = a.Label AND r.ID = a.ID "
            "WHERE a.ArtistName = ?1 AND a.Label >= ?2 "
            "ORDER BY a.Label, a.ID, a.Seq");
        q->run({b.item(), b.resumeGroup().value(0)});
    } else {
        // The pair is compared as a unit. Resuming from (B, 5) takes B 5, B 7 and C 1 but not B 4;
        // testing the two columns separately would lose C 1.
        q = &b.query(
            "SELECT a.ArtistName, a.Label, a.ID, r.Label, r.ID, r.Title "
            "FROM RecordingArtists a JOIN Recordings r ON r.Label = a.Label AND r.ID = a.ID "
            "WHERE a.ArtistName = ?1 AND (a.Label, a.ID) >= (?2, ?3) "
            "ORDER BY a.Label, a.ID, a.Seq");
        q->run({b.item(), b.resumeGroup().value(0), b.resumeGroup().value(1)});
    }
    // Holds only the previous recording, which is enough to drop repeats because the ORDER BY puts
    // rows with the same label and ID next to each other.
    std::optional<std::pair<QString, QString>> recording;
    std::optional<QString> shownLabel;
    while (q->next()) {
        // An artist who plays two instruments on a recording has two rows: one recording.
        if (recording && same(recording->first, q->text(1, recording->first)) &&
            same(recording->second, q->text(2, recording->second)))
            continue;
        const RecordingArtistRow row = artistRow(*q, b.texts());
        recording.emplace(row.label, row.id);
        int indent = 1;
        if (labelPath) {
            // One group spans all recordings of a label here, so it is started only when the label
            // changes, and before the label's row is added.
            if (!shownLabel || !same(*shownLabel, row.label)) {
                shownLabel = row.label;
                b.startGroup({row.label});
                ViewRowKeys k;
                k.kind = ViewRowKind::LabelGroup;
                k.label = row.label;
                b.add(row.label, 1, k);
            }
            indent = 2;
        } else {
            b.startGroup({row.label, row.id});
        }
        addRecordingSubtree(b, shape, row, indent, 0, 1);
    }
}

// Artists are the groups, at indent 1 and counted in slot 0; their recordings go to indent 2 and
// slot 1, works to slot 2. Resuming starts at the artist's first recording, since the group holds
// the name alone.
void BuildInstrumentArtistsView(ViewBuildContext& b) {
    const SubtreeShape shape = subtreeShape(b);
    vdb::Query* q;
    if (b.resumeGroup().isEmpty()) {
        q = &b.query(
            "SELECT a.ArtistName, a.Label, a.ID, r.Label, r.ID, r.Title "
            "FROM RecordingArtists a JOIN Recordings r ON r.Label = a.Label AND r.ID = a.ID "
            "WHERE a.Instrument = ?1 ORDER BY a.ArtistName, a.Label, a.ID, a.Seq");
        q->run({b.item()});
    } else {
        q = &b.query(
            "SELECT a.ArtistName, a.Label, a.ID, r.Label, r.ID, r.Title "
            "FROM RecordingArtists a JOIN Recordings r ON r.Label = a.Label AND r.ID = a.ID "
            "WHERE a.Instrument = ?1 AND a.ArtistName >= ?2 "
            "ORDER BY a.ArtistName, a.Label, a.ID, a.Seq");
        q->run({b.item(), b.resumeGroup().value(0)});
    }
    std::optional<QString> artist;
    while (q->next()) {
        const RecordingArtistRow row = artistRow(*q, b.texts());
        if (!artist || !same(*artist, row.artist)) {
            artist = row.artist;
            b.startGroup({row.artist});
            b.add(row.artist, 1, ArtistKeys(row.artist), 0);
        }
        // Every row is one recording of the artist with the instrument.
        addRecordingSubtree(b, shape, row, 2, 1, 2);
    }
}

// Starts from Recordings itself, so a recording with no artists still gets its row. The works come
// from RecordingSelections and are those of the whole recording, whichever artist plays them.
void BuildLabelRecordingsView(ViewBuildContext& b) {
    const bool works = PathHas(b.path(), u"Composer");
    vdb::Query* q;
    if (b.resumeGroup().isEmpty()) {
        q = &b.query("SELECT Label, ID, Title FROM Recordings WHERE Label = ?1 ORDER BY ID");
        q->run({b.item()});
    } else {
        q = &b.query("SELECT Label, ID, Title FROM Recordings WHERE Label = ?1 AND ID >= ?2 "
                     "ORDER BY ID");
        q->run({b.item(), b.resumeGroup().value(0)});
    }
    while (q->next()) {
        const RecordingRef rec{q->text(0), q->text(1), q->text(2, b.texts())};
        // The ID is enough to resume from, as the label is fixed by the item.
        b.startGroup({rec.id});
        b.addRecording(RecordingRowText(rec.label, rec.id, rec.title, true), 1, rec,
                       RecordingEntry::Alone, 0);
        vdb::Query& art = b.query("SELECT ArtistName, Instrument FROM RecordingArtists "
                                  "WHERE Label = ?1 AND ID = ?2 ORDER BY Seq");
        art.run({rec.label, rec.id});
        // Declared inside the loop so that each recording starts afresh; after the artist loop it
        // also tells whether there was any artist. Name and instrument are compared together: (A,
        // piano), (A, piano), (A, organ) gives two rows.
        std::optional<std::pair<QString, QString>> artist;
        while (art.next()) {
            const QString name = art.text(0, b.texts());
            const QString instrument = art.text(1, b.texts());
            if (artist && same(artist->first, name) && same(artist->second, instrument))
                continue;
            artist.emplace(name, instrument);
            b.add(LabelArtistRowText(name, instrument), 2, ArtistKeys(name));
        }
        // A recording without artists shows nothing below it.
        if (!works || !artist)
            continue;
        vdb::Query& sel =
            b.query("SELECT s.Composer, s.Title, w.Identifier FROM RecordingSelections s "
                    "LEFT JOIN Works w ON w.Composer = s.Composer AND w.Title = s.Title "
                    "WHERE s.Label = ?1 AND s.ID = ?2 ORDER BY s.WorkSequence");
        sel.run({rec.label, rec.id});
        // A new object for each recording makes its first work bring a composer row even when the
        // previous recording ended with the same composer. These rows follow the whole artist list
        // once, at indents 3 and 4, and are not repeated for each artist.
        ComposerWorkRows rows(b, 3, 1);
        while (sel.next())
            rows.add(sel.text(0, b.texts()), sel.text(1, b.texts()), sel.text(2, b.texts()));
    }
}

} // namespace views
