#pragma once
// Text widths for printing, made cheap enough to measure every field of a long report.
// Asking the font metrics for a text's width lays the text out afresh each time (several
// microseconds at a printer's resolution), and a report of thousands of rows measures
// every field it prints. Here each character's advance and the kerning of each pair of
// neighbours are asked of the metrics once per font; a text's width is their sum, which
// is what the metrics answer for the whole text, drawn the same way, as long as the font
// shapes each pair alone as it does inside a longer text. Texts the font may shape
// otherwise (a ligature, a combining mark, a character outside the table, a control) are
// measured whole and their widths kept.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

class QPaintDevice;

namespace platform {

// The measures of one font on one paint device, in the device's units.
class FontMeasure {
public:
    FontMeasure(const QFont& font, const QPaintDevice* device);

    const QFont& font() const { return m_font; }
    const QFontMetricsF& metrics() const { return m_metrics; }
    double ascent() const { return m_ascent; }
    double lineSpacing() const { return m_lineSpacing; }
    // One column of a printed line: the average width of running text, the lowercase
    // letters and the space each weighted by how often it occurs in English. The font's
    // own average (over every glyph it holds, capitals, digits and signs) is wider than
    // text as it is printed, and puts the last columns of a page past its edge.
    double columnWidth() const { return m_columnWidth; }

    // The width the metrics give for the whole text.
    double width(QStringView text);

private:
    // Advances and kerning are kept in 64ths of a device unit, the metrics' own fixed-point
    // steps, so that the sums are exact.
    static constexpr int kTable = 256; // the characters kept in tables: Latin-1
    static constexpr int32_t kUnknown = INT16_MIN;
    static constexpr int32_t kWhole = INT16_MIN + 1; // shaped otherwise: measure the text

    int32_t advance(char16_t c);
    void learnPairs(QStringView text);
    int32_t measurePair(char16_t a, char16_t b);
    double wholeWidth(QStringView text);
    bool inFixedSteps(double width, int32_t& steps) const;

    QFont m_font;
    const QPaintDevice* m_device;
    QFontMetricsF m_metrics;
    double m_ascent = 0;
    double m_lineSpacing = 0;
    double m_columnWidth = 0;
    std::vector<int32_t> m_advance; // kTable entries
    // For each pair, the second character's advance with the kerning between the two: one
    // step per character of a text. kTable * kTable entries.
    std::vector<int16_t> m_after;
    std::vector<uint16_t> m_glyph;        // each table character's glyph alone, 0 unknown
    QHash<QString, double> m_wholeWidths; // the texts measured whole
};

// The measures of the few fonts a printout switches between, each made at its first use
// and made again when the device's resolution has changed (another printer chosen).
class FontMeasures {
public:
    explicit FontMeasures(const QPaintDevice* device) : m_device(device) {}

    FontMeasure& of(const QFont& font);
    // Another device (a printer made afresh): the measures are made again.
    void setDevice(const QPaintDevice* device);

private:
    const QPaintDevice* m_device;
    int m_dpiX = 0; // the device's resolution the measures were made at
    int m_dpiY = 0;
    std::vector<std::unique_ptr<FontMeasure>> m_fonts; // the last used first
};

} // namespace platform
