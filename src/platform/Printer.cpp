#include "platform/Printer.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/PrintMeasure.h"
#include "platform/db/Value.h"

namespace platform {

Printer::~Printer() = default;

namespace {
Printer* g_installedPrinter = nullptr;
constexpr double kTwipsPerInch = 1440.0;
constexpr int kErrPrinter = 482;
} // namespace

struct QtPrinter::Impl {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter; // while a document is open
    QString pdfPath;
    QFont font;
    double x = 0; // twips
    double y = 0;
    int page = 1;
    // Every field of a report is measured; the measures of the current font are kept
    // rather than asked of the font metrics at each one.
    FontMeasures measures{nullptr};
    FontMeasure* current = nullptr; // the font's measures, found again after a change
    bool painterFontStale = true;   // the painter has not been given the current font
    // The printable size, asked at every row of a report, is kept while a document is
    // open; a turn of the page or a change through qprinter() asks it again.
    QSizeF paintSize;
    bool paintSizeKept = false;

    QSizeF printableSize() {
        if (painter && paintSizeKept)
            return paintSize;
        const QSizeF size = printer->pageLayout().paintRectPixels(printer->resolution()).size();
        if (painter) {
            paintSize = size;
            paintSizeKept = true;
        }
        return size;
    }

    // The printer's resolution, kept likewise: each is read anew at the start of a
    // document and after qprinter() hands the printer out.
    double devicePerTwipKept = 0;
    double devicePerTwip() {
        if (devicePerTwipKept == 0)
            devicePerTwipKept = printer->resolution() / kTwipsPerInch;
        return devicePerTwipKept;
    }
    void forgetPrinterState() {
        current = nullptr;
        paintSizeKept = false;
        devicePerTwipKept = 0;
    }
    FontMeasure& measure() {
        if (!current)
            current = &measures.of(font);
        return *current;
    }
    void fontChanged() {
        current = nullptr;
        painterFontStale = true;
    }

    void begin() {
        if (painter)
            return;
        auto p = std::make_unique<QPainter>();
        if (!p->begin(printer.get())) {
            p.reset();
            // Without any printer Qt falls back to a PDF job with no file to write.
            const bool none = printer->outputFileName().isEmpty() &&
                              QPrinterInfo::availablePrinterNames().isEmpty();
            renew();
            if (none)
                throw vdb::Error(kErrPrinter,
                                 QStringLiteral("No printer is installed. To print to a file, "
                                                "choose Print to File (PDF) in File > Printer "
                                                "Setup and print again."));
            throw vdb::Error(kErrPrinter, QStringLiteral("Printer error"));
        }
        painter = std::move(p);
        painterFontStale = true;
        forgetPrinterState();
    }

    // A job that failed to start can leave the printer marked active, which refuses every
    // later change of printer or file ("Cannot be changed while printer is active") for
    // the rest of the run. A fresh printer with the same choices takes its place.
    void renew() {
        auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!printer->outputFileName().isEmpty()) {
            fresh->setOutputFormat(QPrinter::PdfFormat);
            fresh->setOutputFileName(printer->outputFileName());
        } else if (!printer->printerName().isEmpty()) {
            fresh->setPrinterName(printer->printerName());
        }
        fresh->setPageLayout(printer->pageLayout());
        fresh->setColorMode(printer->colorMode());
        fresh->setCopyCount(printer->copyCount());
        printer = std::move(fresh);
        measures.setDevice(printer.get());
        forgetPrinterState();
    }

    void drawPiece(const QString& text) {
        if (painterFontStale) {
            painter->setFont(font);
            painterFontStale = false;
        }
        const double k = devicePerTwip();
        painter->drawText(QPointF(x * k, y * k + measure().ascent()), text);
    }

    // How much of text fits in the given width: up to the last blank that fits when there
    // is one, else as many characters as fit (at least one, so a line always moves on).
    qsizetype fittingLength(QStringView text, double room) {
        qsizetype fit = 0;
        while (fit < text.size() && width(text.left(fit + 1).toString()) <= room)
            ++fit;
        if (fit == 0)
            return 1;
        if (fit < text.size() && !text[fit].isSpace())
            for (qsizetype i = fit; i > 0; --i)
                if (text[i - 1].isSpace())
                    return i;
        return fit;
    }

    // Prints text from the position and leaves the position after it. A text that would
    // run past the right edge goes on, on the lines below, from where it started (from the
    // left edge when not one character fits there), so no printout loses what it holds.
    void draw(const QString& text) {
        begin();
        x = std::max(0.0, x);
        if (text.isEmpty())
            return;
        const double w = width(text);
        const double right = printableSize().width() / devicePerTwip();
        if (x + w <= right) {
            drawPiece(text);
            x += w;
            return;
        }
        QStringView rest(text);
        double start = x;
        while (!rest.isEmpty()) {
            const double room = right - start;
            if (start > 0 && width(rest.left(1).toString()) > room) {
                newLine();
                start = 0;
                continue;
            }
            const qsizetype n =
                width(rest.toString()) <= room ? rest.size() : fittingLength(rest, room);
            x = start;
            const QString piece = rest.left(n).toString();
            drawPiece(piece);
            x += width(piece);
            rest = rest.mid(n);
            while (!rest.isEmpty() && rest.front().isSpace())
                rest = rest.mid(1);
            if (!rest.isEmpty()) {
                newLine();
                x = start;
            }
        }
    }

