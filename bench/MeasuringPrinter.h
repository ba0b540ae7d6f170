#pragma once
// A printer for the report benchmarks that measures as the Qt printer does (the same kept
// measures of its fonts at the printer's resolution, the same columns, lines and page
// size) and draws nothing. It can keep what the Qt printer would draw, where and in which
// font, so that the same lines can be printed straight to a Qt printer.

#include <QFont>
#include <QFontDatabase>
#include <QPointF>
#include <QPrinter>
#include <algorithm>
#include <vector>

#include "platform/PrintMeasure.h"
#include "platform/Printer.h"

namespace bench {

// One text as the Qt printer draws it: its page, its font (an index into the fonts kept)
// and its baseline point in device units.
struct DrawnText {
    int page = 1;
    int font = 0;
    QPointF at;
    QString text;
};

struct DrawnDocument {
    std::vector<QFont> fonts;
    std::vector<DrawnText> texts;
    platform::PrintOrientation orientation = platform::PrintOrientation::Portrait;
};

class MeasuringPrinter : public platform::Printer {
public:
    MeasuringPrinter()
        : m_printer(QPrinter::HighResolution), m_font(QStringLiteral("Arial"), 10),
          m_measures(&m_printer) {
        m_families = QFontDatabase::families();
        m_dpt = m_printer.resolution() / 1440.0;
        keepPageSize();
        refresh();
    }

    // Keeps every drawn text in document until nullptr is given.
    void keepDrawnTexts(DrawnDocument* document) { m_document = document; }

    QStringList fontNames() const override { return m_families; }
    QString fontName() const override { return m_font.family(); }
    void setFontName(const QString& n) override { m_font.setFamily(n), refresh(); }
    double fontSize() const override { return m_font.pointSizeF(); }
    void setFontSize(double p) override {
        if (p > 0)
            m_font.setPointSizeF(p), refresh();
    }
    bool fontBold() const override { return m_font.bold(); }
    void setFontBold(bool on) override { m_font.setBold(on), refresh(); }
    bool fontUnderline() const override { return m_font.underline(); }
    void setFontUnderline(bool on) override { m_font.setUnderline(on), refresh(); }
    platform::PrintOrientation orientation() const override { return m_orientation; }
    void setOrientation(platform::PrintOrientation o) override {
        m_orientation = o;
        m_printer.setPageOrientation(o == platform::PrintOrientation::Landscape
                                         ? QPageLayout::Landscape
                                         : QPageLayout::Portrait);
        keepPageSize();
    }
    // Kept as the Qt printer keeps them while a document is open.
    double pageWidth() const override { return m_pageWidth; }
    double pageHeight() const override { return m_pageHeight; }
    double currentX() const override { return m_x; }
    void setCurrentX(double t) override { m_x = t; }
    double currentY() const override { return m_y; }
    void setCurrentY(double t) override { m_y = t; }
    double textWidth(const QString& t) const override { return m_fm->width(t) / m_dpt; }
    double textHeight(const QString&) const override { return m_line; }
    void printLine(const QString& t) override {
        draw(t);
        newLine();
    }
    void printText(const QString& t) override {
        draw(t);
        m_x += textWidth(t);
    }
    void printAtColumn(int column, const QString& t) override {
        m_x = columnX(column);
        draw(t);
        newLine();
    }
    void printField(int column, const QString& t) override {
        const double x = columnX(column);
        if (m_x > x)
            newLine();
        m_x = x;
        draw(t);
        m_x += textWidth(t);
    }
    int page() const override { return m_page; }
    void newPage() override { ++m_page, m_x = 0, m_y = 0; }
    void endDoc() override { m_page = 1, m_x = 0, m_y = 0; }
    void abort() override { endDoc(); }

private:
    double columnX(int column) const { return std::max(0, column - 1) * m_column; }
    void newLine() { m_x = 0, m_y += m_line; }
    void draw(const QString& t) {
        if (!m_document || t.isEmpty())
            return;
        auto& fonts = m_document->fonts;
        auto f = std::find(fonts.begin(), fonts.end(), m_font);
        if (f == fonts.end())
            f = fonts.insert(fonts.end(), m_font);
        m_document->orientation = m_orientation;
        m_document->texts.push_back({m_page, int(f - fonts.begin()),
                                     QPointF(m_x * m_dpt, m_y * m_dpt + m_fm->ascent()), t});
    }
    void keepPageSize() {
        const QRect r = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
        m_pageWidth = r.width() / m_dpt;
        m_pageHeight = r.height() / m_dpt;
    }
    void refresh() {
        m_fm = &m_measures.of(m_font);
        m_line = m_fm->lineSpacing() / m_dpt;
        m_column = m_fm->columnWidth() / m_dpt;
    }
    QPrinter m_printer;
    QFont m_font;
    QStringList m_families;
    platform::FontMeasures m_measures;
    platform::FontMeasure* m_fm = nullptr;
    DrawnDocument* m_document = nullptr;
    double m_dpt = 1, m_pageWidth = 0, m_pageHeight = 0, m_line = 0, m_column = 0, m_x = 0, m_y = 0;
    int m_page = 1;
    platform::PrintOrientation m_orientation = platform::PrintOrientation::Portrait;
};

} // namespace bench
