#pragma once
// A picture button: an icon with a caption under it (the toolbar, the navigation arrows,
// the QuickView buttons). mouseMove is raised while the pointer moves over it, which is
// where the toolbar shows its hints.

#include <QIcon>
#include <QString>
#include <QToolButton>

namespace ui {

class PictureButton : public QToolButton {
    Q_OBJECT
public:
    explicit PictureButton(const QString& caption = QString(), const QIcon& icon = QIcon(),
                           QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    void setPicture(const QIcon& icon) { setIcon(icon); }

signals:
    void mouseMove(int button, int shift, int x, int y);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
};

} // namespace ui
