/*
 * Lays out report pages on a printer, keeping the current report's settings in file-level state.
 * BeginReport stores the layout, the page-end limit and the old font, then prints the first
 * heading; BreakReportPage reuses that layout for later pages. EndReport or EndReportDocument puts
 * back what was saved, so a report must begin before any other step here, except
 * TurnReportToLandscape, which comes earlier still. The state holds one report at a time.
 */
#include "reports/ReportPages.h"

#include <cmath>

#include "core/PrintHelpers.h"
#include "platform/Shell.h"

QString g_sReportTitle;
QString g_sReportDate;
QString g_sPageCaption;
float g_fCenterFactor = 0.9f;
float g_fBottomRatio = 0.89f;
int16_t g_iReportFontSize = 10;
QString g_sSavedFontName;
int16_t g_iSavedFontSize = 0;
int32_t g_lPrintCount = 0;

namespace {
ReportLayout g_layout;
// True only between a turn made by TurnReportToLandscape and the EndReport that undoes it;
// g_savedOrientation counts only then.
bool g_orientationChanged = false;
platform::PrintOrientation g_savedOrientation = platform::PrintOrientation::Portrait;
} // namespace

QString ReportDateText(bool keepLeadingZero) {
    QString date = platform::shell().now().date().toString(QStringLiteral("MM-dd-yyyy"));
    // The blank keeps the text's length: month 03 prints as a space and 3.
    if (!keepLeadingZero && date.startsWith(u'0'))
        date[0] = u' ';
    return date;
}

void TurnReportToLandscape(platform::Printer& p) {
    g_orientationChanged = false;
    if (p.orientation() != platform::PrintOrientation::Landscape) {
        g_savedOrientation = p.orientation();
        g_orientationChanged = true;
        p.setOrientation(platform::PrintOrientation::Landscape);
    }
}

void BeginReport(platform::Printer& p, const ReportLayout& layout) {
    // Drops a note left by an earlier landscape report, so that EndReport does not turn the
    // printer for a report that never turned it.
    if (!layout.landscape)
        g_orientationChanged = false;
    g_layout = layout;
    g_sReportTitle = layout.title;
    g_sReportDate = ReportDateText(layout.persons);
    g_fCenterFactor = 0.9f;
    // Measured after the turn to landscape, so a turned letter or A4 page ends at 0.85.
    g_fBottomRatio = p.pageHeight() > 13000 ? 0.89f : 0.85f;
    g_iReportFontSize = layout.fontSize;
    // Read before the font is changed below, or the report's own font would be put back at the
    // end.
    g_sSavedFontName = p.fontName();
    // A whole number, as the state keeps it: a fractional size comes back rounded.
    g_iSavedFontSize = int16_t(std::lround(p.fontSize()));
    StartPrinterPage(p);
    SetPrinterFont(p, QStringLiteral("Arial")); // without Arial the printer's own font stays
    p.setFontSize(g_iReportFontSize);
    PrintReportHeading(p);
}

void PrintReportHeading(platform::Printer& p) {
    if (!g_layout.persons)
        p.printLine();
    PrintCenteredLine(p, g_sReportTitle);
    PrintCenteredLine(p, g_sReportDate);
    p.printLine();
    p.printLine();
    if (g_layout.statistics) {
        PrintReportFields(p, g_layout.captions);
        p.printLine();
        return;
    }
    p.setFontUnderline(true);
    PrintReportFields(p, g_layout.captions);
    p.setFontUnderline(false);
}

void PrintCenteredLine(platform::Printer& p, const QString& text) {
    // The factor sets text a little left of centre: 2000 wide on a page of 10000, it starts at
    // about 3600, not 4000.
    p.setCurrentX(g_fCenterFactor * (p.pageWidth() - p.textWidth(text)) / 2);
    p.printLine(text);
}

bool PageEndReached(const platform::Printer& p) {
    const double height = p.pageHeight();
    // The height test avoids dividing by zero; such a page never counts as full.
    return height > 0 && p.currentY() / height > g_fBottomRatio;
}

void PrintPageFooter(platform::Printer& p) {
    p.printLine();
    p.printLine();
    // Taken before newPage, so the footer carries the number of the page it closes.
    g_sPageCaption = QStringLiteral("Page ") + QString::number(p.page());
    PrintCenteredLine(p, g_sPageCaption);
}

void BreakReportPage(platform::Printer& p, const std::function<void()>& continuation) {
    PrintPageFooter(p);
    p.newPage();
    StartPrinterPage(p);
    PrintReportHeading(p);
    if (continuation)
        continuation();
}

void EndReportDocument(platform::Printer& p) {
    p.endDoc();
    p.setFontName(g_sSavedFontName);
    p.setFontSize(g_iSavedFontSize);
}

void EndReport(platform::Printer& p) {
    if (p.pageHeight() > 0 && p.currentY() / p.pageHeight() < g_fBottomRatio) {
        // A printer whose lines never move down would pad for ever; stop when one does not.
        double lastY = -1;
        // Blank lines push the footer down to the depth it has on full pages.
        while (!PageEndReached(p) && p.currentY() > lastY) {
            lastY = p.currentY();
            p.printLine();
        }
        PrintPageFooter(p);
    }
    EndReportDocument(p);
    if (g_orientationChanged) {
        p.setOrientation(g_savedOrientation);
        g_orientationChanged = false;
    }
}

void PrintReportFields(platform::Printer& p, std::span<const ReportField> fields) {
    for (const ReportField& f : fields)
        if (!f.text.isEmpty())
            p.printField(f.column, f.text);
    // Ends the line even when all its fields were empty.
    p.printLine();
}
