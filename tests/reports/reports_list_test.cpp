/*
 * Runs the reports on a small catalogue and compares the pages they print, piece by piece, with
 * the expected columns and texts. A test inserts rows, calls a report with a RecordingPrinter,
 * then reads the pages back: pageLines keeps the empty lines, printedLines leaves them out, so the
 * body starts at index 3 after title, date and captions. Beyond the layout, the tests cover page
 * breaks, filters, totals and failures. They also check that a report puts back the printer's font
 * and orientation and leaves the shared table handle where it stood.
 */
#include <gtest/gtest.h>

#include "core/CatalogueTables.h"
#include "reports/ListReports.h"
#include "reports/ReportPages.h"
#include "reports/ReportTestSupport.h"

namespace {

using vtest::pageLines;
using vtest::printedLines;
using vtest::Row;

class Reports : public vtest::ReportsFixture {};

// The text must be a valid amount, as the parse result is dereferenced without a check.
vdb::Currency money(const char* text) {
    return *vdb::Currency::parse(QString::fromLatin1(text));
}

TEST_F(Reports, TitlesPrintEachRecordingAtItsColumnsAndCountThem) {
    recording("DG", "001", {{"Title", "Title 1"}, {"Media", "CD"}});
    // No medium here: the piece at column 58 is left out, and the title still starts at 68.
    recording("DG", "002",
              {{"Title", "A title far longer than any column could hold, printed whole"}});
    recording("EMI", "7", {{"Media", "LP"}});
    PrintRecordingTitles(printer);

    EXPECT_EQ(
        printedLines(printer),
        (QStringList{"^Varneth: Recording Titles Report", "^12-21-2026",
                     "_10:Label  _42:ID  _58:Medium  _68:Title", "10:DG  42:001  58:CD  68:Title 1",
                     "10:DG  42:002  68:A title far longer than any column could hold, "
                     "printed whole",
                     "10:EMI  42:7  58:LP", "20:3 Total Recordings", "^Page 1"}));
    EXPECT_EQ(printer.documentsEnded(), 1);
    EXPECT_EQ(printer.items().front().fontName, "Courier New"); // the first line, before Arial
    EXPECT_EQ(printer.items().back().fontName, "Arial");
    EXPECT_EQ(printer.items().back().fontSize, 10);
    // The report switched to Arial for its body, so the old name here shows that the font was put
    // back at the end.
    EXPECT_EQ(printer.fontName(), "Courier New");
}

// The heading of each kind of report: the empty line above the title, the date's leading
// zero and the underline of the captions.
TEST_F(Reports, EachReportHasItsHeading) {
    // A month below 10 is needed to see the padding: the recording reports print " 3-05-2026", the
    // persons lists "03-05-2026".
    shell.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    struct Case {
        const char* name;
        void (*print)(platform::Printer&);
        QStringList head; // the lines up to the captions, empty ones included
    };
    // The persons lists have one empty line above the title where the others have two, and the
    // captions of the statistics are not underlined.
    const QList<Case> cases{
        {"stats",
         PrintRecordingStats,
         {"", "", "^Varneth: Recording Statistics", "^ 3-05-2026", "", "",
          "10:Media  30:Recordings  51:Price", ""}},
        {"titles",
         PrintRecordingTitles,
         {"", "", "^Varneth: Recording Titles Report", "^ 3-05-2026", "", "",
          "_10:Label  _42:ID  _58:Medium  _68:Title"}},
        {"sound",
         PrintRecordingsBySound,
         {"", "", "^Varneth: Recordings by Sound Rating", "^ 3-05-2026", "", "",
          "_10:Label/ID  _47:Title  _112:Performance"}},
        {"performance",
         PrintRecordingsByPerformance,
         {"", "", "^Varneth: Recordings by Performance Rating", "^ 3-05-2026", "", "",
          "_10:Label/ID  _47:Title  _112:Sound"}},
        {"artists",
         PrintArtistsList,
         {"", "^Varneth: Artists List", "^03-05-2026", "", "",
          "_5:Name  _50:Birth Place  _81:Born  _95:Died  _109:Nationality"}},
        {"composers",
         PrintComposersList,
         {"", "^Varneth: Composers List", "^03-05-2026", "", "",
          "_5:Name  _50:Birth Place  _81:Born  _95:Died  _109:Nationality"}},
    };
    for (const Case& c : cases) {
        RecordingPrinter p;
        c.print(p);
        // The heads differ in length, from 6 to 8 lines, so the comparison stops at the end of the
        // expected one.
        EXPECT_EQ(pageLines(p).mid(0, c.head.size()), c.head) << c.name;
        EXPECT_EQ(p.documentsEnded(), 1) << c.name;
    }
}

TEST_F(Reports, ListLinePlacesEveryColumn) {
    recording("DG", "001",
              {{"Title", "Title"},
               {"Media", "CD"},
               {"NumUnits", 1},
               {"TotalTime", 425},
               {"Year", 1990},
               {"SPARS", "DDD"},
               {"Owned?", "Y"},
               {"Reissue?", "N"},
               {"Price", money("12.5")},
               {"RateSound", 3},
               {"RatePerformance", 5}});
    // An ID of 17 characters is cut to 15 and a title of 70 to 63, which keeps both clear of the
    // next column.
    recording("DG", "ABCDEFGHIJKLMNOPQ",
              {{"Title", QString(70, u'T')},
               {"NumUnits", 12},
               {"TotalTime", 4500},
               {"Price", money("12")}});
    // Times are minutes and seconds with no hours: 425 gives 7:05 and 7500 gives 125:00.
    recording("DG", "003", {{"NumUnits", 120}, {"TotalTime", 7500}, {"Price", money("5.5")}});
    // Zero time, price and year print nothing, but the number of units prints as 0 even when it
    // was never given.
    recording("DG", "004", {{"TotalTime", 0}, {"Price", money("0")}, {"Year", 0}});
    recording("DG", "005", {{"Price", money("1234.56")}, {"Title", QString(63, u'x')}});
    recording("EMI", "1", {{"Price", money("123.4")}});
    PrintAllRecordings(printer);

    const QStringList lines = printedLines(printer);
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[2], "_10:Label/ID(s)  _30:Title  _100:Media  _112:#  _118:Time  _125:Year  "
                        "_131:SPARS  _140:Own  _146:Re  _153:Price  _160:Sound  _173:Performance");
    // Numbers are aligned on the right by moving their start: units 1, 12 and 120 begin at 112,
    // 111 and 110, and prices from 5.50 to 1234.56 begin at 153 down to 150. The label gets a line
    // of its own once per group, and its recordings follow in ID order, digits before letters.
    EXPECT_EQ(lines.mid(3, 8),
              (QStringList{"10:DG",
                           "14:001  30:Title  100:CD  112:1  118:7:05  125:1990  134:DDD  142:Y  "
                           "147:N  152:12.50  160:Good  173:Excellent",
                           "14:003  110:120  116:125:00  153:5.50", "14:004  112:0",
                           "14:005  30:" + QString(63, u'x') + "  112:0  150:1234.56",
                           "14:ABCDEFGHIJKLMNO  30:" + QString(63, u'T') +
                               "  111:12  117:75:00  "
                               "152:12.00",
                           "10:EMI", "14:1  112:0  151:123.40"}));
    EXPECT_EQ(lines[11], "20:6 Total Recordings");
}

