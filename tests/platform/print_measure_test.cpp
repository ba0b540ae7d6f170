// The printer's kept text widths against the font metrics measuring each text whole: a
// width that differed would move a field or a centred line away from where it is drawn.
#include <QFontMetricsF>
#include <QPrinter>
#include <gtest/gtest.h>

#include "platform/PrintMeasure.h"

namespace {

// Kerning pairs, ligatures, accents (composed, combining, beyond Latin-1), digits, spaces
// at both ends, punctuation and controls.
const QStringList kTexts{
    QStringLiteral("AV"),
    QStringLiteral("To"),
    QStringLiteral("Wa"),
    QStringLiteral("LT"),
    QStringLiteral("Yo, r. P."),
    QStringLiteral("AVA VAV To Ty Te"),
    QStringLiteral("fi"),
    QStringLiteral("office affluent ffl"),
    QStringLiteral("Aúróra Classics"),
    QStringLiteral("Éà ç ÖÜß ñ ÿ"),
    QStringLiteral("Dvořák Ševčík"),
    QString::fromUtf8("Cafe\xcc\x81 e\xcc\x88"),
    QStringLiteral("1:02:03"),
    QStringLiteral("1,234,567.89"),
    QStringLiteral("0123456789"),
    QStringLiteral(" "),
    QStringLiteral("  two  spaces  "),
    QStringLiteral("L'Oiseau-Lyre (continued)"),
    QStringLiteral("\"Owned?\" & <Reissue?> 50% [#1] {x} ~_|"),
    QStringLiteral("a\tb"),
    QStringLiteral("soft\u00adhyphen"),
    QStringLiteral("Симфония № 5"),
    QStringLiteral("Page 12"),
    QStringLiteral("Varneth: List of All Recordings"),
};

TEST(PrintMeasure, WidthsEqualTheMetricsOfTheWholeText) {
    QPrinter printer(QPrinter::HighResolution);
    platform::FontMeasures measures(&printer);
    for (const auto& [family, size, bold] :
         {std::tuple{"Arial", 9, false}, std::tuple{"Arial", 10, true},
          std::tuple{"Arial", 12, false}, std::tuple{"Times New Roman", 11, false},
          std::tuple{"DejaVu Sans", 10, false}}) { // the last kerns and joins "fi" here
        QFont font(QString::fromLatin1(family), size);
        font.setBold(bold);
        const QFontMetricsF whole(font, &printer);
        platform::FontMeasure& m = measures.of(font);
        EXPECT_EQ(m.lineSpacing(), whole.lineSpacing());
        for (int round = 0; round < 2; ++round) // measured, then from what was kept
            for (const QString& t : kTexts)
                EXPECT_EQ(m.width(t), whole.horizontalAdvance(t))
                    << family << " " << size << " " << t.toStdString();
        // Every pair of printable Latin-1 characters in a few texts, each pair at once kept
        // and measured among the others.
        QString all;
        for (char16_t c = 0x20; c < 0x100; ++c)
            if (c < 0x7f || c >= 0xa0)
                all.append(QChar(c));
        for (qsizetype step : {1, 7, 31})
            for (qsizetype start = 0; start < step; ++start) {
                QString text;
                for (qsizetype i = start; i < all.size(); i += step)
                    text.append(all[i]);
                EXPECT_EQ(m.width(text), whole.horizontalAdvance(text))
                    << family << " " << text.toStdString();
            }
    }
}

TEST(PrintMeasure, EachFontKeepsItsOwnMeasures) {
    QPrinter printer(QPrinter::HighResolution);
    platform::FontMeasures measures(&printer);
    QFont plain(QStringLiteral("Arial"), 10);
    QFont bold = plain;
    bold.setBold(true);
    const QString text = QStringLiteral("Excellent (Continued)");
    const double plainWidth = measures.of(plain).width(text);
    const double boldWidth = measures.of(bold).width(text);
    EXPECT_EQ(plainWidth, QFontMetricsF(plain, &printer).horizontalAdvance(text));
    EXPECT_EQ(boldWidth, QFontMetricsF(bold, &printer).horizontalAdvance(text));
    EXPECT_EQ(measures.of(plain).width(text), plainWidth);
    EXPECT_EQ(&measures.of(plain), &measures.of(QFont(QStringLiteral("Arial"), 10)));
}

} // namespace
