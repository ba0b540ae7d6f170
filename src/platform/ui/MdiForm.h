#pragma once
// The base of every child window of the main frame. The main window hosts it in a
// QMdiSubWindow; a test may show it alone.
//
// The hooks are those of the windows' own life cycle: formLoad once before the first
// showing (or on load()), formActivate whenever the window becomes the active child (or,
// shown alone, the active window), queryUnload and formUnload on every close, whatever
// its path: the close box, the sub-window's close, QMdiArea::closeAllSubWindows or
// unload() from code. A hook that sets cancel to a non-zero value refuses the close and
// the window stays as it was. After an accepted close unloaded() is emitted once.
// Enter presses the window's default CommandButton, Esc its cancel button. A window made
// active with the focus nowhere inside it gives the focus to its first box, so that every
// window opened from the keyboard can be used from the keyboard.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ui/FormHooks.h"

class QMdiSubWindow;

namespace ui {

enum UnloadMode : int {
    vbFormControlMenu = 0, // the user closed the window
    vbFormCode = 1,        // unload() from code
    vbAppWindows = 2,      // the session ends
    vbAppTaskManager = 3,
    vbFormMDIForm = 4, // the main frame is closing
};

class MdiForm : public QWidget, public detail::FormHooks {
    Q_OBJECT
public:
    explicit MdiForm(QWidget* parent = nullptr);
    ~MdiForm() override;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // Closes the window (and its sub-window) through queryUnload and formUnload; true when
    // it went, false when a hook refused. mode is what queryUnload is told.
    bool unload(int mode = vbFormCode);
    bool isUnloaded() const { return m_unloaded; }
    // The close question alone (queryUnload), for a caller that must hear every window
    // before it closes any: true when this one may close, and then its next close does
    // not ask again. forgetCloseAnswer() undoes that when the close is called off.
    bool askToClose(int mode = vbFormCode);
    void forgetCloseAnswer() { m_closeAgreed = false; }

    QMdiSubWindow* subWindow() const; // the hosting sub-window, or nullptr
    QWidget* outerWindow();           // what moves on screen: the sub-window or this
    // Sets the window's size from twips (the client area) and its outer position in pixels.
    void setClientSizeTwips(int widthTwips, int heightTwips);
    // A fixed border without a maximise button, at this outer size: for a window whose
    // controls are placed for one size, which a maximised or stretched window would leave
    // where they were.
    void fixOuterSize(QSize outer);
    void moveOuter(int x, int y);

signals:
    void activated();
    void unloaded();

protected:
    virtual void formResize() {}

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void watchSubWindow();
    void raiseActivate();
    void takeFocusIfNone();
    bool runCloseHooks(int mode);

    bool m_unloaded = false;
    bool m_closeAgreed = false;
    int m_closeMode = vbFormControlMenu;
    bool m_hostClosing = false;
    QPointer<QMdiSubWindow> m_watched;
};

} // namespace ui