TEST_F(Reports, ListTurnsToLandscapeAndPutsTheOrientationBack) {
    recording("DG", "001");
    // Both starts are tried because a report that simply went back to portrait would pass with the
    // first one alone.
    for (const auto start :
         {platform::PrintOrientation::Portrait, platform::PrintOrientation::Landscape}) {
        RecordingPrinter p(12240, 15840); // letter
        p.setOrientation(start);
        PrintAllRecordings(p);
        EXPECT_EQ(p.orientation(), start);
        // Printed across the long side, whose turned height ends the page at 0.85.
        EXPECT_FLOAT_EQ(g_fBottomRatio, 0.85f);
        const RecordingPrinter::Item title = p.items()[2];
        EXPECT_EQ(title.text, "Varneth: List of All Recordings");
        // The title has 31 characters of 90 units each, so x is 0.9 * (15840 - 2790) / 2 = 5872.5.
        // The width 15840 is the long side, which proves the page was already turned when the
        // title was placed.
        EXPECT_NEAR(title.x, 0.9 * (15840 - 31 * 90) / 2, 0.01);
    }
    // The same paper upright is 15840 high, which selects the larger ratio; the ratio is shared
    // state and is set anew by the next report.
    RecordingPrinter p(12240, 15840);
    PrintRecordingTitles(p);
    EXPECT_EQ(p.orientation(), platform::PrintOrientation::Portrait);
    EXPECT_FLOAT_EQ(g_fBottomRatio, 0.89f);
}

