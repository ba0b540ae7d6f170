// Values, the text comparison, keys without regard to case, and the checks made on Update.
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

#include "platform/db/Collation.h"
#include "support/CatalogueFixture.h"

using namespace vdb;

namespace {

// Only the direction of a comparison is tested, not its size: 7 gives 1 - 0 = 1, -7 gives 0 - 1 =
// -1, and 0 stays 0.
int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(DbText, CompareTextIsBlindToCaseAndAccentsAndDeterministic) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // The expected signs follow from the folded letters. "Dvořák" folds to "dvorak", a prefix of
    // "dvorakx", so it comes first. "Ärne" folds to "arne" and comes before "zelenka", though by
    // code point Ä stands after Z.
    const QList<Case> cases = {
        {"Bach", "BACH", 0},
        {"bach", "Bacha", -1},
        {"Dvořák", "DVOŘÁK", 0},
        {"Dvorak", "Dvořák", 0}, // accents alone make no other key
        {"dvorak, antonin", "Dvořák, Antonín", 0},
        {"Dvořák", "Dvorakx", -1},
        {"Élgar", "elgar", 0},
        {"Élgar", "Elgat", -1},
        {"Saint-Saëns", "SAINT-SAËNS", 0},
        {"", "a", -1},
        {"Zelenka", "Ärne", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sign(compareText(QString::fromUtf8(c.a), QString::fromUtf8(c.b))), c.expected);
        // Swapping the sides must flip the sign. Sorting and index searches rely on this, and
        // equal texts must stay equal both ways.
        EXPECT_EQ(sign(compareText(QString::fromUtf8(c.b), QString::fromUtf8(c.a))), -c.expected);
    }
    // Precomposed and decomposed spellings are one text.
    EXPECT_EQ(compareText(u"Dvo\u0159\u00e1k", u"Dvor\u030ca\u0301k"), 0);
    EXPECT_TRUE(textStartsWith(u"Dvořák", u"dvo"));
    EXPECT_TRUE(textStartsWith(u"Dvořák", u"DVOŘ"));
    // A prefix longer than the text is no match, even though the text agrees as far as it goes.
    EXPECT_FALSE(textStartsWith(u"Bach", u"Bachx"));
}

// A bisection over a list sorted by compareText must agree with the index order.
class DbOrder : public vtest::CatalogueFixture {};

// Texts of Latin letters are compared piece by piece without building their folded forms;
// the order must stay the general rule's (decompose, fold case, drop the accents, compare),
// or an index written by one would not be found by the other. Random texts from letters
// that fold or decompose in every way the Latin ranges have, and a few beyond them.
TEST(DbText, LatinTextsCompareAsTheGeneralRuleOrdersThem) {
    // The slow rule written out as the reference. Decomposing first turns é into e and a combining
    // mark, which the loop then drops, leaving e. A letter with no decomposition, such as ø, keeps
    // its identity and is only case folded.
    auto general = [](const QString& t) {
        const QString folded = t.normalized(QString::NormalizationForm_D).toCaseFolded();
        QString out;
        for (QChar c : folded)
            if (c.category() != QChar::Mark_NonSpacing &&
                c.category() != QChar::Mark_SpacingCombining &&
                c.category() != QChar::Mark_Enclosing)
                out.append(c);
        return out;
    };
    // Each character must fit in one UTF-16 unit, because text() picks single units; a character
    // beyond that range would be torn into lone surrogates. The combining marks in the last row
    // can land anywhere, even at the start of a text.
    const QString letters = QStringLiteral("aAbzZ -,'.09éÉèáÁàäÄöÖøØåÅæÆçÇñÑüÜßẞÿŸµıİĳĲŉǅǆ"
                                           "ŁłřŘšŠžŽőŐǖǗȘșɐɏªº²¼×÷"
                                           "́̈ΣσςДд");
    // The fixed seed gives the same texts at each run, so a failure can be repeated.
    std::mt19937 random(17);
    // Lengths run from 0 to 5. Texts this short often share a beginning or are empty, which is
    // where a comparison piece by piece has its edge cases.
    auto text = [&] {
        QString t;
        for (int n = int(random() % 6); n > 0; --n)
            t += letters.at(int(random() % letters.size()));
        return t;
    };
    for (int i = 0; i < 20000; ++i) {
        // About one pair in four is a text and its own upper case, which independent draws would
        // seldom give. The two needn't be equal: ı becomes I, which folds to i. So the expected
        // sign is computed for these pairs too.
        const QString a = text(), b = random() % 4 ? text() : a.toUpper();
        const int expected = sign(QStringView(general(a)).compare(QStringView(general(b))));
        // An assertion rather than an expectation, so the first mismatch ends the loop instead of
        // reporting up to 20,000.
        ASSERT_EQ(sign(compareText(a, b)), expected) << a.toStdString() << " / " << b.toStdString();
    }
}

