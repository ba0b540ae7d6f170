#pragma once
// A read-only grid fed from a dynaset: every row of an SQL query on a catalogue database,
// the query's fields as columns (captions default to the field names). Whole rows are
// selected; several rows can be selected (Ctrl/Shift+click) and one row is the current row.
// whereIs() tells what lies under a point, for windows that react to where a click fell.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include "platform/db/Database.h"

namespace ui {

class DataGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Region { RegionRow, RegionColumnHeader, RegionRowHeader, RegionEmpty };

    explicit DataGrid(QWidget* parent = nullptr);

    // The query the grid shows; refresh() runs it again (as does setSource). User text
    // goes in params, never into the SQL text. Throws vdb::Error from the query.
    void setSource(const vdb::Database& db, const QString& sql,
                   const QList<vdb::Value>& params = {});
    void refresh();
    void clearRows();

    int rows() const { return rowCount(); }
    int cols() const { return columnCount(); }
    QString caption(int col) const;
    void setCaption(int col, const QString& caption);
    int columnWidthTwips(int col) const;
    void setColumnWidthTwips(int col, int twips);

    int row() const { return currentRow(); } // -1 when none
    void setRow(int row);
    int col() const { return currentColumn(); }
    void setCol(int col);
    QString cellText(int row, int col) const;
    QString text(int col) const { return cellText(row(), col); } // of the current row

    int selCount() const;
    QList<int> selectedRows() const; // ascending
    void selectRow(int row, bool on = true);
    void clearSelection();

    Region whereIs(int x, int y) const; // x, y in the grid's own coordinates
    Region whereIs(const QPoint& p) const { return whereIs(p.x(), p.y()); }
    int rowAt(int x, int y) const; // the data row under the point, or -1

signals:
    void click();
    void dblClick();
    void keyDown(int& keyCode, int shift);
    void selChange();
    void rowColChange(int lastRow, int lastCol);
    void mouseMove(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    void gotFocus();
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool mouseEventAt(QWidget* from, QEvent* e);
    QPoint toGrid(QWidget* from, const QPoint& p) const;

    vdb::Database m_db;
    QString m_sql;
    QList<vdb::Value> m_params;
    bool m_hasSource = false;
    bool m_filling = false;
    int m_lastRow = -1;
    int m_lastCol = -1;
};

} // namespace ui
