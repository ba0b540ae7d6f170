#include "platform/ui/MdiForm.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>

#include "platform/ui/CommandButton.h"
#include "platform/ui/Twips.h"

namespace ui {

namespace {

// Whether w answers key as its access key: the same test Qt's shortcuts make (the letter
// after the ampersand, the control visible and enabled).
bool answersAccessKey(QWidget* w, const QKeySequence& key) {
    if (!w->isVisible() || !w->isEnabled())
        return false;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->shortcut() == key;
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabEnabled(i) && bar->isTabVisible(i) &&
                QKeySequence::mnemonic(bar->tabText(i)) == key)
                return true;
        return false;
    }
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->buddy() && QKeySequence::mnemonic(l->text()) == key;
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return QKeySequence::mnemonic(g->title()) == key;
    return false;
}

MdiForm* formHolding(QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (auto* form = qobject_cast<MdiForm*>(w))
            return form;
    return nullptr;
}

// The child windows share their frame's window with its menu bar, so an access key of the
// active child and a menu title with the same letter are one shortcut to Qt, and Qt hands
// such a key to one of them in turn (the button then only takes the focus). The active
// child's own controls come first: for a key that one of them answers, the menu bar stands
// aside while Qt looks the key up, and takes part again as soon as the key is delivered.
class ChildAccessKeysFirst : public QObject {
public:
    static void install() {
        static ChildAccessKeysFirst* filter = nullptr;
        if (!filter && qApp) {
            filter = new ChildAccessKeysFirst(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            standAside(static_cast<QKeyEvent*>(e));
            break;
        case QEvent::Shortcut:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            takePartAgain();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    using QObject::QObject;

    void standAside(const QKeyEvent* e) {
        if (m_asideBar || e->modifiers() != Qt::AltModifier)
            return;
        MdiForm* form = formHolding(QApplication::focusWidget());
        if (!form)
            return;
        const QKeySequence key(int(Qt::AltModifier) | e->key());
        QMenuBar* bar = nullptr;
        for (QMenuBar* b : form->window()->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
            for (QAction* a : b->actions())
                if (a->isVisible() && QKeySequence::mnemonic(a->text()) == key)
                    bar = b;
        if (!bar || !bar->isEnabled())
            return;
        const auto controls = form->findChildren<QWidget*>();
        if (std::none_of(controls.begin(), controls.end(),
                         [&](QWidget* w) { return answersAccessKey(w, key); }))
            return;
        m_asideBar = bar;
        bar->setEnabled(false);
        // Should the key never be delivered, the bar comes back with the next event round.
        QMetaObject::invokeMethod(this, &ChildAccessKeysFirst::takePartAgain, Qt::QueuedConnection);
    }

    void takePartAgain() {
        if (QMenuBar* bar = m_asideBar) {
            m_asideBar = nullptr;
            bar->setEnabled(true);
        }
    }

    QPointer<QMenuBar> m_asideBar;
};

} // namespace

MdiForm::MdiForm(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    ChildAccessKeysFirst::install();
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

void MdiForm::fixOuterSize(QSize outer) {
    QMdiSubWindow* sub = subWindow();
    if (!sub) {
        setFixedSize(outer);
        return;
    }
    const bool visible = sub->isVisible();
    sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    sub->setFixedSize(outer);
    if (visible) // a change of flags hides the window
        sub->show();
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
    // Once the activation has settled (the sub-window gives the focus back where it last
    // was, or takes it itself), a window that holds no focus gets it in its first box.
    QMetaObject::invokeMethod(this, &MdiForm::takeFocusIfNone, Qt::QueuedConnection);
}

void MdiForm::takeFocusIfNone() {
    if (m_unloaded || !isVisible())
        return;
    // Only while this window is the active one: a window activated and left at once (the
    // Views window under a newly opened editor) must not take the focus back.
    if (QMdiSubWindow* sub = subWindow()) {
        if (!(sub->windowState() & Qt::WindowActive))
            return;
    } else if (!isActiveWindow()) {
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus))
        return;
    // A modal dialog or a menu in front keeps the focus it has.
    if (focus && focus->window() != window())
        return;
    if (QWidget* first = detail::firstTabStop(this))
        first->setFocus(Qt::ActiveWindowFocusReason);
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
