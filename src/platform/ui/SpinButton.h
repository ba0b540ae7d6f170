#pragma once
// The up/down button pair beside a number box. It holds no value of its own: an up press
// raises spinUp, a down press spinDown, and the window decides what the box's number
// becomes (and whether to beep at a bound). Holding a half down repeats it, as a spin
// button does. A disabled pair raises nothing.

#include <QWidget>

class QToolButton;

namespace ui {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void spinUp();
    void spinDown();
    void mouseMove(int button, int shift, int x, int y);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace ui
