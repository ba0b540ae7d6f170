#pragma once
// The base of the modal dialogs: the same hooks as MdiForm (formLoad, formActivate,
// queryUnload, formUnload), asked on every close: the close box, Esc or Enter on a
// cancel/default button that closes, done()/accept()/reject() and unload() from code.
// Esc presses the cancel CommandButton (and does nothing without one), Enter the default.

#include <QDialog>
#include <QRect>
#include <QString>

#include "platform/ui/FormHooks.h"

namespace ui {

class ModalDialog : public QDialog, public detail::FormHooks {
    Q_OBJECT
public:
    explicit ModalDialog(QWidget* parent = nullptr);

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    int showModal(); // load, then run modally; answers the dialog's result code
    bool unload(int mode = 1 /* vbFormCode */); // true when it closed
    bool isUnloaded() const { return m_closed; }
    void setClientSizeTwips(int widthTwips, int heightTwips);
    // Where the dialog is placed: its owner's main window, or the screen's free area when
    // it has no owner.
    QRect ownerFrame() const;

    void done(int result) override;

signals:
    void unloaded();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    int m_closeMode = 1;
    bool m_closed = false;
};

} // namespace ui
