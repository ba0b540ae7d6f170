#pragma once
// A check box whose value is 0 (clear) or 1 (checked). click() follows a change by the
// user and a change of value from code.

#include <QCheckBox>
#include <QString>

namespace ui {

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption = QString(), QWidget* parent = nullptr);

    int value() const { return isChecked() ? 1 : 0; }
    void setValue(int value);
    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

signals:
    void click();
};

} // namespace ui
