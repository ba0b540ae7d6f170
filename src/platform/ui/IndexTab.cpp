/*
 * Turns Qt's tab-change, focus and mouse-move events into the control's own signals. Focus events
 * arrive by two paths, the widget's own handlers and an event filter on the tab bar, and both ask
 * raisesFocusEvent before they emit.
 */
#include "platform/ui/IndexTab.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTabBar>

#include "platform/ui/KeyCodes.h"

namespace ui {

IndexTab::IndexTab(QWidget* parent) : QTabWidget(parent) {
    // The tab row takes the focus for the control (its focus proxy), so its focus events
    // are the control's.
    tabBar()->setMouseTracking(true);
    tabBar()->installEventFilter(this);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // m_lastTab moves on before click goes out, so a handler that changes the tab again still
        // gets the right previous tab: going from 0 to 2, then to 1 inside the handler, reports 0
        // and then 2.
        const int previous = m_lastTab;
        m_lastTab = index;
        emit click(previous);
    });
}

void IndexTab::setTab(int index) {
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

void IndexTab::focusInEvent(QFocusEvent* e) {
    QTabWidget::focusInEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit gotFocus();
}

void IndexTab::focusOutEvent(QFocusEvent* e) {
    QTabWidget::focusOutEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit lostFocus();
}

bool IndexTab::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tabBar() && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        auto* fe = static_cast<QFocusEvent*>(e);
        if (raisesFocusEvent(fe->reason())) {
            if (e->type() == QEvent::FocusIn)
                emit gotFocus();
            else
                emit lostFocus();
        }
    }
    if (watched == tabBar() && e->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(e);
        emit mouseMove(mouseButtons(me->buttons()), shiftState(me->modifiers()),
                       int(me->position().x()), int(me->position().y()));
    }
    // The filter only watches: the tab bar still gets the event unless the base filter stops it.
    return QTabWidget::eventFilter(watched, e);
}

} // namespace ui
