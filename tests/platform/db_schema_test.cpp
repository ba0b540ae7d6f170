// The catalogue made by the tool: its tables, indexes, kinds and defined sizes.
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/CatalogueSchema.h"
#include "support/CatalogueFixture.h"

using namespace vdb;

namespace {

// Checks the layout of a catalogue file through the open `db` and its `path`, both supplied by the
// fixture. The expectations are written out here as literal tables and walked in loops, so a
// schema change that touches a listed name, index order, size or kind has to be matched by an edit
// in this file. The first two tests only read through `db`. The last one closes it and then works
// on the file itself, comparing its bytes before and after two attempts to create a catalogue over
// it.
class DbSchema : public vtest::CatalogueFixture {};

// Looks in both directions: what the catalogue should hold must be there, and asking for an index
// or table it lacks must raise an error rather than give an empty result.
TEST_F(DbSchema, HoldsTheTwentyTablesAndEveryNamedIndex) {
    const QStringList expected = {"DBVersion",
                                  "Composers",
                                  "Artists",
                                  "ComposerNotes",
                                  "ArtistNotes",
                                  "Labels",
                                  "Genres",
                                  "Instruments",
                                  "RecordingMedia",
                                  "GenreStandardScores",
                                  "Works",
                                  "Movements",
                                  "WorkScore",
                                  "WorkNotes",
                                  "Recordings",
                                  "RecordingSelections",
                                  "RecordingMvtTimes",
                                  "RecordingArtists",
                                  "RecordingArtistSelections",
                                  "RecordingNotes"};
    // Both lists are sorted before they are compared, so the order of creation is free, while a
    // missing, extra or renamed table still fails.
    QStringList tables = db.tableNames();
    tables.sort();
    QStringList want = expected;
    want.sort();
    EXPECT_EQ(tables, want);

    // Leading fields of each index, as the windows seek on them.
    struct Ix {
        const char* table;
        const char* index;
        QStringList leading;
    };
    // Every table but DBVersion has a PrimaryKey entry here. The order of fields inside an entry
    // matters, as the Works indexes show: one leads with Composer and then Genre, the other with
    // Genre and then Composer.
    const QList<Ix> indexes = {
        {"Composers", "PrimaryKey", {"ComposerName"}},
        {"Artists", "PrimaryKey", {"ArtistName"}},
        {"ComposerNotes", "PrimaryKey", {"Composer", "Title"}},
        {"ArtistNotes", "PrimaryKey", {"ArtistName", "Title"}},
        {"Labels", "PrimaryKey", {"LabelName"}},
        {"Genres", "PrimaryKey", {"Genre"}},
        {"Instruments", "PrimaryKey", {"Name"}},
        {"RecordingMedia", "PrimaryKey", {"Media"}},
        {"GenreStandardScores", "PrimaryKey", {"Genre", "Instrument", "Role"}},
        {"Works", "PrimaryKey", {"Composer", "Title"}},
        {"Works", "idxComposerGenre", {"Composer", "Genre"}},
        {"Works", "idxTypeComposer", {"Genre", "Composer"}},
        {"Movements", "PrimaryKey", {"Composer", "WorkTitle", "Sequence"}},
        {"WorkScore", "PrimaryKey", {"Composer", "WorkTitle", "Instrument", "Role"}},
        {"WorkScore", "idxInstrument", {"Instrument", "Composer"}},
        {"WorkNotes", "PrimaryKey", {"Composer", "WorkTitle", "Title"}},
        {"Recordings", "PrimaryKey", {"Label", "ID"}},
        {"RecordingSelections", "PrimaryKey", {"Label", "ID", "WorkSequence"}},
        {"RecordingSelections",
         "idxComposer",
         {"Composer", "Title", "Label", "ID", "WorkSequence"}},
        {"RecordingSelections", "idxLabelComposer", {"Label", "Composer"}},
        {"RecordingMvtTimes", "PrimaryKey", {"Label", "ID", "WorkSequence", "RecMvtSeq"}},
        {"RecordingMvtTimes", "idxMvtSeq", {"Label", "ID", "WorkSequence", "MvtSequence"}},
        {"RecordingArtists", "PrimaryKey", {"Label", "ID", "Seq"}},
        {"RecordingArtists", "idxArtistName", {"ArtistName", "Label", "ID"}},
        {"RecordingArtists", "idxInstrument", {"Instrument", "ArtistName"}},
        {"RecordingArtistSelections", "PrimaryKey", {"Label", "ID", "Seq", "WorkSequence"}},
        {"RecordingArtistSelections", "idxArtistName", {"ArtistName", "Label", "ID"}},
        {"RecordingArtistSelections", "idxCompArtist", {"Composer", "Title"}},
        {"RecordingArtistSelections", "idxRecComp", {"Label", "ID", "Composer", "Title"}},
        {"RecordingArtistSelections", "idxArtistComp", {"ArtistName", "Composer"}},
        {"RecordingNotes", "PrimaryKey", {"Label", "ID", "Title"}},
    };
    for (const Ix& ix : indexes) {
        SCOPED_TRACE(std::string(ix.table) + "." + ix.index);
        Recordset rs = db.openTable(ix.table);
        // An unknown index name throws, and the fatal assertion then ends the test, so the entries
        // after the first missing index go unchecked in that run.
        ASSERT_NO_THROW(rs.setIndex(ix.index));
        // Only the first fields are compared. An entry of two fields accepts an index of three
        // that starts with the same two, but an index of one field gives a shorter list and fails.
        EXPECT_EQ(rs.indexFields().mid(0, ix.leading.size()), ix.leading);
    }
    // DBVersion has no primary key, so even the name the other tables share is refused for it.
    Recordset version = db.openTable("DBVersion");
    EXPECT_THROW(version.setIndex("PrimaryKey"), Error);
    Recordset works = db.openTable("Works");
    // The error's number is checked as well as its type, which EXPECT_THROW alone can't do.
    // ADD_FAILURE is reached only when nothing was thrown.
    try {
        works.setIndex("idxNoSuchIndex");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrIndexNotFound);
    }
    try {
        db.openTable("NoSuchTable");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrTableNotFound);
    }
}

