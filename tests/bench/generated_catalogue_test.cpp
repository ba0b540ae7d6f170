// The generated catalogues the benchmarks and hand trials run on hold rows the program itself
// would write: a collector's actions on them behave as on a real collection.
#include <gtest/gtest.h>

#include "CatalogueGenerator.h"
#include "recordings/RecordingArtistRows.h"
#include "selections/SelectionState.h"
#include "selections/SelectionsDriver.h"
#include "support/OpenCatalogueFixture.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class GeneratedCatalogue : public vtest::OpenCatalogueFixture {};

// Movement times were written at indent 0, below their own work row: the selections dialog
// then showed the movements outside their work, and one Remove took two of them.
TEST_F(GeneratedCatalogue, MovementTimesSitUnderTheirWork) {
    catgen::FillCatalogue(path, catgen::Scale().scaled(0.0005));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM RecordingMvtTimes t JOIN "
                                   "RecordingSelections s USING (Label, ID, WorkSequence) JOIN "
                                   "Movements m ON m.Composer = s.Composer AND m.WorkTitle = "
                                   "s.Title AND m.Sequence = t.MvtSequence WHERE t.Indent <> 2 "
                                   "+ m.Level")),
              QStringList{QStringLiteral("0")});

    const QStringList key =
        query(QStringLiteral("SELECT Label, ID FROM Recordings LIMIT 1")).value(0).split(u',');
    ASSERT_EQ(key.size(), 2);
    FillRecSelectionsArgs(key[0], key[1], QStringLiteral("Generated"), 0, 1);
    SelectionsModel m;
    ASSERT_TRUE(m.Open());
    int movement = -1;
    for (int r = 0; r < m.outSel1.count() && movement < 0; ++r)
        if (m.outSel1.indent(r) >= 3)
            movement = r;
    ASSERT_GT(movement, 0);
    EXPECT_EQ(m.outSel1.indent(movement - 1), 2); // right under its work
    const int rows = m.outSel1.count();
    m.outSel1.setListIndex(movement);
    m.RemoveSelection();
    EXPECT_EQ(m.outSel1.count(), rows - 1);
}

// A recording's artists were numbered from 1: the program numbers them 0..n-1 and gives a new
// artist the count as its position, so adding one to a generated recording met a position
// already taken and was refused as a duplicate.
TEST_F(GeneratedCatalogue, ArtistPositionsRunFromZeroSoANewArtistGoesLast) {
    catgen::FillCatalogue(path, catgen::Scale().scaled(0.002));
    EXPECT_EQ(query(QStringLiteral("SELECT Label, ID FROM RecordingArtists GROUP BY Label, ID "
                                   "HAVING MIN(Seq) <> 0 OR MAX(Seq) <> COUNT(*) - 1")),
              QStringList());
    // Every assignment row names an artist row of its recording at its own position.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT s.Label, s.ID, s.Seq FROM RecordingArtistSelections s WHERE NOT EXISTS "
                  "(SELECT 1 FROM RecordingArtists a WHERE a.Label = s.Label AND a.ID = s.ID "
                  "AND a.Seq = s.Seq AND a.ArtistName = s.ArtistName AND "
                  "a.Instrument = s.Instrument)")),
              QStringList());

    const QStringList key =
        query(QStringLiteral("SELECT Label, ID, COUNT(*) FROM RecordingArtists GROUP BY Label, "
                             "ID ORDER BY Label, ID LIMIT 1"))
            .value(0)
            .split(u',');
    ASSERT_EQ(key.size(), 3);
    ASSERT_NE(key[2], QStringLiteral("0"));
    EXPECT_EQ(AddRecordingArtist(key[0], key[1],
                                 {QStringLiteral("Newcombe, Zara"), QStringLiteral("Theorbo"),
                                  QStringLiteral("Solo")}),
              ArtistRowSave::Saved);
    EXPECT_EQ(query(QStringLiteral("SELECT Seq FROM RecordingArtists WHERE Label = ? AND ID = ? "
                                   "AND ArtistName = ?"),
                    {key[0], key[1], QStringLiteral("Newcombe, Zara")}),
              QStringList{key[2]});
}

} // namespace
