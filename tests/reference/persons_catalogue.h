#pragma once
// A fresh catalogue with the shared handles open on it and a scripted shell, plus small
// helpers to put rows in and read names back, for the composer and artist tests.

#include <QApplication>
#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "core/CatalogueTables.h"
#include "core/DatabaseSession.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "platform/db/Database.h"
#include "support/CatalogueFixture.h"
#include "support/ScriptedShell.h"

namespace persons_test {

using Row = std::vector<std::pair<const char*, vdb::Value>>;

class PersonsCatalogue : public vtest::CatalogueFixture {
protected:
    void SetUp() override {
        shell.setNow(QDateTime(QDate(2026, 12, 21), QTime(11, 0)));
        CatalogueFixture::SetUp();
        if (HasFatalFailure())
            return;
        g_db = db;
        g_sDbPath = path;
        InitSharedState();
        ASSERT_TRUE(OpenTables());
        ComposerNames.clear();
        ArtistNames.clear();
    }
    void TearDown() override {
        vdb::clearInjectedFaults();
        CloseCatalogueTables();
        g_db = vdb::Database();
        CatalogueFixture::TearDown();
    }

    void insert(const char* table, const Row& row) {
        QStringList names;
        QStringList marks;
        QList<vdb::Value> values;
        for (const auto& [name, value] : row) {
            names << QLatin1Char('"') + QString::fromLatin1(name) + QLatin1Char('"');
            marks << QStringLiteral("?");
            values << value;
        }
        db.execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                       .arg(QString::fromLatin1(table), names.join(u','), marks.join(u',')),
                   values);
    }

    // Every value of one column, as stored (letter case kept).
    QStringList column(const char* table, const char* field) {
        vdb::Recordset rs =
            db.openDynaset(QStringLiteral("SELECT \"%1\" FROM \"%2\"")
                               .arg(QString::fromLatin1(field), QString::fromLatin1(table)));
        QStringList out;
        while (!rs.eof()) {
            out << rs.field(QString::fromLatin1(field)).toString();
            rs.moveNext();
        }
        return out;
    }

    // Rows of the column holding exactly this text (letter case counts).
    int exactly(const char* table, const char* field, const QString& value) {
        return int(column(table, field).count(value));
    }

    void addComposer(const QString& name) {
        insert("Composers", {{"ComposerName", name}});
        ComposerNames << name;
    }
    void addArtist(const QString& name) {
        insert("Artists", {{"ArtistName", name}});
        ArtistNames << name;
    }

    ScriptedShell shell;
};

} // namespace persons_test
