// The texts of the outline rows and the counts, and the recording map's ranges.

#include <gtest/gtest.h>

#include "views/ViewRows.h"
#include "views/ViewsOutline.h"

namespace views_test {

namespace {

using namespace views;

TEST(ViewRowTexts, WorkRowShowsAnIdentifierTheTitleLacks) {
    const struct {
        const char* title;
        const char* identifier;
        const char* text;
    } cases[] = {
        {"Symphony No. 5 Op. 67", "op. 67", "Symphony No. 5 Op. 67"},
        {"Symphony No. 5", "Op. 67", "Symphony No. 5 \\ Op. 67"},
        {"Symphony No. 5", "", "Symphony No. 5"},
        {"Étude", "étude", "Étude"},
        {"Sonate für Klavier", "FUR", "Sonate für Klavier"},
        {"Sonate fur Klavier", "für", "Sonate fur Klavier"},
        {"Sonate für Klavier", "Op. 2", "Sonate für Klavier \\ Op. 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkRowText(c.title, c.identifier), QString::fromUtf8(c.text)) << c.title;
}

TEST(ViewRowTexts, RecordingArtistAndMovementRows) {
    EXPECT_EQ(RecordingRowText("DG", "123", "Nocturnes"), QStringLiteral("DG 123 \\ Nocturnes"));
    EXPECT_EQ(RecordingRowText("DG", "123", ""), QStringLiteral("DG 123"));
    EXPECT_EQ(RecordingRowText("DG", "123", "Nocturnes", true), QStringLiteral("123 \\ Nocturnes"));
    EXPECT_EQ(RecordingRowText("DG", "123", "", true), QStringLiteral("123"));
    EXPECT_EQ(ArtistRowText("Anna", "Violin", true), QStringLiteral("Anna \\ Violin"));
    EXPECT_EQ(ArtistRowText("Anna", "", true), QStringLiteral("Anna"));
    EXPECT_EQ(ArtistRowText("Anna", "Violin", false), QStringLiteral("Anna"));
    EXPECT_EQ(MovementRowText("I", "Allegro", ""), QStringLiteral("I Allegro"));
    EXPECT_EQ(MovementRowText("", "Allegro", "Presto"), QStringLiteral(" Allegro \\ Presto"));
    EXPECT_EQ(IdRowText("K. 1", "Minuet"), QStringLiteral("K. 1 \\ Minuet"));
    EXPECT_EQ(IdRowText("", "Minuet"), QStringLiteral("(No ID) \\ Minuet"));
}

// In the Label views a group's instrument is left out, wherever the word stands and in any case.
TEST(ViewRowTexts, LabelArtistRowsLeaveOutGroupInstruments) {
    const struct {
        const char* instrument;
        const char* text;
    } cases[] = {
        {"Piano", "Anna \\ Piano"}, {"Orchestra", "Anna"},     {"String orchestra", "Anna"},
        {"CHORUS", "Anna"},         {"Wind Ensemble", "Anna"}, {"", "Anna"},
        {"Ensembles", "Anna"},      {"Chor", "Anna \\ Chor"},
    };
    // The match is on part of the text: "Ensembles" is left out because it contains "Ensemble",
    // but "Chor" stays because it is shorter than "Chorus".
    for (const auto& c : cases)
        EXPECT_EQ(LabelArtistRowText("Anna", c.instrument), QString::fromUtf8(c.text))
            << c.instrument;
}

// Zero takes the plural. With one word the plural is that word plus "s" and a space goes after the
// number; with two, the forms are used as given and must bring their own spacing, as " Genre, "
// does.
TEST(ViewRowTexts, CountsTakeThePluralUnlessOne) {
    EXPECT_EQ(CountText(0, "Work"), QStringLiteral("0 Works"));
    EXPECT_EQ(CountText(1, "Work"), QStringLiteral("1 Work"));
    EXPECT_EQ(CountText(2, "Recording Selection"), QStringLiteral("2 Recording Selections"));
    EXPECT_EQ(CountText(1, " Genre, ", " Genres, "), QStringLiteral("1 Genre, "));
    EXPECT_EQ(CountText(0, " Genre, ", " Genres, "), QStringLiteral("0 Genres, "));
}

// A span merged with the same recording covers both rows and those between; a new recording
// starts its own entry; Open finds the first entry holding a row.
TEST(RecordingRowMapTest, SpansMergeOnlyTheSameRecording) {
    // Beginning a span opens an entry at its first row and CloseLastEntry sets its last row, so
    // the two calls go in pairs. The second span differs only in the case of its label and so
    // extends the first: 1-2 and 4-5 become 1-5, which is why row 3 is found.
    RecordingRowMap map;
    map.BeginRecordingSpan("DG", "1", "A", 1, true);
    map.CloseLastEntry(2);
    map.BeginRecordingSpan("dg", "1", "A", 4, true);
    map.CloseLastEntry(5);
    map.BeginRecordingSpan("DG", "2", "", 6, true);
    map.CloseLastEntry(6);
    // Registering a single row starts an entry even when the one before it is the same recording,
    // so row 7, between 6 and 8, belongs to neither.
    map.RegisterRecordingRow("DG", "2", "", 8);
    ASSERT_EQ(map.count(), 3);
    EXPECT_EQ(map.entry(1), (RecordingRowEntry{"DG", "1", "A", 1, 5}));
    EXPECT_EQ(map.entry(2), (RecordingRowEntry{"DG", "2", "", 6, 6}));
    EXPECT_EQ(map.entry(3), (RecordingRowEntry{"DG", "2", "", 8, 8}));
    EXPECT_EQ(map.find(3)->ID, QStringLiteral("1"));
    EXPECT_FALSE(map.find(7).has_value());
    // Entries starting at row 5 or later go, and one reaching across the cut is shortened to the
    // row before it: 1-5 becomes 1-4.
    map.DropRowsFrom(5);
    EXPECT_EQ(map.count(), 1);
    EXPECT_EQ(map.entry(1).LastRow, 4);
}

// The outline refuses a row past its capacity without losing what it holds, and drops its
// last group whole.
TEST(ViewsOutlineTest, CapacityAndRemoveLastGroup) {
    ViewsOutline o(4);
    o.addRow("A", 1, {});
    o.addRow("a1", 2, {});
    // Only this row gets keys of its own, so reading them back from row 2 after the refused add
    // shows that they survived it.
    ViewRowKeys k;
    k.kind = ViewRowKind::Recording;
    k.label = "DG";
    o.addRow("B", 1, k);
    o.addRow("b1", 2, {});
    EXPECT_THROW(o.addRow("b2", 3, {}), ViewsOutlineFull);
    EXPECT_EQ(o.count(), 4);
    // Rows count from 0, and the path joins the texts of the enclosing rows with "|".
    EXPECT_EQ(o.fullPath(3), QStringLiteral("B|b1"));
    EXPECT_EQ(o.keys(2), k);
    EXPECT_EQ(o.groupCount(), 2);
    EXPECT_EQ(o.RemoveLastGroup(), 2);
    EXPECT_EQ(o.count(), 2);
    EXPECT_EQ(o.text(1), QStringLiteral("a1"));
}

// Every row gives back the keys it was added with, field by field, Null kept apart from the
// empty text: keys of each kind of row, and keys naming more texts than any kind uses.
TEST(ViewsOutlineTest, RowsGiveBackTheirKeys) {
    // Fields are filled in the order of the pointer array, and a shorter list leaves the rest at
    // their defaults. The list must not hold more than five texts, since the index is not checked.
    const auto keys = [](ViewRowKind kind, std::initializer_list<QString> fields) {
        ViewRowKeys k;
        k.kind = kind;
        QString* at[] = {&k.composer, &k.work, &k.artist, &k.label, &k.id};
        size_t i = 0;
        for (const QString& f : fields)
            *at[i++] = f;
        return k;
    };
    const QString null;
    const QString empty = QStringLiteral("");
    const ViewRowKeys cases[] = {
        keys(ViewRowKind::Composer, {"Suk"}),
        keys(ViewRowKind::Work, {"Suk", "Serenade"}),
        keys(ViewRowKind::Movement, {"Suk", empty}),
        keys(ViewRowKind::Recording, {null, null, null, "DG", "4711"}),
        keys(ViewRowKind::Artist, {null, null, "Kubelík"}),
        keys(ViewRowKind::LabelGroup, {null, null, null, empty}),
        keys(ViewRowKind::GenreGroup, {}),
        keys(ViewRowKind::Work, {null, "Serenade", null, null, "4711"}),
        keys(ViewRowKind::Recording, {"Suk", "Serenade", "Kubelík", "DG", "4711"}),
        keys(ViewRowKind::Artist, {empty, empty, empty}),
    };
    ViewsOutline o;
    for (const ViewRowKeys& k : cases)
        o.addRow("row", 1, k);
    // Reading starts only after every row is in, so keys that a later row overwrote or shifted
    // would show up here.
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const ViewRowKeys got = o.keys(row);
        const ViewRowKeys& want = cases[row];
        EXPECT_EQ(got, want) << row;
        const QString ViewRowKeys::*fields[] = {&ViewRowKeys::composer, &ViewRowKeys::work,
                                                &ViewRowKeys::artist, &ViewRowKeys::label,
                                                &ViewRowKeys::id};
        // QString's == takes a null and an empty text as equal, so nullness needs a comparison of
        // its own for each field.
        for (const auto f : fields)
            EXPECT_EQ((got.*f).isNull(), (want.*f).isNull()) << row;
    }
    // The row just past the last one yields default keys instead of an error.
    EXPECT_EQ(o.keys(int(std::size(cases))), ViewRowKeys());
}

} // namespace

} // namespace views_test
