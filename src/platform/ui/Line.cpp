/*
 * Makes a QFrame draw itself as a sunken horizontal or vertical rule.
 */
#include "platform/ui/Line.h"

namespace ui {

Line::Line(Qt::Orientation orientation, QWidget* parent) : QFrame(parent) {
    setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
}

} // namespace ui
