#include "platform/ui/PictureButton.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "platform/ui/KeyCodes.h"

namespace ui {

PictureButton::PictureButton(const QString& caption, const QIcon& icon, QWidget* parent)
    : QToolButton(parent) {
    setText(caption);
    setIcon(icon);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(false);
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
}

void PictureButton::mouseMoveEvent(QMouseEvent* e) {
    QToolButton::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    emit mouseMove(mouseButtons(e->buttons()), shiftState(e->modifiers()), p.x(), p.y());
    // The movement was over this control: passed on, it would reach the control beneath,
    // whose own handler (often one that empties the status panel) would undo this one's.
    e->accept();
}

void PictureButton::enterEvent(QEnterEvent* e) {
    QToolButton::enterEvent(e);
    // Entering is the first movement over the button, so its hint shows at once.
    const QPoint p = e->position().toPoint();
    emit mouseMove(0, shiftState(e->modifiers()), p.x(), p.y());
}

} // namespace ui
