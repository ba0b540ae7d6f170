// The recording sheet: its blocks at their columns, the page checks with their repeated
// headings and continuation lines, the numbers at the foot of a longer sheet, the tidied
// time and amount, and a printer that fails part way.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "artist_data_catalogue.h"
#include "core/Conversions.h"
#include "recordings/RecordingSheet.h"
#include "support/PrintedPages.h"
#include "support/RecordingPrinter.h"

namespace {

using artist_data_test::ArtistDataCatalogue;
using vtest::printedLines;

// A sheet with its header filled in and no artists, selections or note titles; the tests add the
// blocks they need. Time and Paid hold what the entry boxes hold, leading zeros included, so the
// printed lines also show the tidying: 075:30 becomes " 75:30" and 0012.50 becomes 12.50.
RecordingSheet SmallSheet() {
    RecordingSheet s;
    s.header.Label = QStringLiteral("DG");
    s.header.ID = QStringLiteral("4711");
    s.header.Title = QStringLiteral("Late Quartets");
    s.header.Media = QStringLiteral("CD");
    s.header.NumUnits = QStringLiteral("2");
    s.header.Time = QStringLiteral("075:30");
    s.header.SPARS = QStringLiteral("DDD");
    s.header.Year = QStringLiteral("1998");
    s.header.Reissue = QStringLiteral("No");
    s.header.Owned = QStringLiteral("Want");
    s.header.Paid = QStringLiteral("0012.50");
    s.header.RateSound = QStringLiteral("Very Good");
    s.header.RatePerf = QStringLiteral("Excellent");
    return s;
}

// What SmallSheet prints before any block. The number before a colon is the column, a star marks
// bold and a caret a centred line. The time stands at 39, one column left of its heading, because
// of its leading space. EachBlockAtItsColumns replaces the entry at index 3, the line of values,
// so the order of these entries matters.
const QStringList kHeaderLines{
    QStringLiteral("*^DG 4711"),
    QStringLiteral("*^Late Quartets"),
    QStringLiteral("_21:Medium  _32:Units  _40:Time  _48:SPARS  _58:Year  _66:Re?  _73:Own  "
                   "_82:Paid  _92:Sound  _104:Performance"),
    QStringLiteral("21:CD  34:2  39: 75:30  49:DDD  58:1998  66:No  74:Want  82:12.50  "
                   "92:Very Good  104:Excellent"),
};

TEST(SheetValues, TimeAndAmountPrintTidied) {
    // Both separators are globals shared with other tests, so they are set before the first
    // conversion.
    g_sTimeSep = QStringLiteral(":");
    g_sDecimalSep = QStringLiteral(".");
    // Leading zeros go, however many the mask had. Two-digit minutes get one space in front, to
    // the width of three digits, while a single digit gets none: 075:30 gives " 75:30" but 005:30
    // gives "5:30".
    const std::pair<const char*, const char*> times[] = {
        {"005:30", "5:30"},
        {"075:30", " 75:30"},
        {"123:45", "123:45"},
        {"0005:30", "5:30"},
        {"63:20", " 63:20"},
        {"000:05", "0:05"},
        // an untouched new time, either empty mask and a typed zero print nothing
        {"000:00", ""},
        {"###:##", ""},
        {"##:##", ""},
        {"00:00", ""},
        {"", ""},
    };
    for (const auto& [box, printed] : times)
        EXPECT_EQ(SheetTimeText(QLatin1String(box)), QLatin1String(printed)) << box;
    // Amounts are padded to two digits before the separator, so 0001.50 gives " 1.50" and 0123.45
    // stays three digits wide. A zero amount prints nothing, yet 0000.50 keeps one zero and gives
    // " 0.50".
    const std::pair<const char*, const char*> amounts[] = {
        {"0001.50", " 1.50"}, {"0012.50", "12.50"}, {"0123.45", "123.45"},
        {"1.50", " 1.50"},    {"0000.50", " 0.50"}, {"0000.00", ""},
        {"####.##", ""},      {"###.##", ""},       {"", ""},
    };
    for (const auto& [box, printed] : amounts)
        EXPECT_EQ(SheetAmountText(QLatin1String(box)), QLatin1String(printed)) << box;

    // The separator is read at the time of the call: with a comma set, both a value and an empty
    // mask written with a comma must be recognised.
    g_sDecimalSep = QStringLiteral(",");
    EXPECT_EQ(SheetAmountText(QStringLiteral("0012,50")), QStringLiteral("12,50"));
    EXPECT_EQ(SheetAmountText(QStringLiteral("####,##")), QString());
    // The global outlives this test, so the point is put back for whatever runs next.
    g_sDecimalSep = QStringLiteral(".");
}

// Each test gets a new fixture object and with it a new printer, so the counts of pages and
// documents start afresh.
class Sheet : public ArtistDataCatalogue {
protected:
    void SetUp() override {
        ArtistDataCatalogue::SetUp();
        g_sTimeSep = QStringLiteral(":");
        g_sDecimalSep = QStringLiteral(".");
        // A font and size different from the sheet's own Arial 10, so a test can tell whether
        // printing put the printer's font back.
        printer.setFontName(QStringLiteral("Courier New"));
        printer.setFontSize(12);
    }
    RecordingPrinter printer;
};

TEST_F(Sheet, ARecordingWithoutRowsIsTheHeadingAndTheHeaderOnOnePage) {
    RecordingSheet s = SmallSheet();
    s.selections = {{QString(), 1}}; // an outline of one empty row prints no block
    PrintRecordingSheet(printer, s);
    EXPECT_EQ(printedLines(printer), kHeaderLines);
    EXPECT_EQ(printer.pagesOf(), 1);
    EXPECT_EQ(printer.documentsEnded(), 1);
    EXPECT_EQ(printer.fontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(printer.fontSize(), 12);
    // The font is checked item by item, because the printer itself is back on Courier New by now.
    // Items without text are passed over.
    for (const RecordingPrinter::Item& i : printer.items()) {
        if (!i.text.isEmpty()) {
            EXPECT_EQ(i.fontName, QStringLiteral("Arial")) << i.text.toStdString();
            EXPECT_EQ(i.fontSize, 10) << i.text.toStdString();
        }
    }
}

TEST_F(Sheet, EachBlockAtItsColumns) {
    RecordingSheet s = SmallSheet();
    // With empty masks in Time and Paid, columns 39 and 82 drop out of the line of values, while
    // their headings are still printed.
    s.header.Time = QStringLiteral("###:##");
    s.header.Paid = QStringLiteral("####.##");
    s.artists = {{"Anna Berg", "Violin", "Solo"}, {"Bea Carl", "Cello", ""}};
    // The number is the outline level, and each level moves the text five columns to the right:
    // 22, 27 and 32 for levels 1, 2 and 3.
    s.selections = {{"Beethoven", 1},
                    {"Quartet 13 (45:10)", 2},
                    {"I. Adagio", 3},
                    {"Haydn", 1},
                    {"Quartet 1", 2}};
    s.noteTitles = {"Booklet", "Review"};
    PrintRecordingSheet(printer, s);
    QStringList expected = kHeaderLines;
    expected[3] = QStringLiteral("21:CD  34:2  49:DDD  58:1998  66:No  74:Want  92:Very Good  "
                                 "104:Excellent");
    // An empty field leaves no entry at its column: Bea Carl has no role, so her line ends at
    // column 64.
    expected += QStringList{"*20:ARTISTS",
                            "_22:Artist  _64:Instrument  _85:Role",
                            "22:Anna Berg  64:Violin  85:Solo",
                            "22:Bea Carl  64:Cello",
                            "*20:SELECTIONS",
                            "22:Beethoven",
                            "27:Quartet 13 (45:10)",
                            "32:I. Adagio",
                            "22:Haydn",
                            "27:Quartet 1",
                            "*20:NOTE TITLES",
                            "22:Booklet",
                            "22:Review"};
    EXPECT_EQ(printedLines(printer), expected);
    // Each top-level row has an empty line above it.
    const QStringList all = vtest::pageLines(printer);
    // pageLines keeps the empty lines that printedLines leaves out. A text that is not found gives
    // -1, and the assertion below stops the test before that could be used as an index.
    const auto at = all.indexOf(QStringLiteral("22:Haydn"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(all.at(at - 1), QString());
    EXPECT_EQ(printer.pagesOf(), 1);
}

// A title wider than the page cannot be centred: it starts at the left edge, so its
// beginning is on the paper (centring it would have put the start off the page).
TEST_F(Sheet, ATitleWiderThanThePageStartsAtItsLeftEdge) {
    RecordingSheet s = SmallSheet();
    // 18 characters and 182 more make a title of 200, too wide for one line at the sheet's font
    // size.
    s.header.Title = QStringLiteral("Brahms Symphonies ") + QString(182, u'x');
    PrintRecordingSheet(printer, s);
    int titles = 0;
    for (const RecordingPrinter::Item& i : printer.items()) {
        if (i.text == s.header.Title) {
            ++titles;
            EXPECT_EQ(i.x, 0) << "page " << i.page;
        } else if (i.text == QStringLiteral("DG 4711")) {
            EXPECT_GT(i.x, 0); // a heading that fits stays centred
        }
    }
    // The title belongs to the repeated heading, so it is drawn once per page.
    EXPECT_EQ(titles, printer.pagesOf());
}

// The page of each item, and whether a page's last printed line is its number.
QStringList footers(const RecordingPrinter& p) {
    // Collects the last printed line of each page, counting pages from 1. Every page must have at
    // least one printed line, as back() needs a list that is not empty.
    QStringList out;
    for (int page = 1; page <= p.pagesOf(); ++page)
        out.append(printedLines(p, page).back());
    return out;
}

TEST_F(Sheet, BreaksRepeatTheHeadingAndNumberEveryPage) {
    RecordingSheet s = SmallSheet();
    for (int n = 1; n <= 60; ++n)
        s.artists.append({QStringLiteral("Artist %1").arg(n), "Violin", "Ens"});
    // Every third row is a top-level one, so the first row of the outline is at level 2. The cast
    // is there because braces refuse to narrow an int whose value is known only at run time.
    for (int n = 1; n <= 60; ++n)
        s.selections.append({QStringLiteral("Row %1").arg(n), int16_t(n % 3 ? 2 : 1)});
    s.noteTitles = {"Booklet"};
    PrintRecordingSheet(printer, s);
    const int pages = printer.pagesOf();
    // Three pages mean at least two breaks, which leaves room for one inside the artists and one
    // inside the selections.
    ASSERT_GE(pages, 3);
    QStringList numbers;
    // Once there is a second page the first one is numbered too, whereas a sheet of one page
    // prints no number at all.
    for (int n = 1; n <= pages; ++n)
        numbers.append(QStringLiteral("^Page %1").arg(n));
    EXPECT_EQ(footers(printer), numbers);

    // Inside the artists: the heading bold, the continuation one point smaller.
    const QStringList second = printedLines(printer, 2);
    ASSERT_GE(second.size(), 4);
    EXPECT_EQ(second.mid(0, 3),
              (QStringList{"*^DG 4711", "*^Late Quartets", "*20:ARTISTS (Continued)"}));
    // The printed lines show weight and column but not the size, so that has to be read from the
    // items.
    for (const RecordingPrinter::Item& i : printer.onPage(2))
        if (i.text == QStringLiteral("ARTISTS (Continued)")) {
            EXPECT_EQ(i.fontSize, 9);
        }
    // Inside the selections: the heading in regular weight.
    bool sawSelectionBreak = false;
    // Which page breaks inside the selections depends on how many lines fit, so the pages after
    // the first are searched. The expected line has a space before SELECTIONS that the artists'
    // line does not have.
    for (int n = 2; n <= pages; ++n) {
        const QStringList lines = printedLines(printer, n);
        if (lines.size() > 2 && lines.at(2) == QStringLiteral("*20: SELECTIONS (Continued)")) {
            EXPECT_EQ(lines.mid(0, 2), (QStringList{"^DG 4711", "^Late Quartets"}));
            sawSelectionBreak = true;
        }
    }
    // Without this the loop would also pass if no page had broken inside the selections.
    EXPECT_TRUE(sawSelectionBreak);
    EXPECT_EQ(printer.fontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(printer.fontSize(), 12);
    EXPECT_FALSE(printer.fontBold());
}

// A page filled by the last selection: the next page opens with the heading and straight
// away the NOTE TITLES block, no continuation line.
TEST_F(Sheet, ABreakJustBeforeTheNoteTitlesHasNoContinuationLine) {
    bool found = false;
    // The number of rows that exactly fills page 1 depends on the line heights, so it is searched
    // for. Each attempt prints on its own printer, which keeps its pages apart from those of the
    // attempt before.
    for (int rows = 30; rows <= 70 && !found; ++rows) {
        RecordingPrinter p;
        RecordingSheet s = SmallSheet();
        for (int n = 1; n <= rows; ++n)
            s.selections.append({QStringLiteral("Row %1").arg(n), 2});
        s.noteTitles = {"Booklet"};
        PrintRecordingSheet(p, s);
        const QStringList second = printedLines(p, 2);
        if (p.pagesOf() == 2 && second.size() >= 3 &&
            second.at(2) == QStringLiteral("*20:NOTE TITLES")) {
            found = true;
            // The whole page is compared, so a stray continuation line anywhere on it would fail.
            // The heading is in regular weight, as after a break inside the selections.
            EXPECT_EQ(second, (QStringList{"^DG 4711", "^Late Quartets", "*20:NOTE TITLES",
                                           "22:Booklet", "^Page 2"}));
            EXPECT_EQ(printedLines(p, 1).back(), QStringLiteral("^Page 1"));
        }
    }
    EXPECT_TRUE(found);
}

// A printer failing on the second page used to leave the sheet's document open with the
// sheet's font on the printer.
TEST_F(Sheet, AFailurePartWayDropsTheDocumentAndPutsTheFontBack) {
    RecordingSheet s = SmallSheet();
    // 80 artists do not fit on one page, so the printer does reach the page it is told to fail on.
    for (int n = 1; n <= 80; ++n)
        s.artists.append({QStringLiteral("Artist %1").arg(n), "Violin", ""});
    printer.setFontBold(false);
    printer.failOnPage(2);
    shell.expect(QStringLiteral("Error number"));
    // PrintRecording is the entry that turns a failure into a message box and a false result. The
    // document is then aborted and not ended, and the busy state is over.
    EXPECT_FALSE(PrintRecording(printer, s));
    EXPECT_EQ(printer.documentsAborted(), 1);
    EXPECT_EQ(printer.documentsEnded(), 0);
    EXPECT_EQ(printer.fontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(printer.fontSize(), 12);
    EXPECT_FALSE(printer.fontBold());
    EXPECT_GE(shell.beeps(), 1);
    EXPECT_FALSE(shell.isBusy());

    // Pages count from 1, so 0 turns the failure off. The same printer then prints a complete
    // sheet, which shows that nothing of the dropped document is left on it.
    printer.failOnPage(0);
    EXPECT_TRUE(PrintRecording(printer, SmallSheet()));
    EXPECT_EQ(printer.documentsEnded(), 1);
}

TEST_F(Sheet, TheCataloguesRecordingOnThreePagesOfAPdf) {
    insert("Composers", {{"ComposerName", "Bach"}});
    insert("Works", {{"Composer", "Bach"}, {"Title", "Cantata"}});
    // The total is in seconds, 75 * 60 + 30 = 4530, and the price in cents; they come out as 75:30
    // and 12.50.
    insert("Recordings", {{"Label", "DG"},
                          {"ID", "4711"},
                          {"Title", "Cantatas"},
                          {"Media", "CD"},
                          {"TotalTime", 4530},
                          {"Price", vdb::Currency::fromCents(1250)}});
    for (int n = 0; n < 45; ++n)
        artist("DG", "4711", n, QStringLiteral("Artist %1").arg(n).toUtf8().constData(), "Violin");
    for (int n = 1; n <= 40; ++n)
        selection("DG", "4711", n, "Bach", "Cantata", 60 * n);
    // Titles padded to two digits, Note 01 to Note 20, sort the same as text and as numbers.
    for (int n = 1; n <= 20; ++n)
        insert("RecordingNotes", {{"Label", "DG"},
                                  {"ID", "4711"},
                                  {"Title", QStringLiteral("Note %1").arg(n, 2, 10, QChar(u'0'))},
                                  {"Notes", "text"}});
    const RecordingSheet sheet = LoadRecordingSheet("DG", "4711");
    ASSERT_EQ(sheet.artists.size(), 45);
    ASSERT_EQ(sheet.noteTitles.size(), 20);
    EXPECT_EQ(sheet.header.Time, QStringLiteral("75:30"));

    // The directory is declared before the printer, so it is removed after the printer has been
    // destroyed.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
    vtest::PageCountingPrinter pdf(file);
    PrintRecordingSheet(pdf, sheet);
    ASSERT_TRUE(QFile::exists(file));
    // The page count is read back from the finished file and must agree with what the printer
    // counted while printing.
    const int pages = vtest::PdfPages(file);
    EXPECT_EQ(pages, pdf.pages);
    ASSERT_GE(pages, 3);
    for (int n = 1; n <= pages; ++n) {
        const QString text = vtest::PdfPageText(file, n);
        EXPECT_TRUE(text.contains(QStringLiteral("DG 4711"))) << n;
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(n))) << n;
        // This holds while each break falls inside a block. A break just before the NOTE TITLES
        // block prints no continuation line, so other row counts above could make this check fail.
        if (n > 1) {
            EXPECT_TRUE(text.contains(QStringLiteral("(Continued)"))) << n;
        }
    }
    const QString first = vtest::PdfPageText(file, 1);
    EXPECT_TRUE(first.contains(QStringLiteral(" 75:30")));
    EXPECT_TRUE(first.contains(QStringLiteral("12.50")));
}

} // namespace
