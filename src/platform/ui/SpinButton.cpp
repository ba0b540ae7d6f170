#include "platform/ui/SpinButton.h"

#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/KeyCodes.h"

namespace ui {

namespace {

QToolButton* makeHalf(QWidget* parent, Qt::ArrowType arrow, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    // The pair is pressed with the mouse only; the number box beside it keeps the focus.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMouseTracking(true);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return b;
}

} // namespace

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    m_up = makeHalf(this, Qt::UpArrow, "up");
    m_down = makeHalf(this, Qt::DownArrow, "down");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    setMouseTracking(true);
    m_up->installEventFilter(this);
    m_down->installEventFilter(this);
    connect(m_up, &QToolButton::clicked, this, &SpinButton::spinUp);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::spinDown);
}

QSize SpinButton::sizeHint() const {
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 4;
    return {w, 2 * fontMetrics().height()};
}

QSize SpinButton::minimumSizeHint() const {
    return {sizeHint().width(), fontMetrics().height()};
}

void SpinButton::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    emit mouseMove(mouseButtons(e->buttons()), shiftState(e->modifiers()), p.x(), p.y());
    e->accept(); // not passed on to the control beneath
}

bool SpinButton::eventFilter(QObject* watched, QEvent* e) {
    // Movement over either half is movement over the pair, as the window's hints see it.
    if (e->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = static_cast<QWidget*>(watched)->mapTo(this, me->position().toPoint());
        emit mouseMove(mouseButtons(me->buttons()), shiftState(me->modifiers()), p.x(), p.y());
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace ui
