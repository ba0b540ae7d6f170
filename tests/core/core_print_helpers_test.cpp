#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "core/PrintHelpers.h"
#include "platform/db/Value.h"
#include "support/PdfTools.h"
#include "support/RecordingPrinter.h"

namespace {

using Item = RecordingPrinter::Item;
constexpr double kBodyX = 9 * 110; // column 10 at 11 points

QList<Item> bodyLines(const RecordingPrinter& p) {
    QList<Item> out;
    for (const Item& i : p.items())
        if (i.x == kBodyX && !i.bold)
            out.append(i);
    return out;
}

QStringList textsOf(const QList<Item>& items) {
    QStringList out;
    for (const Item& i : items)
        out.append(i.text);
    return out;
}

TEST(PrinterFont, ChosenOnlyWhenInstalled) {
    RecordingPrinter p;
    EXPECT_TRUE(SetPrinterFont("arial"));
    EXPECT_EQ(p.fontName(), "arial");
    EXPECT_FALSE(SetPrinterFont("Wingdings"));
    EXPECT_EQ(p.fontName(), "arial");
}

TEST(PrinterPage, StartsWithOneEmptyLineInTheSameFont) {
    RecordingPrinter p;
    p.setFontName("Times New Roman");
    p.setFontSize(12);
    StartPrinterPage();
    ASSERT_EQ(p.items().size(), 1);
    EXPECT_EQ(p.items()[0].text, "");
    EXPECT_EQ(p.currentY(), RecordingPrinter::lineHeightOf(12));
    EXPECT_EQ(p.fontName(), "Times New Roman");
}

TEST(PageRules, ThresholdAndLineWidth) {
    EXPECT_EQ(PageEndThreshold(13000), 0.85);
    EXPECT_EQ(PageEndThreshold(13001), 0.89);
    EXPECT_EQ(NotesLineWidth(11520), 94); // 94.25
    EXPECT_EQ(NotesLineWidth(11550), 94); // 94.5 goes to the even number
    EXPECT_EQ(NotesLineWidth(11700), 96); // 95.7
    EXPECT_EQ(NotesLineWidth(10), 1);
}

TEST(PrintNotes, AnEmptyNotePrintsTheHeadingAndTheFooter) {
    RecordingPrinter p;
    PrintNotes("Bach, Johann Sebastian", "Biography", "");
    const QList<Item>& items = p.items();
    ASSERT_GE(items.size(), 8);
    EXPECT_EQ(items[0].text, ""); // the page's opening line
    EXPECT_EQ(items[1].text, "");
    const Item heading = items[2];
    EXPECT_EQ(heading.text, "Bach, Johann Sebastian");
    EXPECT_TRUE(heading.bold);
    EXPECT_EQ(heading.fontName, "Arial");
    EXPECT_EQ(heading.fontSize, 11);
    EXPECT_DOUBLE_EQ(heading.x, (11520 - 22 * 110) / 2.0 * 0.95); // measured in regular weight
    EXPECT_EQ(items[3].text, "Biography");
    EXPECT_TRUE(items[3].bold);
    EXPECT_DOUBLE_EQ(items[3].x, (11520 - 9 * 121) / 2.0 * 0.95);
    EXPECT_EQ(items[4].text, " ");
    EXPECT_FALSE(items[4].bold);
    EXPECT_TRUE(bodyLines(p).isEmpty());
    EXPECT_EQ(items.back().text, "Page 1");
    EXPECT_GT(items[items.size() - 3].y / 15000, 0.89); // filled down to the threshold
    EXPECT_EQ(p.pagesOf(0), 1);
    EXPECT_EQ(p.documentsEnded(), 1);
}

TEST(PrintNotes, WrapsAtBlanksAndLineFeeds) {
    struct Case {
        QString notes;
        QStringList lines;
    };
    const QString words =
        QString("alpha beta gamma delta ").repeated(10).trimmed(); // 229 characters
    const Case cases[] = {
        {"A short note.", {"A short note."}},
        {"First\n\nThird\n", {"First", "", "Third"}},
        {"Carriage\r\nreturn", {"Carriage\r", "return"}},
        {words,
         {"alpha beta gamma delta alpha beta gamma delta alpha beta gamma delta alpha beta gamma "
          "delta",
          "alpha beta gamma delta alpha beta gamma delta alpha beta gamma delta alpha beta gamma "
          "delta",
          "alpha beta gamma delta alpha beta gamma delta"}},
        // Further blanks at a wrap begin the next line.
        {QString(93, 'a') + "   b", {QString(93, 'a') + " ", " b"}},
    };
    for (const Case& c : cases) {
        RecordingPrinter p;
        PrintNotes("Heading", "Title", c.notes);
        EXPECT_EQ(textsOf(bodyLines(p)), c.lines) << c.notes.toStdString();
    }
}

// A word longer than the line used to hang the printout; it is broken at the line width.
TEST(PrintNotes, BreaksAWordLongerThanTheLine) {
    const QString word(200, 'x');
    const std::pair<QString, QStringList> cases[] = {
        {word, {QString(94, 'x'), QString(94, 'x'), QString(12, 'x')}},
        {"Intro " + word + " end",
         {"Intro", QString(94, 'x'), QString(94, 'x'), QString(12, 'x') + " end"}},
    };
    for (const auto& [notes, lines] : cases) {
        RecordingPrinter p;
        PrintNotes("Heading", "Title", notes);
        EXPECT_EQ(textsOf(bodyLines(p)), lines);
    }
}

// Each page ends once the position passes the threshold, carries the heading again and
// a "Page n" footer; every body line is printed once and in order.
TEST(PrintNotes, BreaksPagesAtTheThresholdWithHeadingsAndFooters) {
    for (const double height : {15000.0, 13000.0}) {
        RecordingPrinter p(11520, height);
        QStringList lines;
        for (int i = 1; i <= 150; ++i)
            lines.append(QStringLiteral("Line %1").arg(i));
        PrintNotes("Mozart", "Letters", lines.join('\n'));
        const double threshold = height > 13000 ? 0.89 : 0.85;

        EXPECT_EQ(textsOf(bodyLines(p)), lines);
        const int pages = p.pagesOf(0);
        ASSERT_GE(pages, 3) << height;
        double lowestBody = 0;
        for (int page = 1; page <= pages; ++page) {
            const QList<Item> items = p.onPage(page);
            QStringList bold;
            for (const Item& i : items)
                if (i.bold)
                    bold.append(i.text);
            EXPECT_EQ(bold, (QStringList{"Mozart", "Letters"})) << page;
            EXPECT_EQ(items.back().text, QStringLiteral("Page %1").arg(page));
            for (const Item& i : items)
                if (i.x == kBodyX && !i.bold) {
                    EXPECT_LE(i.y / height, threshold);
                    lowestBody = std::max(lowestBody, i.y);
                }
        }
        EXPECT_GT(lowestBody / height, threshold - 264 / height); // pages are filled to the end
        EXPECT_EQ(p.documentsEnded(), 1);
    }
}

TEST(PrintNotes, PutsTheFontBackAndFallsBackWithoutArial) {
    RecordingPrinter p;
    p.setFontNames({"Courier New", "Times New Roman"});
    p.setFontName("Times New Roman");
    p.setFontSize(9);
    p.setFontBold(true); // left on by an earlier printout
    PrintNotes("Heading", "Title", "Body");
    EXPECT_EQ(p.items()[2].fontName, "Times New Roman");
    // The first heading is still centred as measured in regular weight.
    EXPECT_DOUBLE_EQ(p.items()[2].x, (11520 - 7 * 110) / 2.0 * 0.95);
    EXPECT_EQ(p.items()[2].fontSize, 11);
    EXPECT_EQ(p.fontName(), "Times New Roman");
    EXPECT_EQ(p.fontSize(), 9);
    EXPECT_FALSE(p.fontBold());
}

// A printer that fails when it is asked for a second page, as one going offline would.
class FailingSecondPagePrinter : public RecordingPrinter {
public:
    void newPage() override {
        if (failNextPage) {
            failNextPage = false;
            throw vdb::Error(482, "Printer error");
        }
        RecordingPrinter::newPage();
    }
    bool failNextPage = true;
};

// A failure part way used to leave the half-printed note open, so the next printout went
// into the same document, and left the note's font in place of the caller's.
TEST(PrintNotes, APrinterFailureDropsTheDocumentAndReachesTheCaller) {
    FailingSecondPagePrinter p;
    p.setFontName("Times New Roman");
    p.setFontSize(9);
    const QString longNote = QStringLiteral("A line of the note.\n").repeated(100);
    EXPECT_THROW(PrintNotes("Heading", "Title", longNote), vdb::Error);
    EXPECT_EQ(p.documentsAborted(), 1);
    EXPECT_EQ(p.documentsEnded(), 0);
    EXPECT_EQ(p.fontName(), "Times New Roman");
    EXPECT_EQ(p.fontSize(), 9);

    PrintNotes("Heading", "Title", longNote);
    EXPECT_EQ(p.documentsEnded(), 1);
    const QList<Item> next = p.onPage(1, 1);
    ASSERT_GE(next.size(), 3);
    EXPECT_EQ(next[2].text, "Heading"); // a document of its own, from its first page
}

class CountingPdfPrinter : public platform::QtPrinter {
public:
    using QtPrinter::QtPrinter;
    void newPage() override {
        QtPrinter::newPage();
        ++pages;
    }
    int pages = 1;
};

int pdfPageCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    return int(data.count("/Type /Page\n") + data.count("/Type /Page ") +
               data.count("/Type /Page/") + data.count("/Type /Page>"));
}

