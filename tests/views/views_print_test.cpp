// The outline printout: heading, a blank line before each top-level row, rows at five
// columns per indent, pages broken at the page-end ratio with "Page n" and the group's
// continuation line, padding on the last page, the printer's font put back; a failing
// printer, and real PDF files read back with poppler.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/PrintHelpers.h"
#include "support/RecordingPrinter.h"
#include "views/OutlinePrintout.h"
#include "views_window_support.h"

namespace views_test {

namespace {

using Item = RecordingPrinter::Item;

// Works "W01".. of three movements each, as the outline holds them.
ui::OutlineModel worksOutline(int works, int movements = 3) {
    ui::OutlineModel m;
    for (int w = 1; w <= works; ++w) {
        m.addItem(QStringLiteral("W%1").arg(w, 2, 10, QLatin1Char('0')), 1);
        for (int k = 1; k <= movements; ++k)
            m.addItem(QStringLiteral("M%1").arg(k), 2);
    }
    return m;
}

QList<Item> texts(const QList<Item>& items) {
    QList<Item> out;
    for (const Item& i : items)
        if (!i.text.trimmed().isEmpty())
            out << i;
    return out;
}

double centredX(const QString& text, double size, double width) {
    return 0.9 * (width - text.size() * RecordingPrinter::charWidth(size, false)) / 2;
}

// A few top-level rows: the item and the path line centred, a blank line, each row after a
// blank line at column 5, the page padded to the ratio, "Page 1" centred at its foot; the
// printer's font back afterwards, a fractional size as a whole number.
TEST(OutlinePrintout, OnePageOfTopLevelRows) {
    RecordingPrinter p;
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(9.75);
    ui::OutlineModel m;
    for (const char* t : {"Cantata", "Mass", "Toccata"})
        m.addItem(QString::fromLatin1(t), 1);
    views::PrintOutline(p, QStringLiteral("Bach"), QStringLiteral("Work"), m);

    const QList<Item> all = p.items();
    const QList<Item> shown = texts(all);
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[0].text, QStringLiteral("Bach"));
    EXPECT_DOUBLE_EQ(shown[0].x, centredX(QStringLiteral("Bach"), 10, p.pageWidth()));
    EXPECT_EQ(shown[0].fontName, QStringLiteral("Arial"));
    EXPECT_EQ(shown[0].fontSize, 10);
    EXPECT_EQ(shown[1].text, QStringLiteral("Work View"));
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(RecordingPrinter::columnOf(shown[i].x, 10), 5) << i;
    EXPECT_EQ(shown[5].text, QStringLiteral("Page 1"));
    EXPECT_DOUBLE_EQ(shown[5].x, centredX(QStringLiteral("Page 1"), 10, p.pageWidth()));
    // A blank line right before each row, and the heading's blank after the path line.
    int blanks = 0;
    for (int i = 1; i < all.size(); ++i)
        if (all[i].text == QStringLiteral("Cantata") || all[i].text == QStringLiteral("Mass"))
            blanks += all[i - 1].text == QStringLiteral(" ");
    EXPECT_EQ(blanks, 2);
    // Padded down past the page-end ratio before the footer's two empty lines.
    EXPECT_GT(shown[5].y, 0.89 * p.pageHeight());
    EXPECT_EQ(p.pagesOf(), 1);
    EXPECT_EQ(p.documentsEnded(), 1);
    EXPECT_EQ(p.fontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(p.fontSize(), 10);
}

// Pages break at 0.89 of a page taller than 13000 twips and at 0.85 of one of 13000; each
// page repeats the heading, a page that starts inside a group opens with the group's text
// and " (Continued)" at size 9, and every row is printed once, in order, at 5 x its indent.
TEST(OutlinePrintout, PagesContinuationsAndBothRatios) {
    for (const double height : {15000.0, 13000.0}) {
        SCOPED_TRACE(height);
        const double ratio = height > 13000 ? 0.89 : 0.85;
        RecordingPrinter p(11520, height);
        const ui::OutlineModel m = worksOutline(40);
        views::PrintOutline(p, QStringLiteral("Brahms"), QStringLiteral("Work-Movements"), m);
        ASSERT_GT(p.pagesOf(), 2);
        QStringList rows;
        bool sawContinuation = false;
        for (int page = 1; page <= p.pagesOf(); ++page) {
            SCOPED_TRACE(page);
            const QList<Item> onPage = texts(p.onPage(page));
            ASSERT_GE(onPage.size(), 3);
            EXPECT_EQ(onPage[0].text, QStringLiteral("Brahms"));
            EXPECT_EQ(onPage[1].text, QStringLiteral("Work-Movements View"));
            EXPECT_EQ(onPage.last().text, QStringLiteral("Page %1").arg(page));
            int first = 2;
            if (onPage[2].text.endsWith(QStringLiteral(" (Continued)"))) {
                sawContinuation = true;
                EXPECT_EQ(onPage[2].fontSize, 9);
                EXPECT_EQ(RecordingPrinter::columnOf(onPage[2].x, 9), 5);
                EXPECT_EQ(onPage[2].text, rows.filter(QStringLiteral("1:")).last().mid(2) +
                                              QStringLiteral(" (Continued)"));
                EXPECT_TRUE(onPage[3].text.startsWith(u'M'));
                first = 3;
            } else if (page > 1) {
                EXPECT_TRUE(onPage[2].text.startsWith(u'W'));
            }
            for (int i = first; i < onPage.size() - 1; ++i) {
                const Item& r = onPage[i];
                const int indent = r.text.startsWith(u'W') ? 1 : 2;
                EXPECT_EQ(RecordingPrinter::columnOf(r.x, 10), 5 * indent) << r.text.toStdString();
                EXPECT_EQ(r.fontSize, 10);
                // Each row starts where the page-end test still let it.
                EXPECT_LE(r.y / height, ratio) << r.text.toStdString();
                rows << QString::number(indent) + u':' + r.text;
            }
        }
        EXPECT_TRUE(sawContinuation);
        // Pages that start with a top-level row carry no continuation line.
        RecordingPrinter flat(11520, height);
        views::PrintOutline(flat, QStringLiteral("Bach"), QStringLiteral("Work"),
                            worksOutline(150, 0));
        ASSERT_GT(flat.pagesOf(), 1);
        for (int page = 2; page <= flat.pagesOf(); ++page) {
            const QList<Item> onPage = texts(flat.onPage(page));
            EXPECT_TRUE(onPage[2].text.startsWith(u'W')) << page;
        }
        QStringList expected;
        for (int i = 0; i < m.count(); ++i)
            expected << QString::number(m.indent(i)) + u':' + m.text(i);
        EXPECT_EQ(rows, expected);
    }
}

// When the last row ends past the page-end ratio the last page gets no footer.
TEST(OutlinePrintout, NoFooterWhenTheLastRowEndsPastTheRatio) {
    int found = 0;
    for (int rows = 40; rows < 70 && found == 0; ++rows) {
        RecordingPrinter p;
        ui::OutlineModel m;
        for (int i = 0; i < rows; ++i)
            m.addItem(QStringLiteral("R%1").arg(i), i == 0 ? 1 : 2);
        views::PrintOutline(p, QStringLiteral("X"), QStringLiteral("Y"), m);
        const QList<Item> last = texts(p.onPage(p.pagesOf()));
        if (!last.last().text.startsWith(QStringLiteral("Page ")))
            found = rows;
        else
            EXPECT_TRUE(last.last().text == QStringLiteral("Page %1").arg(p.pagesOf()));
    }
    EXPECT_GT(found, 0) << "some length ends past the ratio";
}

class ViewsPrint : public ViewsWindowFixture {};

// Print on the window: collapsed groups print in full, removed rows do not; a printer failing
// on page 2 drops the document, puts the font back and says so in the standard box.
TEST_F(ViewsPrint, PrintsWhatTheOutlineHolds) {
    RecordingPrinter p;
    platform::setPrinter(&p);
    frmViews* v = openViews();
    showView(v, "Composer", "Bach", "Work-Movements");
    selectRow(v, rowOf(v, 1, "Partita 2"));
    QTest::mouseClick(v->btnRemove, Qt::LeftButton);
    QTest::mouseClick(v->btnPrint, Qt::LeftButton);
    QStringList printed;
    for (const Item& i : texts(p.items()))
        printed << i.text;
    EXPECT_EQ(printed,
              (QStringList{"Bach", "Work-Movements View", "Cantata BWV 140",
                           "Mass in B minor \\ BWV 232", "I Kyrie", "a Kyrie eleison \\ Chorus",
                           " Christe", "II Gloria", "Suite 1", "Toccata \\ BWV 565", "Page 1"}));
    EXPECT_FALSE(shell.isBusy());
    platform::setPrinter(nullptr);
}

TEST_F(ViewsPrint, APrinterFailingOnPageTwo) {
    RecordingPrinter p;
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(12);
    p.failOnPage(2);
    platform::setPrinter(&p);
    frmViews* v = openViews();
    v->outline().setCapacity(100000);
    for (int w = 0; w < 30; ++w)
        insert(QStringLiteral("Works"),
               {{"Composer", "Bach"}, {"Title", QStringLiteral("Z%1").arg(w, 2, 10, QChar('0'))}});
    showView(v, "Composer", "Bach", "Work");
    shell.expect(QStringLiteral("Error number "));
    QTest::mouseClick(v->btnPrint, Qt::LeftButton);
    EXPECT_EQ(p.documentsAborted(), 1);
    EXPECT_EQ(p.documentsEnded(), 0);
    EXPECT_EQ(p.fontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(p.fontSize(), 12);
    EXPECT_FALSE(shell.isBusy());
    platform::setPrinter(nullptr);
}

QString run(const QString& program, const QStringList& args) {
    QProcess proc;
    proc.start(program, args);
    proc.waitForFinished(30000);
    return QString::fromUtf8(proc.readAllStandardOutput());
}

// Into a real PDF file: as many pages as the printout reached, each with the heading and its
// "Page n".
TEST_F(ViewsPrint, IntoAPdfFile) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
    int pages = 0;
    {
        platform::QtPrinter printer(pdf);
        platform::setPrinter(&printer);
        frmViews* v = openViews();
        for (int w = 0; w < 120; ++w)
            insert(QStringLiteral("Works"),
                   {{"Composer", "Mozart"}, {"Title", QStringLiteral("K. %1").arg(100 + w)}});
        showView(v, "Composer", "Mozart", "Work");
        QTest::mouseClick(v->btnPrint, Qt::LeftButton);
        platform::setPrinter(nullptr);
    }
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    pages = m.captured(1).toInt();
    ASSERT_GE(pages, 3);
    for (int page = 1; page <= pages; ++page) {
        const QString text = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                  QString::number(page), pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Mozart"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Work View"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(page))) << page;
    }
}

} // namespace

} // namespace views_test
