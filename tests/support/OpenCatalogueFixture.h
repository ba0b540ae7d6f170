#pragma once
// A fresh catalogue with the shared handles open on it and a scripted shell, for the tests
// of windows and cascades that work on the open catalogue; helpers put rows in and read
// tables back.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/CatalogueTables.h"
#include "core/DatabaseSession.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "platform/db/Database.h"
#include "support/CatalogueFixture.h"
#include "support/ScriptedShell.h"

namespace vtest {

// Field names and values of one row to insert.
using Row = std::vector<std::pair<const char*, vdb::Value>>;

class OpenCatalogueFixture : public CatalogueFixture {
protected:
    // Opens the tables and empties the name caches and the recording count.
    void SetUp() override;
    void TearDown() override;

    // Inserts one row, every value as a bound parameter.
    void insert(const QString& table, const Row& row);
    // Every value of one column, as stored (letter case kept).
    QStringList column(const QString& table, const QString& field);
    // Rows whose field holds exactly this text (letter case counts).
    int exactly(const QString& table, const QString& field, const QString& value);
    // Every row of a table as "value|value|..." (Null as "<null>"), sorted.
    QStringList dump(const QString& table);
    // Every row of a table as "field=value|..." (Null as "<null>"), sorted.
    QStringList rows(const QString& table);
    // A query's rows as "a,b,c" texts in the query's order.
    QStringList query(const QString& sql, const QList<vdb::Value>& params = {});

    ScriptedShell shell;
};

} // namespace vtest
