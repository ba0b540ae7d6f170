/*
 * Merges user clicks and value changes from code into click().
 */
#include "platform/ui/CheckBox.h"

namespace ui {

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    connect(this, &QAbstractButton::clicked, this, [this] { emit click(); });
}

void CheckBox::setValue(int value) {
    const bool on = value != 0;
    if (on == isChecked())
        return;
    setChecked(on);
    // setChecked() does not raise clicked(), so the constructor's connection stays silent here.
    emit click();
}

} // namespace ui
