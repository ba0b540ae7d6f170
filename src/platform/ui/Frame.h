#pragma once
// A framed group of controls with a caption.

#include <QGroupBox>
#include <QString>

namespace ui {

class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
};

} // namespace ui
