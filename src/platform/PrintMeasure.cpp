#include "platform/PrintMeasure.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// How many texts measured whole are kept before the store starts afresh: enough for the
// repeated texts of a report (labels, media, ratings), bounded for a long one.
constexpr qsizetype kWholeWidthsKept = 4096;

// The glyphs the font shapes text into, or none when it takes more than one font.
QGlyphRun shapedGlyphs(const QString& text, const QFont& font, const QPaintDevice* device) {
    QTextLayout layout(text, font, const_cast<QPaintDevice*>(device));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return {};
    return runs.front();
}

// Characters a font shapes alone as it does among others: Latin-1's printable ones. Controls
// (a tab moves to a stop), the soft hyphen and anything beyond the table are measured with
// their whole text.
bool tableCharacter(char16_t c) {
    return c >= 0x20 && c < 0x100 && !(c >= 0x7f && c < 0xa0) && c != 0xad;
}

// How often each lowercase letter, and the space, occurs in a thousand characters of
// English text.
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                    56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
constexpr int kSpaceWeight = 166;

double weightedTextWidth(const QFontMetricsF& metrics) {
    double sum = kSpaceWeight * metrics.horizontalAdvance(QChar(u' '));
    int weights = kSpaceWeight;
    for (int i = 0; i < 26; ++i) {
        sum += kLetterWeights[i] * metrics.horizontalAdvance(QChar(char16_t(u'a' + i)));
        weights += kLetterWeights[i];
    }
    return sum / weights;
}

} // namespace

FontMeasure::FontMeasure(const QFont& font, const QPaintDevice* device)
    : m_font(font), m_device(device), m_metrics(font, device), m_advance(kTable, kUnknown),
      m_after(size_t(kTable) * kTable, kUnknown), m_glyph(kTable, 0) {
    m_ascent = m_metrics.ascent();
    m_lineSpacing = m_metrics.lineSpacing();
    m_columnWidth = weightedTextWidth(m_metrics);
}

bool FontMeasure::inFixedSteps(double width, int32_t& steps) const {
    const double scaled = width * 64;
    if (scaled != std::floor(scaled) || std::fabs(scaled) > 1e9)
        return false;
    steps = int32_t(scaled);
    return true;
}

int32_t FontMeasure::advance(char16_t c) {
    int32_t& known = m_advance[c];
    if (known != kUnknown)
        return known;
    if (!tableCharacter(c)) {
        known = kWhole;
        return known;
    }
    const QString alone(QChar{c});
    const QList<quint32> glyphs = shapedGlyphs(alone, m_font, m_device).glyphIndexes();
    int32_t steps = 0;
    if (glyphs.size() != 1 || glyphs.front() > 0xffff || glyphs.front() == 0 ||
        !inFixedSteps(m_metrics.horizontalAdvance(alone), steps) || steps <= kWhole) {
        known = kWhole;
        return known;
    }
    m_glyph[c] = uint16_t(glyphs.front());
    known = steps;
    return known;
}

int32_t FontMeasure::measurePair(char16_t a, char16_t b) {
    const int32_t first = advance(a);
    const int32_t second = advance(b);
    if (first == kWhole || second == kWhole)
        return kWhole;
    const QChar chars[] = {QChar{a}, QChar{b}};
    const QString pair(chars, 2);
    // A pair shaped into other glyphs than its characters' own (a ligature such as "fi")
    // would not add up with its neighbours: texts holding it are measured whole.
    const QList<quint32> glyphs = shapedGlyphs(pair, m_font, m_device).glyphIndexes();
    if (glyphs.size() != 2 || glyphs[0] != m_glyph[a] || glyphs[1] != m_glyph[b])
        return kWhole;
    int32_t steps = 0;
    if (!inFixedSteps(m_metrics.horizontalAdvance(pair), steps))
        return kWhole;
    return steps - first; // the second's advance with the kerning
}