TEST_F(DbOrder, IndexOrderIsTheOrderOfCompareText) {
    // No two names may fold to the same key: the primary key would refuse the second, and
    // std::sort promises no order between equals. Folded, they run abel, Abt, Ärne, Bach, Dvořák,
    // dvorakova, élgar, Elgar2, Ysaÿe, zelenka, ZZ.
    const QStringList names = {"dvorakova", "Dvořák", "Bach", "élgar", "Elgar2", "zelenka",
                               "Ärne",      "abel",   "Abt",  "ZZ",    "Ysaÿe"};
    Recordset rs = db.openTable("Composers");
    for (const QString& n : names) {
        rs.addNew();
        rs.setField("ComposerName", n);
        rs.update();
    }
    // The index must be chosen before the walk, since the rows were added in a jumbled order and
    // it is the index order that is under test.
    rs.setIndex("PrimaryKey");
    QStringList walked;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        walked << rs["ComposerName"].toString();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
    EXPECT_EQ(walked, sorted);
}

class DbKeys : public vtest::CatalogueFixture {};

// A pasted "dvorak, antonin" once stood beside "Dvořák, Antonín" as a second composer.
TEST_F(DbKeys, ACaseOrAccentDifferingDuplicateIsRefusedAndFoundByEitherSpelling) {
    struct Case {
        const char* stored;
        const char* duplicate;
        const char* other; // differs in a letter: a key of its own
    };
    const QList<Case> cases = {{"Bach", "bäch", "Bachs"},
                               {"Dvořák, Antonín", "dvorak, antonin", "Dvorak, Antoni"}};
    Recordset rs = db.openTable("Composers");
    rs.setIndex("PrimaryKey");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        rs.addNew();
        rs.setField("ComposerName", QString::fromUtf8(c.stored));
        rs.update();
        rs.addNew();
        rs.setField("ComposerName", QString::fromUtf8(c.duplicate));
        try {
            rs.update();
            ADD_FAILURE() << "duplicate accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrDuplicateKey);
        }
        // Ends the addNew whose update was refused, before the same handle is used to seek and to
        // add again.
        rs.cancelUpdate();
        rs.seek("=", {QString::fromUtf8(c.duplicate)});
        ASSERT_FALSE(rs.noMatch());
        // This is an exact QString comparison, so it proves that the seek found the row first
        // stored and that the refused spelling did not replace it.
        EXPECT_EQ(rs["ComposerName"].toString(), QString::fromUtf8(c.stored));
        rs.addNew();
        rs.setField("ComposerName", QString::fromUtf8(c.other));
        EXPECT_NO_THROW(rs.update());
    }
    // Each of the two cases stores its first name and its near neighbour, 2 × 2 = 4; the refused
    // duplicates add nothing.
    EXPECT_EQ(rs.recordCount(), 4);
}

