#include "core/SetCascades.h"

namespace {

// Our own table and field names in SQL text; they never come from the user.
QString quoted(const QString& name) {
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

} // namespace

int RewriteKeyValue(vdb::Database& db, const QString& table, const QString& field,
                    const vdb::Value& from, const vdb::Value& to) {
    const QString f = quoted(field);
    return db.execute(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %2 = ?2").arg(quoted(table), f),
                      {to, from});
}

int DeleteKeyRows(vdb::Database& db, const QString& table, const QString& field,
                  const vdb::Value& value) {
    return DeleteRowsWhere(db, table, quoted(field) + QStringLiteral(" = ?1"), {value});
}

int DeleteRowsWhere(vdb::Database& db, const QString& table, const QString& condition,
                    const QList<vdb::Value>& params) {
    return db.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(table), condition),
                      params);
}

bool AnyRowAtOrAfter(vdb::Database& db, const QString& table, const QString& field,
                     const vdb::Value& value) {
    vdb::Recordset rs =
        db.openDynaset(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 >= ?1) AS Found")
                           .arg(quoted(table), quoted(field)),
                       {value});
    return rs.hasCurrent() && rs.field(QStringLiteral("Found")).toInt() != 0;
}

Renumbering::Renumbering(vdb::Database& db, QStringList groupFields, QString numberField)
    : m_db(db), m_groupFields(std::move(groupFields)), m_numberField(std::move(numberField)) {}

QString Renumbering::mapTable() const {
    return QStringLiteral("temp.vdb_renumber_%1").arg(m_groupFields.size());
}

// The join of a table (alias t) with the plan (alias m) on the group and numberTerm.
QString Renumbering::joinOn(const QString& numberTerm) const {
    QString on;
    for (qsizetype i = 0; i < m_groupFields.size(); ++i)
        on += QStringLiteral("t.%1 = m.k%2 AND ").arg(quoted(m_groupFields[i])).arg(i);
    return on + QStringLiteral("t.") + quoted(m_numberField) + QStringLiteral(" = ") + numberTerm;
}

void Renumbering::planGapClosing(const QString& table, const QString& doomed,
                                 const QList<vdb::Value>& params) {
    QString keys, groupAs, groupOn, sGroup;
    for (qsizetype i = 0; i < m_groupFields.size(); ++i) {
        const QString f = quoted(m_groupFields[i]);
        const QString sep = i ? QStringLiteral(", ") : QString();
        keys += sep + QStringLiteral("k%1").arg(i);
        groupAs += sep + QStringLiteral("%1 AS g%2").arg(f).arg(i);
        sGroup += sep + QStringLiteral("s.") + f;
        groupOn += (i ? QStringLiteral(" AND ") : QString()) +
                   QStringLiteral("s.%1 = gone.g%2").arg(f).arg(i);
    }
    // The plan lives in the connection's temporary schema; created inside the transaction,
    // it goes with a rollback like everything else.
    m_db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (%2, OldNumber INTEGER, "
                                "NewNumber INTEGER)")
                     .arg(mapTable().mid(5), keys));
    m_db.execute(QStringLiteral("DELETE FROM ") + mapTable());
    const QString n = quoted(m_numberField);
    QString groupBy = sGroup;
    groupBy.replace(QStringLiteral("s."), QString());
    // The group's lowest lost number, then the kept rows above it ranked in number order.
    // The condition is written over the table's own fields; inside the join only the table
    // (alias s) has them, so it reads the same there.
    m_planned = m_db.execute(
        QStringLiteral("INSERT INTO %1 (%2, OldNumber, NewNumber) "
                       "WITH gone AS (SELECT %3, min(%4) AS First FROM %5 WHERE (%6) GROUP BY %7) "
                       "SELECT %8, s.%4, gone.First - 1 + row_number() OVER "
                       "(PARTITION BY %8 ORDER BY s.%4) "
                       "FROM %5 AS s JOIN gone ON %9 "
                       "WHERE s.%4 > gone.First AND (%6) IS NOT 1")
            .arg(mapTable(), keys, groupAs, n, quoted(table), doomed, groupBy, sGroup, groupOn),
        params);
}

void Renumbering::apply(const QString& table) {
    if (m_planned == 0)
        return;
    const QString n = quoted(m_numberField);
    const QString update = QStringLiteral("UPDATE %1 AS t SET %2 = %3 FROM %4 AS m WHERE %5");
    m_db.execute(update.arg(quoted(table), n, QStringLiteral("-m.NewNumber"), mapTable(),
                            joinOn(QStringLiteral("m.OldNumber"))));
    m_db.execute(update.arg(quoted(table), n, QStringLiteral("m.NewNumber"), mapTable(),
                            joinOn(QStringLiteral("-m.NewNumber"))));
}
