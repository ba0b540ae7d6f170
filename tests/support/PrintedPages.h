#pragma once
// Printed pages read back: the test printer's pieces as lines of "column:text", and the
// pages a real PDF file reached.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

#include "platform/Printer.h"
#include "support/PdfTools.h"
#include "support/RecordingPrinter.h"

// Failures show the texts, not their bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vtest {

// One printed line: its pieces as "column:text" ("^text" for a centred one), bold ones
// marked "*", underlined ones "_".
inline QString piece(const RecordingPrinter::Item& i) {
    const double c = i.x / RecordingPrinter::charWidth(i.fontSize, i.bold) + 1;
    QString out = (i.bold ? QStringLiteral("*") : QString()) +
                  (i.underline ? QStringLiteral("_") : QString());
    if (std::abs(c - std::round(c)) < 0.001)
        return out + QString::number(int(std::round(c))) + u':' + i.text;
    return out + u'^' + i.text;
}

// The printed lines of one page (0: of every page), empty ones as "".
inline QStringList pageLines(const RecordingPrinter& p, int page = 0, int document = 0) {
    QStringList out;
    int lastPage = -1;
    double lastY = -1;
    for (const RecordingPrinter::Item& i : p.items()) {
        if (i.document != document || (page && i.page != page))
            continue;
        if (i.page != lastPage || i.y != lastY) {
            out.append(QString());
            lastPage = i.page;
            lastY = i.y;
        }
        if (!i.text.isEmpty() && i.text != QStringLiteral(" "))
            out.back() += (out.back().isEmpty() ? QString() : QStringLiteral("  ")) + piece(i);
    }
    return out;
}

// The lines without the empty ones.
inline QStringList printedLines(const RecordingPrinter& p, int page = 0, int document = 0) {
    QStringList out;
    for (const QString& l : pageLines(p, page, document))
        if (!l.isEmpty())
            out.append(l);
    return out;
}

// The Qt printer with the pages it reached counted, as the PDF file must hold
// them.
class PageCountingPrinter : public platform::QtPrinter {
public:
    using platform::QtPrinter::QtPrinter;
    void newPage() override {
        platform::QtPrinter::newPage();
        pages = std::max(pages, page());
    }
    int pages = 1;
};

} // namespace vtest