void FontMeasure::learnPairs(QStringView text) {
    // One layout of the text tells the kerning of all its pairs at once, from where each
    // glyph stands, as long as it shaped each character into its own glyph; the pairs are
    // many when a report starts and each would need a layout of its own.
    const QString whole = text.toString();
    const qsizetype n = whole.size();
    const QGlyphRun run = shapedGlyphs(whole, m_font, m_device);
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    std::vector<int32_t> pairs(size_t(n > 0 ? n - 1 : 0));
    bool known = glyphs.size() == n && at.size() == n;
    int64_t total = 0;
    for (qsizetype i = 0; known && i < n; ++i) {
        const char16_t c = text[i].unicode();
        const int32_t a = c < kTable ? advance(c) : kWhole;
        known = a != kWhole && glyphs[i] == m_glyph[c];
        if (!known)
            break;
        if (i + 1 == n) {
            total += a;
            break;
        }
        int32_t steps = 0;
        known = inFixedSteps(at[i + 1].x() - at[i].x(), steps);
        pairs[size_t(i)] = steps - a;
        total += steps;
    }
    int32_t measured = 0;
    known =
        known && inFixedSteps(m_metrics.horizontalAdvance(whole), measured) && measured == total;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const char16_t a = text[i].unicode();
        const char16_t b = text[i + 1].unicode();
        if (a >= kTable || b >= kTable)
            continue;
        int16_t& kept = m_after[size_t(a) * kTable + b];
        if (kept != kUnknown)
            continue;
        // A ligature or a step not in the metrics' units: each pair asked on its own.
        const int32_t after = known ? advance(b) + pairs[size_t(i)] : measurePair(a, b);
        // An advance too wide to keep (a very large font) leaves its texts measured whole.
        kept = int16_t(after > kWhole && after <= INT16_MAX ? after : kWhole);
    }
}

double FontMeasure::wholeWidth(QStringView text) {
    const QString key = text.toString();
    auto it = m_wholeWidths.constFind(key);
    if (it != m_wholeWidths.constEnd())
        return *it;
    if (m_wholeWidths.size() >= kWholeWidthsKept)
        m_wholeWidths.clear();
    const double w = m_metrics.horizontalAdvance(key);
    m_wholeWidths.insert(key, w);
    return w;
}

double FontMeasure::width(QStringView text) {
    const qsizetype n = text.size();
    if (n == 0)
        return 0;
    const char16_t* s = text.utf16();
    const char16_t first = s[0];
    if (first >= kTable)
        return wholeWidth(text);
    int32_t a = m_advance[first];
    if (a <= kWhole && (a = advance(first)) == kWhole)
        return wholeWidth(text);
    int64_t steps = a;
    const int16_t* after = &m_after[size_t(first) * kTable]; // the previous character's pairs
    for (qsizetype i = 1; i < n; ++i) {
        const char16_t c = s[i];
        if (c >= kTable)
            return wholeWidth(text);
        int32_t step = after[c];
        if (step == kUnknown) {
            learnPairs(text);
            step = after[c];
        }
        if (step == kWhole)
            return wholeWidth(text);
        steps += step;
        after = &m_after[size_t(c) * kTable];
    }
    return double(steps) / 64;
}

FontMeasure& FontMeasures::of(const QFont& font) {
    if (m_device && (m_device->logicalDpiX() != m_dpiX || m_device->logicalDpiY() != m_dpiY)) {
        m_fonts.clear();
        m_dpiX = m_device->logicalDpiX();
        m_dpiY = m_device->logicalDpiY();
    }
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i]->font() == font) {
            if (i > 0)
                std::rotate(m_fonts.begin(), m_fonts.begin() + qsizetype(i),
                            m_fonts.begin() + qsizetype(i) + 1);
            return *m_fonts.front();
        }
    }
    // A printout uses a handful of fonts; the one unused longest makes room.
    constexpr size_t kFontsKept = 8;
    if (m_fonts.size() >= kFontsKept)
        m_fonts.pop_back();
    m_fonts.insert(m_fonts.begin(), std::make_unique<FontMeasure>(font, m_device));
    return *m_fonts.front();
}

void FontMeasures::setDevice(const QPaintDevice* device) {
    m_device = device;
    m_fonts.clear();
}

} // namespace platform