TEST_F(Reports, PageEndsAtItsShareOfTheHeight) {
    recordings("DG", 80);
    struct Case {
        double height;
        float ratio;
    };
    // The two heights sit on either side of the limit: above 13000 the page may fill to 0.89 of
    // its height, at 13000 or below to 0.85.
    for (const Case c : {Case{13001, 0.89f}, Case{13000, 0.85f}}) {
        RecordingPrinter p(11520, c.height);
        PrintRecordingTitles(p);
        EXPECT_FLOAT_EQ(g_fBottomRatio, c.ratio);
        for (const RecordingPrinter::Item& i : p.items()) {
            if (i.text.startsWith("DG")) {
                // Each row is printed only while the page is not yet full.
                EXPECT_LE(i.y - 240, c.height * c.ratio) << i.text.toStdString();
            }
        }
        EXPECT_EQ(p.pagesOf(), 2);
    }
}

TEST_F(Reports, LastPageIsNumberedOnlyWhenNotFull) {
    // 47 rows end the total line past the page end; 46 leave room for the footer.
    for (const int rows : {46, 47}) {
        // The numbering starts again at 001, so the rows of the previous round have to go first.
        db.execute("DELETE FROM Recordings");
        recordings("DG", rows);
        RecordingPrinter p;
        PrintRecordingTitles(p);
        // With 47 rows no second page is started for the footer; it is simply left out.
        EXPECT_EQ(p.pagesOf(), 1) << rows;
        EXPECT_EQ(printedLines(p).contains("^Page 1"), rows == 46) << rows;
    }
}

TEST_F(Reports, LabelRunningOntoANewPageIsContinued) {
    // A landscape page holds the label line and 38 recordings, so the break falls inside A, and
    // 039 opens the second page.
    recordings("A", 60);
    recordings("B", 3);
    PrintAllRecordings(printer);
    const QStringList second = printedLines(printer, 2);
    ASSERT_GE(second.size(), 5);
    EXPECT_EQ(second[0], "^Varneth: List of All Recordings");
    EXPECT_EQ(second[3], "10:A (continued)");
    EXPECT_TRUE(second[4].startsWith("14:039")) << second[4].toStdString();
    EXPECT_EQ(printedLines(printer, 1).last(), "^Page 1");
    // B starts in the middle of the second page and gets its plain label once, with no
    // continuation.
    EXPECT_EQ(second.count("10:B"), 1);
}

TEST_F(Reports, BreakWhereANewLabelBeginsHasNoContinuation) {
    recordings("A", 38); // exactly fills the first landscape page
    recordings("B", 2);
    PrintAllRecordings(printer);
    const QStringList first = printedLines(printer, 1);
    // The last line of the page is the footer, so the last recording is the one before it.
    EXPECT_TRUE(first[first.size() - 2].startsWith("14:038")) << first.join('\n').toStdString();
    const QStringList second = printedLines(printer, 2);
    ASSERT_GE(second.size(), 4);
    // The label changes exactly at the break, so the new label is printed plainly; a check made
    // before reading the next row would wrongly announce "A (continued)".
    EXPECT_EQ(second[3], "10:B");
    EXPECT_FALSE(second.join('\n').contains("continued"));
}

