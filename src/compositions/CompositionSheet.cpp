/*
 * Prints one composition sheet and builds the two text lines that head it. PrintCompositionSheet
 * drives a SheetPrinter: heading and information line, then the sections that have something to
 * show, then the last footer and the end of the document. Before a row goes out, pageTest looks at
 * the height used and, on a full page, closes it and opens the next. Bold, underline and size live
 * in the printer, so a step that changes them puts them back before the next step prints.
 */
#include "compositions/CompositionSheet.h"

#include "core/PrintHelpers.h"

namespace {

constexpr int kSectionColumn = 20;
constexpr int kFieldColumn = 22;
constexpr int kRoleColumn = 57;
constexpr int kContinuedColumn = 5;
constexpr double kBodySize = 10;
constexpr double kContinuedSize = 9;

class SheetPrinter {
public:
    SheetPrinter(platform::Printer& p, const CompositionSheet& s)
        : m_p(p), m_composer(s.composer), m_title(CompositionTitleLine(s)),
          m_bottom(PageEndThreshold(p.pageHeight())) {}

    // Half the free width times 0.9 starts the text a little left of true centre: on a page 100
    // wide, a text 20 wide starts at 36, not 40. The width is measured in the current font, so
    // bold must be set before the call.
    void centred(const QString& text) {
        m_p.setCurrentX((m_p.pageWidth() - m_p.textWidth(text)) / 2 * 0.9);
        m_p.printLine(text);
    }
    // The layout's line-feed line: at least one blank line.
    void lineFeed() { m_p.printLine(); }
    void emptyLine() { m_p.printLine(); }

    void heading() {
        m_p.setFontBold(true);
        centred(m_composer);
        centred(m_title);
        m_p.setFontBold(false);
        lineFeed();
    }

    void sectionTitle(const QString& text) {
        m_p.setFontBold(true);
        m_p.printAtColumn(kSectionColumn, text);
        m_p.setFontBold(false);
    }

    // Compares the height used, as a fraction of the page, with m_bottom. A page height of zero
    // never counts as full, which also avoids a division by zero.
    bool pageFull() const {
        return m_p.pageHeight() > 0 && m_p.currentY() / m_p.pageHeight() > m_bottom;
    }

    void footer() { centred(QStringLiteral("Page ") + QString::number(m_p.page())); }

    // Before each row of a section (and the note titles' title): a full page is closed with
    // its footer and the next one opens with the heading and the section's continuation.
    void pageTest(const QString& continued) {
        if (!pageFull())
            return;
        lineFeed();
        footer();
        m_p.newPage();
        StartPrinterPage(m_p);
        m_p.setFontSize(kBodySize);
        heading();
        // Empty text means no section is under way: the note titles test the page this way before
        // their own section title.
        if (!continued.isEmpty()) {
            m_p.setFontSize(kContinuedSize);
            m_p.printAtColumn(kContinuedColumn, continued);
            m_p.setFontSize(kBodySize);
            lineFeed();
        }
    }

    // The last page of a sheet of several gets its footer at the foot of the page.
    void lastFooter() {
        if (m_p.pageHeight() <= 0 || m_p.currentY() / m_p.pageHeight() >= m_bottom ||
            m_p.page() <= 1)
            return;
        // Feeds lines until the page is full; lastY ends the loop if a feed no longer moves the
        // position down.
        double lastY = -1;
        while (!pageFull() && m_p.currentY() > lastY) {
            lastY = m_p.currentY();
            lineFeed();
        }
        lineFeed();
        footer();
    }

    platform::Printer& m_p;

private:
    QString m_composer;
    QString m_title;
    double m_bottom;
};

} // namespace

// An empty part takes its punctuation with it: Sonata, Spring and Op. 24 give Sonata "Spring", Op.
// 24.
QString CompositionTitleLine(const CompositionSheet& s) {
    QString line = s.title;
    if (!s.subTitle.isEmpty())
        line += QStringLiteral(" \"") + s.subTitle + QStringLiteral("\"");
    if (!s.identifier.isEmpty())
        line += QStringLiteral(", ") + s.identifier;
    return line;
}

QString CompositionInfoLine(const CompositionSheet& s) {
    QString line;
    if (!s.key.isEmpty())
        line += QStringLiteral("Key: ") + s.key;
    if (!s.genre.isEmpty())
        line += QStringLiteral("    Genre: ") + s.genre;
    // Two years are joined, one stands alone: 1801 and 1804 give 1801-1804, an end year without a
    // start gives just 1804.
    if (!s.yrStart.isEmpty() || !s.yrEnd.isEmpty()) {
        line += QStringLiteral("    Composed: ");
        if (s.yrEnd.isEmpty())
            line += s.yrStart;
        else if (s.yrStart.isEmpty())
            line += s.yrEnd;
        else
            line += s.yrStart + QStringLiteral("-") + s.yrEnd;
    }
    if (!s.yrPublished.isEmpty())
        line += QStringLiteral("    Published: ") + s.yrPublished;
    return line;
}

void PrintCompositionSheet(platform::Printer& p, const CompositionSheet& s) {
    const QString keptName = p.fontName();
    const double keptSize = p.fontSize();
    SheetPrinter sheet(p, s);
    StartPrinterPage(p);
    SetPrinterFont(p, QStringLiteral("Arial"));
    p.setFontSize(kBodySize);
    sheet.heading();
    const QString info = CompositionInfoLine(s);
    if (!info.isEmpty())
        sheet.centred(info);

    if (!s.score.isEmpty()) {
        sheet.lineFeed();
        sheet.sectionTitle(QStringLiteral("SCORING"));
        sheet.emptyLine();
        p.setFontUnderline(true);
        p.printField(kFieldColumn, QStringLiteral("Instrument"));
        p.printField(kRoleColumn, QStringLiteral("Role"));
        p.printLine();
        p.setFontUnderline(false);
        sheet.emptyLine();
        for (const CompositionSheet::ScoreRow& row : s.score) {
            sheet.pageTest(QStringLiteral(" SCORING (Continued)"));
            p.printField(kFieldColumn, row.instrument);
            p.printField(kRoleColumn, row.role);
            p.printLine();
        }
    }

    // A single movement without text is an outline's empty line, so it prints no section.
    if (s.movements.size() > 1 || (s.movements.size() == 1 && !s.movements[0].text.isEmpty())) {
        sheet.emptyLine();
        sheet.lineFeed();
        sheet.sectionTitle(QStringLiteral("MOVEMENTS"));
        sheet.emptyLine();
        for (const CompositionSheet::Movement& m : s.movements) {
            sheet.pageTest(QStringLiteral(" MOVEMENTS (Continued)"));
            // Level 1 starts in column 22, the same as kFieldColumn, and level 3 in column 32.
            p.printAtColumn(5 * m.level + 17, m.text);
        }
    }

    if (!s.noteTitles.isEmpty()) {
        sheet.pageTest(QString());
        sheet.lineFeed();
        sheet.sectionTitle(QStringLiteral("NOTE TITLES"));
        sheet.emptyLine();
        for (const QString& title : s.noteTitles) {
            sheet.pageTest(QStringLiteral("NOTE TITLES (Continued)"));
            p.printAtColumn(kFieldColumn, title);
        }
    }

    sheet.lastFooter();
    p.endDoc();
    p.setFontName(keptName);
    p.setFontSize(keptSize);
}