TEST(PrintNotes, WritesARealMultiPagePdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.pdf");
    {
        CountingPdfPrinter pdf(path);
        QStringList lines;
        for (int i = 1; i <= 200; ++i)
            lines.append(QStringLiteral("Paragraph %1 of a long note about the recording.").arg(i));
        PrintNotes(pdf, "Beethoven", "Sketches", lines.join('\n'));
        ASSERT_GE(pdf.pages, 3);
        EXPECT_EQ(pdfPageCount(path), pdf.pages);
    }
}

// Whatever the font, a text that would run past the paper's right edge goes on below:
// the reader of the PDF drops what was drawn off the paper, so each text must read back
// whole. Here a wide face at a large size, a field near the edge, a field whose column is
// off the paper, a centred line wider than the page and one long word.
TEST(PdfPrinter, NoTextRunsOffThePaper) {
    QTemporaryDir dir;
    const QString path = dir.filePath("edge.pdf");
    const QString words = QStringLiteral("Symphony No. 9 in D minor, Op. 125 \"Choral\" with "
                                         "its long dedication to the King of Prussia");
    const QString word = QString(120, QChar(u'W'));
    {
        platform::QtPrinter printer(path);
        platform::Printer& pdf = printer;
        pdf.setFontName(QStringLiteral("DejaVu Sans Mono"));
        pdf.setFontSize(14);
        pdf.printField(2, QStringLiteral("First"));
        pdf.printField(40, words);
        pdf.printLine();
        pdf.printField(300, QStringLiteral("Nationality"));
        pdf.printLine();
        pdf.setCurrentX(-500);
        pdf.printLine(words + QStringLiteral(" ") + words);
        pdf.printAtColumn(10, word);
        pdf.printText(QStringLiteral("after"));
        pdf.endDoc();
    }
    const QString drawn = vtest::PdfDrawnText(path);
    for (QString t : {QStringLiteral("First"), words, QStringLiteral("Nationality"), words + words,
                      word + QStringLiteral("after")})
        EXPECT_TRUE(drawn.contains(t.remove(u' '))) << t.toStdString();
}

