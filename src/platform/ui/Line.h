#pragma once
// A straight horizontal or vertical line drawn on a window.

#include <QFrame>

namespace ui {

class Line : public QFrame {
    Q_OBJECT
public:
    explicit Line(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
};

} // namespace ui
