#pragma once
// The open catalogue of the artist-row, synopsis, assignment and order tests: helpers that
// put a recording's selections, movement times, artists and assignments in, read both
// artist tables back, and repeat a change with a failure injected at each of its writes.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "support/OpenCatalogueFixture.h"

namespace artist_data_test {

using vtest::Row;

class ArtistDataCatalogue : public vtest::OpenCatalogueFixture {
protected:
    void selection(const char* label, const char* id, int ws, const char* composer,
                   const char* title, int time = 0) {
        insert("RecordingSelections", {{"Label", label},
                                       {"ID", id},
                                       {"WorkSequence", ws},
                                       {"Composer", composer},
                                       {"Title", title},
                                       {"Time", time},
                                       {"Venue", 0},
                                       {"YearRecorded", 0}});
    }
    void artist(const char* label, const char* id, int seq, const char* name,
                const char* instrument, const char* role = " ") {
        insert("RecordingArtists", {{"Label", label},
                                    {"ID", id},
                                    {"Seq", seq},
                                    {"ArtistName", name},
                                    {"Instrument", instrument},
                                    {"Role", role}});
    }
    // An assignment row of the artist at seq, carrying its name and instrument.
    void assign(const char* label, const char* id, int seq, int ws) {
        const QStringList a =
            query(QStringLiteral("SELECT ArtistName, Instrument FROM RecordingArtists WHERE "
                                 "Label = ? AND ID = ? AND Seq = ?"),
                  {label, id, seq});
        const QStringList parts =
            a.isEmpty() ? QStringList{QStringLiteral("Nobody"), QStringLiteral("Nothing")}
                        : a.first().split(u',');
        insert("RecordingArtistSelections", {{"Label", label},
                                             {"ID", id},
                                             {"Seq", seq},
                                             {"WorkSequence", ws},
                                             {"ArtistName", parts.at(0)},
                                             {"Instrument", parts.at(1)},
                                             {"Composer", "Bach"},
                                             {"Title", "Mass"}});
    }

    // "Seq,ArtistName,Instrument,Role" of the recording's artists in Seq order.
    QStringList artistsOf(const char* label, const char* id) {
        return query(QStringLiteral("SELECT Seq, ArtistName, Instrument, Role FROM "
                                    "RecordingArtists WHERE Label = ? AND ID = ? ORDER BY Seq"),
                     {label, id});
    }
    // "Seq,WorkSequence,ArtistName,Instrument,Composer,Title" of the recording's assignments.
    QStringList assignmentsOf(const char* label, const char* id) {
        return query(QStringLiteral("SELECT Seq, WorkSequence, ArtistName, Instrument, Composer, "
                                    "Title FROM RecordingArtistSelections WHERE Label = ? AND "
                                    "ID = ? ORDER BY Seq, WorkSequence"),
                     {label, id});
    }
    // Both artist tables whole.
    QStringList bothTables() {
        return QStringList{QStringLiteral("== artists")} +
               rows(QStringLiteral("RecordingArtists")) +
               QStringList{QStringLiteral("== assignments")} +
               rows(QStringLiteral("RecordingArtistSelections"));
    }

    // Runs act with the Nth write failing, for N = 1, 2, ... until a run writes everything.
    // Each failed run must throw the injected error and leave both tables as they were.
    // Answers the number of writes of the complete run.
    template <typename Act> int failEachWrite(Act act) {
        for (int n = 1; n < 10000; ++n) {
            const QStringList before = bothTables();
            vdb::failNthWrite(n, vdb::ErrEngine);
            bool thrown = false;
            try {
                act();
            } catch (const vdb::Error& e) {
                thrown = true;
                EXPECT_EQ(e.number(), int(vdb::ErrEngine)) << "failure at write " << n;
            }
            vdb::clearInjectedFaults();
            if (!thrown)
                return n - 1;
            EXPECT_EQ(bothTables(), before) << "failure at write " << n;
            if (HasFailure())
                return -1;
        }
        return -1;
    }
};

} // namespace artist_data_test