TEST_F(DbSchema, DefinedSizesReadBackForTheEditedFields) {
    const QList<std::pair<const char*, QStringList>> fields = {
        {"Composers",
         {"ComposerName", "ShortName", "BornCity", "BornState", "BornCountry", "Nationality"}},
        {"Artists",
         {"ArtistName", "ShortName", "BornCity", "BornState", "BornCountry", "Nationality"}},
        {"ArtistNotes", {"Title"}},
        {"Genres", {"Genre"}},
        {"Instruments", {"Name"}},
        {"Labels", {"LabelName", "RecordCo"}},
        {"Movements", {"Designator", "Title1", "Title2"}},
        {"RecordingArtists", {"ArtistName", "Role"}},
        {"RecordingMedia", {"Media"}},
        {"RecordingNotes", {"Title"}},
        {"RecordingSelections", {"Location"}},
        {"Recordings", {"Label", "ID", "Title", "SPARS", "Owned?"}},
        {"WorkNotes", {"Title"}},
        {"WorkScore", {"Role"}},
        {"Works", {"Composer", "Title", "Sub-title", "Identifier", "Genre", "Key"}},
    };
    for (const auto& [table, names] : fields) {
        Recordset rs = db.openTable(table);
        for (const QString& f : names) {
            SCOPED_TRACE(QStringLiteral("%1.%2").arg(table, f).toStdString());
            // The size must be above zero on its own account: if both calls below gave 0 for a
            // text field, the comparison between them would still pass.
            EXPECT_GT(db.definedSize(table, f), 0);
            // The size is asked for in two ways, from the database by table name and from the open
            // recordset, and the two must agree.
            EXPECT_EQ(rs.fieldSize(f), db.definedSize(table, f));
            EXPECT_EQ(rs.fieldType(f), FieldType::Text);
        }
    }
    // Key, SPARS and Owned? must have exactly these sizes, while the two long names below have
    // only a lower bound and may be widened without breaking the test.
    EXPECT_EQ(db.definedSize("Works", "Key"), 13);
    EXPECT_EQ(db.definedSize("Recordings", "SPARS"), 3);
    EXPECT_EQ(db.definedSize("Recordings", "owned?"), 1); // field names are case-blind
    EXPECT_GE(db.definedSize("Works", "Title"), 150);
    EXPECT_GE(db.definedSize("Composers", "ComposerName"), 80);

    struct Kind {
        const char* table;
        const char* field;
        FieldType type;
        bool required;
    };
    // Composer and Location are both Text in RecordingSelections but differ in the last column, so
    // a required flag reported alike for a whole table or kind would fail here.
    const QList<Kind> kinds = {
        {"Recordings", "Price", FieldType::Currency, false},
        {"Recordings", "NumUnits", FieldType::Integer16, false},
        {"Recordings", "TotalTime", FieldType::Integer32, false},
        {"Recordings", "Year", FieldType::Integer16, false},
        {"WorkNotes", "Notes", FieldType::Memo, true},
        {"RecordingSelections", "Composer", FieldType::Text, true},
        {"RecordingSelections", "Location", FieldType::Text, false},
        {"DBVersion", "LastCompactSize", FieldType::Integer32, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(std::string(k.table) + "." + k.field);
        Recordset rs = db.openTable(k.table);
        EXPECT_EQ(rs.fieldType(k.field), k.type);
        EXPECT_EQ(rs.fieldRequired(k.field), k.required);
    }
}

// Covers the single version row first, then the refusal, because the row has to be read while the
// database is still open.
TEST_F(DbSchema, VersionRowAndTheToolRefusesToOverwrite) {
    Recordset v = db.openTable("DBVersion");
    // Fatal, since the field reads below need a current row.
    ASSERT_TRUE(v.hasCurrent());
    EXPECT_EQ(v["VersionNumber"].toInt(), 1);
    // The stored size has to equal the file's size on disk at this moment, so a step added earlier
    // in this test that makes the file grow would break the check.
    EXPECT_EQ(v["LastCompactSize"].toInt(), QFileInfo(path).size());
    // One step past the first row must reach the end, which proves the table holds exactly one
    // row.
    v.moveNext();
    EXPECT_TRUE(v.eof());
    EXPECT_TRUE(isCatalogueFile(path));
    db.close();

    // The lambda's QFile is destroyed on return, so this handle is closed before the tool is run
    // on the same path.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QString out;
    EXPECT_FALSE(vtest::RunCatalogueTool(path, &out));
    EXPECT_TRUE(out.contains("exists")) << qPrintable(out);
    QString error;
    // The same refusal is asked of the function directly, which reports it by returning false and
    // filling in the error text.
    EXPECT_FALSE(CreateCatalogue(path, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read after both attempts, so a change made by either one shows up here.
    EXPECT_EQ(f.readAll(), before);
}

} // namespace
