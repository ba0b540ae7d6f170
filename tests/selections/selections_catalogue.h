/*
 * Fills an open catalogue with a small fixed set of works, movements, one recording and its
 * artists, and checks the stored rows after a test has changed them. SetUp inserts selections
 * before assignments, because an assignment copies its composer and title from the stored
 * selection. It also points the shared DialogArgs at the seeded recording. Several queries filter
 * or group by WorkSequence alone, so they rely on only one recording having selections.
 */
#pragma once
// The selections tests' catalogue: a recording DG 410 of three selections (Brahms, Dvorak,
// BRAHMS in that order, the first two with movement times) and two artists assigned to each,
// over a few works and movements, with helpers to put rows in and read the outlines back.

#include <functional>

#include "selections/SelectionState.h"
#include "support/OpenCatalogueFixture.h"

namespace selections_test {

inline QString q(const char* s) {
    return QString::fromUtf8(s);
}

// A shell that answers every box harmlessly and keeps the texts, for runs whose boxes depend
// on where an injected failure strikes.
class KeepingShell : public ScriptedShell {
public:
    // Needs no expectation set beforehand: the text is kept first, then the answer is derived from
    // the buttons offered.
    int messageBox(const QString& text, int buttons, int, const QString&) override {
        boxes << text;
        return harmlessAnswer(buttons);
    }
    QStringList boxes;
};

class Selections : public vtest::OpenCatalogueFixture {
protected:
    void SetUp() override {
        OpenCatalogueFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before anything is inserted.
        if (HasFatalFailure())
            return;
        // Four movements with the designators I, II, III and IIII, all titled alike, so only the
        // designator tells them apart.
        work("Brahms", "Symphony 4", "Op. 98", "Symphony");
        for (int s = 1; s <= 4; ++s)
            movement("Brahms", "Symphony 4", s, 1, QStringLiteral("I").repeated(s), q("Mvt"));
        // This genre is a default-constructed value, while "Lieder" below gets an empty string, so
        // works without a named genre come in both forms.
        work("Brahms", "Serenade", "", vdb::Value());
        movement("Brahms", "Serenade", 1, 1, q("I"), q("Allegro"));
        movement("Brahms", "Serenade", 2, 2, q("a"), q(""), q("Trio"));
        movement("Brahms", "Serenade", 3, 1, q(""), q(""), q("Finale"));
        work("Brahms", "Lieder", "", "");
        movement("Brahms", "Lieder", 1, 1, q("No.1\\a"), q("Song"));
        movement("Brahms", "Lieder", 2, 2, q("x"), q("Verse"));
        // A work without movements.
        work("Brahms", "Zigeunerlieder", "Op. 103", "Zyklus");
        work("Dvorak", "Symphony 9", "", "Symphony");
        movement("Dvorak", "Symphony 9", 1, 1, q("I"), q("Adagio"));
        movement("Dvorak", "Symphony 9", 2, 1, q("II"), q("Largo"));

        insert(q("Recordings"), {{"Label", "DG"}, {"ID", "410"}, {"TotalTime", 0}});
        // Under one heading row per composer these make twelve outline rows: Brahms 0 to 5, Dvorak
        // 6 to 9 and BRAHMS 10 to 11. Tests address rows by these numbers, so another selection or
        // movement time here shifts them.
        selection(1, "Brahms", "Symphony 4", 754);
        selection(2, "Dvorak", "Symphony 9", 0);
        selection(3, "BRAHMS", "Serenade", 0);
        // The movements add up to 1000 seconds while the selection stores 754 (12:34), so a test
        // can tell a summed time from the stored one.
        for (int k = 1; k <= 4; ++k)
            time(1, k, k, 3, 100 * k);
        // These rows exist with a time of zero, which differs from having no row: the movements
        // belong to the selection but show no time.
        time(2, 1, 1, 3, 0);
        time(2, 2, 2, 3, 0);
        for (int a = 0; a < 2; ++a) {
            insert(q("RecordingArtists"), {{"Label", "DG"},
                                           {"ID", "410"},
                                           {"Seq", a},
                                           {"ArtistName", a ? "Kleiber" : "Wiener"},
                                           {"Instrument", a ? "Conductor" : "Orchestra"}});
            for (int w = 1; w <= 3; ++w)
                assignment(a, w);
        }
        // DialogArgs outlives a single test, so it is cleared before the recording's key is put
        // in.
        DialogArgs = DialogArgsBlock{};
        DialogArgs.Text1 = q("DG");
        DialogArgs.Text2 = q("410");
    }

