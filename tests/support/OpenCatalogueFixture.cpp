/*
 * Each test runs on a catalogue that the base fixture opens and whose database and path are copied
 * into the shared globals before the tables are opened on them. Teardown goes the other way:
 * tables, then the global handle, then the base. The helpers use the fixture's own db: one builds
 * a bound INSERT, the others drain a recordset into strings. Two of those readers share a row
 * formatter and sort its output; the others keep the order in which the database returns the rows.
 */
#include "support/OpenCatalogueFixture.h"

#include <QDate>

namespace vtest {

namespace {

// Every row of the table, sorted; withNames writes each value as "field=value".
QStringList tableRows(vdb::Database& db, const QString& table, bool withNames) {
    vdb::Recordset rs = db.openDynaset(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
    QStringList out;
    while (!rs.eof()) {
        QStringList cells;
        for (const QString& f : rs.fieldNames()) {
            const vdb::Value v = rs.field(f);
            // Keeps a Null apart from an empty text: with names on, they read "Title=<null>" and
            // "Title=".
            const QString text = v.isNull() ? QStringLiteral("<null>") : v.toString();
            cells << (withNames ? f + u'=' + text : text);
        }
        out << cells.join(u'|');
        rs.moveNext();
    }
    out.sort();
    return out;
}

} // namespace

void OpenCatalogueFixture::SetUp() {
    // The clock is fixed before the base set-up, so code that asks the shell for the time gets the
    // same answer from the start.
    shell.setNow(QDateTime(QDate(2026, 12, 21), QTime(11, 0)));
    CatalogueFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it must be checked
    // before db and path are used.
    if (HasFatalFailure())
        return;
    g_db = db;
    g_sDbPath = path;
    InitSharedState();
    ASSERT_TRUE(OpenTables());
    // The caches are globals that outlive a test; names left from an earlier catalogue would
    // otherwise answer for this one.
    for (NameCache* c : {&ComposerNames, &ArtistNames, &InstrumentNames, &LabelNames, &GenreNames})
        c->clear();
    RecordingCount = 0;
}

void OpenCatalogueFixture::TearDown() {
    // Dropped first, so that a fault a test injected cannot strike the closing steps below.
    vdb::clearInjectedFaults();
    CloseCatalogueTables();
    g_db = vdb::Database();
    CatalogueFixture::TearDown();
}

void OpenCatalogueFixture::insert(const QString& table, const Row& row) {
    QStringList names;
    QStringList marks;
    QList<vdb::Value> values;
    // The three lists grow together, so the nth mark binds the nth value: Label and ID give
    // ("Label","ID") VALUES (?,?).
    for (const auto& [name, value] : row) {
        names << QLatin1Char('"') + QString::fromLatin1(name) + QLatin1Char('"');
        marks << QStringLiteral("?");
        values << value;
    }
    db.execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                   .arg(table, names.join(u','), marks.join(u',')),
               values);
}

QStringList OpenCatalogueFixture::column(const QString& table, const QString& field) {
    vdb::Recordset rs =
        db.openDynaset(QStringLiteral("SELECT \"%1\" FROM \"%2\"").arg(field, table));
    QStringList out;
    while (!rs.eof()) {
        out << rs.field(field).toString();
        rs.moveNext();
    }
    return out;
}

int OpenCatalogueFixture::exactly(const QString& table, const QString& field,
                                  const QString& value) {
    // Counted on the strings read back, not in a WHERE clause, so the database's own comparison
    // rules have no say.
    return int(column(table, field).count(value));
}

QStringList OpenCatalogueFixture::dump(const QString& table) {
    return tableRows(db, table, false);
}

QStringList OpenCatalogueFixture::rows(const QString& table) {
    return tableRows(db, table, true);
}

QStringList OpenCatalogueFixture::query(const QString& sql, const QList<vdb::Value>& params) {
    vdb::Recordset rs = db.openDynaset(sql, params);
    QStringList out;
    while (!rs.eof()) {
        QStringList fields;
        for (const QString& f : rs.fieldNames())
            fields << rs.field(f).toString();
        out << fields.join(u',');
        rs.moveNext();
    }
    return out;
}

} // namespace vtest
