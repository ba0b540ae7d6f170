#include "platform/ui/Panel3D.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "platform/ui/KeyCodes.h"

namespace ui {

Panel3D::Panel3D(const QString& caption, QWidget* parent) : QFrame(parent) {
    setMouseTracking(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    m_caption = new QLabel(caption, this);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The caption is part of the panel for the mouse: moving over it is moving over the panel.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_caption);
    setBevel(Raised);
}

QString Panel3D::caption() const {
    return m_caption->text();
}

void Panel3D::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

Qt::Alignment Panel3D::alignment() const {
    return m_caption->alignment();
}

void Panel3D::setAlignment(Qt::Alignment alignment) {
    m_caption->setAlignment(alignment);
}

void Panel3D::setBevel(Bevel bevel) {
    switch (bevel) {
    case Raised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case Inset:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case Flat:
        setFrameStyle(QFrame::NoFrame);
        break;
    }
    setLineWidth(1);
}

void Panel3D::mouseMoveEvent(QMouseEvent* e) {
    QFrame::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    emit mouseMove(mouseButtons(e->buttons()), shiftState(e->modifiers()), p.x(), p.y());
    // The movement was over this control: passed on, it would reach the control beneath,
    // whose own handler (often one that empties the status panel) would undo this one's.
    e->accept();
}

void Panel3D::mouseReleaseEvent(QMouseEvent* e) {
    QFrame::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton)
        emit click();
}

} // namespace ui
