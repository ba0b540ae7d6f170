#include "platform/ui/FormHooks.h"

#include <QMouseEvent>

#include "platform/ui/KeyCodes.h"

namespace ui::detail {

void FormHooks::load() {
    if (m_loaded)
        return;
    m_loaded = true;
    formLoad();
}

bool FormHooks::closeAllowed(int unloadMode) {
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
