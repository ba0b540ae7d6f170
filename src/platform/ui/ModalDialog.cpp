#include "platform/ui/ModalDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include "platform/ui/CommandButton.h"
#include "platform/ui/MdiForm.h"
#include "platform/ui/Twips.h"

namespace ui {

ModalDialog::ModalDialog(QWidget* parent) : QDialog(parent) {
    setModal(true);
    setMouseTracking(true);
    m_closeMode = vbFormControlMenu;
}

int ModalDialog::showModal() {
    load();
    if (m_closed) // the load itself closed the dialog
        return result();
    return exec();
}

bool ModalDialog::unload(int mode) {
    if (m_closed)
        return true;
    m_closeMode = mode;
    done(QDialog::Rejected);
    m_closeMode = vbFormControlMenu;
    return m_closed;
}

void ModalDialog::setClientSizeTwips(int widthTwips, int heightTwips) {
    resize(twipsToPixels(widthTwips, heightTwips));
}

QRect ModalDialog::ownerFrame() const {
    if (const QWidget* owner = parentWidget())
        return owner->window()->geometry();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect();
}

void ModalDialog::done(int result) {
    if (!m_closed) {
        const int mode = m_closeMode;
        m_closeMode = vbFormControlMenu;
        if (!closeAllowed(mode))
            return;
        m_closed = true;
        emit unloaded();
    }
    QDialog::done(result);
}

bool ModalDialog::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !m_closed) {
        formActivate();
        // A dialog whose load put the focus nowhere has it in its first box, so that what
        // the user types goes there. It comes with the activation, as a window's own focus
        // does: the box hears no focus event, as it would not had its load focused it.
        if (!focusWidget())
            if (QWidget* first = detail::firstTabStop(this))
                first->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QDialog::event(e);
}

void ModalDialog::showEvent(QShowEvent* e) {
    load();
    QDialog::showEvent(e);
}

void ModalDialog::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == 0) {
        pressDefaultButton(this);
        return e->accept();
    }
    if (key == Qt::Key_Escape && mods == 0) {
        pressCancelButton(this); // without a cancel button Esc does not close the dialog
        return e->accept();
    }
    QDialog::keyPressEvent(e);
}

void ModalDialog::mouseMoveEvent(QMouseEvent* e) {
    raiseMouseMove(e);
    QDialog::mouseMoveEvent(e);
}

} // namespace ui
