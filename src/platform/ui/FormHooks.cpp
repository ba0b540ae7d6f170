/*
 * Runs a window's life-cycle hooks, loading once and turning the cancel arguments of the closing
 * hooks into a yes or no. Free functions beside them chain controls in Tab order and find the
 * first stop in it.
 */
#include "platform/ui/FormHooks.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QTabBar>
#include <QWidget>

#include "platform/ui/KeyCodes.h"

namespace ui {

void setTabChain(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace ui

namespace ui::detail {

QWidget* firstTabStop(const QWidget* form) {
    QWidget* firstOther = nullptr;
    // The focus chain is a ring, so coming back to form ends the walk; it can also hold widgets
    // outside the form, which are passed over.
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (!form->isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(form) ||
            !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTabBar*>(w))
            return w;
        if (!firstOther)
            firstOther = w;
    }
    return firstOther;
}

void FormHooks::load() {
    if (m_loaded)
        return;
    // Set before the hook runs, so a load() called from inside formLoad returns at once.
    m_loaded = true;
    formLoad();
}

bool FormHooks::closeAllowed(int unloadMode) {
    // A refused query ends the matter: formUnload is not run then.
    return queryAllowed(unloadMode) && unloadAllowed();
}

bool FormHooks::queryAllowed(int unloadMode) {
    int cancel = 0;
    queryUnload(cancel, unloadMode);
    return cancel == 0;
}

bool FormHooks::unloadAllowed() {
    int cancel = 0;
    formUnload(cancel);
    return cancel == 0;
}

void FormHooks::raiseMouseMove(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    formMouseMove(mouseButtons(e->buttons()), shiftState(e->modifiers()), p.x(), p.y());
}

} // namespace ui::detail
