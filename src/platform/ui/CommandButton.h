#pragma once
// A command button: caption with an & access key, enabled, clicked(). One button of a
// window may be its default (answers Enter) and one its cancel button (answers Esc);
// making a button the default takes the part from every other button of the same window.
// Enter or space on a focused button presses it.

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

signals:
    void mouseMove(int button, int shift, int x, int y);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    bool m_default = false;
    bool m_cancel = false;
};

// The window (MdiForm, ModalDialog or top-level widget) that a control belongs to.
QWidget* formOf(QWidget* control);
// Presses the window's enabled, visible default / cancel button; false when there is none.
bool pressDefaultButton(QWidget* form);
bool pressCancelButton(QWidget* form);

} // namespace ui