    void work(const char* c, const char* t, const char* identifier, vdb::Value genre) {
        insert(q("Works"),
               {{"Composer", c}, {"Title", t}, {"Identifier", identifier}, {"Genre", genre}});
    }
    void movement(const char* c, const char* t, int seq, int level, const QString& des,
                  const QString& t1, const QString& t2 = QString()) {
        insert(q("Movements"), {{"Composer", c},
                                {"WorkTitle", t},
                                {"Sequence", seq},
                                {"Level", level},
                                {"Designator", des},
                                {"Title1", t1},
                                {"Title2", t2}});
    }
    void selection(int ws, const char* c, const char* t, int seconds) {
        insert(q("RecordingSelections"), {{"Label", "DG"},
                                          {"ID", "410"},
                                          {"WorkSequence", ws},
                                          {"Composer", c},
                                          {"Title", t},
                                          {"Time", seconds}});
    }
    // The rec argument is the place within the recorded selection and mvt the movement's own
    // number in the work. The seed keeps them equal; they part once a movement is left out or
    // moved.
    void time(int ws, int rec, int mvt, int indent, int seconds) {
        insert(q("RecordingMvtTimes"), {{"Label", "DG"},
                                        {"ID", "410"},
                                        {"WorkSequence", ws},
                                        {"RecMvtSeq", rec},
                                        {"MvtSequence", mvt},
                                        {"Indent", indent},
                                        {"Time", seconds}});
    }
    void assignment(int seq, int ws) {
        // A result row comes back as one string with commas between its columns, here
        // "BRAHMS,Serenade" for selection 3. Splitting it works only while neither composer nor
        // title contains a comma. The selection has to be stored already, otherwise the copies are
        // blank.
        const QStringList sel = query(q("SELECT Composer, Title FROM RecordingSelections WHERE "
                                        "WorkSequence = ?"),
                                      {ws});
        const QStringList ct = sel.value(0).split(u',');
        insert(q("RecordingArtistSelections"), {{"Label", "DG"},
                                                {"ID", "410"},
                                                {"Seq", seq},
                                                {"WorkSequence", ws},
                                                {"ArtistName", seq ? "Kleiber" : "Wiener"},
                                                {"Instrument", seq ? "Conductor" : "Orchestra"},
                                                {"Composer", ct.value(0)},
                                                {"Title", ct.value(1)}});
    }

