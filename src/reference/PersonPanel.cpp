/*
 * Builds the form of captioned boxes once, in the constructor, and records each box by its field.
 * Small local helpers create a box, lay out a captioned row and lay out a date row, so both frames
 * come out alike. The focus order is chained last, because it reads the boxes back from the array
 * the helpers filled.
 */
#include "reference/PersonPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <initializer_list>

#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

namespace {

// Every box is one line high; the date parts and the state keep the width they were given,
// the texts take at least theirs and grow with the window.
constexpr int kBoxHeight = 315;

// Only the width is ever capped: a fixed box has equal minimum and maximum widths, while the
// height gets just a minimum. The short-name and nationality boxes are the ones left free to
// widen.
void sizeBox(QWidget* box, int widthTwips, bool fixed) {
    const QSize size = ui::twipsToPixels(widthTwips, kBoxHeight);
    box->setMinimumSize(size);
    if (fixed)
        box->setMaximumWidth(size.width());
}

} // namespace

PersonPanel::PersonPanel(QWidget* after, QWidget* parent) : QWidget(parent) {
    auto label = [](const QString& caption, QWidget* owner) {
        return new ui::Label(caption, owner);
    };
    // Creating a box also files it under its field, which box() and the focus loop depend on. No
    // box is made for pfName, so that slot stays null.
    auto makeBox = [this](PersonField f, const char* name, QWidget* owner, int widthTwips,
                          bool fixed) {
        auto* t = new ui::TextBox(owner);
        t->setObjectName(QString::fromLatin1(name));
        sizeBox(t, widthTwips, fixed);
        m_txt[f] = t;
        return t;
    };

    auto* top = new QGridLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(label(QStringLiteral("Short Name:"), this), 0, 0);
    top->addWidget(makeBox(pfShortName, "txtShortName", this, 4320, false), 0, 1);

    // A frame's rows: a caption, then the row's boxes from the left.
    auto frameRow = [&](QGridLayout* grid, int row, ui::Frame* frame, const QString& caption,
                        std::initializer_list<QWidget*> widgets) {
        grid->addWidget(label(caption, frame), row, 0);
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets)
            line->addWidget(w);
        // The stretch takes up the spare width, so the boxes stay together at the left.
        line->addStretch();
        grid->addLayout(line, row, 1);
    };
    auto dateRow = [&](ui::Frame* frame, PersonField mo, const char* moName, PersonField day,
                       const char* dayName, PersonField yr, const char* yrName) {
        auto* grid = new QGridLayout(frame);
        // A braced list is evaluated from left to right, so the boxes are created in the order
        // they appear in the row.
        frameRow(grid, 0, frame, QStringLiteral("Month: "),
                 {makeBox(mo, moName, frame, 450, true), label(QStringLiteral("Day: "), frame),
                  makeBox(day, dayName, frame, 450, true), label(QStringLiteral("Year: "), frame),
                  makeBox(yr, yrName, frame, 700, true)});
        // Handed back so that the birth frame can add its place rows at 1 and 2; the death frame
        // needs row 0 alone.
        return grid;
    };
    fraBorn = new ui::Frame(QStringLiteral("Born"), this);
    QGridLayout* born =
        dateRow(fraBorn, pfBornMo, "txtBornMo", pfBornDay, "txtBornDay", pfBornYr, "txtBornYr");
    frameRow(born, 1, fraBorn, QStringLiteral("City: "),
             {makeBox(pfBornCity, "txtBornCity", fraBorn, 2900, true),
              label(QStringLiteral("State: "), fraBorn),
              makeBox(pfBornState, "txtBornState", fraBorn, 500, true)});
    frameRow(born, 2, fraBorn, QStringLiteral("Country:"),
             {makeBox(pfBornCountry, "txtBornCountry", fraBorn, 2900, true)});
    fraDied = new ui::Frame(QStringLiteral("Died"), this);
    dateRow(fraDied, pfDiedMo, "txtDiedMo", pfDiedDay, "txtDiedDay", pfDiedYr, "txtDiedYr");

    auto* nationality = new QGridLayout;
    nationality->setContentsMargins(0, 0, 0, 0);
    nationality->addWidget(label(QStringLiteral("Nationality: "), this), 0, 0);
    nationality->addWidget(makeBox(pfNationality, "txtNationality", this, 4320, false), 0, 1);

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    // The top and nationality grids were made without a parent; adding them here gives them to the
    // panel's layout.
    all->addLayout(top);
    all->addWidget(fraBorn);
    all->addWidget(fraDied);
    all->addLayout(nationality);
    all->addStretch();

    // The boxes take the focus in the order they are read: name, short name, birth date and
    // place, death date, nationality.
    QWidget* prev = after;
    // Listed by hand because the enum has another order: there the birth place comes before the
    // birth date. With no name box given, the chain simply starts at the short name. Qt links only
    // widgets of the same window, so the panel's parent must already be in the window of the name
    // box.
    for (PersonField f : {pfShortName, pfBornMo, pfBornDay, pfBornYr, pfBornCity, pfBornState,
                          pfBornCountry, pfDiedMo, pfDiedDay, pfDiedYr, pfNationality}) {
        if (prev)
            setTabOrder(prev, m_txt[f]);
        prev = m_txt[f];
    }
}
