#include "core/PrintHelpers.h"

#include <cmath>

#include "core/ErrorBox.h"
#include "platform/Printer.h"
#include "platform/db/Value.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TextBox.h"

bool SetPrinterFont(platform::Printer& p, const QString& fontName) {
    const QStringList names = p.fontNames();
    for (const QString& installed : names) {
        if (vdb::textEquals(installed, fontName)) {
            p.setFontName(fontName);
            return true;
        }
    }
    return false;
}

bool SetPrinterFont(const QString& fontName) {
    return SetPrinterFont(platform::printer(), fontName);
}

void StartPrinterPage(platform::Printer& p) {
    p.printLine();
    const QString name = p.fontName();
    p.setFontName(QString());
    p.setFontName(name);
}

void StartPrinterPage() {
    StartPrinterPage(platform::printer());
}

double PageEndThreshold(double pageHeightTwips) {
    return pageHeightTwips > 13000 ? 0.89 : 0.85;
}

int NotesLineWidth(double pageWidthTwips) {
    // To the nearest whole number, a half going to the even one.
    const double v = pageWidthTwips * 0.09 / 11;
    const double f = std::floor(v);
    const double frac = v - f;
    double r = f;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0))
        r = f + 1;
    return std::max(1, int(r));
}

namespace {

constexpr int kBodyColumn = 10;

void printCentred(platform::Printer& p, const QString& text) {
    p.setCurrentX((p.pageWidth() - p.textWidth(text)) / 2 * 0.95);
    p.printLine(text);
}

bool pastThreshold(const platform::Printer& p, double threshold) {
    return p.pageHeight() > 0 && p.currentY() / p.pageHeight() > threshold;
}

void printFooter(platform::Printer& p) {
    p.printLine();
    p.printLine();
    printCentred(p, QStringLiteral("Page ") + QString::number(p.page()));
}

void printHeadingBlock(platform::Printer& p, const QString& heading, const QString& noteTitle,
                       bool measureBold) {
    // The first page measures the heading in regular weight, whatever an earlier printout
    // left the printer in; later pages measure it in bold.
    p.setFontBold(measureBold);
    p.setCurrentX((p.pageWidth() - p.textWidth(heading)) / 2 * 0.95);
    p.setFontBold(true);
    p.printLine(heading);
    printCentred(p, noteTitle);
    p.setFontBold(false);
    p.printLine(QStringLiteral(" "));
    p.printLine(QStringLiteral(" "));
}

// The note as one document, ended when it is complete.
void printNoteDocument(platform::Printer& p, const QString& heading, const QString& noteTitle,
                       const QString& notes) {
    StartPrinterPage(p);
    SetPrinterFont(p, QStringLiteral("Arial"));
    p.setFontSize(11);
    p.printLine();
    printHeadingBlock(p, heading, noteTitle, false);

    const double threshold = PageEndThreshold(p.pageHeight());
    const int width = NotesLineWidth(p.pageWidth());

    // Positions count from 1, as in the page rules: start..end-1 is printed, and the
    // blank or line feed at end is dropped.
    const int length = int(notes.size());
    auto nextLineFeed = [&](int after) {
        const qsizetype i = notes.indexOf(u'\n', after); // 0-based search from position after + 1
        return i < 0 ? length + 1 : int(i) + 1;
    };
    int lineFeed = nextLineFeed(0);
    int start = 1;
    while (start <= length) {
        if (pastThreshold(p, threshold)) {
            printFooter(p);
            p.newPage();
            StartPrinterPage(p);
            printHeadingBlock(p, heading, noteTitle, true);
        }
        int end = std::min(start + width, length);
        int resume = 1; // characters dropped after the line
        if (end < lineFeed) {
            if (end < length) {
                int blank = end;
                while (blank > start && notes[blank - 1] != u' ')
                    --blank;
                if (blank > start) {
                    end = blank;
                } else {
                    // A word longer than the line: break it at the line width and keep
                    // every character.
                    resume = 0;
                }
            } else {
                end = length + 1;
            }
        } else {
            end = lineFeed;
            lineFeed = nextLineFeed(end);
        }
        p.printAtColumn(kBodyColumn, notes.mid(start - 1, end - start));
        start = end + resume;
    }

    if (p.pageHeight() > 0 && p.currentY() / p.pageHeight() < threshold) {
        double lastY = -1;
        while (!pastThreshold(p, threshold) && p.currentY() > lastY) {
            lastY = p.currentY();
            p.printLine(QStringLiteral(" "));
        }
        printFooter(p);
    }

    p.endDoc();
}

} // namespace

PrinterLook PrinterLook::of(const platform::Printer& p) {
    return PrinterLook{p.fontName(), p.fontSize(), p.fontBold(), p.fontUnderline(),
                       p.orientation()};
}

void PrinterLook::restore(platform::Printer& p) const {
    p.setFontName(fontName);
    p.setFontSize(fontSize);
    p.setFontBold(bold);
    p.setFontUnderline(underline);
    if (p.orientation() != orientation)
        p.setOrientation(orientation);
}

bool RunGuardedPrintout(platform::Printer& p, const std::function<void()>& printout,
                        const QString& errorContext) {
    const PrinterLook before = PrinterLook::of(p);
    try {
        printout();
        return true;
    } catch (const std::exception& e) {
        // Drop the document before the box: a half-printed job left open would take the
        // next printout's pages into it.
        p.abort();
        before.restore(p);
        ShowErrorBox(e, errorContext);
        return false;
    }
}

void PrintNotes(platform::Printer& p, const QString& heading, const QString& noteTitle,
                const QString& notes) {
    const QString savedName = p.fontName();
    const double savedSize = p.fontSize();
    try {
        printNoteDocument(p, heading, noteTitle, notes);
    } catch (...) {
        // A printer that fails part way must not keep the half-printed note open, or the
        // next printout would go into the same document; the failure is the caller's.
        p.abort();
        p.setFontName(savedName);
        p.setFontSize(savedSize);
        throw;
    }
    p.setFontName(savedName);
    p.setFontSize(savedSize);
}

void PrintNotes(const QString& heading, const QString& noteTitle, const QString& notes) {
    PrintNotes(platform::printer(), heading, noteTitle, notes);
}

void PrintNotes(const QString& heading, const ui::ComboBox& cmbTitle, const ui::TextBox& txtNotes) {
    PrintNotes(heading, cmbTitle.text(), txtNotes.text());
}
