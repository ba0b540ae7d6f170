/*
 * Gives a picture button a checked state that clicks toggle.
 */
#include "platform/ui/ToggleButton.h"

#include <QSignalBlocker>

namespace ui {

ToggleButton::ToggleButton(const QIcon& icon, QWidget* parent)
    : PictureButton(QString(), icon, parent) {
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void ToggleButton::setValue(bool down) {
    // Also silences toggled(), until this scope ends.
    const QSignalBlocker quiet(this);
    setChecked(down);
}

} // namespace ui
