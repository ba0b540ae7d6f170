// The composition sheet on the test printer: the title and information lines, the three
// sections at their columns and fonts, the page breaks at either ratio with the heading and
// continuation lines repeated, the footer only on sheets of several pages, the printer's
// font put back, a failing printer; the window's Print button prints what it shows, and a
// sheet of two pages makes a real PDF of two pages.
#include <QTemporaryDir>

#include "compositions/CompositionSheet.h"
#include "compositions/CompositionWindow.h"
#include "core/PrintHelpers.h"
#include "support/PdfTools.h"
#include "support/RecordingPrinter.h"
#include "works_window_fixture.h"

namespace {

using Item = RecordingPrinter::Item;

CompositionSheet brahms() {
    CompositionSheet s;
    s.composer = QStringLiteral("Brahms");
    s.title = QStringLiteral("Symphony 4");
    s.key = QStringLiteral("E minor");
    s.genre = QStringLiteral("Symphony");
    s.yrStart = QStringLiteral("1884");
    s.yrEnd = QStringLiteral("1885");
    return s;
}

QList<Item> withText(const RecordingPrinter& p, const QString& text) {
    QList<Item> out;
    for (const Item& i : p.items())
        if (i.text == text)
            out << i;
    return out;
}

// The column of a printed piece, in the character width of its own font (bold is wider).
int columnOf(const Item& i) {
    return int(i.x / RecordingPrinter::charWidth(i.fontSize, i.bold) + 1.5);
}

TEST(CompositionSheetLines, TitleAndInformationLines) {
    CompositionSheet s;
    s.title = QStringLiteral("Symphony 4");
    EXPECT_EQ(CompositionTitleLine(s), QStringLiteral("Symphony 4"));
    s.subTitle = QStringLiteral("Tragic");
    s.identifier = QStringLiteral("Op. 98");
    EXPECT_EQ(CompositionTitleLine(s), QStringLiteral("Symphony 4 \"Tragic\", Op. 98"));
    s.subTitle.clear();
    EXPECT_EQ(CompositionTitleLine(s), QStringLiteral("Symphony 4, Op. 98"));

    const struct {
        const char *key, *genre, *start, *end, *published, *line;
    } cases[] = {
        {"", "", "", "", "", ""},
        {"E minor", "Symphony", "1884", "1885", "1886",
         "Key: E minor    Genre: Symphony    Composed: 1884-1885    Published: 1886"},
        {"", "Symphony", "", "", "", "    Genre: Symphony"},
        {"", "", "1884", "", "", "    Composed: 1884"},
        {"", "", "", "1885", "", "    Composed: 1885"},
        {"E minor", "", "", "", "1886", "Key: E minor    Published: 1886"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CompositionSheet w;
        w.key = QString::fromUtf8(c.key);
        w.genre = QString::fromUtf8(c.genre);
        w.yrStart = QString::fromUtf8(c.start);
        w.yrEnd = QString::fromUtf8(c.end);
        w.yrPublished = QString::fromUtf8(c.published);
        EXPECT_EQ(CompositionInfoLine(w), QString::fromUtf8(c.line));
    }
}

// A bare work: the heading and the information line on one page, no footer, no section (one
// blank outline item prints none); the font comes back.
TEST(CompositionSheetPrint, BareWorkOnOnePage) {
    RecordingPrinter p;
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(12);
    CompositionSheet s = brahms();
    s.movements << CompositionSheet::Movement{QString(), 1};
    PrintCompositionSheet(p, s);
    EXPECT_EQ(p.texts(), (QStringList{"Brahms", "Symphony 4",
                                      "Key: E minor    Genre: Symphony    Composed: 1884-1885"}));
    const Item composer = withText(p, QStringLiteral("Brahms")).value(0);
    EXPECT_TRUE(composer.bold);
    EXPECT_EQ(composer.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(composer.fontSize, 10);
    const double width = RecordingPrinter::charWidth(10, true) * 6;
    EXPECT_DOUBLE_EQ(composer.x, (11520 - width) / 2 * 0.9);
    EXPECT_FALSE(withText(p, CompositionInfoLine(s)).value(0).bold);
    EXPECT_EQ(p.documentsEnded(), 1);
    EXPECT_EQ(p.pagesOf(0), 1);
    EXPECT_EQ(p.fontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(p.fontSize(), 12);

    // Two blank items print the section; no key, genre or year prints no information line.
    RecordingPrinter q;
    CompositionSheet t;
    t.composer = s.composer;
    t.title = s.title;
    t.movements << CompositionSheet::Movement{QString(), 1}
                << CompositionSheet::Movement{QString(), 1};
    PrintCompositionSheet(q, t);
    EXPECT_EQ(q.texts(), (QStringList{"Brahms", "Symphony 4", "MOVEMENTS"}));
}

// The sections at their columns and in their fonts.
TEST(CompositionSheetPrint, SectionsColumnsAndFonts) {
    RecordingPrinter p;
    CompositionSheet s = brahms();
    s.score << CompositionSheet::ScoreRow{QStringLiteral("Flute"), QStringLiteral("Ensemble")};
    s.movements << CompositionSheet::Movement{QStringLiteral("I  Allegro non troppo"), 1}
                << CompositionSheet::Movement{QStringLiteral("a  Coda"), 2};
    s.noteTitles << QStringLiteral("Premiere");
    PrintCompositionSheet(p, s);
    const struct {
        const char* text;
        int column;
        bool bold, underline;
    } cases[] = {{"SCORING", 20, true, false},
                 {"Instrument", 22, false, true},
                 {"Role", 57, false, true},
                 {"Flute", 22, false, false},
                 {"Ensemble", 57, false, false},
                 {"MOVEMENTS", 20, true, false},
                 {"I  Allegro non troppo", 22, false, false},
                 {"a  Coda", 27, false, false},
                 {"NOTE TITLES", 20, true, false},
                 {"Premiere", 22, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QList<Item> found = withText(p, QString::fromUtf8(c.text));
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(columnOf(found[0]), c.column);
        EXPECT_EQ(found[0].bold, c.bold);
        EXPECT_EQ(found[0].underline, c.underline);
        EXPECT_EQ(found[0].fontSize, 10);
    }
    // The instrument and its role share a line, as do the two captions.
    EXPECT_EQ(withText(p, QStringLiteral("Flute"))[0].y,
              withText(p, QStringLiteral("Ensemble"))[0].y);
    EXPECT_EQ(withText(p, QStringLiteral("Instrument"))[0].y,
              withText(p, QStringLiteral("Role"))[0].y);
    EXPECT_FALSE(p.texts().contains(QStringLiteral("Page 1")));
}

// Long sections break pages at the printer's ratio; each further page repeats the heading and
// the section's continuation line in size 9, and every page of the sheet has its footer.
TEST(CompositionSheetPrint, PageBreaksContinuationsAndFooters) {
    for (const double height : {13001.0, 13000.0}) {
        SCOPED_TRACE(height);
        const double ratio = height > 13000 ? 0.89 : 0.85;
        RecordingPrinter p(11520, height);
        CompositionSheet s = brahms();
        for (int i = 1; i <= 40; ++i)
            s.score << CompositionSheet::ScoreRow{QStringLiteral("Instrument %1").arg(i),
                                                  QStringLiteral("Ensemble")};
        for (int i = 1; i <= 40; ++i)
            s.movements << CompositionSheet::Movement{QStringLiteral("Movement %1").arg(i), 1};
        PrintCompositionSheet(p, s);
        const int pages = p.pagesOf(0);
        ASSERT_GE(pages, 3);
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const QList<Item> items = p.onPage(page);
            QStringList texts;
            for (const Item& i : items) {
                texts << i.text;
                // Nothing but the footer's line feed and footer starts past the ratio.
                if (i.y / height > ratio + 0.05)
                    ADD_FAILURE() << "past the page end: " << i.text.toStdString();
            }
            EXPECT_TRUE(texts.contains(QStringLiteral("Page %1").arg(page)));
            EXPECT_TRUE(texts.contains(QStringLiteral("Brahms")));
            if (page > 1) {
                EXPECT_TRUE(texts.contains(QStringLiteral(" SCORING (Continued)")) ||
                            texts.contains(QStringLiteral(" MOVEMENTS (Continued)")));
            }
        }
        const Item continued = withText(p, QStringLiteral(" SCORING (Continued)")).value(0);
        EXPECT_EQ(continued.fontSize, 9);
        EXPECT_EQ(columnOf(continued), 5);
        EXPECT_EQ(withText(p, QStringLiteral("Brahms")).size(), pages);
        // The break falls on the first row past the ratio.
        const QList<Item> page1 = p.onPage(1);
        double lastRowY = 0;
        for (const Item& i : page1)
            if (i.text.startsWith(QStringLiteral("Instrument ")))
                lastRowY = i.y;
        EXPECT_LE(lastRowY / height, ratio);
        EXPECT_GT((lastRowY + RecordingPrinter::lineHeightOf(10)) / height, ratio);
    }
}

// Note titles that begin on a full page: the new page repeats the heading without a
// continuation line, then the section's title.
TEST(CompositionSheetPrint, NoteTitlesStartingOnAFullPage) {
    const double line = RecordingPrinter::lineHeightOf(10);
    CompositionSheet s = brahms();
    s.noteTitles << QStringLiteral("Premiere");
    // Movements enough to end page 1 just past its ratio when the last one is printed.
    for (int rows = 20; rows < 60; ++rows) {
        s.movements.clear();
        for (int i = 1; i <= rows; ++i)
            s.movements << CompositionSheet::Movement{QStringLiteral("M%1").arg(i), 1};
        RecordingPrinter probe;
        PrintCompositionSheet(probe, s);
        const Item last = withText(probe, QStringLiteral("M%1").arg(rows)).value(0);
        if (last.page != 1 || (last.y + line) / 15000 <= 0.89)
            continue;
        const QList<Item> page2 = probe.onPage(2);
        QStringList texts;
        for (const Item& i : page2)
            if (!i.text.isEmpty())
                texts << i.text;
        EXPECT_EQ(texts,
                  (QStringList{"Brahms", "Symphony 4", "NOTE TITLES", "Premiere", "Page 2"}));
        return;
    }
    FAIL() << "no outline ended page 1 exactly";
}

// A failing printer drops the document and puts the font back; the standard box tells why.
TEST(CompositionSheetPrint, FailingPrinterRestoresTheFont) {
    ScriptedShell shell;
    RecordingPrinter p(11520, 6000);
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(8);
    CompositionSheet s = brahms();
    for (int i = 1; i <= 40; ++i)
        s.movements << CompositionSheet::Movement{QStringLiteral("M%1").arg(i), 1};
    p.failOnPage(2);
    shell.expect(QStringLiteral("Printer error"));
    EXPECT_FALSE(RunGuardedPrintout(p, [&] { PrintCompositionSheet(p, s); }));
    EXPECT_EQ(p.documentsAborted(), 1);
    EXPECT_EQ(p.fontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(p.fontSize(), 8);
    EXPECT_FALSE(p.fontBold());
}

class CompositionSheetWindow : public vtest::WorksWindowFixture {};

// The Print button prints what the window shows, unsaved changes included, and a sheet of
// two pages makes a PDF of two pages with the heading, scoring, movements and note titles.
TEST_F(CompositionSheetWindow, PrintButtonPrintsWhatIsShown) {
    insert(QStringLiteral("WorkScore"), {{"Composer", vtest::kBrahms},
                                         {"WorkTitle", vtest::kSym4},
                                         {"Instrument", "Flute"},
                                         {"Role", "Ensemble"}});
    insert(QStringLiteral("WorkNotes"), {{"Composer", vtest::kBrahms},
                                         {"WorkTitle", vtest::kSym4},
                                         {"Title", "Premiere"},
                                         {"Notes", "Meiningen"}});
    frmTabWorks* f = openTabbed();
    pickComposer(f, vtest::kBrahms);
    f->btnLast->click();
    f->btnEdit->click();
    f->cmbKeys->setText(QStringLiteral("E flat major")); // not saved
    {
        RecordingPrinter p;
        f->btnPrint->click();
        const QStringList texts = p.texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("Key: E flat major    Genre: Symphony    "
                                                  "Composed: 1884")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Flute")));
        EXPECT_TRUE(texts.contains(QStringLiteral("2  Andante moderato")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Premiere")));
        EXPECT_FALSE(shell.isBusy());
    }

    // Enough movements for a second page, printed to a PDF file.
    for (int i = 0; i < 70; ++i)
        f->movements().Insert();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    platform::QtPrinter printer(pdf);
    platform::setPrinter(&printer);
    f->btnPrint->click();
    platform::setPrinter(nullptr);
    EXPECT_TRUE(shell.boxes().isEmpty());
    ASSERT_EQ(vtest::PdfPages(pdf), 2);
    const QString first = vtest::PdfPageText(pdf, 1);
    for (const char* t : {"Brahms", "Symphony 4", "SCORING", "Flute", "MOVEMENTS", "Page 1"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(t))) << t;
    const QString second = vtest::PdfPageText(pdf, 2);
    for (const char* t : {"Brahms", "MOVEMENTS (Continued)", "NOTE TITLES", "Premiere", "Page 2"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE((first + second).contains(QStringLiteral("Andante moderato")));
}

} // namespace