TEST_F(Reports, FilteredListTakesOnlyTheCheckedCodes) {
    recording("DG", "1", {{"Owned?", "Y"}});
    recording("DG", "2", {{"Owned?", "N"}});
    recording("DG", "3", {{"Owned?", "W"}});
    recording("DG", "4");
    // The flags stand for owned, not owned and wanted, with -1 for checked and 0 for clear.
    // Recording 4 has no code and is missing from the result.
    PrintRecordingsListFiltered(printer, -1, 0, -1);
    const QStringList lines = printedLines(printer);
    EXPECT_EQ(lines[0], "^Varneth Recordings List: Owned, Wanted");
    EXPECT_EQ(lines.mid(3, 4), (QStringList{"10:DG", "14:1  112:0  142:Y", "14:3  112:0  142:W",
                                            "20:2 Total Recordings"}));
    EXPECT_EQ(printer.orientation(), platform::PrintOrientation::Portrait);

    struct Case {
        int16_t owned, notOwned, wanted;
        const char* title;
        QStringList ids;
    };
    const QList<Case> cases{{-1, 0, 0, "Varneth Recordings List: Owned", {"1"}},
                            {0, -1, 0, "Varneth Recordings List: NotOwned", {"2"}},
                            {0, 0, -1, "Varneth Recordings List: Wanted", {"3"}},
                            {-1, -1, 0, "Varneth Recordings List: Owned, NotOwned", {"1", "2"}},
                            {0, -1, -1, "Varneth Recordings List: NotOwned, Wanted", {"2", "3"}}};
    for (const Case& c : cases) {
        RecordingPrinter p;
        PrintRecordingsListFiltered(p, c.owned, c.notOwned, c.wanted);
        QStringList ids;
        for (const QString& l : printedLines(p))
            if (l.startsWith("14:"))
                ids.append(l.mid(3).section(' ', 0, 0));
        // The title of the full list names the checked codes in a fixed order, joined by commas.
        EXPECT_EQ(p.items()[2].text, c.title);
        EXPECT_EQ(ids, c.ids) << c.title;

        RecordingPrinter t;
        // The titles report keeps one title whatever the filter, so its total line is what shows
        // that the filter was applied.
        PrintRecordingTitlesFiltered(t, c.owned, c.notOwned, c.wanted);
        EXPECT_EQ(printedLines(t)[0], "^Varneth: Recording Titles Report");
        EXPECT_EQ(printedLines(t).filter("Total Recordings"),
                  QStringList{QStringLiteral("20:%1 Total Recordings").arg(c.ids.size())});
    }
}

// No recordings at all: a report still produces a complete document with its heading.
TEST_F(Reports, EmptyReportsPrintTheHeadingAndAZeroCount) {
    PrintRecordingsListFiltered(printer, -1, 0, 0);
    QStringList lines = printedLines(printer);
    EXPECT_EQ(lines.mid(3), (QStringList{"20:0 Total Recordings", "^Page 1"}));
    RecordingPrinter t;
    PrintRecordingsBySound(t);
    EXPECT_EQ(printedLines(t).mid(3), (QStringList{"47:0 Total Recordings", "^Page 1"}));
    RecordingPrinter a;
    PrintArtistsList(a);
    // The persons lists have no total line, so the footer follows the captions directly.
    EXPECT_EQ(printedLines(a).mid(3), (QStringList{"^Page 1"}));
    RecordingPrinter s;
    PrintRecordingStats(s);
    // With nothing to group, the statistics stop after the heading: no TOTAL row and no footer.
    EXPECT_EQ(printedLines(s).size(), 3);
    EXPECT_EQ(s.documentsEnded(), 1);
}

TEST_F(Reports, UnfilteredListsLeaveTheSharedHandleWhereItWas) {
    recordings("DG", 3);
    g_tblRecordings.setIndex("PrimaryKey");
    // Moves the shared handle from 001 to 002, a place that a report leaving it at the start or at
    // the end would not restore by chance.
    g_tblRecordings.moveNext();
    PrintAllRecordings(printer);
    PrintRecordingTitles(printer);
    ASSERT_FALSE(g_tblRecordings.eof());
    EXPECT_EQ(g_tblRecordings.field("ID").toString(), "002");
    EXPECT_EQ(printer.documentsEnded(), 2);
}