// One recording holds an artist once per instrument, whatever the roles.
// The standard error box once showed the engine's own words with the table's field names
// ("UNIQUE constraint failed: ComposerNotes.Composer, ComposerNotes.Title"); each number now
// carries a description of its own in plain words.
TEST_F(DbKeys, ErrorsDescribeThemselvesInPlainWordsWithoutFieldNames) {
    // These two rows are what the duplicate cases collide with, each time in another case: 'SUK'
    // and 'bio' against 'Suk' and 'Bio', 'orbis' against 'Orbis'.
    db.execute("INSERT INTO ComposerNotes (Composer, Title, Notes) VALUES ('Suk', 'Bio', 'x')");
    db.execute("INSERT INTO Labels (LabelName) VALUES ('Orbis')");
    Recordset notes = db.openTable("ComposerNotes");
    Recordset composers = db.openTable("Composers");
    struct Case {
        const char* what;
        std::function<void()> act;
        int number;
        // A fragment that the description must contain, not the whole sentence.
        const char* words;
    };
    // The cases run in order and share the two handles, so those that add to composers first
    // cancel whatever an earlier one left pending.
    const Case cases[] = {
        {"duplicate by SQL",
         [&] {
             db.execute(
                 "INSERT INTO ComposerNotes (Composer, Title, Notes) VALUES ('SUK', 'bio', 'y')");
         },
         ErrDuplicateKey, "two records with the same key"},
        {"duplicate by SQL, one key field",
         [&] { db.execute("INSERT INTO Labels (LabelName) VALUES ('orbis')"); }, ErrDuplicateKey,
         "two records with the same key"},
        {"duplicate through a table",
         [&] {
             notes.addNew();
             notes.setField("Composer", "suk");
             notes.setField("Title", "BIO");
             notes.setField("Notes", "z");
             notes.update();
         },
         ErrDuplicateKey, "two records with the same key"},
        {"too long",
         [&] {
             composers.cancelUpdate();
             composers.addNew();
             composers.setField("ComposerName", QString(300, u'x'));
             composers.update();
         },
         ErrFieldTooSmall, "longer than the database can hold"},
        {"empty key",
         [&] {
             composers.cancelUpdate();
             composers.addNew();
             // No field was set since addNew, so the key is still null when update checks it.
             composers.update();
         },
         ErrNullKey, "empty key"},
        {"unknown field", [&] { (void)composers.field("NoSuchField"); }, ErrItemNotFound,
         "no such field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.act();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.words)))
                << qPrintable(e.description());
            // The search is case-sensitive: a description may speak of a composer in lower case,
            // but not name the table or field Composer. The bracket is listed so that no engine
            // text or SQL with a column list slips through.
            for (const char* internal : {"constraint", "UNIQUE", "ComposerNotes", "Composer",
                                         "LabelName", "Labels.", "NoSuchField", "("})
                EXPECT_FALSE(e.description().contains(QString::fromLatin1(internal)))
                    << qPrintable(e.description());
        }
    }
    notes.cancelUpdate();
    composers.cancelUpdate();
}

TEST_F(DbKeys, ArtistAndInstrumentAreUniquePerRecording) {
    Recordset rs = db.openTable("RecordingArtists");
    // Label, ID and artist are fixed, so the rows differ only in sequence, instrument and role.
    // When update throws, the error passes straight through and the addNew is left for the caller
    // to cancel.
    auto add = [&](int seq, const char* instrument, const char* role) {
        rs.addNew();
        rs.setField("Label", "DG");
        rs.setField("ID", "1");
        rs.setField("Seq", seq);
        rs.setField("ArtistName", "Argerich");
        rs.setField("Instrument", instrument);
        rs.setField("Role", role);
        rs.update();
    };
    add(0, "Piano", "Solo");
    // The same artist on another instrument is a row of its own and must be accepted.
    add(1, "Harpsichord", " ");
    try {
        // Sequence 2 is still free, so the refusal can't come from the primary key. It must come
        // from artist and instrument, with "PIANO" equal to "Piano" and the new role making no
        // difference.
        add(2, "PIANO", "Accompanist");
        ADD_FAILURE() << "second row with the same artist and instrument accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrDuplicateKey);
    }
    rs.cancelUpdate();
    rs.setIndex("PrimaryKey");
    rs.seek("=", {"DG", "1", 1});
    // A role of one space must come back as it was, neither trimmed nor turned into null.
    EXPECT_EQ(rs["Role"].toString(), " ");
}

