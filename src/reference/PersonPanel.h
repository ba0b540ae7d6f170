#pragma once
// The eleven boxes of a person below its name (short name, birth date and place, death date,
// nationality) behind their captions: the composer and artist editors and the add and edit
// dialogs show one and the same form under their own name box.

#include <QString>
#include <QWidget>
#include <array>

#include "reference/PersonRecord.h"

namespace ui {
class Frame;
class TextBox;
} // namespace ui

class PersonPanel : public QWidget {
    Q_OBJECT
public:
    // after: the window's name box, which the short-name box follows in the focus order.
    PersonPanel(QWidget* after, QWidget* parent);

    // The boxes pfShortName..pfNationality, each named as its field ("txtBornMo", ...).
    ui::TextBox* box(PersonField f) const { return m_txt[f]; }
    ui::Frame* fraBorn = nullptr;
    ui::Frame* fraDied = nullptr;

private:
    std::array<ui::TextBox*, PersonFieldCount> m_txt{};
};
