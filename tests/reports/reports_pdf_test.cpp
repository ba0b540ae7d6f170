/*
 * Prints the list reports to PDF files in a temporary directory, reads the files back and checks
 * page counts, page headings, row order and the texts that reached the paper. One fixture seeds
 * many short rows so that reports run over several pages; the other seeds five rows of very long,
 * wide texts to strain the columns. The tests share one path: seed the tables, give a
 * page-counting printer a file path, call the report, then read that file. RecordingCount is
 * program state that each fixture sets by hand to match its recordings, so it has to follow any
 * change to the seeding loops.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "core/SharedState.h"
#include "platform/Printer.h"
#include "reports/ListReports.h"
#include "reports/ReportTestSupport.h"
#include "support/PdfTools.h"

namespace {

using vtest::PageCountingPrinter;

int pdfPages(const QString& file) {
    return vtest::PdfPages(file);
}

// Pages count from 1, as in the loops below.
QString pageText(const QString& file, int page) {
    return vtest::PdfPageText(file, page);
}

class PdfReports : public vtest::ReportsFixture {
protected:
    void SetUp() override {
        vtest::ReportsFixture::SetUp();
        // Labels cycle through seven values while the IDs rise, so insertion order differs from
        // report order: n = 1, 8 and 15 all fall under "Label 01", and R0008 has to print straight
        // after R0001. The zero padding makes text order equal to number order.
        for (int n = 1; n <= 300; ++n) {
            // For n = 6 this gives an LP of 3 units, 702 seconds, 1005 cents, "W", sound 0 and
            // performance 2. "Owned?" is Y or W throughout, so the filtered list is expected to
            // hold all 300 recordings too.
            recording(QStringLiteral("Label %1").arg(n % 7, 2, 10, QChar(u'0')),
                      QStringLiteral("R%1").arg(n, 4, 10, QChar(u'0')),
                      {{"Title", QStringLiteral("Symphony No. %1").arg(n)},
                       {"Media", n % 3 ? "CD" : "LP"},
                       {"NumUnits", n % 4 + 1},
                       {"TotalTime", 600 + n * 17},
                       {"Price", vdb::Currency::fromCents(999 + n)},
                       {"Owned?", n % 2 ? "Y" : "W"},
                       {"RateSound", n % 6},
                       {"RatePerformance", (n + 2) % 6}});
            insert("Artists",
                   {{"ArtistName", QStringLiteral("Artist %1").arg(n, 3, 10, QChar(u'0'))},
                    {"BornCity", "Vienna"},
                    {"BornYr", 1900 + n % 90}});
        }
        for (int n = 1; n <= 120; ++n)
            insert("Composers",
                   {{"ComposerName", QStringLiteral("Composer %1").arg(n, 3, 10, QChar(u'0'))}});
        // Has to equal the upper bound of the recordings loop above.
        RecordingCount = 300;
        // A fatal failure in SetUp keeps the test body from running, so no report is printed to a
        // bad path.
        ASSERT_TRUE(dir.isValid());
    }
    // Removed with its files when the fixture is destroyed. Each test has its own instance, so
    // file names may repeat between tests.
    QTemporaryDir dir;
};

TEST_F(PdfReports, EachReportMakesAPdfOfThePagesItReached) {
    struct Case {
        const char* file;
        void (*print)(platform::Printer&);
        const char* title;
        const char* firstRow; // the text every recording line or person line starts with
    };
    // The print member is a plain function pointer, so the filtered list needs a lambda without
    // captures to fix its three filter arguments.
    const QList<Case> cases{
        {"stats.pdf", PrintRecordingStats, "Varneth: Recording Statistics", nullptr},
        {"titles.pdf", PrintRecordingTitles, "Varneth: Recording Titles Report", "R"},
        {"list.pdf", PrintAllRecordings, "Varneth: List of All Recordings", "R"},
        {"owned.pdf", [](platform::Printer& p) { PrintRecordingsListFiltered(p, -1, 0, -1); },
         "Varneth Recordings List: Owned, Wanted", "R"},
        {"sound.pdf", PrintRecordingsBySound, "Varneth: Recordings by Sound Rating", nullptr},
        {"performance.pdf", PrintRecordingsByPerformance,
         "Varneth: Recordings by Performance Rating", nullptr},
        {"artists.pdf", PrintArtistsList, "Varneth: Artists List", nullptr},
        {"composers.pdf", PrintComposersList, "Varneth: Composers List", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = dir.filePath(QLatin1String(c.file));
        PageCountingPrinter p(file);
        c.print(p);
        // Ends the whole test, not just this case, because nothing below can be read without the
        // file.
        ASSERT_TRUE(QFile::exists(file));
        const int pages = pdfPages(file);
        // Compares two independent counts: the pages found in the finished file and those the
        // printer counted while printing.
        EXPECT_EQ(pages, p.pages);
        QString all;
        for (int n = 1; n <= pages; ++n) {
            const QString text = pageText(file, n);
            EXPECT_TRUE(text.contains(QLatin1String(c.title))) << n;
            // The date is a literal, so this holds only while the reports print a fixed date
            // instead of the real one.
            EXPECT_TRUE(text.contains(QStringLiteral("12-21-2026"))) << n;
            // The last page is left out of the page number check, so a report of one page gets
            // none.
            if (n < pages) {
                EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(n))) << n;
            }
            all += text;
        }
        // Only tested for null here: it switches the row check on, while the pattern for the IDs
        // is fixed.
        if (c.firstRow) {
            // Every recording once, in the report's order (by label, then ID).
            const QRegularExpression id(QStringLiteral("\\bR(\\d{4})\\b"));
            // IDs are gathered over the joined text of all pages, so the one comparison with the
            // query catches a row that is lost, printed twice or out of order, also across a page
            // break.
            QStringList seen;
            for (auto it = id.globalMatch(all); it.hasNext();)
                seen.append(it.next().captured(0));
            const QStringList expected = query(
                QString::fromLatin1(c.file) == "owned.pdf"
                    ? QStringLiteral("SELECT ID FROM Recordings WHERE \"Owned?\" IN ('Y','W') "
                                     "ORDER BY Label, ID")
                    : QStringLiteral("SELECT ID FROM Recordings ORDER BY Label, ID"));
            EXPECT_EQ(seen, expected);
        }
    }
    // Guards the seeding: with a list this short the checks above would hardly meet a page break.
    EXPECT_GT(pdfPages(dir.filePath("list.pdf")), 3);
}

TEST_F(PdfReports, FailedReportLeavesNoFileAndThePrinterAsItWas) {
    const QString file = dir.filePath("failed.pdf");
    PageCountingPrinter p(file);
    // A size set here by the test shows whether the failed report puts back what it found.
    p.setFontName("Courier New");
    p.setFontSize(11);
    // The fault and the expected error box both have to be in place before the report starts.
    vdb::failNthRead(150, 3000);
    shell.expect("Error number 3000");
    PrintRecordingsListFiltered(p, -1, 0, -1);
    // Cleared before the second report, which has to read its data undisturbed.
    vdb::clearInjectedFaults();
    EXPECT_FALSE(QFile::exists(file));
    // The test never sets the orientation, so Portrait is what the printer had at the start.
    EXPECT_EQ(p.orientation(), platform::PrintOrientation::Portrait);
    EXPECT_EQ(p.fontSize(), 11);
    // The next report is a document of its own.
    PrintRecordingStats(p);
    // Same printer and same path as the failed run: a count of one shows that no page of that run
    // was carried over.
    EXPECT_EQ(pdfPages(file), 1);
}

// Texts as long as their columns hold, of wide letters, with and without blanks to break
// at. Columns used to be counted in the font's average glyph, wider than running text, so
// the last column of a page started near its edge: ratings printed as "Excell" under
// "Perfor", nationalities as "Nationalit".
class LongestTexts : public vtest::ReportsFixture {
protected:
    // Letters cycle through five wide ones and, with blanks, every seventh place is a blank
    // instead: wide(8, true) gives "WMQwmW Q". Each step adds one character, so i is also the
    // position.
    static QString wide(int length, bool blanks) {
        QString text;
        for (int i = 0; text.size() < length; ++i)
            text += blanks && i % 7 == 6 ? QChar(u' ') : QChar(u"WMQwm"[i % 5]);
        return text.left(length);
    }
    void SetUp() override {
        vtest::ReportsFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Odd rows have blanks in the label and none in the ID, even rows the reverse, so both
        // kinds of text meet in one line. The digit at the end brings them to 80 and 40 characters
        // and tells the rows apart.
        for (int n = 1; n <= 5; ++n) {
            const bool blanks = n % 2;
            const QString label = wide(79, blanks) + QString::number(n);
            const QString id = wide(39, !blanks) + QString::number(n);
            // The numbers are chosen for their printed width: 359999 seconds is 5999:59 and
            // 99999999 cents is 999999.99. Ratings n and 6 - n run through 1 to 5 in opposite
            // directions, so both rating columns need all five words.
            recording(label, id,
                      {{"Title", wide(200, blanks)},
                       {"Media", wide(40, !blanks)},
                       {"NumUnits", 999},
                       {"TotalTime", 359999},
                       {"SPARS", "DDD"},
                       {"Price", vdb::Currency::fromCents(99999999)},
                       {"Owned?", "Y"},
                       {"Year", 1999},
                       {"Reissue?", "Y"},
                       {"RateSound", n},
                       {"RatePerformance", 6 - n}});
            // Built from the same calls as the row above; a length changed in one place has to
            // change in the other.
            recordings.append({label, id, wide(200, blanks), wide(40, !blanks)});
            for (const char* table : {"Artists", "Composers"})
                insert(table, {{table == QLatin1String("Artists") ? "ArtistName" : "ComposerName",
                                wide(99, blanks) + QString::number(n)},
                               {"BornCity", wide(50, blanks)},
                               {"BornState", wide(20, !blanks)},
                               {"BornCountry", wide(50, blanks)},
                               {"Nationality", wide(40, !blanks)},
                               {"BornMo", 12},
                               {"BornDay", 31},
                               {"BornYr", 1999},
                               {"DiedMo", 12},
                               {"DiedDay", 31},
                               {"DiedYr", 2000}});
            // Artists and composers get identical values, so one list serves both reports. The
            // birth place is expected as city, state and country joined by commas.
            persons << wide(99, blanks) + QString::number(n) << wide(40, !blanks)
                    << wide(50, blanks) + ", " + wide(20, !blanks) + ", " + wide(50, blanks);
        }
        RecordingCount = 5;
    }
    QTemporaryDir dir;
    struct Texts {
        QString label, id, title, media;
    };
    QList<Texts> recordings;
    QStringList persons;
};

TEST_F(LongestTexts, EveryReportPrintsAllItsTextsOnThePaper) {
    const QStringList ratings{"Poor", "Fair", "Good", "Very Good", "Excellent"};
    const QStringList person{"Name", "Birth Place", "Born", "Died", "Nationality", "12/31/1999"};
    struct Case {
        const char* file;
        void (*print)(platform::Printer&);
        QStringList texts;
    };
    const QList<Case> cases{
        {"titles.pdf", PrintRecordingTitles, QStringList{"Label", "ID", "Medium", "Title"}},
        {"list.pdf", PrintAllRecordings,
         QStringList{"Label/ID(s)", "Media", "Time", "Year", "SPARS", "Price", "Sound",
                     "Performance", "999", "5999:59", "999999.99"} +
             ratings},
        {"sound.pdf", PrintRecordingsBySound,
         QStringList{"Label/ID", "Title", "Performance"} + ratings},
        {"performance.pdf", PrintRecordingsByPerformance,
         QStringList{"Label/ID", "Title", "Sound"} + ratings},
        {"artists.pdf", PrintArtistsList, person},
        {"composers.pdf", PrintComposersList, person},
        {"stats.pdf", PrintRecordingStats, QStringList{"Media", "Recordings", "Price"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = dir.filePath(QLatin1String(c.file));
        PageCountingPrinter p(file);
        c.print(p);
        // Taken from the whole document, so a text is found on whichever page it was drawn.
        const QString drawn = vtest::PdfDrawnText(file);
        QStringList texts = c.texts;
        const QString name = QLatin1String(c.file);
        if (name.startsWith("artists") || name.startsWith("composers"))
            texts += persons;
        // What a report must show of a recording depends on its layout: the list cuts the ID to 15
        // characters and the title to 63, the rating reports run label and ID together, and the
        // statistics show only the medium.
        for (const Texts& r : recordings) {
            if (name.startsWith("titles"))
                texts << r.label << r.id << r.media << r.title;
            else if (name.startsWith("list")) // the ID and the title cut to their columns
                texts << r.label << r.id.left(15) << r.title.left(63) << r.media;
            else if (name.startsWith("stats"))
                texts << r.media;
            else if (name.startsWith("sound") || name.startsWith("performance"))
                texts << r.label + r.id << r.title;
        }
        // Blanks are taken out of the expected text, so "Very Good" is looked for as "VeryGood"
        // and a line break at a blank makes no difference. The loop variable is a copy because
        // remove() changes it.
        for (QString t : texts)
            EXPECT_TRUE(drawn.contains(t.remove(u' '))) << t.toStdString();
    }
}

// The last caption of a portrait report stands on the caption line, whole: columns as wide
// as the font's average glyph put "Performance" and "Nationality" past the edge.
TEST_F(LongestTexts, TheLastCaptionStandsOnTheCaptionLine) {
    struct Case {
        const char* file;
        void (*print)(platform::Printer&);
        const char* first;
        const char* last;
    };
    for (const Case& c : {Case{"sound.pdf", PrintRecordingsBySound, "Label/ID", "Performance"},
                          Case{"artists.pdf", PrintArtistsList, "Name", "Nationality"},
                          Case{"list.pdf", PrintAllRecordings, "Label/ID(s)", "Performance"}}) {
        SCOPED_TRACE(c.file);
        const QString file = dir.filePath(QLatin1String(c.file));
        PageCountingPrinter p(file);
        c.print(p);
        const QStringList lines = pageText(file, 1).split(u'\n');
        // Finds the caption line by its first caption, ignoring the left margin.
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
            return line.trimmed().startsWith(QLatin1String(c.first));
        });
        // Has to be fatal, as the next line dereferences the iterator.
        ASSERT_NE(at, lines.end());
        EXPECT_TRUE(at->trimmed().endsWith(QLatin1String(c.last))) << at->toStdString();
    }
}

} // namespace
