#pragma once
// Small row operations on table handles that the delete cascades share. Every cascade
// first collects the keys it will touch and then seeks each row by its full key, so that
// a row moving to a new place in the index being walked can neither be skipped nor be
// visited twice, whatever the handle's position after a changed key.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/Database.h"

using KeyValues = QList<vdb::Value>;

// Two field values equal as the catalogue compares keys: texts without regard to case.
bool SameKeyValue(const vdb::Value& a, const vdb::Value& b);

// The values of fields in the current row, in the order given.
KeyValues RowValues(const vdb::Recordset& table, const QStringList& fields);

// Seeks with op and from on the current index and collects keyFields of each row, in index
// order, while the row's first matchCount index fields equal those of from (letter case
// ignored).
QList<KeyValues> CollectRows(vdb::Recordset& table, vdb::SeekOp op, const KeyValues& from,
                             qsizetype matchCount, const QStringList& keyFields);

// Seeks "=" the full key on the current index; throws the no-current-record error when the
// row is not there, so that a vanished row fails the caller's transaction.
void SeekRowOrFail(vdb::Recordset& table, const KeyValues& key);

// Puts the handle back on a bookmarked row after a failed change; a bookmark that no longer
// reads (or none) leaves the handle where the failure left it, the tables being rolled back.
void ReturnToBookmark(vdb::Recordset& table, const QByteArray& bookmark);

void DeleteRowByKey(vdb::Recordset& table, const KeyValues& key);
void SetFieldByKey(vdb::Recordset& table, const KeyValues& key, const QString& field,
                   const vdb::Value& value);