TEST_F(DbKeys, UpdateRefusesBadValuesWithTheirNumbers) {
    struct Case {
        const char* table;
        const char* field;
        Value value;
        int error;
        // When set, the test also demands that the field holds a value between setField and
        // update. When not set, either of the two calls may raise the error.
        bool atUpdate = false; // taken by setField, refused by Update
    };
    // One character more than the field holds. The size is asked of the database, so the case
    // stays on the boundary if the definition changes.
    const QString longName(db.definedSize("Composers", "ComposerName") + 1, u'x');
    // A high surrogate followed by á instead of a low surrogate, so it belongs to no pair.
    const QString loneSurrogate = QStringLiteral("Dvo") + QChar(0xD800) + QStringLiteral("ák");
    // Prices are counted in ten-thousandths in 64 bits. 1,000,000,000,000,000 × 10,000 is 10^19,
    // above the largest count of about 9.22 × 10^18, so even a whole number in the 64-bit range
    // can be too large as money.
    const QList<Case> cases = {
        {"Composers", "ComposerName", Value(longName), ErrFieldTooSmall},
        {"Composers", "ComposerName", Value(""), ErrNullKey},
        {"Composers", "ComposerName", Value(), ErrNullKey},
        {"Works", "Key", Value("C sharp minor!"), ErrFieldTooSmall},
        {"Composers", "BornYr", Value(40000), ErrOverflow},
        {"Composers", "BornYr", Value(-40000), ErrOverflow},
        {"Recordings", "TotalTime", Value(3000000000LL), ErrOverflow},
        {"RecordingSelections", "Composer", Value(), ErrRequired},
        {"WorkNotes", "Notes", Value(), ErrRequired},
        {"Recordings", "NumUnits", Value("two"), ErrTypeConversion},
        // Money beyond the currency range, or not a number, was once stored as the minimum
        // 64-bit value and shown as "--922337203685477.-5808".
        {"Recordings", "Price", Value(1e16), ErrOverflow, true},
        {"Recordings", "Price", Value(std::nan("")), ErrOverflow, true},
        {"Recordings", "Price", Value(-HUGE_VAL), ErrOverflow, true},
        {"Recordings", "Price", Value(1000000000000000LL), ErrOverflow, true},
        {"Recordings", "Price", Value(-1000000000000000LL), ErrOverflow, true},
        {"Recordings", "NumUnits", Value(std::nan("")), ErrOverflow, true},
        {"Recordings", "TotalTime", Value(1e300), ErrOverflow, true},
        // A lone surrogate has no UTF-8 form and was once stored as "?" without a word.
        {"Recordings", "Title", Value(loneSurrogate), ErrTypeConversion, true},
        {"WorkNotes", "Notes", Value(loneSurrogate), ErrTypeConversion, true},
    };
    // A valid row for each table, changed in one field per case.
    auto fill = [](Recordset& rs, const QString& table) {
        // The case overwrites or adds one field after this, so a refusal can be laid to that field
        // alone. A table without a branch here gets no values at all; give it one before adding a
        // case for it.
        if (table == "Composers") {
            rs.setField("ComposerName", "Bach");
        } else if (table == "Works") {
            rs.setField("Composer", "Bach");
            rs.setField("Title", "Mass");
        } else if (table == "Recordings") {
            rs.setField("Label", "DG");
            rs.setField("ID", "1");
        } else if (table == "RecordingSelections") {
            rs.setField("Label", "DG");
            rs.setField("ID", "1");
            rs.setField("WorkSequence", 1);
            rs.setField("Composer", "Bach");
            rs.setField("Title", "Mass");
        } else if (table == "WorkNotes") {
            rs.setField("Composer", "Bach");
            rs.setField("WorkTitle", "Mass");
            rs.setField("Title", "Note");
            rs.setField("Notes", "Text");
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        Recordset rs = db.openTable(c.table);
        rs.addNew();
        fill(rs, c.table);
        try {
            rs.setField(c.field, c.value);
            // Reached only if setField took the value; the new record must then still be pending.
            EXPECT_EQ(rs.editMode(), EditMode::AddNew);
            if (c.atUpdate) {
                EXPECT_FALSE(rs[c.field].isNull());
            }
            rs.update();
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.error) << qPrintable(e.description());
        }
        rs.cancelUpdate();
        // No case may leave a row behind. One that did would also upset the later cases on that
        // table, which use the same keys.
        EXPECT_EQ(rs.recordCount(), 0);
    }
    // The boundaries themselves are accepted.
    Recordset rs = db.openTable("Composers");
    rs.addNew();
    rs.setField("ComposerName", QString(db.definedSize("Composers", "ComposerName"), u'y'));
    // The largest signed 16-bit number, where 40000 above was refused.
    rs.setField("BornYr", 32767);
    EXPECT_NO_THROW(rs.update());
    Recordset money = db.openTable("Recordings");
    // The last whole amounts that fit: 922337203685477 × 10,000 = 9223372036854770000, under the
    // 64-bit limit of 9223372036854775807, while one more would give 9223372036854780000 and pass
    // it. The ID is made from the amount, so the two rows have different keys.
    for (long long whole : {922337203685477LL, -922337203685477LL}) {
        money.addNew();
        money.setField("Label", "DG");
        money.setField("ID", QString::number(whole));
        money.setField("Price", Value(whole));
        EXPECT_NO_THROW(money.update());
    }
    money.setIndex("PrimaryKey");
    money.seek("=", {"DG", "922337203685477"});
    EXPECT_EQ(money["Price"].toCurrency().units(), 9223372036854770000LL);
    // Text that is not valid Unicode is refused on every way into the file.
    try {
        db.execute("INSERT INTO Genres (Genre) VALUES (?)", {loneSurrogate});
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrTypeConversion);
        EXPECT_TRUE(e.description().contains("not valid Unicode"));
    }
    // The refused statement must leave no row, not even one with the text altered.
    EXPECT_EQ(db.openTable("Genres").recordCount(), 0);
}

