// The header of a recording: how a stored row shows in the boxes, when the boxes count as
// changed, what the write stores, and the years a release may carry.
#include <gtest/gtest.h>

#include "recording_data_catalogue.h"

namespace {

using recording_test::EditAmountText;
using recording_test::EditTimeText;
using recording_test::RecordingCatalogue;
using recording_test::Row;
using recording_test::Separators;

// Takes headers in both directions: writeNew stores box texts as a row, shown reads a row back as
// the texts a plain display has, and changed tells whether given box texts differ from the stored
// row. The texts of an edit come from editTexts and are padded to the masks, so 75 seconds are
// 001:15 there and 1:15 in shown. Both helpers here work on the shared g_tblRecordings and set its
// index themselves, so they can be called in any order.
class RecordingHeaderFields : public RecordingCatalogue {
protected:
    // Writes the boxes as a new row through the write under test.
    void writeNew(const RecordingHeader& boxes) {
        // The caller frames the write: addNew opens the new row, WriteRecordingFields fills it and
        // update stores it.
        g_tblRecordings.setIndex(QStringLiteral("PrimaryKey"));
        g_tblRecordings.addNew();
        WriteRecordingFields(g_tblRecordings, boxes);
        g_tblRecordings.update();
    }
    // Finds the row by label and ID, the two parts of the key. A missing row is reported by an
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    RecordingHeader shown(const char* label, const QByteArray& id) {
        g_tblRecordings.setIndex(QStringLiteral("PrimaryKey"));
        g_tblRecordings.seek(vdb::SeekOp::Equal, {label, QString::fromLatin1(id)});
        EXPECT_FALSE(g_tblRecordings.noMatch());
        return RecordingBoxTexts(g_tblRecordings);
    }
    // The box texts of a header as one line, for comparing whole headers at once.
    static std::string line(const RecordingHeader& h) {
        // Thirteen texts with twelve bars between them. An empty box leaves two bars side by side,
        // so the position in an expected line tells which box a text belongs to.
        return QStringList{h.Label, h.ID,   h.Title, h.Media,   h.NumUnits,  h.Time,    h.SPARS,
                           h.Owned, h.Paid, h.Year,  h.Reissue, h.RateSound, h.RatePerf}
            .join(u'|')
            .toStdString();
    }
};

// Stores raw column values and compares the entire line, so a value that turns up in the wrong box
// fails as well. The row keeps time in seconds, 75 for 1:15 and 60000 for 1000:00, and ratings as
// numbers, 4 for Very Good and 1 for Poor. Zero and Null look alike for time, amount and rating
// but not for units, where 0 shows its digit.
TEST_F(RecordingHeaderFields, AStoredRowShowsInTheBoxes) {
    struct Case {
        const char* what;
        Row fields;
        const char*
            boxes; // Label|ID|Title|Media|Units|Time|SPARS|Owned|Paid|Year|Reissue|Sound|Perf
    };
    const Case cases[] = {
        {"zero time and amount show empty boxes, zero units the digit, a Null year nothing",
         {{"Title", "Goldberg"}, {"NumUnits", 0}, {"TotalTime", 0}, {"Price", vdb::Currency()}},
         "DG|1|Goldberg||0||||||||"},
        {"Nulls everywhere show empty boxes", {}, "DG|1|||||||||||"},
        {"a whole amount gets two decimals, one decimal a zero, time minutes and seconds",
         {{"Price", vdb::Currency::fromCents(2500)}, {"TotalTime", 75}, {"Year", 1990}},
         "DG|1||||1:15|||25.00|1990|||"},
        {"12.5 shows as 12.50",
         {{"Price", vdb::Currency::fromCents(1250)}, {"TotalTime", 60000}},
         "DG|1||||1000:00|||12.50||||"},
        {"12.34 shows as it is",
         {{"Price", vdb::Currency::fromCents(1234)}, {"SPARS", "DDD"}},
         "DG|1|||||DDD||12.34||||"},
        {"a lower-case w shows Want, n for reissue shows No, codes show their rating words",
         {{"Owned?", "w"}, {"Reissue?", "n"}, {"RateSound", 4}, {"RatePerformance", 1}},
         "DG|1||||||Want|||No|Very Good|Poor"},
        {"other letters show empty boxes, rating 0 nothing",
         {{"Owned?", "X"}, {"Reissue?", "W"}, {"RateSound", 0}, {"RatePerformance", 0}},
         "DG|1|||||||||||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses the key DG, 1 again, so the row of the case before has to go first.
        db.execute(QStringLiteral("DELETE FROM Recordings"));
        recording("DG", "1", c.fields);
        EXPECT_EQ(line(shown("DG", "1")), c.boxes);
    }
    db.execute(QStringLiteral("DELETE FROM Recordings"));
    // A currency unit is a ten-thousandth, so 123456 units are 12.3456. The third and fourth
    // decimals are shown, not rounded away to 12.35.
    recording("DG", "1", {{"Price", vdb::Currency::fromUnits(123456)}});
    EXPECT_EQ(shown("DG", "1").Paid, QStringLiteral("12.3456"));

    // The amount follows the first separator and becomes 12,50. The time keeps its colon, although
    // the second separator is a point here.
    Separators comma(QStringLiteral(","), QStringLiteral("."));
    db.execute(QStringLiteral("DELETE FROM Recordings"));
    recording("DG", "1", {{"Price", vdb::Currency::fromCents(1250)}, {"TotalTime", 75}});
    EXPECT_EQ(shown("DG", "1").Paid, QStringLiteral("12,50"));
    EXPECT_EQ(shown("DG", "1").Time, QStringLiteral("1.15"));
}

// Every stored value the write can produce must read as unchanged once the recording is
// shown, and once its edit has begun; a stored "N" or a Null year once made the save question come
// up for a recording nobody had touched.
TEST_F(RecordingHeaderFields, EveryStoredCombinationShownAndEditedIsUnchanged) {
    // Run with both separators, because the amount is written, shown and compared as text that
    // contains them.
    for (const char* sep : {".", ","}) {
        SCOPED_TRACE(sep);
        Separators separators(QString::fromLatin1(sep), QStringLiteral(":"));
        // Read after the separators are set, so the amount below is 0012.50 in the first pass and
        // 0012,50 in the second.
        const QString frac = g_sDecimalSep;
        // Numbers the rows and serves as their ID, so no two share a key. 4 owned texts, 3
        // reissue, 2 years, 3 times, 2 amounts and 2 ratings make 288 rows for each separator.
        int n = 0;
        for (const char* owned : {"", "Yes", "No", "Want"})
            for (const char* reissue : {"", "Yes", "No"})
                for (const char* year : {"", "1990"})
                    for (const QString& time :
                         {EditTimeText(""), QStringLiteral("001:15"), QStringLiteral("1000:00")})
                        for (const QString& paid :
                             {EditAmountText(""), QStringLiteral("0012") + frac + "50"})
                            for (const char* rating : {"", "Excellent"}) {
                                RecordingHeader boxes;
                                boxes.Label = QStringLiteral("DG");
                                boxes.ID = QString::number(++n);
                                boxes.Owned = QString::fromLatin1(owned);
                                boxes.Reissue = QString::fromLatin1(reissue);
                                boxes.Year = QString::fromLatin1(year);
                                boxes.Time = time;
                                boxes.Paid = paid;
                                boxes.RateSound = QString::fromLatin1(rating);
                                boxes.RatePerf = QString::fromLatin1(rating);
                                // These four boxes vary with n instead of by further loops, which
                                // mixes empty and filled texts without adding rows: the medium is
                                // empty in every third row, the SPARS code in every fifth.
                                boxes.Title = n % 2 ? QStringLiteral("Title") : QString();
                                boxes.Media = n % 3 ? QStringLiteral("CD") : QString();
                                boxes.SPARS = n % 5 ? QStringLiteral("DDD") : QString();
                                boxes.NumUnits = n % 2 ? QStringLiteral("2") : QString();
                                writeNew(boxes);
                                const QString id = boxes.ID;
                                // Checked in both forms, since the same 75 seconds stand as 001:15
                                // once the edit has begun and as 1:15 when only shown, and neither
                                // may count as a change.
                                EXPECT_FALSE(changed(editTexts("DG", id), "DG", id))
                                    << line(editTexts("DG", id));
                                const RecordingHeader plain = shown("DG", id.toLatin1());
                                EXPECT_FALSE(changed(plain, "DG", id)) << line(plain);
                            }
        // n starts again at 1 for the other separator, so rows left here would repeat its keys.
        db.execute(QStringLiteral("DELETE FROM Recordings"));
    }
}

// A Null in units, time or a rating settles that column as unchanged without regard to the box, so
// 5 units or 12 minutes entered over such a Null do not count. Rows stored by the write hold 0 in
// these columns instead, and there the box is compared.
TEST_F(RecordingHeaderFields, NullUnitsTimeAndRatingsCountAsUnchangedWhateverTheBoxHolds) {
    // The price is zero and not Null, because an amount box showing 0000.00 on a Null price counts
    // as changed and would hide what the other columns do.
    recording("DG", "1", {{"Price", vdb::Currency()}});
    RecordingHeader boxes = editTexts("DG", "1");
    boxes.NumUnits = QStringLiteral("5");
    boxes.Time = QStringLiteral("012:00");
    boxes.RateSound = QStringLiteral("Good");
    boxes.RatePerf = QStringLiteral("Poor");
    EXPECT_FALSE(changed(boxes, "DG", "1"));
}

// Starts from the unchanged edit texts of one row and alters a single box in each case, so a wrong
// answer points at that box. Case is ignored for label, title, medium, owned, SPARS and the
// performance rating, but it counts for the ID.
TEST_F(RecordingHeaderFields, OneBoxAgainstTheStoredRow) {
    struct Case {
        const char* what;
        // Takes the header by value, so each case alters its own copy and base stays as it is for
        // the next. Only a lambda without captures converts to this plain function pointer.
        RecordingHeader (*edit)(RecordingHeader);
        bool changed;
    };
    // DG "Ab-1": title "Goldberg", medium CD, 2 units, 75 s, DDD, owned Y, 12.50, 1990,
    // reissue N, ratings 4 and 3.
    const Case cases[] = {
        {"nothing", [](RecordingHeader h) { return h; }, false},
        {"label in another case",
         [](RecordingHeader h) {
             h.Label = "dg";
             return h;
         },
         false},
        {"label trimmed away blanks",
         [](RecordingHeader h) {
             h.Label = " DG ";
             return h;
         },
         false},
        {"another label",
         [](RecordingHeader h) {
             h.Label = "EMI";
             return h;
         },
         true},
        // The label takes the Labels row's spelling at the save; the ID is the recording's
        // own, and a correction of its case is saved.
        {"ID in another case",
         [](RecordingHeader h) {
             h.ID = "AB-1";
             return h;
         },
         true},
        {"another ID",
         [](RecordingHeader h) {
             h.ID = "Ab-2";
             return h;
         },
         true},
        {"title in another case",
         [](RecordingHeader h) {
             h.Title = "GOLDBERG";
             return h;
         },
         false},
        {"title cleared",
         [](RecordingHeader h) {
             h.Title = "  ";
             return h;
         },
         true},
        {"medium in another case",
         [](RecordingHeader h) {
             h.Media = "cd";
             return h;
         },
         false},
        {"medium cleared",
         [](RecordingHeader h) {
             h.Media = "";
             return h;
         },
         true},
        {"units emptied",
         [](RecordingHeader h) {
             h.NumUnits = "";
             return h;
         },
         true},
        {"units 3",
         [](RecordingHeader h) {
             h.NumUnits = "3";
             return h;
         },
         true},
        {"time one second more",
         [](RecordingHeader h) {
             // 76 seconds against the stored 75, the smallest step a time can differ by.
             h.Time = "001:16";
             return h;
         },
         true},
        {"time unreadable",
         [](RecordingHeader h) {
             // The unfilled place makes the time unreadable, and that counts as a change although
             // the other digits agree with the stored value.
             h.Time = "0#1:15";
             return h;
         },
         true},
        {"owned in other words' case",
         [](RecordingHeader h) {
             h.Owned = "yES";
             return h;
         },
         false},
        {"owned want",
         [](RecordingHeader h) {
             h.Owned = "Want";
             return h;
         },
         true},
        {"owned cleared",
         [](RecordingHeader h) {
             h.Owned = "";
             return h;
         },
         true},
        {"owned no word",
         [](RecordingHeader h) {
             // Owned needs the whole word: "Ye" is neither completed to "Yes" nor read by its
             // first letter, so it does not match the stored Y.
             h.Owned = "Ye";
             return h;
         },
         true},
        {"SPARS in another case",
         [](RecordingHeader h) {
             h.SPARS = "ddd";
             return h;
         },
         false},
        {"SPARS cleared",
         [](RecordingHeader h) {
             h.SPARS = "";
             return h;
         },
         true},
        {"reissue read by its first letter",
         [](RecordingHeader h) {
             // Here the first letter decides, and the N of "Nope" is the stored one.
             h.Reissue = "Nope";
             return h;
         },
         false},
        {"reissue yes",
         [](RecordingHeader h) {
             h.Reissue = "Yes";
             return h;
         },
         true},
        {"amount a cent more",
         [](RecordingHeader h) {
             h.Paid = "0012.51";
             return h;
         },
         true},
        {"amount untrimmed",
         [](RecordingHeader h) {
             // The blanks are trimmed and the rest is compared as an amount, so the padding zeros
             // make no difference either.
             h.Paid = " 0012.50 ";
             return h;
         },
         false},
        {"amount partly filled",
         [](RecordingHeader h) {
             // Unfilled places make the text no amount at all, so it does not equal the stored
             // 12.50 in spite of its digits.
             h.Paid = "##12.50";
             return h;
         },
         true},
        {"amount emptied to the mask",
         [](RecordingHeader h) {
             // An untouched mask stands for nothing paid, which differs from 12.50; against a
             // stored price of zero such a text would be unchanged.
             h.Paid = "####.##";
             return h;
         },
         true},
        {"amount box empty",
         [](RecordingHeader h) {
             h.Paid = "";
             return h;
         },
         true},
        {"year cleared",
         [](RecordingHeader h) {
             h.Year = " ";
             return h;
         },
         true},
        {"year 1991",
         [](RecordingHeader h) {
             h.Year = "1991";
             return h;
         },
         true},
        {"sound rating Excellent",
         [](RecordingHeader h) {
             h.RateSound = "Excellent";
             return h;
         },
         true},
        {"performance rating in another case",
         [](RecordingHeader h) {
             h.RatePerf = "good";
             return h;
         },
         false},
        {"performance rating cleared",
         [](RecordingHeader h) {
             h.RatePerf = "";
             return h;
         },
         true},
    };
    recording("DG", "Ab-1",
              {{"Title", "Goldberg"},
               {"Media", "CD"},
               {"NumUnits", 2},
               {"TotalTime", 75},
               {"SPARS", "DDD"},
               {"Owned?", "Y"},
               {"Price", vdb::Currency::fromCents(1250)},
               {"Year", 1990},
               {"Reissue?", "N"},
               {"RateSound", 4},
               {"RatePerformance", 3}});
    const RecordingHeader base = editTexts("DG", "Ab-1");
    // The time and amount cases are written against these two padded texts. A base in another form
    // would make their results meaningless, so the test stops here.
    ASSERT_EQ(base.Paid, QStringLiteral("0012.50"));
    ASSERT_EQ(base.Time, QStringLiteral("001:15"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(changed(c.edit(base), "DG", "Ab-1"), c.changed);
    }
}

TEST_F(RecordingHeaderFields, NullsAgainstBoxes) {
    struct Case {
        const char* what;
        const char* title;
        const char* year;
        const char* paid;
        bool changed;
    };
    const Case cases[] = {
        {"empty boxes on Nulls", "", "", "", false},
        {"a title typed into a Null title", "Goldberg", "", "", true},
        {"a year typed into a Null year", "", "1990", "", true},
        {"an amount box showing zero on a Null price", "", "", "0000.00", true},
        {"an emptied amount mask on a Null price", "", "", "####.##", true},
    };
    recording("DG", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built by hand and not from editTexts, so the boxes a case does not name stay empty and
        // its own text alone decides the answer.
        RecordingHeader boxes;
        boxes.Label = QStringLiteral("DG");
        boxes.ID = QStringLiteral("1");
        boxes.Title = QString::fromLatin1(c.title);
        boxes.Year = QString::fromLatin1(c.year);
        boxes.Paid = QString::fromLatin1(c.paid);
        EXPECT_EQ(changed(boxes, "DG", "1"), c.changed);
    }
}

// Follows amounts under a decimal comma through showing, comparing and reading: one row holds
// 12.50, the other a stored zero.
TEST_F(RecordingHeaderFields, AmountsReadWithTheSystemSeparator) {
    Separators comma(QStringLiteral(","), QStringLiteral(":"));
    recording("DG", "1", {{"Price", vdb::Currency::fromCents(1250)}});
    recording("DG", "2", {{"Price", vdb::Currency()}});
    RecordingHeader boxes = editTexts("DG", "1");
    EXPECT_EQ(boxes.Paid, QStringLiteral("0012,50"));
    EXPECT_FALSE(changed(boxes, "DG", "1"));
    boxes.Paid = QStringLiteral("0012,55");
    EXPECT_TRUE(changed(boxes, "DG", "1"));
    RecordingHeader zero = editTexts("DG", "2");
    // Typed zeros, the full mask, a mask one place short and an empty box each mean nothing paid,
    // so they equal the stored zero.
    for (const char* empty : {"0000,00", "####,##", "###,##", ""}) {
        SCOPED_TRACE(empty);
        zero.Paid = QString::fromLatin1(empty);
        EXPECT_FALSE(changed(zero, "DG", "2"));
    }
    // The point is not the separator in force, so the text gives no amount at all, neither 12.50
    // nor 1250.
    EXPECT_EQ(PaidBoxAmount(QStringLiteral("0012.50")), std::nullopt);
    EXPECT_EQ(PaidBoxAmount(QStringLiteral("1234,56")), vdb::Currency::fromCents(123456));
}

// Compares the stored row as a whole, so a column left Null or filled by mistake shows up. Empty
// boxes become 0 or an empty text, and Year alone becomes Null. Blanks around label, ID, title and
// medium are dropped, while the one inside the title stays.
TEST_F(RecordingHeaderFields, TheWriteStoresTrimmedTextsAndNullOnlyForTheYear) {
    RecordingHeader untouched; // a new recording saved with its boxes as New left them
    untouched.Label = QStringLiteral("  DG ");
    untouched.ID = QStringLiteral(" 100 ");
    untouched.Title = QStringLiteral("  Goldberg Variations  ");
    untouched.Media = QStringLiteral(" CD ");
    untouched.Time = EditTimeText("");
    untouched.Paid = EditAmountText("");
    writeNew(untouched);
    EXPECT_EQ(rows("Recordings").join(u'/').toStdString(),
              "Label=DG|ID=100|Title=Goldberg Variations|Media=CD|NumUnits=0|TotalTime=0|SPARS=|"
              "Price=0|Owned?=|Year=<null>|Reissue?=|RateSound=0|RatePerformance=0");

    // The second header has the same label and ID, so the first row must go before it can be
    // added.
    db.execute(QStringLiteral("DELETE FROM Recordings"));
    RecordingHeader typed = untouched;
    typed.NumUnits = QStringLiteral("3");
    // 1000 * 60 + 5 gives the 60005 seconds expected below; a time with four minute digits is
    // stored in full although the mask has room for three.
    typed.Time = QStringLiteral("1000:05");
    typed.SPARS = QStringLiteral("DD "); // the SPARS box is stored as it stands
    typed.Paid = QStringLiteral("1234.56");
    typed.Owned = QStringLiteral("want");
    typed.Year = QStringLiteral(" 2001 ");
    typed.Reissue = QStringLiteral("YES");
    typed.RateSound = QStringLiteral("very good");
    // No rating word, so it is stored as 0 like an empty box, while "very good" above is found in
    // spite of its case and gives 4.
    typed.RatePerf = QStringLiteral("Splendid");
    writeNew(typed);
    EXPECT_EQ(rows("Recordings").join(u'/').toStdString(),
              "Label=DG|ID=100|Title=Goldberg Variations|Media=CD|NumUnits=3|TotalTime=60005|"
              "SPARS=DD |Price=1234.56|Owned?=W|Year=2001|Reissue?=Y|RateSound=4|"
              "RatePerformance=0");
    // Looks the row up through the index that writeNew set, and checks the price as a value:
    // exactly 123456 cents, not merely a text that reads 1234.56.
    g_tblRecordings.seek(vdb::SeekOp::Equal, {"DG", "100"});
    EXPECT_EQ(g_tblRecordings.field(QStringLiteral("Price")).toCurrency(),
              vdb::Currency::fromCents(123456));
}

// The text has to be a whole word of the list, in any case. Blanks are not trimmed here, so " Yes"
// has no code, and neither has the bare letter "Y". The empty result stands for an empty box and
// for an unknown word alike, so a caller who must tell them apart has to look at the text.
TEST_F(RecordingHeaderFields, OwnedBoxCodes) {
    const std::pair<const char*, const char*> cases[] = {{"Yes", "Y"},  {"no", "N"},  {"WANT", "W"},
                                                         {"", ""},      {" Yes", ""}, {"Y", ""},
                                                         {"Wanted", ""}};
    for (const auto& [box, code] : cases)
        EXPECT_EQ(OwnedBoxCode(QString::fromLatin1(box)), QString::fromLatin1(code)) << box;
}

// The range once ended at a fixed year, so every recent release was refused; it follows the
// shell's clock, which the fixture sets to December 2026.
TEST_F(RecordingHeaderFields, TheYearOfReleaseRunsTo1900ToNextYear) {
    EXPECT_EQ(YearReleasedBounds().First, 1900);
    EXPECT_EQ(YearReleasedBounds().Last, 2027);
    EXPECT_EQ(YearReleasedMessage(), QStringLiteral("Year Released must be between 1900 and 2027"));
    // A blank year is accepted, since the column may stay Null. Both ends of the range belong to
    // it, outer blanks are ignored, and 19a0 is refused as a whole, not read as 19.
    const std::pair<const char*, bool> cases[] = {
        {"", true},      {"  ", true},    {"1900", true}, {"2027", true},  {" 2026 ", true},
        {"1899", false}, {"2028", false}, {"0", false},   {"19a0", false}, {"abc", false}};
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(YearReleasedAccepted(QString::fromLatin1(text)), accepted) << text;
    // The first moment of 2031 is enough to move the end to 2032: the range is worked out from the
    // clock at each call, not kept from the checks above.
    shell.setNow(QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(YearReleasedAccepted(QStringLiteral("2032")));
    EXPECT_EQ(YearReleasedMessage(), QStringLiteral("Year Released must be between 1900 and 2032"));
}

} // namespace
