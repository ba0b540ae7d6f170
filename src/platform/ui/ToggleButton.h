#pragma once
// A two-state picture button: a click presses it down and the next click lets it up;
// code can let it up (setValue(false)) without raising clicked(). mouseMove as PictureButton.

#include "platform/ui/PictureButton.h"

namespace ui {

class ToggleButton : public PictureButton {
    Q_OBJECT
public:
    explicit ToggleButton(const QIcon& icon = QIcon(), QWidget* parent = nullptr);

    bool value() const { return isChecked(); } // true while down
    void setValue(bool down);                  // silent: clicked() is not raised
};

} // namespace ui
