/*
 * Prints outline rows in order as one document, testing before each row whether the print position
 * has passed the page's end threshold. A full page gets its footer, then a new page opens with the
 * heading. The printer's current position drives all of this, so the order of the print calls
 * decides the layout.
 */
#include "views/OutlinePrintout.h"

#include "core/PrintHelpers.h"

namespace views {

namespace {

constexpr double kCentring = 0.9;
constexpr int kColumnsPerIndent = 5;
const QString kBlankLine = QStringLiteral(" ");

void centredLine(platform::Printer& p, const QString& text) {
    // Centres slightly left of the true middle: width 100 and text 20 give 36, not 40.
    p.setCurrentX(kCentring * (p.pageWidth() - p.textWidth(text)) / 2);
    p.printLine(text);
}

} // namespace

void PrintOutline(platform::Printer& p, const QString& item, const QString& path,
                  const ui::OutlineModel& rows) {
    const QString pathLine = path + QStringLiteral(" View");
    const double pageEnd = PageEndThreshold(p.pageHeight());
    const QString fontName = p.fontName();
    const int fontSize = qRound(p.fontSize());
    const auto pageFull = [&] {
        // A page height of zero never counts as full, which also avoids dividing by it.
        return p.pageHeight() > 0 && p.currentY() / p.pageHeight() > pageEnd;
    };
    const auto heading = [&] {
        centredLine(p, item);
        centredLine(p, pathLine);
        p.printLine(kBlankLine);
    };
    const auto footer = [&] {
        p.printLine();
        p.printLine();
        centredLine(p, QStringLiteral("Page ") + QString::number(p.page()));
    };

    StartPrinterPage(p);
    SetPrinterFont(p, QStringLiteral("Arial"));
    p.setFontSize(10);
    heading();
    QString group;
    for (int row = 0; row < rows.count(); ++row) {
        const int indent = rows.indent(row);
        if (pageFull()) {
            footer();
            p.newPage();
            StartPrinterPage(p);
            heading();
            // Here group still names the group before the break; a row at indent 1 opens its own
            // and needs no reminder.
            if (indent > 1) {
                p.setFontSize(9);
                p.printAtColumn(kColumnsPerIndent, group + QStringLiteral(" (Continued)"));
                p.setFontSize(10);
                p.printLine(kBlankLine);
            }
        }
        if (indent == 1) {
            p.printLine(kBlankLine);
            group = rows.text(row);
        }
        p.printAtColumn(kColumnsPerIndent * indent, rows.text(row));
    }
    // Blank lines push a short last page past the threshold, so its footer lands about as low as
    // on full pages.
    if (p.pageHeight() > 0 && p.currentY() / p.pageHeight() < pageEnd) {
        double lastY = -1;
        // A printer that does not move down would pad for ever.
        while (!pageFull() && p.currentY() > lastY) {
            lastY = p.currentY();
            p.printLine(kBlankLine);
        }
        footer();
    }
    p.endDoc();
    p.setFontName(fontName);
    p.setFontSize(fontSize);
}

} // namespace views
