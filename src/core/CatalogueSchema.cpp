/*
 * Creates a new, empty catalogue file from a single in-memory description of its tables. schema()
 * holds that description, CatalogueSchemaDdl turns it into an SQL script, and CatalogueTableNames
 * lists its tables in the same order. CreateCatalogue runs the script on a fresh file, adds the
 * version row, then reopens the file to record its starting size. A change to schema() therefore
 * reaches the script and the name list together, but not catalogues that already exist, since
 * CreateCatalogue refuses those.
 */
#include "core/CatalogueSchema.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

#include "platform/db/Collation.h"
#include "platform/db/Database.h"

namespace {

// One field: its name, its declared kind (the database layer reads kinds and the defined
// sizes of text fields back from these), and whether it may hold Null.
struct FieldDef {
    const char* name;
    // SQLite keeps this text as the declared type but does not enforce the length in TEXT(100), so
    // a limit holds only where code checks it.
    const char* kind;
    bool required;
};

// The order of fields is the order of the key, so an index serves lookups that give its leading
// fields. The name "PrimaryKey" is special: CatalogueSchemaDdl makes that index the table's own
// key instead of a separate index.
struct IndexDef {
    const char* name;
    std::vector<const char*> fields;
    bool unique;
};

// A table need not have a PrimaryKey entry. DBVersion has none and becomes an ordinary rowid
// table.
struct TableDef {
    const char* name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

// Req turns into NOT NULL, which refuses Null but still accepts an empty string.
constexpr bool Req = true;
constexpr bool Opt = false;

// Names and titles are sized for real classical repertoire: long composer and artist names,
// long work titles with their opus numbers and dedications.
const char* const kPerson = "TEXT(100)";
const char* const kLabel = "TEXT(80)";
const char* const kWorkTitle = "TEXT(200)";
const char* const kGenre = "TEXT(50)";
const char* const kInstrument = "TEXT(50)";
const char* const kRole = "TEXT(20)";
const char* const kNoteTitle = "TEXT(80)";
const char* const kRecId = "TEXT(40)";
// The kind for long text. It does not begin with "TEXT", so isText has to test for it separately.
const char* const kMemo = "LONGTEXT";
const char* const kInt16 = "SMALLINT";
const char* const kInt32 = "INTEGER";

// Composers and artists share this layout and differ only in the name of the key field, so a field
// added here appears in both tables. Dates are split into optional month, day and year, which
// allows a year to be stored when the day is unknown.
std::vector<FieldDef> personFields(const char* keyName) {
    return {{keyName, kPerson, Req},          {"ShortName", "TEXT(40)", Opt},
            {"BornCity", "TEXT(50)", Opt},    {"BornState", "TEXT(20)", Opt},
            {"BornCountry", "TEXT(50)", Opt}, {"Nationality", "TEXT(40)", Opt},
            {"BornMo", kInt16, Opt},          {"BornDay", kInt16, Opt},
            {"BornYr", kInt16, Opt},          {"DiedMo", kInt16, Opt},
            {"DiedDay", kInt16, Opt},         {"DiedYr", kInt16, Opt}};
}

// Built on the first call and kept for the rest of the run, so references and pointers into it
// stay valid. Child tables repeat the parent's key text, as Movements does with Composer and
// WorkTitle, and use the same size constants so that a copied key has the same declared size. No
// foreign keys are declared, so SQLite does not carry a renamed or deleted parent over to its
// children; code that changes a key must update those rows itself.
const std::vector<TableDef>& schema() {
    static const std::vector<TableDef> tables = {
        {"DBVersion", {{"VersionNumber", kInt32, Req}, {"LastCompactSize", kInt32, Req}}, {}},
        {"Composers", personFields("ComposerName"), {{"PrimaryKey", {"ComposerName"}, true}}},
        {"Artists", personFields("ArtistName"), {{"PrimaryKey", {"ArtistName"}, true}}},
        {"ComposerNotes",
         {{"Composer", kPerson, Req}, {"Title", kNoteTitle, Req}, {"Notes", kMemo, Req}},
         {{"PrimaryKey", {"Composer", "Title"}, true}}},
        {"ArtistNotes",
         {{"ArtistName", kPerson, Req}, {"Title", kNoteTitle, Req}, {"Notes", kMemo, Req}},
         {{"PrimaryKey", {"ArtistName", "Title"}, true}}},
        {"Labels",
         {{"LabelName", kLabel, Req}, {"RecordCo", "TEXT(80)", Opt}},
         {{"PrimaryKey", {"LabelName"}, true}}},
        {"Genres", {{"Genre", kGenre, Req}}, {{"PrimaryKey", {"Genre"}, true}}},
        {"Instruments", {{"Name", kInstrument, Req}}, {{"PrimaryKey", {"Name"}, true}}},
        {"RecordingMedia", {{"Media", "TEXT(40)", Req}}, {{"PrimaryKey", {"Media"}, true}}},
        {"GenreStandardScores",
         {{"Genre", kGenre, Req}, {"Instrument", kInstrument, Req}, {"Role", kRole, Req}},
         {{"PrimaryKey", {"Genre", "Instrument", "Role"}, true}}},
        {"Works",
         {{"Composer", kPerson, Req},
          {"Title", kWorkTitle, Req},
          {"Sub-title", kWorkTitle, Opt},
          {"Identifier", "TEXT(50)", Opt},
          {"Genre", kGenre, Opt},
          {"Key", "TEXT(13)", Opt},
          {"ComposeStart", kInt16, Opt},
          {"ComposeEnd", kInt16, Opt},
          {"PublishedYear", kInt16, Opt}},
         {{"PrimaryKey", {"Composer", "Title"}, true},
          {"idxComposerGenre", {"Composer", "Genre", "Title"}, false},
          {"idxTypeComposer", {"Genre", "Composer", "Title"}, false}}},
        {"Movements",
         {{"Composer", kPerson, Req},
          {"WorkTitle", kWorkTitle, Req},
          {"Sequence", kInt16, Req},
          {"Level", kInt16, Req},
          {"Designator", "TEXT(20)", Opt},
          {"Title1", "TEXT(150)", Opt},
          {"Title2", "TEXT(150)", Opt}},
         {{"PrimaryKey", {"Composer", "WorkTitle", "Sequence"}, true}}},
        {"WorkScore",
         {{"Composer", kPerson, Req},
          {"WorkTitle", kWorkTitle, Req},
          {"Instrument", kInstrument, Req},
          {"Role", kRole, Req}},
         {{"PrimaryKey", {"Composer", "WorkTitle", "Instrument", "Role"}, true},
          {"idxInstrument", {"Instrument", "Composer", "WorkTitle"}, false}}},
        {"WorkNotes",
         {{"Composer", kPerson, Req},
          {"WorkTitle", kWorkTitle, Req},
          {"Title", kNoteTitle, Req},
          {"Notes", kMemo, Req}},
         {{"PrimaryKey", {"Composer", "WorkTitle", "Title"}, true}}},
        {"Recordings",
         {{"Label", kLabel, Req},
          {"ID", kRecId, Req},
          {"Title", kWorkTitle, Opt},
          {"Media", "TEXT(40)", Opt},
          {"NumUnits", kInt16, Opt},
          {"TotalTime", kInt32, Opt},
          {"SPARS", "TEXT(3)", Opt},
          {"Price", "CURRENCY", Opt},
          {"Owned?", "TEXT(1)", Opt},
          {"Year", kInt16, Opt},
          {"Reissue?", "TEXT(1)", Opt},
          {"RateSound", kInt16, Opt},
          {"RatePerformance", kInt16, Opt}},
         {{"PrimaryKey", {"Label", "ID"}, true}}},
        {"RecordingSelections",
         {{"Label", kLabel, Req},
          {"ID", kRecId, Req},
          {"WorkSequence", kInt16, Req},
          {"Composer", kPerson, Req},
          {"Title", kWorkTitle, Req},
          {"Time", kInt32, Opt},
          {"Venue", kInt16, Opt},
          {"Location", "TEXT(100)", Opt},
          {"YearRecorded", kInt16, Opt}},
         {{"PrimaryKey", {"Label", "ID", "WorkSequence"}, true},
          {"idxComposer", {"Composer", "Title", "Label", "ID", "WorkSequence"}, false},
          {"idxLabelComposer", {"Label", "Composer", "Title", "ID", "WorkSequence"}, false}}},
        {"RecordingMvtTimes",
         {{"Label", kLabel, Req},
          {"ID", kRecId, Req},
          {"WorkSequence", kInt16, Req},
          {"RecMvtSeq", kInt16, Req},
          {"MvtSequence", kInt16, Req},
          {"Indent", kInt16, Req},
          {"Time", kInt32, Opt}},
         {{"PrimaryKey", {"Label", "ID", "WorkSequence", "RecMvtSeq"}, true},
          {"idxMvtSeq", {"Label", "ID", "WorkSequence", "MvtSequence"}, true}}},
        {"RecordingArtists",
         {{"Label", kLabel, Req},
          {"ID", kRecId, Req},
          {"Seq", kInt16, Req},
          {"ArtistName", kPerson, Req},
          {"Instrument", kInstrument, Req},
          {"Role", kRole, Opt}},
         {{"PrimaryKey", {"Label", "ID", "Seq"}, true},
          {"idxArtistName", {"ArtistName", "Label", "ID", "Seq"}, false},
          {"idxInstrument", {"Instrument", "ArtistName", "Label", "ID"}, false},
          // One recording holds one artist with one instrument at most once, whatever the
          // roles; the artists grid relies on this refusal.
          {"idxArtistInstrument", {"Label", "ID", "ArtistName", "Instrument"}, true}}},
        {"RecordingArtistSelections",
         {{"Label", kLabel, Req},
          {"ID", kRecId, Req},
          {"Seq", kInt16, Req},
          {"WorkSequence", kInt16, Req},
          {"ArtistName", kPerson, Req},
          {"Instrument", kInstrument, Req},
          {"Composer", kPerson, Req},
          {"Title", kWorkTitle, Req}},
         {{"PrimaryKey", {"Label", "ID", "Seq", "WorkSequence"}, true},
          {"idxArtistName", {"ArtistName", "Label", "ID", "WorkSequence"}, false},
          {"idxCompArtist", {"Composer", "Title", "ArtistName", "Label", "ID"}, false},
          {"idxRecComp", {"Label", "ID", "Composer", "Title"}, false},
          {"idxArtistComp", {"ArtistName", "Composer", "Title", "Label", "ID"}, false}}},
        {"RecordingNotes",
         {{"Label", kLabel, Req},
          {"ID", kRecId, Req},
          {"Title", kNoteTitle, Req},
          {"Notes", kMemo, Req}},
         {{"PrimaryKey", {"Label", "ID", "Title"}, true}}},
    };
    return tables;
}

// The quotes are needed because some names, such as Sub-title and Owned?, are not plain SQL
// identifiers.
QString quoted(const char* name) {
    return u'"' + QString::fromUtf8(name) + u'"';
}

// Decides which fields get the catalogue collation. A new text kind that matches neither test
// would fall back to SQLite's default binary comparison.
bool isText(const char* kind) {
    return QByteArray(kind).startsWith("TEXT") || QByteArray(kind) == kMemo;
}

} // namespace

// Writes the tables in schema order, each followed at once by its secondary indexes, because an
// index can be created only after its table. Genres, for example, gives one CREATE TABLE with the
// field Genre and PRIMARY KEY ("Genre"), and no CREATE INDEX.
QString CatalogueSchemaDdl() {
    QString ddl;
    // Set on the column, the collation also applies to the primary key and the indexes, which
    // inherit it. Sorting, lookups and the refusal of duplicates therefore agree on which texts
    // are equal.
    const QString collate =
        QStringLiteral(" COLLATE ") + QString::fromUtf8(vdb::kCatalogueCollation);
    for (const TableDef& t : schema()) {
        // A table with a PrimaryKey is stored in its order (WITHOUT ROWID): a walk on the key
        // reads the table's pages one after another instead of looking each row up, and the
        // key takes no second copy of its fields.
        const IndexDef* primary = nullptr;
        for (const IndexDef& ix : t.indexes)
            if (qstrcmp(ix.name, "PrimaryKey") == 0)
                primary = &ix;
        ddl += QStringLiteral("CREATE TABLE ") + quoted(t.name) + QStringLiteral(" (\n");
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const FieldDef& f = t.fields[i];
            ddl += QStringLiteral("  ") + quoted(f.name) + u' ' + QString::fromUtf8(f.kind);
            if (isText(f.kind))
                ddl += collate;
            if (f.required)
                ddl += QStringLiteral(" NOT NULL");
            // The last field takes a comma only if a PRIMARY KEY clause follows. DBVersion has no
            // key, so LastCompactSize ends without one, while the single field of Genres gets one.
            ddl +=
                i + 1 < t.fields.size() || primary ? QStringLiteral(",\n") : QStringLiteral("\n");
        }
        if (primary) {
            ddl += QStringLiteral("  PRIMARY KEY (");
            for (size_t i = 0; i < primary->fields.size(); ++i)
                ddl += (i ? QStringLiteral(", ") : QString()) + quoted(primary->fields[i]);
            ddl += QStringLiteral(")\n) WITHOUT ROWID;\n");
        } else {
            ddl += QStringLiteral(");\n");
        }
        for (const IndexDef& ix : t.indexes) {
            // Comparing addresses works because both refer to elements of the same vector. Without
            // this skip the key would be stored a second time as an index.
            if (&ix == primary)
                continue;
            // With the table name in front, idxInstrument can exist for both WorkScore and
            // RecordingArtists, as WorkScore__idxInstrument and RecordingArtists__idxInstrument.
            ddl += ix.unique ? QStringLiteral("CREATE UNIQUE INDEX ")
                             : QStringLiteral("CREATE INDEX ");
            // Index names are per file in SQLite; the layer strips the table prefix.
            ddl += u'"' + QString::fromUtf8(t.name) + QStringLiteral("__") +
                   QString::fromUtf8(ix.name) + QStringLiteral("\" ON ") + quoted(t.name) +
                   QStringLiteral(" (");
            for (size_t i = 0; i < ix.fields.size(); ++i)
                ddl += (i ? QStringLiteral(", ") : QString()) + quoted(ix.fields[i]);
            ddl += QStringLiteral(");\n");
        }
    }
    return ddl;
}

