#pragma once
// A fresh catalogue with the shared handles open on it and a scripted shell, for the label,
// list and standard-score tests; helpers put rows in and read whole tables back.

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

namespace lists_test {

using Row = std::vector<std::pair<const char*, vdb::Value>>;

inline const QStringList kRecordingTables{QStringLiteral("Recordings"),
                                          QStringLiteral("RecordingSelections"),
                                          QStringLiteral("RecordingMvtTimes"),
                                          QStringLiteral("RecordingArtists"),
                                          QStringLiteral("RecordingArtistSelections"),
                                          QStringLiteral("RecordingNotes")};

class ListsCatalogue : public vtest::CatalogueFixture {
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
        LabelNames.clear();
        GenreNames.clear();
        InstrumentNames.clear();
        RecordingCount = 0;
    }
    void TearDown() override {
        vdb::clearInjectedFaults();
        CloseCatalogueTables();
        g_db = vdb::Database();
        CatalogueFixture::TearDown();
    }

    void insert(const QString& table, const Row& row) {
        QStringList names;
        QStringList marks;
        QList<vdb::Value> values;
        for (const auto& [name, value] : row) {
            names << QLatin1Char('"') + QString::fromLatin1(name) + QLatin1Char('"');
            marks << QStringLiteral("?");
            values << value;
        }
        db.execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                       .arg(table, names.join(u','), marks.join(u',')),
                   values);
    }

    // Every row of a table as text, sorted, for before-and-after comparisons.
    QStringList dump(const QString& table) {
        vdb::Recordset rs = db.openDynaset(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        QStringList rows;
        while (!rs.eof()) {
            QStringList cells;
            for (const QString& f : rs.fieldNames())
                cells << (rs.field(f).isNull() ? QStringLiteral("<null>") : rs.field(f).toString());
            rows << cells.join(u'|');
            rs.moveNext();
        }
        rows.sort();
        return rows;
    }

    QStringList dumpAll(const QStringList& tables) {
        QStringList all;
        for (const QString& t : tables)
            for (const QString& r : dump(t))
                all << t + u':' + r;
        return all;
    }

    // Rows whose field holds exactly this text (letter case counts).
    int exactly(const QString& table, const char* field, const QString& value) {
        vdb::Recordset rs = db.openDynaset(
            QStringLiteral("SELECT \"%1\" FROM \"%2\"").arg(QString::fromLatin1(field), table));
        int n = 0;
        while (!rs.eof()) {
            if (rs.field(QString::fromLatin1(field)).toString() == value)
                ++n;
            rs.moveNext();
        }
        return n;
    }

    void addLabel(const QString& label, const QString& recordCo = QString()) {
        insert(QStringLiteral("Labels"), {{"LabelName", label}, {"RecordCo", recordCo}});
        LabelNames << label;
    }

    // A recording with one selection of two movements, one artist playing it, and a note.
    void addRecording(const QString& label, const QString& id) {
        insert(QStringLiteral("Recordings"), {{"Label", label}, {"ID", id}, {"Title", id}});
        insert(QStringLiteral("RecordingSelections"), {{"Label", label},
                                                       {"ID", id},
                                                       {"WorkSequence", 1},
                                                       {"Composer", "Bach"},
                                                       {"Title", "Mass"}});
        for (int m = 1; m <= 2; ++m)
            insert(QStringLiteral("RecordingMvtTimes"), {{"Label", label},
                                                         {"ID", id},
                                                         {"WorkSequence", 1},
                                                         {"RecMvtSeq", m},
                                                         {"MvtSequence", m},
                                                         {"Indent", 1}});
        insert(QStringLiteral("RecordingArtists"), {{"Label", label},
                                                    {"ID", id},
                                                    {"Seq", 0},
                                                    {"ArtistName", "Ames"},
                                                    {"Instrument", "Organ"},
                                                    {"Role", "Solo"}});
        insert(QStringLiteral("RecordingArtistSelections"), {{"Label", label},
                                                             {"ID", id},
                                                             {"Seq", 0},
                                                             {"WorkSequence", 1},
                                                             {"ArtistName", "Ames"},
                                                             {"Instrument", "Organ"},
                                                             {"Composer", "Bach"},
                                                             {"Title", "Mass"}});
        insert(QStringLiteral("RecordingNotes"),
               {{"Label", label}, {"ID", id}, {"Title", "Sleeve"}, {"Notes", "Text"}});
        ++RecordingCount;
    }

    // Rows of every recording table under the label (exact text).
    int recordingRowsUnder(const QString& label) {
        int n = 0;
        for (const QString& t : kRecordingTables)
            n += exactly(t, "Label", label);
        return n;
    }

    void addGenre(const QString& genre) {
        insert(QStringLiteral("Genres"), {{"Genre", genre}});
        GenreNames << genre;
    }
    void addInstrument(const QString& name) {
        insert(QStringLiteral("Instruments"), {{"Name", name}});
        InstrumentNames << name;
    }
    void addScore(const QString& genre, const QString& instrument, const QString& role) {
        insert(QStringLiteral("GenreStandardScores"),
               {{"Genre", genre}, {"Instrument", instrument}, {"Role", role}});
    }

    ScriptedShell shell;
};

} // namespace lists_test
