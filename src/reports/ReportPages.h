#pragma once
// The page engine every list report follows: the report state, the start of a report,
// the heading block at the top of each page, the page-end test made before each row, the
// page break with its footer, and the end of the report.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

#include "platform/Printer.h"

// The report state, shared by the reports and set afresh by each.
extern QString g_sReportTitle;
extern QString g_sReportDate;
extern QString g_sPageCaption;
extern float g_fCenterFactor;
extern float g_fBottomRatio;
extern int16_t g_iReportFontSize;
extern QString g_sSavedFontName;
extern int16_t g_iSavedFontSize;
extern int32_t g_lPrintCount;

// One caption or field of a line, at its character column.
struct ReportField {
    int column = 1;
    QString text;
};

// What sets one report's pages apart from the others'.
struct ReportLayout {
    QString title;
    int16_t fontSize = 10;
    bool landscape = false;  // the recordings lists: landscape, put back at the end
    bool persons = false;    // no empty line above the title, the date as given
    bool statistics = false; // captions not underlined, one blank line after them
    QList<ReportField> captions;
};

// The date line: mm-dd-yyyy from the shell's clock; unless kept, a leading "0" prints as
// a blank.
QString ReportDateText(bool keepLeadingZero);

// Turns the printer to landscape when it is not, remembering that it did so.
void TurnReportToLandscape(platform::Printer& p);
// The start after the data is open: page rules, font, the first heading.
void BeginReport(platform::Printer& p, const ReportLayout& layout);
void PrintReportHeading(platform::Printer& p);
void PrintCenteredLine(platform::Printer& p, const QString& text);
bool PageEndReached(const platform::Printer& p);
// Footer, new page, heading again, then the continuation line when one is given.
void BreakReportPage(platform::Printer& p, const std::function<void()>& continuation = {});
void PrintPageFooter(platform::Printer& p);
// Pads and numbers the last page unless it is full, ends the document, puts the font and
// the orientation back.
void EndReport(platform::Printer& p);
// The statistics report's end: the document and the font only.
void EndReportDocument(platform::Printer& p);

// The fields of one line in the order of their columns; empty texts print nothing. A row's
// fields are handed over where they were made, with no list made for each row.
void PrintReportFields(platform::Printer& p, std::span<const ReportField> fields);
inline void PrintReportFields(platform::Printer& p, std::initializer_list<ReportField> fields) {
    PrintReportFields(p, std::span<const ReportField>(fields.begin(), fields.size()));
}
inline void PrintReportFields(platform::Printer& p, const QList<ReportField>& fields) {
    PrintReportFields(p, std::span<const ReportField>(fields.constData(), size_t(fields.size())));
}
