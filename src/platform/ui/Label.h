#pragma once
// A caption on a window; never takes the focus. An & in the caption names the access key
// of the control set as its buddy.

#include <QLabel>
#include <QString>

namespace ui {

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

signals:
    void click();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

} // namespace ui
