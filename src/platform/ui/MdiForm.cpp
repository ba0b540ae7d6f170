#include "platform/ui/MdiForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include "platform/ui/CommandButton.h"
#include "platform/ui/Twips.h"

namespace ui {

MdiForm::MdiForm(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

MdiForm::~MdiForm() = default;

QMdiSubWindow* MdiForm::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QWidget* MdiForm::outerWindow() {
    if (QMdiSubWindow* sub = subWindow())
        return sub;
    return this;
}

void MdiForm::setClientSizeTwips(int widthTwips, int heightTwips) {
    const QSize client = twipsToPixels(widthTwips, heightTwips);
    resize(client);
    if (QMdiSubWindow* sub = subWindow()) {
        const QMargins m = sub->contentsMargins();
        sub->resize(client + QSize(m.left() + m.right(), m.top() + m.bottom()));
    }
}

void MdiForm::moveOuter(int x, int y) {
    outerWindow()->move(x, y);
}

bool MdiForm::unload(int mode) {
    if (m_unloaded)
        return true;
    m_closeMode = mode;
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
    else
        close();
    m_closeMode = vbFormControlMenu;
    return m_unloaded;
}

bool MdiForm::askToClose(int mode) {
    if (m_unloaded)
        return true;
    m_closeAgreed = queryAllowed(mode);
    return m_closeAgreed;
}

bool MdiForm::runCloseHooks(int mode) {
    const bool agreed = m_closeAgreed;
    m_closeAgreed = false;
    if (!(agreed || queryAllowed(mode)) || !unloadAllowed())
        return false;
    m_unloaded = true;
    emit unloaded();
    return true;
}

void MdiForm::closeEvent(QCloseEvent* e) {
    const bool hostClosing = m_hostClosing;
    m_hostClosing = false;
    if (m_unloaded)
        return e->accept();
    const int mode = m_closeMode;
    m_closeMode = vbFormControlMenu;
    if (!runCloseHooks(mode))
        return e->ignore();
    e->accept();
    // Closed directly while hosted: the sub-window must not stay behind empty.
    if (QMdiSubWindow* sub = subWindow(); sub && !hostClosing)
        QMetaObject::invokeMethod(sub, &QWidget::close, Qt::QueuedConnection);
}

void MdiForm::watchSubWindow() {
    QMdiSubWindow* sub = subWindow();
    if (sub == m_watched)
        return;
    if (m_watched) {
        m_watched->removeEventFilter(this);
        disconnect(m_watched, nullptr, this, nullptr);
    }
    m_watched = sub;
    if (!sub)
        return;
    sub->installEventFilter(this);
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                if (!(oldState & Qt::WindowActive) && (newState & Qt::WindowActive))
                    raiseActivate();
            });
}

bool MdiForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_watched && e->type() == QEvent::Close)
        m_hostClosing = true;
    return QWidget::eventFilter(watched, e);
}

void MdiForm::raiseActivate() {
    if (m_unloaded)
        return;
    load(); // a window is always loaded before it is first activated
    formActivate();
    emit activated();
}

bool MdiForm::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ParentChange:
        watchSubWindow();
        break;
    case QEvent::WindowActivate:
        if (!subWindow() && isWindow())
            raiseActivate();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void MdiForm::showEvent(QShowEvent* e) {
    watchSubWindow();
    load();
    QWidget::showEvent(e);
}

void MdiForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (isLoaded() && !m_unloaded)
        formResize();
}

void MdiForm::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == 0) {
        if (pressDefaultButton(this))
            return e->accept();
    } else if (key == Qt::Key_Escape && mods == 0) {
        if (pressCancelButton(this))
            return e->accept();
    }
    QWidget::keyPressEvent(e);
}

void MdiForm::mouseMoveEvent(QMouseEvent* e) {
    raiseMouseMove(e);
    QWidget::mouseMoveEvent(e);
}

} // namespace ui
