#pragma once
// The poppler tools on a printed PDF file: its page count and one page's text. A missing
// tool fails the test (the install line names it).

#include <QString>
#include <QStringList>

namespace vtest {

QString RunPopplerTool(const QString& tool, const QStringList& args);
int PdfPages(const QString& file);                  // -1 when pdfinfo tells none
QString PdfPageText(const QString& file, int page); // laid out as printed
// Every page's text in the order it was drawn, with no white space at all: a text drawn in
// pieces (wrapped over lines) reads back whole, and any character drawn off the paper,
// which the reader drops, is missing from it.
QString PdfDrawnText(const QString& file);
} // namespace vtest
