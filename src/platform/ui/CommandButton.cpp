#include "platform/ui/CommandButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ui/KeyCodes.h"
#include "platform/ui/MdiForm.h"
#include "platform/ui/ModalDialog.h"

namespace ui {

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setAutoDefault(false);
    setMouseTracking(true);
}

QWidget* formOf(QWidget* control) {
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (qobject_cast<MdiForm*>(w) || qobject_cast<ModalDialog*>(w))
            return w;
        if (w->isWindow())
            return w;
    }
    return nullptr;
}

namespace {

template <class Pred> void forEachButtonOf(QWidget* form, Pred&& pred) {
    if (!form)
        return;
    for (CommandButton* b : form->findChildren<CommandButton*>()) {
        if (formOf(b) == form)
            pred(b);
    }
}

bool press(QWidget* form, bool (CommandButton::*role)() const) {
    CommandButton* found = nullptr;
    forEachButtonOf(form, [&](CommandButton* b) {
        if (!found && (b->*role)())
            found = b;
    });
    if (!found || !found->isEnabled() || !found->isVisibleTo(form))
        return false;
    found->click();
    return true;
}

} // namespace

void CommandButton::setDefaultButton(bool on) {
    if (on) {
        forEachButtonOf(formOf(this), [this](CommandButton* b) {
            if (b != this && b->m_default) {
                b->m_default = false;
                b->QPushButton::setDefault(false);
            }
        });
    }
    m_default = on;
    QPushButton::setDefault(on);
}

void CommandButton::setCancelButton(bool on) {
    if (on) {
        forEachButtonOf(formOf(this), [this](CommandButton* b) {
            if (b != this)
                b->m_cancel = false;
        });
    }
    m_cancel = on;
}

bool pressDefaultButton(QWidget* form) {
    return press(form, &CommandButton::isDefaultButton);
}

bool pressCancelButton(QWidget* form) {
    return press(form, &CommandButton::isCancelButton);
}

void CommandButton::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == 0) {
        click(); // a focused button answers Enter itself
        return e->accept();
    }
    QPushButton::keyPressEvent(e);
}

void CommandButton::mouseMoveEvent(QMouseEvent* e) {
    QPushButton::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    emit mouseMove(mouseButtons(e->buttons()), shiftState(e->modifiers()), p.x(), p.y());
}

} // namespace ui
