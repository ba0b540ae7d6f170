// The selections outline of a recording and the synopsis built beside it: composer rows,
// work texts with identifier, sub-title and time, movement rows, the map from rows to
// selections, the pattern numbers that tie artists to selections, and the upper case of
// names by character codes. A missing work, composer or movement never cuts the outline
// short.
#include <gtest/gtest.h>

#include "artist_data_catalogue.h"
#include "recordings/SelectionsOutline.h"

namespace {

using artist_data_test::ArtistDataCatalogue;

// Fixture with two composers, three works and two movements, each chosen for a different rule of
// the texts. The tests add the recordings themselves, so a recording without selections can be
// tested too.
class SelectionsModel : public ArtistDataCatalogue {
protected:
    void SetUp() override {
        ArtistDataCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        // Bach has a short name, which the synopsis uses: J.S. BACH. Haydn's is empty, so his full
        // name is used there. The outline rows show the full name for both.
        insert("Composers", {{"ComposerName", "Bach"}, {"ShortName", "J.S. Bach"}});
        insert("Composers", {{"ComposerName", "Haydn"}, {"ShortName", ""}});
        insert("Works", {{"Composer", "Bach"}, {"Title", "Mass"}, {"Identifier", "BWV 232"}});
        // The title already contains the identifier, in other letter case. The outline must then
        // not add it again, so the row reads Cantata BWV 140, while Mass gets its BWV 232 added.
        insert("Works",
               {{"Composer", "Bach"}, {"Title", "Cantata BWV 140"}, {"Identifier", "bwv 140"}});
        // A sub-title is shown in quotation marks after the title.
        insert("Works",
               {{"Composer", "Haydn"}, {"Title", "Creation"}, {"Sub-title", "Die Schöpfung"}});
        movement("Bach", "Mass", 1, "I.", "Kyrie");
        movement("Bach", "Mass", 2, "II.", "Gloria");
    }
    void movement(const char* composer, const char* work, int seq, const char* designator,
                  const char* title) {
        insert("Movements", {{"Composer", composer},
                             {"WorkTitle", work},
                             {"Sequence", seq},
                             {"Level", 1},
                             {"Designator", designator},
                             {"Title1", title}});
    }
    // recSeq is the row's place within the selection, and mvtSeq names the movement by its
    // Sequence in Movements. As the two are separate, a test can store a time for a movement that
    // does not exist.
    void movementTime(const char* label, const char* id, int ws, int recSeq, int mvtSeq, int indent,
                      int time) {
        insert("RecordingMvtTimes", {{"Label", label},
                                     {"ID", id},
                                     {"WorkSequence", ws},
                                     {"RecMvtSeq", recSeq},
                                     {"MvtSequence", mvtSeq},
                                     {"Indent", indent},
                                     {"Time", time}});
    }
    // The three selections of the synopsis example, with two movement times on the first.
    void exampleRecording() {
        // 3725 seconds show as 62:05, since minutes are not turned into hours. The second
        // selection is stored without a time and its row shows none; the same goes for the
        // movement with 0 seconds below.
        selection("DG", "100", 1, "Bach", "Mass", 3725);
        selection("DG", "100", 2, "Bach", "Cantata BWV 140");
        selection("DG", "100", 3, "Haydn", "Creation", 100);
        movementTime("DG", "100", 1, 1, 1, 3, 65);
        movementTime("DG", "100", 1, 2, 2, 3, 0);
    }
    // Puts the indent before the text, so one comparison checks level and wording: 1 is a
    // composer, 2 a work and 3 a movement in these recordings.
    static QStringList texts(const SelectionsOutline& o) {
        QStringList out;
        for (const OutlineRow& r : o.rows)
            out << QString::number(r.indent) + u':' + r.text;
        return out;
    }
    // The first and last outline row of each selection, counted from 0.
    static QStringList spans(const SelectionsOutline& o) {
        QStringList out;
        for (const SelectionRowMapEntry& e : o.rowMap)
            out << QString::number(e.firstRow) + u'-' + QString::number(e.lastRow);
        return out;
    }
    // The artists are read first, because their patterns are an input of the outline: they decide
    // the numbers behind the works in the synopsis.
    SelectionsOutline outlineOf(const char* label, const char* id) {
        const ArtistSynopsis a = BuildArtistSynopsis(label, id);
        return LoadSelectionsOutline(label, id, a.patterns);
    }
};

// Anna plays on all three, Bea and Dora on 1 and 2, Carl on 3: Bea and Dora share number 1,
// Carl gets 2, Anna none.
TEST_F(SelectionsModel, TheSynopsisExampleExactly) {
    exampleRecording();
    artist("DG", "100", 0, "anna", "Violin");
    artist("DG", "100", 1, "bea", "Cello", "Solo");
    artist("DG", "100", 2, "carl", "Piano");
    artist("DG", "100", 3, "dora", "Harp");
    // Each pair is an artist's sequence, from 0, and a selection, from 1: {2, 3} puts Carl on the
    // Creation.
    for (const auto& [seq, ws] :
         {std::pair{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {2, 3}, {3, 1}, {3, 2}})
        assign("DG", "100", seq, ws);

    const ArtistSynopsis a = BuildArtistSynopsis("DG", "100");
    // A line with a number has a space after the bracket, a line without one ends at the
    // instrument. Bea's role, Solo, does not appear.
    EXPECT_EQ(a.text, QStringLiteral("ANNA Violin\r\nBEA Cello [1] \r\nCARL Piano [2] \r\n"
                                     "DORA Harp [1] \r\n"));
    EXPECT_EQ(a.artistCount, 4);
    // Four artists make two patterns: Anna plays on everything and adds none, and Bea and Dora
    // share theirs.
    ASSERT_EQ(a.patterns.patternCount(), 2);
    const SelectionsOutline o = LoadSelectionsOutline("DG", "100", a.patterns);
    // The composer is written where he changes, so the Cantata follows the Mass without a name.
    // The numbers are those of the artists' lines: [1] on the first two works for Bea and Dora,
    // [2] on the Creation for Carl.
    EXPECT_EQ(o.selectionSynopsis, QStringLiteral("J.S. BACH Mass, BWV 232 [1]; Cantata BWV 140 "
                                                  "[1]; HAYDN Creation \"Die Schöpfung\" [2]"));
    EXPECT_EQ(SynopsisText(a, o), a.text + QStringLiteral("\r\n") + o.selectionSynopsis);
    // A movement row that shows a time ends with a space, one without a time does not; work rows
    // have no such space.
    EXPECT_EQ(texts(o),
              (QStringList{QStringLiteral("1:Bach"), QStringLiteral("2:Mass, BWV 232 (62:05)"),
                           QStringLiteral("3:I. Kyrie (1:05) "), QStringLiteral("3:II. Gloria"),
                           QStringLiteral("2:Cantata BWV 140"), QStringLiteral("1:Haydn"),
                           QStringLiteral("2:Creation \"Die Schöpfung\" (1:40)")}));
    // The Mass covers its own row 1 and its movements in rows 2 and 3. Rows 0 and 5 are composers
    // and belong to no selection, hence the gap between 4 and 6.
    EXPECT_EQ(spans(o),
              (QStringList{QStringLiteral("1-3"), QStringLiteral("4-4"), QStringLiteral("6-6")}));
    EXPECT_EQ(o.selectionCount(), 3);
}

TEST_F(SelectionsModel, AComposerRowStartsAtEveryChangeOfComposer) {
    selection("DG", "100", 1, "Bach", "Mass");
    // The same composer in other letter case is no change, so no new row starts here. The fourth
    // selection returns to Bach after Haydn and does get one.
    selection("DG", "100", 2, "BACH", "Cantata BWV 140");
    selection("DG", "100", 3, "Haydn", "Creation");
    selection("DG", "100", 4, "Bach", "Mass");
    const SelectionsOutline o = outlineOf("DG", "100");
    QStringList composers;
    for (const OutlineRow& r : o.rows)
        if (r.indent == 1)
            composers << r.text;
    EXPECT_EQ(composers, (QStringList{QStringLiteral("Bach"), QStringLiteral("Haydn"),
                                      QStringLiteral("Bach")}));
    // No artists are stored, so there are no patterns and no numbers behind the works.
    EXPECT_EQ(o.selectionSynopsis,
              QStringLiteral("J.S. BACH Mass, BWV 232; Cantata BWV 140; HAYDN Creation \"Die "
                             "Schöpfung\"; J.S. BACH Mass, BWV 232"));
}

// A selection whose work and composer rows are gone, and movement times whose movements are
// gone: the selection shows from its own texts, the box comes once, and every selection is
// still counted, so a new artist is still assigned to all of them.
TEST_F(SelectionsModel, AMissingWorkComposerOrMovementLeavesTheRestOfTheOutline) {
    exampleRecording();
    db.execute(QStringLiteral("UPDATE RecordingSelections SET Composer = ?, Title = ?, Time = ? "
                              "WHERE WorkSequence = 2"),
               {"Nobody", "Lost Work", 61});
    // Neither the Mass has a movement 9 nor the Creation a movement 7. Both times are left out of
    // the rows, yet the box is expected a single time.
    movementTime("DG", "100", 1, 3, 9, 3, 10);
    movementTime("DG", "100", 3, 1, 7, 3, 10);
    shell.expectExact(QStringLiteral("Serious problems here. Movements record not found \nfor "
                                     "RecMvts record. "));
    const SelectionsOutline o = outlineOf("DG", "100");
    EXPECT_EQ(shell.lastBox().buttons, int(vbOKOnly));
    EXPECT_EQ(shell.lastBox().icon, int(vbNoIcon));
    EXPECT_EQ(texts(o),
              (QStringList{QStringLiteral("1:Bach"), QStringLiteral("2:Mass, BWV 232 (62:05)"),
                           QStringLiteral("3:I. Kyrie (1:05) "), QStringLiteral("3:II. Gloria"),
                           QStringLiteral("1:Nobody"), QStringLiteral("2:Lost Work (1:01)"),
                           QStringLiteral("1:Haydn"),
                           QStringLiteral("2:Creation \"Die Schöpfung\" (1:40)")}));
    EXPECT_EQ(o.selectionCount(), 3);
    // Nobody has no composer row and so no short name; the selection's own text is put in upper
    // case instead.
    EXPECT_EQ(o.selectionSynopsis, QStringLiteral("J.S. BACH Mass, BWV 232; NOBODY Lost Work; "
                                                  "HAYDN Creation \"Die Schöpfung\""));
    // The shared message text must be empty again after the box, or a later message could start
    // with it.
    EXPECT_TRUE(g_sMsg.isEmpty());
}

// An engine error part way through is reported, and what was read before it stays shown.
TEST_F(SelectionsModel, AFailedReadKeepsTheRowsBuiltBeforeIt) {
    exampleRecording();
    // With its table closed, the first look-up of a movement fails. By then the rows of Bach and
    // the Mass are built, and these are the two that stay.
    g_tblMovements.close();
    shell.expect(QStringLiteral("Error number 91"));
    const SelectionsOutline o = outlineOf("DG", "100");
    // This flag tells the caller that the outline was cut short, which the rows alone do not show.
    EXPECT_FALSE(o.complete);
    EXPECT_EQ(texts(o),
              (QStringList{QStringLiteral("1:Bach"), QStringLiteral("2:Mass, BWV 232 (62:05)")}));
    EXPECT_EQ(shell.beeps(), 1);
}

TEST_F(SelectionsModel, ARecordingWithoutSelectionsHasOnlyItsArtistLines) {
    exampleRecording(); // DG 100 sorts before DG 101 and has selections
    artist("DG", "101", 0, "Anna", "Violin");
    assign("DG", "101", 0, 1); // a row of a selection that does not exist
    const ArtistSynopsis a = BuildArtistSynopsis("DG", "101");
    // The selections of DG 100 must not be counted for DG 101, even though they come just before
    // it in the table.
    EXPECT_EQ(a.patterns.selectionCount, 0);
    const SelectionsOutline o = LoadSelectionsOutline("DG", "101", a.patterns);
    EXPECT_TRUE(o.rows.isEmpty());
    EXPECT_EQ(o.selectionCount(), 0);
    // The line break between the two parts is written even when the selections' part is empty, so
    // the text ends with two.
    EXPECT_EQ(SynopsisText(a, o), QStringLiteral("ANNA Violin\r\n\r\n"));
}

// The last artist's rows end the table; rows beyond the last selection are not part of any
// pattern, and an artist with no row at all plays on everything.
TEST_F(SelectionsModel, PatternsAtTheEndOfTheTableAndBeyondTheSelections) {
    for (int ws = 1; ws <= 3; ++ws)
        selection("ZZ", "9", ws, "Haydn", "Creation");
    artist("ZZ", "9", 0, "Anna", "Violin");
    artist("ZZ", "9", 1, "Bea", "Cello");
    artist("ZZ", "9", 2, "Carl", "Piano");
    assign("ZZ", "9", 0, 1);
    // There are three selections, so 7 lies beyond the last and is ignored. Anna's pattern is then
    // the same as Carl's, and both get number 1.
    assign("ZZ", "9", 0, 7);
    assign("ZZ", "9", 2, 1);
    const ArtistSynopsis a = BuildArtistSynopsis("ZZ", "9");
    EXPECT_EQ(a.text, QStringLiteral("ANNA Violin [1] \r\nBEA Cello\r\nCARL Piano [1] \r\n"));
    ASSERT_EQ(a.patterns.patternCount(), 1);
    // A pattern has one entry per selection, in their order: selection 1 yes, 2 and 3 no.
    EXPECT_EQ(a.patterns.rows.first(), (QList<bool>{true, false, false}));
    const SelectionsOutline o = LoadSelectionsOutline("ZZ", "9", a.patterns);
    // The same work three times gives three entries under one composer name, with the number on
    // the first alone.
    EXPECT_EQ(o.selectionSynopsis, QStringLiteral("HAYDN Creation \"Die Schöpfung\" [1]; Creation "
                                                  "\"Die Schöpfung\"; Creation \"Die Schöpfung\""));
}

// The question takes no label or ID, so a single row of any recording turns the answer to true.
TEST_F(SelectionsModel, AnySelectionRowLooksAtTheWholeTable) {
    EXPECT_FALSE(AnySelectionRows());
    selection("ZZ", "9", 1, "Haydn", "Creation");
    EXPECT_TRUE(AnySelectionRows());
}

TEST_F(SelectionsModel, AClickedRowShowsItsSelectionsDetails) {
    // Inserted directly to give the row a location, a year and a venue; the selection after it has
    // none of these.
    insert("RecordingSelections", {{"Label", "DG"},
                                   {"ID", "100"},
                                   {"WorkSequence", 1},
                                   {"Composer", "Bach"},
                                   {"Title", "Mass"},
                                   {"Location", "Leipzig"},
                                   {"YearRecorded", 1999},
                                   {"Venue", 2}});
    selection("DG", "100", 2, "Haydn", "Creation");
    movementTime("DG", "100", 1, 1, 1, 3, 0);
    const SelectionsOutline o = outlineOf("DG", "100");
    struct Case {
        int row;
        const char* location;
        const char* year;
        const char* venue;
    };
    // The rows are 0 Bach, 1 Mass, 2 its movement, 3 Haydn and 4 Creation. A movement row shows
    // the details of its selection, so 1 and 2 agree. Composer rows and row 9, past the end,
    // belong to no selection, and the Creation has no details stored.
    for (const Case& c : {Case{0, "", "", ""},
                          {1, "Leipzig", "1999", "Live"},
                          {2, "Leipzig", "1999", "Live"},
                          {3, "", "", ""},
                          {4, "", "", ""},
                          {9, "", "", ""}}) {
        SCOPED_TRACE(c.row);
        // The result of SelectionAtRow is passed on unchecked, so DetailsOfSelection has to accept
        // the answer for a row without a selection and return empty texts.
        const SelectionDetails d = DetailsOfSelection(o.rowMap, SelectionAtRow(o.rowMap, c.row));
        EXPECT_EQ(d.location, QString::fromUtf8(c.location));
        EXPECT_EQ(d.year, QString::fromUtf8(c.year));
        EXPECT_EQ(d.venue, QString::fromUtf8(c.venue));
    }
}

TEST(SynopsisUpperCase, ByCharacterCodeNotByLocale) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The cases lie on the edges of the ranges. The characters next to a and z stay, and à to þ
    // move down by 32, from U+00E0 to U+00C0 for à. The division sign lies within that range but
    // is no letter, and ß and ÿ lie just outside it. Letters above U+00FF stay as they are, so the
    // ř in Dvořák remains small.
    for (const Case& c : {Case{"abc xyz `{", "ABC XYZ `{"},
                          {"àéö", "ÀÉÖ"},
                          {"øþ", "ØÞ"},
                          {"ß÷ÿ", "ß÷ÿ"},
                          {"Dvořák", "DVOřÁK"},
                          {"ĳ", "ĳ"}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(SynopsisUpperCase(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

} // namespace