QStringList CatalogueTableNames() {
    QStringList names;
    for (const TableDef& t : schema())
        names << QString::fromUtf8(t.name);
    return names;
}

// Returns false with a reason in error, which may be null, when the path is empty, the file exists
// or the database layer throws vdb::Error. Other exceptions pass through to the caller.
bool CreateCatalogue(const QString& path, QString* error) {
    auto failWith = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return failWith(QStringLiteral("No file name given."));
    // This test must stay ahead of the try block: the catch deletes the file at path, and that
    // must never be a catalogue that was there before.
    if (QFileInfo::exists(path))
        return failWith(QStringLiteral("The file already exists: ") + path);
    try {
        {
            // The inner block finishes with this connection before the file is measured. Tables
            // and version row are committed in one transaction.
            vdb::Database db = vdb::Database::create(path);
            vdb::ScopedTransaction tx(db);
            db.executeScript(CatalogueSchemaDdl());
            // The size is not known yet, so 0 stands in for it. The row has to exist now, because
            // the later UPDATE only changes rows and adds none.
            db.execute(QStringLiteral("INSERT INTO DBVersion (VersionNumber, LastCompactSize) "
                                      "VALUES (?, ?)"),
                       {1, 0});
            tx.commit();
            db.close();
        }
        // The compaction policy measures growth from this size.
        const qint64 size = QFileInfo(path).size();
        vdb::Database db = vdb::Database::open(path);
        // Needs no WHERE clause, since the table holds just the one row inserted above.
        db.execute(QStringLiteral("UPDATE DBVersion SET LastCompactSize = ?"),
                   {static_cast<long long>(size)});
        db.close();
        return true;
    } catch (const vdb::Error& e) {
        // The database objects went out of scope when the exception left the try block, so they no
        // longer hold the file. SQLite's rollback journal lies beside it under the same name plus
        // "-journal" and is removed too, which lets a later attempt with this path start afresh.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        return failWith(e.description());
    }
}
