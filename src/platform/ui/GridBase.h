#pragma once
// What both grids share: captions and widths in twips, cells read by row and column, the
// current row and column set from code, whole rows selected from code, what lies under a
// point (header, data cell or nothing), and the key, mouse and focus events the windows
// handle. DataGrid fills itself from a query, UnboundGrid is filled by its window.

#include <QList>
#include <QPoint>
#include <QString>
#include <QTableWidget>

namespace ui {

class GridBase : public QTableWidget {
    Q_OBJECT
public:
    enum Region { RegionRow, RegionColumnHeader, RegionRowHeader, RegionEmpty };

    explicit GridBase(QWidget* parent = nullptr);

    int rows() const { return rowCount(); }
    int cols() const { return columnCount(); }
    QString caption(int col) const;
    void setCaption(int col, const QString& caption);
    int columnWidthTwips(int col) const;
    void setColumnWidthTwips(int col, int twips);
    // The pixels a column needs to show its caption and every cell's text whole.
    int contentWidth(int col) const;

    int row() const { return currentRow(); } // -1 when none
    void setRow(int row);
    int col() const { return currentColumn(); }
    void setCol(int col);
    QString cellText(int row, int col) const; // "" outside the grid

    QList<int> selectedRows() const; // wholly selected rows, ascending
    void selectRow(int row, bool on = true);
    void clearSelection();

    // x, y in the grid's own coordinates. RegionRow: a data cell.
    Region whereIs(int x, int y) const;
    Region whereIs(const QPoint& p) const { return whereIs(p.x(), p.y()); }
    bool cellAt(int x, int y, int& row, int& col) const; // the data cell under the point
    int rowAt(int x, int y) const;                       // the data row under it, or -1

signals:
    void click();
    void dblClick();
    void keyDown(int& keyCode, int shift);
    void selChange();
    void rowColChange(int lastRow, int lastCol);
    void mouseMove(int button, int shift, int x, int y);
    void mouseDown(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    void gotFocus();
    void lostFocus();

protected:
    // Raises keyDown; true when the window swallowed the key.
    bool keyDownSwallowed(QKeyEvent* e);
    // Raises the mouse events of a press, move, release or double-click at a point of from.
    void raiseMouseEvent(QWidget* from, QEvent* e);

    bool viewportEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

    // Filling from code raises no selection or cursor events.
    bool m_filling = false;
};

} // namespace ui
