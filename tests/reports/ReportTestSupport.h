#pragma once
// A catalogue with recordings and persons in it, a test printer, and the printed pages
// read back as lines of "column:text" pieces.

#include <QDate>
#include <QStringList>
#include <cmath>
#include <ostream>

#include "support/OpenCatalogueFixture.h"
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

class ReportsFixture : public OpenCatalogueFixture {
protected:
    void recording(const QString& label, const QString& id, Row more = {}) {
        more.insert(more.begin(), {{"Label", label}, {"ID", id}});
        insert(QStringLiteral("Recordings"), more);
    }
    // Recordings A-001 .. under one label, titled "Title n".
    void recordings(const QString& label, int count, Row more = {}) {
        for (int n = 1; n <= count; ++n) {
            Row row = more;
            row.push_back({"Title", QStringLiteral("Title %1").arg(n)});
            recording(label, QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')), row);
        }
    }

    RecordingPrinter printer;
};

} // namespace vtest