TEST_F(DbKeys, NullAndEmptyTextStayApartAndCurrencyIsExact) {
    Recordset rs = db.openTable("Recordings");
    rs.addNew();
    rs.setField("Label", "DG");
    rs.setField("ID", "1");
    // Title is set to empty text here and not set at all in the second row, so that the two can be
    // told apart after the reopen. TotalTime does the same for zero against null.
    rs.setField("Title", "");
    rs.setField("Price", Currency::parse(u"12.34").value());
    rs.setField("TotalTime", 0);
    rs.update();
    rs.addNew();
    rs.setField("Label", "DG");
    rs.setField("ID", "2");
    // The sum is 0.30000000000000004 as a double; in ten-thousandths it becomes 3000, exactly 0.3.
    rs.setField("Price", Value(0.1 + 0.2)); // a double is rounded to four places
    rs.update();
    // The values must now come from the file, not from what the old handle kept.
    reopen();
    Recordset r = db.openTable("Recordings");
    r.setIndex("PrimaryKey");
    r.seek("=", {"DG", "1"});
    // Asked as well as the text, because a null also gives "" from toString.
    EXPECT_TRUE(r["Title"].isText());
    EXPECT_EQ(r["Title"].toString(), "");
    EXPECT_TRUE(r["Year"].isNull());
    EXPECT_TRUE(r["Media"].isNull());
    EXPECT_EQ(r["TotalTime"].toInt(), 0);
    EXPECT_FALSE(r["TotalTime"].isNull());
    ASSERT_TRUE(r["Price"].isCurrency());
    // 12.34 × 10,000 = 123400 units, with no binary fraction in between.
    EXPECT_EQ(r["Price"].toCurrency().units(), 123400);
    EXPECT_EQ(r["Price"].toCurrency().toString(u','), "12,34");
    r.seek("=", {"DG", "2"});
    EXPECT_EQ(r["Price"].toCurrency().units(), 3000);
    EXPECT_TRUE(r["Title"].isNull());
}