TEST_F(Reports, StatisticsByMediumWithExactTotals) {
    // With the next price this adds up to 1,234,567.90 to the cent, which needs exact decimal
    // sums.
    recording("DG", "1", {{"Media", "CD"}, {"Price", money("1234567.89")}});
    recording("DG", "2", {{"Media", "CD"}, {"Price", money("0.01")}});
    recording("DG", "3", {{"Price", money("9.5")}});
    recording("DG", "4", {{"Media", "LP"}, {"Price", money("0")}});
    recording("DG", "5", {{"Media", "MC"}, {"Price", money("1234.5")}});
    recording("DG", "6", {{"Media", "SACD"}, {"Price", money("12.34")}});
    recording("DG", "7", {{"Media", "DAT"}});
    // Saved without a medium by a window that writes an empty text: the same "(none)" row,
    // where it used to print a second one with no name.
    recording("DG", "8", {{"Media", ""}, {"Price", money("0.5")}});
    // Differs from the eight stored rows on purpose: the count in the TOTAL row comes from this
    // shared variable, while its price is the sum of the groups.
    RecordingCount = 1234;
    PrintRecordingStats(printer);
    // Media are in alphabetical order with "(none)" first, where 9.50 and 0.50 make 10.00. A
    // medium without any price shows 0.00, unlike the recordings list, which leaves a zero price
    // empty.
    EXPECT_EQ(
        printedLines(printer).mid(3),
        (QStringList{"10:(none)  39:2  52:10.00", "10:CD  39:2  46:1,234,567.90",
                     "10:DAT  39:1  52:0.00", "10:LP  39:1  52:0.00", "10:MC  39:1  50:1,234.50",
                     "10:SACD  39:1  51:12.34", "10:TOTAL  36:1234  48:1,235,824.74"}));
    EXPECT_EQ(printer.documentsEnded(), 1);
    EXPECT_EQ(printer.items().back().fontSize, 12);
    EXPECT_EQ(printer.fontName(), "Courier New");
}

TEST_F(Reports, RatingGroupsBestFirstWithTheirCounts) {
    // Inserted before recording 1 to show that a group is sorted by label and ID, not by order of
    // entry.
    recording("DG", "2", {{"RateSound", 5}, {"Title", "Second"}, {"RatePerformance", 2}});
    recording("DG", "1", {{"RateSound", 5}, {"Title", "First"}});
    recording("AB", "9", {{"RateSound", 3}, {"RatePerformance", 4}});
    // A rating of 0 counts as unrated: the recording appears in no group and in no count.
    recording("AB", "0", {{"RateSound", 0}, {"Title", "Unrated"}});
    PrintRecordingsBySound(printer);
    // The seven heading lines come first. Groups run from the best rating down, and column 112
    // carries the other rating, left out when it is missing.
    EXPECT_EQ(pageLines(printer).mid(7, 12),
              (QStringList{"", "*9:Excellent", "", "10:DG 1  47:First",
                           "10:DG 2  47:Second  112:Fair", "", "47:2 Total Recordings", "",
                           "*9:Good", "", "10:AB 9  112:Very Good", ""}));
    // The shorter text matches both forms, so the singular for a group of one is checked too.
    EXPECT_EQ(printedLines(printer).filter("Total Recording"),
              (QStringList{"47:2 Total Recordings", "47:1 Total Recording"}));

    RecordingPrinter p;
    PrintRecordingsByPerformance(p);
    // Here the roles are swapped: grouping is by performance, column 112 shows the sound rating,
    // and the two recordings without a performance rating drop out.
    EXPECT_EQ(printedLines(p).mid(3, 6),
              (QStringList{"*9:Very Good", "10:AB 9  112:Good", "47:1 Total Recording", "*9:Fair",
                           "10:DG 2  47:Second  112:Excellent", "47:1 Total Recording"}));
}

