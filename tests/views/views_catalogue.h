/*
 * Fills the freshly opened catalogue with one fixed set of rows before each test, through small
 * helpers that each insert into one table. The rows refer to each other by repeated texts and
 * numbers, such as label and ID or composer and title, so a change to one row must be carried to
 * those that name it. A test then builds a view with the engine and compares the outline and the
 * row map as plain strings.
 */
#pragma once
// The small catalogue every Views test lays out, and helpers that build a view and read the
// outline back as "indent:text" lines.

#include <QString>
#include <QStringList>

#include "support/OpenCatalogueFixture.h"
#include "views/ViewsEngine.h"
#include "views/ViewsOutline.h"

namespace views_test {

using vdb::Value;
using vtest::Row;

class ViewsCatalogue : public vtest::OpenCatalogueFixture {
protected:
    void SetUp() override {
        OpenCatalogueFixture::SetUp();
        // The base may have stopped before the tables were open, so nothing is inserted after a
        // fatal failure.
        if (HasFatalFailure())
            return;
        fill();
    }

    // Composer and title are plain texts because every work has them; the other fields are Values
    // so that a row can leave them Null.
    void work(const char* composer, const char* title, Value identifier, Value genre, Value key,
              Value start, Value end, Value published) {
        insert("Works", {{"Composer", composer},
                         {"Title", title},
                         {"Identifier", identifier},
                         {"Genre", genre},
                         {"Key", key},
                         {"ComposeStart", start},
                         {"ComposeEnd", end},
                         {"PublishedYear", published}});
    }
    // The composer is fixed, so movements can be given to Bach's works only.
    void movement(const char* title, int seq, int level, Value designator, const char* title1,
                  Value title2) {
        insert("Movements", {{"Composer", "Bach"},
                             {"WorkTitle", title},
                             {"Sequence", seq},
                             {"Level", level},
                             {"Designator", designator},
                             {"Title1", title1},
                             {"Title2", title2}});
    }
    void recording(const char* label, const char* id, Value title) {
        insert("Recordings", {{"Label", label}, {"ID", id}, {"Title", title}});
    }
    // The title is that of the work, not of the recording; seq is the work's place on the
    // recording.
    void selection(const char* label, const char* id, int seq, const char* composer,
                   const char* title) {
        insert("RecordingSelections", {{"Label", label},
                                       {"ID", id},
                                       {"WorkSequence", seq},
                                       {"Composer", composer},
                                       {"Title", title}});
    }
    // Every artist gets the role Solo, orchestras and choruses too.
    void artist(const char* label, const char* id, int seq, const char* name,
                const char* instrument) {
        insert("RecordingArtists", {{"Label", label},
                                    {"ID", id},
                                    {"Seq", seq},
                                    {"ArtistName", name},
                                    {"Instrument", instrument},
                                    {"Role", "Solo"}});
    }
    // Joins an artist row to a selection of the same recording: seq repeats the artist's Seq,
    // workSeq the selection's WorkSequence. Name, instrument, composer and title are stored again
    // and must agree with those two rows.
    void plays(const char* label, const char* id, int seq, int workSeq, const char* name,
               const char* instrument, const char* composer, const char* title) {
        insert("RecordingArtistSelections", {{"Label", label},
                                             {"ID", id},
                                             {"Seq", seq},
                                             {"WorkSequence", workSeq},
                                             {"ArtistName", name},
                                             {"Instrument", instrument},
                                             {"Composer", composer},
                                             {"Title", title}});
    }
    void scores(const char* composer, const char* title, const char* instrument, const char* role) {
        insert("WorkScore", {{"Composer", composer},
                             {"WorkTitle", title},
                             {"Instrument", instrument},
                             {"Role", role}});
    }

