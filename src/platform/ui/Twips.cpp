/*
 * Converts between twips and pixels by the primary screen's logical DPI, read afresh on each call,
 * rounding to the nearest whole number.
 */
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace ui {
namespace {

double logicalDpi() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double dpi = screen->logicalDotsPerInch();
        if (dpi > 0)
            return dpi;
    }
    return 96.0;
}

} // namespace

int twipsToPixels(int twips) {
    // At 120 dpi 100 twips give 8.33, so 8 pixels, and 8 pixels give back 96 twips.
    return int(std::lround(twips * logicalDpi() / 1440.0));
}

int pixelsToTwips(int pixels) {
    return int(std::lround(pixels * 1440.0 / logicalDpi()));
}

QSize twipsToPixels(int widthTwips, int heightTwips) {
    return QSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}

QRect twipsRect(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    return QRect(twipsToPixels(leftTwips), twipsToPixels(topTwips), twipsToPixels(widthTwips),
                 twipsToPixels(heightTwips));
}

} // namespace ui
