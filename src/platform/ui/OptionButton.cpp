/*
 * Raises click() both for the user's clicks and for a choice made from code.
 */
#include "platform/ui/OptionButton.h"

namespace ui {

OptionButton::OptionButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {
    connect(this, &QAbstractButton::clicked, this, [this] { emit click(); });
}

void OptionButton::setValue(bool value) {
    if (value == isChecked())
        return;
    setChecked(value);
    // setChecked() does not emit clicked(), so click() is raised by hand.
    if (value)
        emit click();
}

} // namespace ui