    void fill() {
        for (const char* c : {"Bach", "Mozart"})
            insert("Composers", {{"ComposerName", c}});
        // A default-constructed Value is the Null passed for missing fields.
        const Value null;
        // Identifiers inside the title in another case, outside it, empty and Null; genres
        // and keys Null, empty, in two cases and the key "X"; years missing.
        work("Bach", "Cantata BWV 140", "bwv 140", "Cantata", "E-flat major", 1731, 1731, null);
        work("Bach", "Mass in B minor", "BWV 232", "Mass", "B minor", 1733, 1749, 1845);
        // Has a published year but no composing years; 1731 is also the year the cantata was
        // composed, so the two year fields can be told apart.
        work("Bach", "Partita 2", "", "", "", null, null, 1731);
        // The only recording that names this work is the missing DG 999.
        work("Bach", "Suite 1", null, null, null, null, null, null);
        work("Bach", "Toccata", "BWV 565", "mass", "X", 1704, null, null);
        // Shares the genre text Mass with Bach's B minor Mass. With Toccata's "mass" the genre has
        // three works when case is ignored and two when it counts.
        work("Mozart", "Requiem", "K. 626", "Mass", "D minor", 1791, 1791, 1800);
        // Composers holds Mozart with a capital, so this work belongs to him only where names are
        // compared without regard to case.
        work("mozart", "Sonata", null, "Sonata", null, 1778, null, null);
        // Three levels, a missing designator.
        movement("Mass in B minor", 1, 1, "I", "Kyrie", "");
        movement("Mass in B minor", 2, 2, "a", "Kyrie eleison", "Chorus");
        movement("Mass in B minor", 3, 3, null, "Christe", null);
        // Goes from level 3 straight back to level 1, with no row at level 2 between.
        movement("Mass in B minor", 4, 1, "II", "Gloria", null);

        // DG 100 holds one work twice; DG 200 has no title and two composers and is the last
        // recording of one work and the first of the next; Philips 300 has no artists.
        recording("DG", "100", "Bach Cantatas");
        recording("DG", "200", null);
        // The leading zero matters: as a text the ID is 050, as a number it would be 50.
        recording("Philips", "050", "Partita");
        recording("Philips", "300", "Requiem");
        selection("DG", "100", 1, "Bach", "Cantata BWV 140");
        selection("DG", "100", 2, "Bach", "Cantata BWV 140");
        selection("DG", "100", 3, "Bach", "Mass in B minor");
        selection("DG", "200", 1, "Bach", "Mass in B minor");
        selection("DG", "200", 2, "Mozart", "Requiem");
        // By title, Partita 2 is the next recorded Bach work after the Mass. The Mass is on DG 100
        // and DG 200, Partita 2 on DG 200 and Philips 050, so DG 200 ends one group and begins the
        // next.
        selection("DG", "200", 3, "Bach", "Partita 2");
        selection("Philips", "050", 1, "Bach", "Partita 2");
        // Works has no row for this title, although the recording itself exists.
        selection("Philips", "050", 2, "Bach", "Lost Work");
        selection("Philips", "300", 1, "Mozart", "Requiem");
        selection("Philips", "300", 2, "Bach", "Toccata");
        // Anna plays two instruments on DG 100; the group instruments in three spellings.
        artist("DG", "100", 1, "Anna", "Violin");
        artist("DG", "100", 2, "Anna", "Viola");
        artist("DG", "100", 3, "Berlin Phil", "Orchestra");
        artist("DG", "200", 1, "Cantus", "Chamber Chorus");
        artist("DG", "200", 2, "Duo", "ensemble");
        artist("DG", "200", 3, "Anna", "Violin");
        artist("Philips", "050", 1, "Anna", "Violin");
        plays("DG", "100", 1, 1, "Anna", "Violin", "Bach", "Cantata BWV 140");
        // One artist row can serve several selections: Seq stays 1 while the work's place moves to
        // 2.
        plays("DG", "100", 1, 2, "Anna", "Violin", "Bach", "Cantata BWV 140");
        // The viola is tied to the first cantata entry only, so the second has just the violin.
        plays("DG", "100", 2, 1, "Anna", "Viola", "Bach", "Cantata BWV 140");
        plays("DG", "100", 3, 3, "Berlin Phil", "Orchestra", "Bach", "Mass in B minor");
        plays("DG", "200", 1, 1, "Cantus", "Chamber Chorus", "Bach", "Mass in B minor");
        plays("DG", "200", 2, 2, "Duo", "ensemble", "Mozart", "Requiem");
        plays("DG", "200", 3, 1, "Anna", "Violin", "Bach", "Mass in B minor");
        plays("DG", "200", 3, 2, "Anna", "Violin", "Mozart", "Requiem");
        // Some selections get no player: Partita 2 on DG 200, Lost Work on Philips 050 and both
        // works on Philips 300.
        plays("Philips", "050", 1, 1, "Anna", "Violin", "Bach", "Partita 2");
        // A work that scores the violin in two roles.
        scores("Bach", "Cantata BWV 140", "Violin", "Solo");
        scores("Bach", "Cantata BWV 140", "Violin", "Ensemble member");
        // The role here is Ensemble, above it is Ensemble member: the texts share a beginning but
        // are not equal.
        scores("Mozart", "Requiem", "Violin", "Ensemble");
        // Orphans: rows of a recording that is missing, and of a work that is missing.
        selection("DG", "999", 1, "Bach", "Suite 1");
        // Anna plays on three existing recordings, DG 100, DG 200 and Philips 050; a query that
        // does not check Recordings would find this fourth one.
        artist("DG", "999", 1, "Anna", "Violin");
        plays("DG", "999", 1, 1, "Anna", "Violin", "Bach", "Suite 1");
        // Matches the Lost Work selection on Philips 050, so that title has a score and a
        // recording but no work row.
        scores("Bach", "Lost Work", "Violin", "Solo");
    }

    // The outline as "indent:text" lines.
    static QStringList lines(const views::ViewsOutline& o) {
        // An entry "200" at indent 1 reads "1:200", so one string comparison checks both nesting
        // and text.
        QStringList out;
        for (int i = 0; i < o.count(); ++i)
            out << QString::number(o.indent(i)) + u':' + o.text(i);
        return out;
    }
    // The map as "Label ID Title first-last" lines.
    static QStringList entries(const views::RecordingRowMap& m) {
        QStringList out;
        // The three texts go in with one arg call, so a percent sign in a label cannot take the
        // place of the ID or title. An empty title leaves two spaces: "DG 200  2-5".
        for (const views::RecordingRowEntry& e : m.entries())
            out << QStringLiteral("%1 %2 %3 %4-%5")
                       .arg(e.Label, e.ID, e.Title)
                       .arg(e.FirstRow)
                       .arg(e.LastRow);
        return out;
    }

    // The engine was given outline when it was constructed, so the view is read from there after
    // the call; the return value is the engine's own result.
    views::ViewBuildResult build(const QString& category, const QString& item, const QString& path,
                                 bool more = false) {
        return engine.BuildView(db, category, item, path, more);
    }

    // Must stay declared ahead of engine: members are constructed in this order and destroyed in
    // reverse, and engine is constructed from outline.
    views::ViewsOutline outline;
    views::ViewsEngine engine{outline};
};

} // namespace views_test