TEST(DbCurrency, ParseAndFormat) {
    struct Case {
        const char* text;
        QChar sep;
        // Ten-thousandths; nullopt means that parse must refuse the text.
        std::optional<long long> units;
        const char* shown;
    };
    // Two decimals are shown and a half is rounded away from zero: 50 units are 0.005, shown as
    // 0.01, and -31250 are -3.125, shown as -3.13. The units keep the finer value. A comma where
    // the separator is a point makes the text invalid; it isn't skipped as a thousands mark.
    const QList<Case> cases = {
        {"12.50", u'.', 125000, "12.50"},  {"12,5", u',', 125000, "12,50"},
        {"0.005", u'.', 50, "0.01"},       {"-3.125", u'.', -31250, "-3.13"},
        {"7", u'.', 70000, "7.00"},        {".99", u'.', 9900, "0.99"},
        {"abc", u'.', std::nullopt, ""},   {"", u'.', std::nullopt, ""},
        {"1.2.3", u'.', std::nullopt, ""}, {"12,50", u'.', std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = Currency::parse(QString::fromUtf8(c.text), c.sep);
        // Must stop the test on a mismatch, since c.units is dereferenced below whenever v holds a
        // value.
        ASSERT_EQ(v.has_value(), c.units.has_value());
        if (v) {
            EXPECT_EQ(v->units(), *c.units);
            EXPECT_EQ(v->toString(c.sep), QString::fromUtf8(c.shown));
        }
    }
    EXPECT_EQ(Value(Currency::fromCents(1999)).toString(), "19.99");
    EXPECT_EQ(Value().toString(), "");
    EXPECT_EQ(Value().toInt(), 0);
    // A null reads as "" and as 0, yet is not equal to empty text.
    EXPECT_FALSE(Value() == Value(""));
}

} // namespace

// The file's collation once built two strings for every comparison of keys with an accent,
// so renaming an accented label of 10,000 recordings ran for minutes; it now passes over the
// bytes two keys share. Its answers must stay those of compareText, shared accents or not.
TEST(CatalogueCollation, AgreesWithCompareTextWhateverTheKeysShare) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Must come before the prepare, which fails if the statement names a collation the connection
    // doesn't know.
    vdb::registerCatalogueCollation(db);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT CASE WHEN ?1 = ?2 COLLATE CATALOGUE THEN 0 WHEN ?1 < ?2 "
                                 "COLLATE CATALOGUE THEN -1 ELSE 1 END",
                                 -1, &st, nullptr),
              SQLITE_OK);
    // Chosen for what the pairs share in UTF-8. ú is C3 BA and ù is C3 B9, so "Aúróra" and
    // "Aùròra" part in the middle of a character. "Dvořák B" and "Dvořák a" share an accented
    // beginning, and there a must come before B although its byte is higher.
    const QStringList words = {QStringLiteral("Aúróra Classics"),
                               QStringLiteral("Aúróra Classics Renamed"),
                               QStringLiteral("AÚRÓRA classics"),
                               QStringLiteral("Aùròra Classics"),
                               QStringLiteral("Aurora Classics"),
                               QStringLiteral("Dvořák"),
                               QStringLiteral("Dvorak"),
                               QStringLiteral("Dvořák B"),
                               QStringLiteral("Dvořák a"),
                               QStringLiteral("Café"),
                               QStringLiteral("Cafe\u0301"),
                               QStringLiteral("Cafè"),
                               QStringLiteral("Ab"),
                               QStringLiteral("Áa"),
                               QStringLiteral("Aúróra"),
                               QStringLiteral("Aúrórb"),
                               QStringLiteral(""),
                               QStringLiteral("Straße"),
                               QStringLiteral("Strasse"),
                               QStringLiteral("Ströms 2")};
    // All 20 × 20 = 400 ordered pairs, so each word also meets itself and each pair is asked both
    // ways round.
    for (const QString& x : words)
        for (const QString& y : words) {
            const QByteArray a = x.toUtf8(), b = y.toUtf8();
            // The length is given in bytes, not characters, and SQLITE_TRANSIENT makes SQLite take
            // its own copy, so the bindings don't depend on a and b, which end with each round.
            sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            const int c = vdb::compareText(x, y);
            // compareText may return any size of number, so it is reduced to the -1, 0 or 1 that
            // the CASE gives.
            EXPECT_EQ(sqlite3_column_int(st, 0), c < 0   ? -1
                                                 : c > 0 ? 1
                                                         : 0)
                << x.toStdString() << " / " << y.toStdString();
            // A statement that has been stepped refuses new bindings until it is reset, so without
            // this the next pair would not be bound.
            sqlite3_reset(st);
        }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
