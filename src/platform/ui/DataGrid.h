#pragma once
// A read-only grid fed from a dynaset: every row of an SQL query on a catalogue database,
// the query's fields as columns (captions default to the field names). Whole rows are
// selected; several rows can be selected (Ctrl/Shift+click) and one row is the current row.
// whereIs() tells what lies under a point, for windows that react to where a click fell.

#include <QList>
#include <QString>

#include "platform/db/Database.h"
#include "platform/ui/GridBase.h"

namespace ui {

class DataGrid : public GridBase {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // The query the grid shows; refresh() runs it again (as does setSource). User text
    // goes in params, never into the SQL text. Throws vdb::Error from the query.
    void setSource(const vdb::Database& db, const QString& sql,
                   const QList<vdb::Value>& params = {});
    void refresh();
    void clearRows();

    QString text(int col) const { return cellText(row(), col); } // of the current row
    int selCount() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    vdb::Database m_db;
    QString m_sql;
    QList<vdb::Value> m_params;
    bool m_hasSource = false;
};

} // namespace ui
