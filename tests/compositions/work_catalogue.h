#pragma once
// A catalogue around one work, Brahms's fourth symphony: its header row, movements, notes and
// score, and the recordings that hold it between other works, each selection with movement
// times and artist assignments whose values tell where each row came from. Another work of the
// composer and one of another composer sit beside it and must never change.

#include <QString>
#include <QStringList>

#include "compositions/WorkDelete.h"
#include "compositions/WorkSave.h"
#include "support/OpenCatalogueFixture.h"

namespace vtest {

inline QString q(const char* s) {
    return QString::fromUtf8(s);
}

class WorkCatalogue : public OpenCatalogueFixture {
protected:
    const QString C = q("Brahms");
    const QString T = q("Symphony 4");
    const WorkKey work{C, T};

    // The six tables that repeat a work's key, and the other two the delete changes.
    static QStringList workTables() {
        return {q("Works"),
                q("Movements"),
                q("WorkNotes"),
                q("WorkScore"),
                q("RecordingSelections"),
                q("RecordingArtistSelections"),
                q("RecordingMvtTimes")};
    }
    QStringList everything() {
        QStringList out;
        for (const QString& t : workTables())
            for (const QString& r : rows(t))
                out << t + u':' + r;
        return out;
    }

    void workRow(const QString& c, const QString& t, vdb::Value sub = vdb::Value(),
                 vdb::Value start = vdb::Value(), vdb::Value end = vdb::Value(),
                 vdb::Value published = vdb::Value(), vdb::Value genre = vdb::Value()) {
        insert(q("Works"), {{"Composer", c},
                            {"Title", t},
                            {"Sub-title", sub},
                            {"Identifier", vdb::Value()},
                            {"Genre", genre},
                            {"Key", vdb::Value()},
                            {"ComposeStart", start},
                            {"ComposeEnd", end},
                            {"PublishedYear", published}});
    }
    // The work's own rows, with movements that begin at `firstSequence`.
    void workChildren(const QString& c, const QString& t, int firstSequence = 1) {
        for (int s = firstSequence; s < firstSequence + 3; ++s)
            insert(q("Movements"), {{"Composer", c},
                                    {"WorkTitle", t},
                                    {"Sequence", s},
                                    {"Level", 1},
                                    {"Title1", QStringLiteral("Mvt %1").arg(s)}});
        for (const char* n : {"Premiere", "Sketches"})
            insert(q("WorkNotes"),
                   {{"Composer", c}, {"WorkTitle", t}, {"Title", n}, {"Notes", "text"}});
        for (const char* i : {"Flute", "Violin"})
            insert(q("WorkScore"),
                   {{"Composer", c}, {"WorkTitle", t}, {"Instrument", i}, {"Role", "Ensemble"}});
    }

    // A recording whose selections are the given works in order ("W" the shown work, written
    // in the given letter case; anything else a work of Mozart's). Selection n carries the
    // time 1000*rec + n, two movement times of that times ten plus 1 and 2, and an assignment
    // of artist "A<n>" (Seq 0) on every selection and of "B" (Seq 1) on the odd ones.
    void recording(const char* label, const char* id, int rec, const QStringList& works,
                   const QString& wComposer = QString(), const QString& wTitle = QString()) {
        for (int n = 1; n <= works.size(); ++n) {
            const bool w = works[n - 1] == u'W';
            const QString c = w ? (wComposer.isEmpty() ? C : wComposer) : q("Mozart");
            const QString t = w ? (wTitle.isEmpty() ? T : wTitle) : works[n - 1];
            const int time = 1000 * rec + n;
            insert(q("RecordingSelections"), {{"Label", label},
                                              {"ID", id},
                                              {"WorkSequence", n},
                                              {"Composer", c},
                                              {"Title", t},
                                              {"Time", time}});
            for (int k = 1; k <= 2; ++k)
                insert(q("RecordingMvtTimes"), {{"Label", label},
                                                {"ID", id},
                                                {"WorkSequence", n},
                                                {"RecMvtSeq", k},
                                                {"MvtSequence", k},
                                                {"Indent", 3},
                                                {"Time", time * 10 + k}});
            assignment(label, id, 0, n, QStringLiteral("A%1").arg(n), c, t);
            if (n % 2 == 1)
                assignment(label, id, 1, n, q("B"), c, t);
        }
    }
    void assignment(const char* label, const char* id, int seq, int ws, const QString& artist,
                    const QString& c, const QString& t) {
        insert(q("RecordingArtistSelections"), {{"Label", label},
                                                {"ID", id},
                                                {"Seq", seq},
                                                {"WorkSequence", ws},
                                                {"ArtistName", artist},
                                                {"Instrument", "Piano"},
                                                {"Composer", c},
                                                {"Title", t}});
    }

    // A recording's selections as "n:time", its movement times as "n:time" and its
    // assignments as "seq:n:artist:title", each in key order.
    QStringList selections(const char* label, const char* id) {
        return query(q("SELECT WorkSequence, Time FROM RecordingSelections WHERE Label = ? AND "
                       "ID = ? ORDER BY WorkSequence"),
                     {label, id});
    }
    QStringList times(const char* label, const char* id) {
        return query(q("SELECT WorkSequence, Time FROM RecordingMvtTimes WHERE Label = ? AND "
                       "ID = ? ORDER BY WorkSequence, RecMvtSeq"),
                     {label, id});
    }
    QStringList assignments(const char* label, const char* id) {
        return query(q("SELECT Seq, WorkSequence, ArtistName, Title FROM "
                       "RecordingArtistSelections WHERE Label = ? AND ID = ? ORDER BY "
                       "WorkSequence, Seq"),
                     {label, id});
    }

    // Rows of the tables that carry the work's key under this key (letter case and accents
    // ignored, or with exactSpelling only the rows spelt exactly so).
    int rowsOfKey(const QString& c, const QString& t, bool exactSpelling = false) {
        const QString collate = exactSpelling ? QStringLiteral(" COLLATE BINARY") : QString();
        int n = 0;
        for (const auto& [table, title] : {std::pair{"Works", "Title"},
                                           {"Movements", "WorkTitle"},
                                           {"WorkNotes", "WorkTitle"},
                                           {"WorkScore", "WorkTitle"},
                                           {"RecordingSelections", "Title"},
                                           {"RecordingArtistSelections", "Title"}})
            n += query(QStringLiteral("SELECT 1 FROM \"%1\" WHERE Composer = ?%3 AND \"%2\" = ?%3")
                           .arg(q(table), q(title), collate),
                       {c, t})
                     .size();
        return n;
    }

    // Every recording numbers its selections 1..k, and every movement time and assignment
    // names a selection that is there.
    void expectSound() {
        EXPECT_TRUE(query(q("SELECT Label, ID FROM RecordingSelections GROUP BY Label, ID "
                            "HAVING min(WorkSequence) <> 1 OR max(WorkSequence) <> Count(*)"))
                        .isEmpty());
        for (const char* t : {"RecordingMvtTimes", "RecordingArtistSelections"})
            EXPECT_TRUE(query(QStringLiteral("SELECT * FROM %1 AS t WHERE NOT EXISTS (SELECT 1 "
                                             "FROM RecordingSelections AS s WHERE s.Label = "
                                             "t.Label AND s.ID = t.ID AND s.WorkSequence = "
                                             "t.WorkSequence)")
                                  .arg(q(t)))
                            .isEmpty())
                << t;
    }
};

} // namespace vtest
