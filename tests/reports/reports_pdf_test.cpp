#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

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

QString pageText(const QString& file, int page) {
    return vtest::PdfPageText(file, page);
}

class PdfReports : public vtest::ReportsFixture {
protected:
    void SetUp() override {
        vtest::ReportsFixture::SetUp();
        for (int n = 1; n <= 300; ++n) {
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
        RecordingCount = 300;
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(PdfReports, EachReportMakesAPdfOfThePagesItReached) {
    struct Case {
        const char* file;
        void (*print)(platform::Printer&);
        const char* title;
        const char* firstRow; // the text every recording line or person line starts with
    };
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
        ASSERT_TRUE(QFile::exists(file));
        const int pages = pdfPages(file);
        EXPECT_EQ(pages, p.pages);
        QString all;
        for (int n = 1; n <= pages; ++n) {
            const QString text = pageText(file, n);
            EXPECT_TRUE(text.contains(QLatin1String(c.title))) << n;
            EXPECT_TRUE(text.contains(QStringLiteral("12-21-2026"))) << n;
            if (n < pages) {
                EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(n))) << n;
            }
            all += text;
        }
        if (c.firstRow) {
            // Every recording once, in the report's order (by label, then ID).
            const QRegularExpression id(QStringLiteral("\\bR(\\d{4})\\b"));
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
    EXPECT_GT(pdfPages(dir.filePath("list.pdf")), 3);
}

TEST_F(PdfReports, FailedReportLeavesNoFileAndThePrinterAsItWas) {
    const QString file = dir.filePath("failed.pdf");
    PageCountingPrinter p(file);
    p.setFontName("Courier New");
    p.setFontSize(11);
    vdb::failNthRead(150, 3000);
    shell.expect("Error number 3000");
    PrintRecordingsListFiltered(p, -1, 0, -1);
    vdb::clearInjectedFaults();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(p.orientation(), platform::PrintOrientation::Portrait);
    EXPECT_EQ(p.fontSize(), 11);
    // The next report is a document of its own.
    PrintRecordingStats(p);
    EXPECT_EQ(pdfPages(file), 1);
}

} // namespace
