/*
 * Raises click when the left button is released inside the label, and shows captions as plain
 * text, never as markup.
 */
#include "platform/ui/Label.h"

#include <QMouseEvent>

namespace ui {

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit click();
}

} // namespace ui
