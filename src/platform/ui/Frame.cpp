/*
 * Hands caption and parent to QGroupBox, which draws the frame.
 */
#include "platform/ui/Frame.h"

namespace ui {

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

} // namespace ui