TEST(PdfPrinter, AnAbortedDocumentLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("aborted.pdf");
    platform::QtPrinter pdf(path);
    pdf.printLine("half a report");
    pdf.abort();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace

// A job that cannot start (here a PDF file in a folder that does not exist, as a missing
// printer fails at home) must leave the printer free: the setup made afterwards and the
// next printout work without a restart.
TEST(PdfPrinter, AFailedJobLeavesThePrinterReusable) {
    QTemporaryDir dir;
    platform::QtPrinter printer(dir.filePath("no such folder/notes.pdf"));
    try {
        PrintNotes(printer, "Suk", "Serenade", "A first try.");
        FAIL() << "the printout should fail";
    } catch (const vdb::Error& e) {
        EXPECT_EQ(e.number(), 482);
    }
    const QString path = dir.filePath("notes.pdf");
    printer.qprinter().setOutputFileName(path); // what Printer Setup does
    EXPECT_EQ(printer.qprinter().outputFileName(), path);
    PrintNotes(printer, "Suk", "Serenade", "The second try.");
    EXPECT_EQ(pdfPageCount(path), 1);
}
// With no printer installed the system printer fails to start a job; the failure says so
// and points to the PDF file, and choosing that in Printer Setup afterwards prints.
TEST(PdfPrinter, NoPrinterInstalledSaysSoAndThenPrintsToAFile) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    platform::QtPrinter printer;
    try {
        PrintNotes(printer, "Suk", "Serenade", "A first try.");
        FAIL() << "the printout should fail";
    } catch (const vdb::Error& e) {
        EXPECT_EQ(e.number(), 482);
        EXPECT_TRUE(e.description().contains("No printer is installed")) << e.what();
        EXPECT_TRUE(e.description().contains("Print to File (PDF)")) << e.what();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.pdf");
    printer.qprinter().setOutputFormat(QPrinter::PdfFormat);
    printer.qprinter().setOutputFileName(path);
    EXPECT_EQ(printer.qprinter().outputFileName(), path);
    PrintNotes(printer, "Suk", "Serenade", "The second try.");
    EXPECT_EQ(pdfPageCount(path), 1);
}
