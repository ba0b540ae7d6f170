#pragma once
// A 3-D panel with a caption (the status panel, the toolbar strip). mouseMove is raised
// while the pointer moves over the panel itself, not over its child controls.

#include <QFrame>
#include <QString>

class QLabel;

namespace ui {

class Panel3D : public QFrame {
    Q_OBJECT
public:
    enum Bevel { Raised, Inset, Flat };

    explicit Panel3D(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    void setBevel(Bevel bevel);

signals:
    void mouseMove(int button, int shift, int x, int y);
    void click();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QLabel* m_caption;
};

} // namespace ui
