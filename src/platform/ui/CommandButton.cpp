#include "platform/ui/CommandButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>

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

CommandButton* findButton(QWidget* form, bool (CommandButton::*role)() const) {
    CommandButton* found = nullptr;
    forEachButtonOf(form, [&](CommandButton* b) {
        if (!found && (b->*role)())
            found = b;
    });
    if (!found || !found->isEnabled() || !found->isVisibleTo(form))
        return nullptr;
    return found;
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
    CommandButton* b = findButton(form, &CommandButton::isDefaultButton);
    if (!b)
        return false;
    b->pressFromKeyboard();
    return true; // the key was the button's, whether or not a box kept the focus
}

bool pressCancelButton(QWidget* form) {
    CommandButton* b = findButton(form, &CommandButton::isCancelButton);
    if (!b)
        return false;
    b->click();
    return true;
}

bool CommandButton::pressFromKeyboard() {
    if (!isEnabled() || !isVisible())
        return false;
    if (focusPolicy() != Qt::NoFocus && !hasFocus()) {
        QPointer<CommandButton> self(this);
        setFocus(Qt::ShortcutFocusReason);
        // The box being left has run its leaving check; one that refused took the focus
        // back (its window's focus child is the box again), and a check may also have
        // closed the window or disabled the button.
        if (!self || window()->focusWidget() != this || !isEnabled() || !isVisible())
            return false;
    }
    click();
    return true;
}

bool CommandButton::event(QEvent* e) {
    // Only this button's own access key reaches it as a shortcut. An ambiguous one (two
    // controls of the window share the letter) keeps Qt's answer: the focus moves, the
    // button is not pressed.
    if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
        pressFromKeyboard();
        return true;
    }
    return QPushButton::event(e);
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
    // The movement was over this control: passed on, it would reach the control beneath,
    // whose own handler (often one that empties the status panel) would undo this one's.
    e->accept();
}

} // namespace ui
