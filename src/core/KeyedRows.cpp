/*
 * Reads and changes table rows by their key values. CollectRows gathers keys as plain values, and
 * DeleteRowByKey and SetFieldByKey find a row again through SeekRowOrFail. Seeking moves the
 * handle and uses its current index, so the caller must first select the index that fits the key.
 */
#include "core/KeyedRows.h"

using vdb::Value;

bool SameKeyValue(const Value& a, const Value& b) {
    if (a.isText() || b.isText())
        return vdb::textEquals(a.toString(), b.toString());
    return a == b;
}

KeyValues RowValues(const vdb::Recordset& table, const QStringList& fields) {
    KeyValues values;
    values.reserve(fields.size());
    for (const QString& f : fields)
        values.append(table.field(f));
    return values;
}

QList<KeyValues> CollectRows(vdb::Recordset& table, vdb::SeekOp op, const KeyValues& from,
                             qsizetype matchCount, const QStringList& keyFields) {
    QList<KeyValues> rows;
    const QStringList indexFields = table.indexFields();
    table.seek(op, from);
    if (table.noMatch())
        return rows;
    while (table.hasCurrent()) {
        bool same = true;
        // With matchCount 1 and from {7, 2} the seek uses both values, but the walk goes on while
        // the first index field is 7. A matchCount of 0 walks to the end of the index; one above
        // the length of from would read past it.
        for (qsizetype i = 0; i < matchCount && same; ++i)
            same = SameKeyValue(table.field(indexFields.at(i)), from.at(i));
        if (!same)
            break;
        rows.append(RowValues(table, keyFields));
        table.moveNext();
    }
    return rows;
}

void SeekRowOrFail(vdb::Recordset& table, const KeyValues& key) {
    table.seek(vdb::SeekOp::Equal, key);
    if (table.noMatch())
        throw vdb::Error(vdb::ErrNoCurrentRecord, QStringLiteral("No current record."));
}

void ReturnToBookmark(vdb::Recordset& table, const QByteArray& bookmark) {
    if (bookmark.isEmpty())
        return;
    try {
        table.setBookmark(bookmark);
    } catch (const vdb::Error&) {
        // The handle stays where the failure left it.
    }
}

void DeleteRowByKey(vdb::Recordset& table, const KeyValues& key) {
    SeekRowOrFail(table, key);
    table.deleteRecord();
}

void SetFieldByKey(vdb::Recordset& table, const KeyValues& key, const QString& field,
                   const Value& value) {
    SeekRowOrFail(table, key);
    // A missing row has already thrown, so no edit is begun for it.
    table.edit();
    table.setField(field, value);
    table.update();
}
