/*
 * Puts rows straight into the tables of an open catalogue and, where the program also keeps names
 * or a count in memory, updates those by hand so that both agree. A test fixture derives from the
 * class, runs its SetUp first and then calls the add helpers it needs. Tests then act on the
 * catalogue and compare table dumps or row counts taken before and after. The helpers do not look
 * for duplicates or for related rows, so the caller chooses what exists.
 */
#pragma once
// The open catalogue of the label, list and standard-score tests; helpers put labels,
// recordings and lists in and read whole tables back.

#include <QString>
#include <QStringList>

#include "support/OpenCatalogueFixture.h"

namespace lists_test {

using vtest::Row;

// Must name each table addRecording writes to, or recordingRowsUnder would miss rows.
inline const QStringList kRecordingTables{QStringLiteral("Recordings"),
                                          QStringLiteral("RecordingSelections"),
                                          QStringLiteral("RecordingMvtTimes"),
                                          QStringLiteral("RecordingArtists"),
                                          QStringLiteral("RecordingArtistSelections"),
                                          QStringLiteral("RecordingNotes")};

class ListsCatalogue : public vtest::OpenCatalogueFixture {
protected:
    // The rows of several tables as "table:row", for before-and-after comparisons.
    QStringList dumpAll(const QStringList& tables) {
        // Tables come in the order given, so compare only dumps made from the same list. The
        // prefix keeps equal rows of different tables apart: a medium CD reads
        // "RecordingMedia:CD". An empty table adds nothing.
        QStringList all;
        for (const QString& t : tables)
            for (const QString& r : dump(t))
                all << t + u':' + r;
        return all;
    }

    // Without recordCo a null string is passed on for that column.
    void addLabel(const QString& label, const QString& recordCo = QString()) {
        insert(QStringLiteral("Labels"), {{"LabelName", label}, {"RecordCo", recordCo}});
        LabelNames << label;
    }

    // A recording with one selection of two movements, one artist playing it, and a note.
    void addRecording(const QString& label, const QString& id) {
        // The id serves as the title too. The label is written only as text; a row in Labels needs
        // addLabel as well.
        insert(QStringLiteral("Recordings"), {{"Label", label}, {"ID", id}, {"Title", id}});
        insert(QStringLiteral("RecordingSelections"), {{"Label", label},
                                                       {"ID", id},
                                                       {"WorkSequence", 1},
                                                       {"Composer", "Bach"},
                                                       {"Title", "Mass"}});
        // Gives the movement pairs 1,1 and 2,2, both under WorkSequence 1, the selection inserted
        // above.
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
        // Seq 0 points to the artist row above and WorkSequence 1 to the selection, so these
        // numbers must change together.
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
        // Counts recordings, so it rises by one although seven rows were written.
        ++RecordingCount;
    }

    // Rows of every recording table under the label (exact text).
    int recordingRowsUnder(const QString& label) {
        // One addRecording call gives 7: two movement rows and one row in each of the other five
        // tables.
        int n = 0;
        for (const QString& t : kRecordingTables)
            n += exactly(t, "Label", label);
        return n;
    }

    // The name is appended at the end of GenreNames, in the order of the calls and not sorted.
    void addGenre(const QString& genre) {
        insert(QStringLiteral("Genres"), {{"Genre", genre}});
        GenreNames << genre;
    }
    void addInstrument(const QString& name) {
        insert(QStringLiteral("Instruments"), {{"Name", name}});
        InstrumentNames << name;
    }
    // Touches no list in memory, and the instrument needs no row of its own: the list editor tests
    // add a score for Choir without adding that instrument.
    void addScore(const QString& genre, const QString& instrument, const QString& role) {
        insert(QStringLiteral("GenreStandardScores"),
               {{"Genre", genre}, {"Instrument", instrument}, {"Role", role}});
    }
};

} // namespace lists_test
