#pragma once
// A grid the window fills itself, row by row, with no query behind it: cells are set and
// read by row and column, one cell is current, and whole rows or whole columns (several
// of either, Ctrl/Shift on the header extending) are selected through the row and column
// headers. A click or a key on a cell only moves the current cell; what the window does
// with it is its own business (click(), keyPress(), keyDown()), so a toggle on click never
// fights a selection the click would otherwise make.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ui/GridBase.h"

namespace ui {

class UnboundGrid : public GridBase {
    Q_OBJECT
public:
    explicit UnboundGrid(QWidget* parent = nullptr);

    void setCols(int count);
    // Empties the grid of rows; columns and captions stay.
    void removeAllRows();
    // Appends a row; cells beyond the columns are dropped, missing ones are empty.
    void addRow(const QStringList& cells);

    void setColumnCentred(int col, bool on);
    int rowHeightTwips() const;

    void setCellText(int row, int col, const QString& text);
    QString text() const { return cellText(row(), col()); } // the current cell's
    void setText(const QString& text) { setCellText(row(), col(), text); }

    QList<int> selectedCols() const; // wholly selected columns, ascending
    void selectCol(int col, bool on = true);

    // Off: changes are made without being painted, until it is turned on again.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

signals:
    void keyPress(int& keyAscii);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTableWidgetItem* cell(int row, int col);

    bool m_redraw = true;
};

} // namespace ui