    double columnX(int column) {
        return std::max(0, column - 1) * measure().columnWidth() / devicePerTwip();
    }

    double lineHeight() { return measure().lineSpacing() / devicePerTwip(); }
    double width(const QString& text) { return measure().width(text) / devicePerTwip(); }

    void newLine() {
        x = 0;
        y += lineHeight();
    }

    void reset() {
        painter.reset();
        x = 0;
        y = 0;
        page = 1;
    }
};

QtPrinter::QtPrinter() : d(std::make_unique<Impl>()) {
    d->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    d->measures.setDevice(d->printer.get());
    d->font = QFont(QStringLiteral("Arial"), 10);
}

QtPrinter::QtPrinter(const QString& pdfFilePath) : d(std::make_unique<Impl>()) {
    d->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    d->printer->setOutputFormat(QPrinter::PdfFormat);
    d->printer->setOutputFileName(pdfFilePath);
    d->pdfPath = pdfFilePath;
    d->measures.setDevice(d->printer.get());
    d->font = QFont(QStringLiteral("Arial"), 10);
}

QtPrinter::~QtPrinter() {
    if (d->painter)
        d->painter->end();
}

QStringList QtPrinter::fontNames() const {
    return QFontDatabase::families();
}
QString QtPrinter::fontName() const {
    return d->font.family();
}
void QtPrinter::setFontName(const QString& name) {
    d->font.setFamily(name);
    d->fontChanged();
}
double QtPrinter::fontSize() const {
    return d->font.pointSizeF();
}
void QtPrinter::setFontSize(double points) {
    if (points > 0) {
        d->font.setPointSizeF(points);
        d->fontChanged();
    }
}
bool QtPrinter::fontBold() const {
    return d->font.bold();
}
void QtPrinter::setFontBold(bool on) {
    d->font.setBold(on);
    d->fontChanged();
}
bool QtPrinter::fontUnderline() const {
    return d->font.underline();
}
void QtPrinter::setFontUnderline(bool on) {
    d->font.setUnderline(on);
    d->fontChanged();
}

PrintOrientation QtPrinter::orientation() const {
    return d->printer->pageLayout().orientation() == QPageLayout::Landscape
               ? PrintOrientation::Landscape
               : PrintOrientation::Portrait;
}

void QtPrinter::setOrientation(PrintOrientation o) {
    d->printer->setPageOrientation(o == PrintOrientation::Landscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
    d->paintSizeKept = false;
}

double QtPrinter::pageWidth() const {
    return d->printableSize().width() / d->devicePerTwip();
}

double QtPrinter::pageHeight() const {
    return d->printableSize().height() / d->devicePerTwip();
}

double QtPrinter::currentX() const {
    return d->x;
}
void QtPrinter::setCurrentX(double twips) {
    d->x = twips;
}
double QtPrinter::currentY() const {
    return d->y;
}
void QtPrinter::setCurrentY(double twips) {
    d->y = twips;
}

double QtPrinter::textWidth(const QString& text) const {
    return d->width(text);
}

double QtPrinter::textHeight(const QString& text) const {
    const int lines = int(text.count(u'\n')) + 1;
    return lines * d->lineHeight();
}

void QtPrinter::printLine(const QString& text) {
    d->draw(text);
    d->newLine();
}

void QtPrinter::printText(const QString& text) {
    d->draw(text);
}

void QtPrinter::printAtColumn(int column, const QString& text) {
    d->x = d->columnX(column);
    d->draw(text);
    d->newLine();
}

void QtPrinter::printField(int column, const QString& text) {
    const double x = d->columnX(column);
    if (d->x > x)
        d->newLine();
    d->x = x;
    d->draw(text);
}

int QtPrinter::page() const {
    return d->page;
}

void QtPrinter::newPage() {
    d->begin();
    if (!d->printer->newPage())
        throw vdb::Error(kErrPrinter, QStringLiteral("Printer error"));
    ++d->page;
    d->x = 0;
    d->y = 0;
}

void QtPrinter::endDoc() {
    if (d->painter)
        d->painter->end();
    d->reset();
}

void QtPrinter::abort() {
    if (d->painter) {
        d->printer->abort();
        d->painter->end();
    }
    d->reset();
    // A cancelled PDF leaves no half-written file behind.
    if (!d->pdfPath.isEmpty())
        QFile::remove(d->pdfPath);
}

QPrinter& QtPrinter::qprinter() {
    d->forgetPrinterState();
    return *d->printer;
}

Printer& printer() {
    if (g_installedPrinter)
        return *g_installedPrinter;
    static QtPrinter real;
    return real;
}

void setPrinter(Printer* p) {
    g_installedPrinter = p;
}

} // namespace platform
