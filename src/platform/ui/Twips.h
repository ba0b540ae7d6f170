#pragma once
// Window layouts are given in twips (1/1440 inch): 15 twips a pixel at 96 dpi, scaled with
// the logical DPI of the primary screen.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
QSize twipsToPixels(int widthTwips, int heightTwips);
QRect twipsRect(int leftTwips, int topTwips, int widthTwips, int heightTwips);

} // namespace ui