TEST_F(Reports, RatingGroupContinuesOnTheNextPage) {
    recordings("DG", 50, {{"RateSound", 5}});
    PrintRecordingsBySound(printer);
    const QStringList second = pageLines(printer, 2);
    // The first page takes 46 rows, so the group resumes at 047 under a repeated heading.
    EXPECT_EQ(second.mid(7, 4),
              (QStringList{"", "*9:Excellent (Continued)", "", "10:DG 047  47:Title 47"}));
    for (const RecordingPrinter::Item& i : printer.onPage(2))
        if (i.text.endsWith("(Continued)")) {
            EXPECT_EQ(i.fontSize, 9);
        }
}

TEST_F(Reports, RatingBreakWhereANewGroupBeginsClosesThePreviousOne) {
    recordings("DG", 46, {{"RateSound", 5}}); // exactly fills the first page
    recording("EMI", "1", {{"RateSound", 3}});
    PrintRecordingsBySound(printer);
    const QStringList second = pageLines(printer, 2);
    // The count of the finished group no longer fitted on the first page, so it opens the second
    // one, ahead of the new heading. The finished group's own heading is not repeated as
    // continued.
    EXPECT_EQ(second.mid(7, 6),
              (QStringList{"", "47:46 Total Recordings", "", "*9:Good", "", "10:EMI 1"}));
}

TEST_F(Reports, PersonsLinesAndTheirDates) {
    insert("Composers", {{"ComposerName", "Bach, Johann Sebastian"},
                         {"BornCity", "Eisenach"},
                         {"BornCountry", "Germany"},
                         {"BornMo", 3},
                         {"BornDay", 21},
                         {"BornYr", 1685},
                         {"DiedMo", 7},
                         {"DiedDay", 28},
                         {"DiedYr", 1750},
                         {"Nationality", "German"}});
    // Parts of a place or date that are missing are skipped: the state alone gives "Saxony" with
    // no comma, and the year alone gives "1500" with no slashes.
    insert("Composers", {{"ComposerName", "Anon"}, {"BornState", "Saxony"}, {"BornYr", 1500}});
    // A month without a year keeps its slashes, so 10 and 16 print as "10/16/" and cannot be taken
    // for a year.
    insert("Composers", {{"ComposerName", "Zelenka"}, {"BornMo", 10}, {"BornDay", 16}});
    // A day not given used to print as 0 ("3/0/1685").
    insert("Composers", {{"ComposerName", "Zipoli"}, {"BornMo", 3}, {"BornYr", 1685}});
    PrintComposersList(printer);
    // Sorted by name, although Bach was entered before Anon.
    EXPECT_EQ(printedLines(printer).mid(3),
              (QStringList{"5:Anon  50:Saxony  81:1500",
                           "5:Bach, Johann Sebastian  50:Eisenach, Germany  81:3/21/1685  "
                           "95:7/28/1750  109:German",
                           "5:Zelenka  81:10/16/", "5:Zipoli  81:3//1685", "^Page 1"}));
}

TEST_F(Reports, PersonsPagesRepeatTheHeadingWithoutCount) {
    for (int n = 0; n < 70; ++n)
        insert("Artists", {{"ArtistName", QStringLiteral("Artist %1").arg(n, 2, 10, QChar(u'0'))}});
    PrintArtistsList(printer);
    const QStringList second = pageLines(printer, 2);
    // A later page starts with the same empty line, title and date as the first.
    EXPECT_EQ(second.mid(0, 3), (QStringList{"", "^Varneth: Artists List", "^12-21-2026"}));
    EXPECT_EQ(printedLines(printer, 1).last(), "^Page 1");
    EXPECT_EQ(printedLines(printer, 2).last(), "^Page 2");
    EXPECT_TRUE(printedLines(printer, 2)[3].startsWith("5:Artist"));
}

TEST_F(Reports, PrinterWithoutArialKeepsItsFontAtTheReportSize) {
    recording("DG", "1");
    // Arial is not on offer, so the request for it changes nothing, but the size of 9 is still
    // applied.
    printer.setFontNames({"Courier New"});
    PrintAllRecordings(printer);
    EXPECT_EQ(printer.items().back().fontName, "Courier New");
    EXPECT_EQ(printer.items().back().fontSize, 9);
}

