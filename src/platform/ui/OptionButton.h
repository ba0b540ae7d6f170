#pragma once
// An option button; the buttons of one parent exclude each other. click() follows the
// button becoming chosen, by the user or by setValue(true).

#include <QRadioButton>
#include <QString>

namespace ui {

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& caption = QString(), QWidget* parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool value);
    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

signals:
    void click();
};

} // namespace ui