    // outSel1 as "indent:text" lines.
    static QStringList rowsOf(const ui::OutlineModel& o) {
        QStringList out;
        // The row text is put in last, so a percent sign followed by a digit in a title is not
        // taken for a placeholder.
        for (int r = 0; r < o.count(); ++r)
            out << QStringLiteral("%1:%2").arg(o.indent(r)).arg(o.text(r));
        return out;
    }
    // The stored structure: "ws:Title" and "ws.rec=mvt" lines in key order.
    QStringList structure() {
        // Selection lines carry the comma that query puts between columns, as in "1,Symphony 4";
        // the time lines are joined in SQL, as in "1.2=2". The seed gives three of the first and
        // six of the second.
        QStringList out = query(q("SELECT WorkSequence, Title FROM RecordingSelections ORDER BY "
                                  "WorkSequence"));
        for (const QString& r :
             query(q("SELECT WorkSequence || '.' || RecMvtSeq || '=' || MvtSequence FROM "
                     "RecordingMvtTimes ORDER BY WorkSequence, RecMvtSeq")))
            out << r;
        return out;
    }
    // After every save: numbers without gaps, and every movement-time and assignment row
    // naming an existing selection and movement, its copies matching the selection.
    void expectSound() {
        const QStringList ws = query(q("SELECT WorkSequence FROM RecordingSelections ORDER BY "
                                       "WorkSequence"));
        for (int i = 0; i < ws.size(); ++i)
            EXPECT_EQ(ws[i].toInt(), i + 1);
        // The left joins keep a time row whose selection or movement is missing, and its
        // m.Sequence is then null, so one count covers both cases.
        EXPECT_EQ(query(q("SELECT COUNT(*) FROM RecordingMvtTimes t LEFT JOIN "
                          "RecordingSelections s USING (Label, ID, WorkSequence) LEFT JOIN "
                          "Movements m ON m.Composer = s.Composer AND m.WorkTitle = s.Title AND "
                          "m.Sequence = t.MvtSequence WHERE m.Sequence IS NULL")),
                  QStringList{q("0")});
        // For distinct numbers starting at 1 the count equals the highest one only without gaps:
        // 1, 2, 4 gives 3 against 4.
        EXPECT_EQ(query(q("SELECT COUNT(*) FROM (SELECT WorkSequence, COUNT(*) n, "
                          "MAX(RecMvtSeq) mx FROM RecordingMvtTimes GROUP BY WorkSequence) "
                          "WHERE n <> mx")),
                  QStringList{q("0")});
        // The null test is needed for an assignment without a selection, since comparing with null
        // is never true in SQL.
        EXPECT_EQ(query(q("SELECT COUNT(*) FROM RecordingArtistSelections a LEFT JOIN "
                          "RecordingSelections s USING (Label, ID, WorkSequence) WHERE "
                          "s.Title IS NULL OR s.Title <> a.Title OR s.Composer <> a.Composer")),
                  QStringList{q("0")});
        // Expects both seeded artists on every selection, including those a test has added, so it
        // does not suit a test that assigns fewer.
        EXPECT_EQ(query(q("SELECT COUNT(*) FROM RecordingSelections s WHERE (SELECT COUNT(*) "
                          "FROM RecordingArtistSelections a WHERE a.WorkSequence = "
                          "s.WorkSequence) <> 2")),
                  QStringList{q("0")});
    }

    // Back to the catalogue as seeded, for the next case of a table.
    void reseed() {
        // These are the tables SetUp fills; a table added to the seed has to be added here, or its
        // rows are inserted a second time.
        for (const char* table :
             {"Works", "Movements", "Recordings", "RecordingSelections", "RecordingMvtTimes",
              "RecordingArtists", "RecordingArtistSelections"})
            db.execute(q("DELETE FROM ") + q(table));
        // A virtual call, so a derived fixture's SetUp runs in full. Whatever it inserts into
        // tables not emptied above has to tolerate rows that are already there.
        SetUp();
    }

public:
    // Chooses the works row whose own text is text (the first one) and selects it.
    bool choose(SelectionsModel& m, const QString& composer, const QString& text,
                const QString& genre = q("All")) {
        // The outline is loaded again only when composer or genre differs from the model's texts.
        // A test that sets those texts itself without loading would search the old outline.
        if (m.ComposerText != composer || m.GenreText != genre) {
            m.ComposerText = composer;
            m.GenreText = genre;
            m.LoadWorksOutline();
        }
        for (int r = 0; r < m.outWorks.count(); ++r)
            if (m.outWorks.text(r) == text) {
                // InsertSelection takes no row argument, so the list index has to be set first.
                m.outWorks.setListIndex(r);
                return m.InsertSelection();
            }
        // Records a failure without ending the test; the caller goes on with false.
        ADD_FAILURE() << "no works row " << text.toStdString();
        return false;
    }
    // Compares whole texts and returns the topmost match, so a title selected twice yields its
    // upper row. The -1 for no match has to be checked before it is used as an index.
    int rowOf(const SelectionsModel& m, const QString& text) {
        for (int r = 0; r < m.outSel1.count(); ++r)
            if (m.outSel1.text(r) == text)
                return r;
        return -1;
    }
};

} // namespace selections_test