TEST_F(Reports, FieldPastItsColumnGoesToTheNextLine) {
    // Prints straight to the printer, without a report. The text starts at column 5 and runs well
    // past 10, so the next field cannot go back on the same line and starts a new one.
    printer.printField(5, "A name long enough to pass column ten");
    printer.printField(10, "next");
    printer.printLine(QString());
    EXPECT_EQ(pageLines(printer),
              (QStringList{"5:A name long enough to pass column ten", "10:next"}));
}

// A printer failing on its second page and a read refused part way: nothing more is
// printed, the document is dropped and the printer is as it was before the report.
TEST_F(Reports, FailureDropsTheDocumentAndPutsThePrinterBack) {
    // Enough rows to reach a second page, where the printer fails, with a rating and a code so
    // that the sound and filtered reports also find them.
    recordings("DG", 80, {{"RateSound", 4}, {"Owned?", "Y"}});
    struct Case {
        const char* name;
        void (*print)(platform::Printer&);
        bool printerFails;
        const char* context;
    };
    const QList<Case> cases{
        {"list", PrintAllRecordings, true, ""},
        {"filtered", [](platform::Printer& p) { PrintRecordingsListFiltered(p, -1, 0, 0); }, false,
         ""},
        {"titles", PrintRecordingTitles, true, ""},
        {"sound", PrintRecordingsBySound, false, ""},
        {"stats", PrintRecordingStats, false, "Count Error"},
    };
    for (const Case& c : cases) {
        RecordingPrinter p;
        // Size 11.5 and bold are unlike the report settings checked elsewhere, so finding them
        // afterwards shows they were put back and not left by chance.
        p.setFontSize(11.5);
        p.setFontBold(true);
        if (c.printerFails) {
            p.failOnPage(2);
            shell.expect("Printer error");
        } else {
            vdb::failNthRead(1, 3000);
            const QString context = QString::fromLatin1(c.context);
            // The message is the error number alone, or for the statistics "Count Error", an empty
            // line and then the number.
            shell.expect((context.isEmpty() ? QString() : context + "\n\n") + "Error number 3000");
        }
        // The report handles the failure itself by showing the message; an exception leaving it
        // would fail the test here.
        c.print(p);
        // A fault still waiting would otherwise strike a read in the next case.
        vdb::clearInjectedFaults();
        EXPECT_EQ(p.documentsAborted(), 1) << c.name;
        EXPECT_EQ(p.documentsEnded(), 0) << c.name;
        EXPECT_EQ(p.fontName(), "Courier New") << c.name;
        EXPECT_EQ(p.fontSize(), 11.5) << c.name;
        EXPECT_TRUE(p.fontBold()) << c.name;
        EXPECT_FALSE(p.fontUnderline()) << c.name;
        EXPECT_EQ(p.orientation(), platform::PrintOrientation::Portrait) << c.name;
        // The failed second page does not count as a page of the document.
        EXPECT_EQ(p.pagesOf(), 1) << c.name;
        if (!c.printerFails) {
            // A refused read stops the report almost at once, so at most two lines naming the
            // label were printed out of 80 rows.
            EXPECT_LE(printedLines(p).filter("DG").size(), 2) << c.name;
        }
    }
    // An expected message that was never shown would still be pending here.
    EXPECT_EQ(shell.pendingExpectations(), 0);
}

TEST_F(Reports, NoBoxCheckedIsRefusedBeforeAnythingIsPrinted) {
    recording("DG", "1", {{"Owned?", "Y"}});
    shell.expect("Error number");
    // No code chosen is an error, unlike a choice that finds no recordings, which prints a heading
    // and a zero count. The refusal comes before the heading, so the printer stays empty.
    PrintRecordingTitlesFiltered(printer, 0, 0, 0);
    EXPECT_TRUE(printedLines(printer).isEmpty());
    EXPECT_EQ(printer.documentsEnded(), 0);
}

} // namespace
