#pragma once
// A command button: caption with an & access key, enabled, clicked(). One button of a
// window may be its default (answers Enter) and one its cancel button (answers Esc);
// making a button the default takes the part from every other button of the same window.
// Enter or space on a focused button presses it.
//
// A button pressed from the keyboard without being focused (its access key, or Enter on the
// window's default button) first takes the focus, as a click with the mouse does, so the box
// being left runs its leaving check. A check that refuses sends the focus back to its box,
// and then the button is not pressed: no handler ever sees a value that the box refused.

#include <QPushButton>
#include <QString>

namespace ui {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    bool isDefaultButton() const { return m_default; }
    void setDefaultButton(bool on);
    bool isCancelButton() const { return m_cancel; }
    void setCancelButton(bool on);
    // Presses the button as its access key does: the focus first, then the click unless the
    // box that had the focus kept it. True when the button was pressed.
    bool pressFromKeyboard();

signals:
    void mouseMove(int button, int shift, int x, int y);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    bool m_default = false;
    bool m_cancel = false;
};

// The window (MdiForm, ModalDialog or top-level widget) that a control belongs to.
QWidget* formOf(QWidget* control);
// Presses the window's enabled, visible default / cancel button; false when there is none.
// The default button is pressed from the keyboard (pressFromKeyboard): Enter leaves the box
// as its access key would. The cancel button is clicked where the focus is: what Esc gives
// up is not checked first, so a refused value never keeps a window from being cancelled.
bool pressDefaultButton(QWidget* form);
bool pressCancelButton(QWidget* form);

} // namespace ui
