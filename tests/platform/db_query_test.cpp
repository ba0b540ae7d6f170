// Forward-only queries: prepared once, run again with other parameters, read as they step.
#include <gtest/gtest.h>

#include "support/CatalogueFixture.h"

using namespace vdb;

namespace {

class DbQuery : public vtest::CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        for (const auto& [label, id, title] :
             {std::tuple{"DG", "1", Value("Nocturnes")}, std::tuple{"dg", "2", Value("")},
              std::tuple{"EMI", "7", Value()}})
            db.execute("INSERT INTO Recordings (Label, ID, Title) VALUES (?, ?, ?)",
                       {label, id, title});
    }
    void TearDown() override {
        clearInjectedFaults();
        CatalogueFixture::TearDown();
    }
};

// One statement serves several runs; parameters are data, compared as the catalogue compares.
TEST_F(DbQuery, RunsAgainWithNewParameters) {
    Query q = db.prepareQuery("SELECT ID, Title FROM Recordings WHERE Label = ?1 ORDER BY ID");
    const struct {
        Value label;
        QStringList ids;
    } cases[] = {{"DG", {"1", "2"}}, {"emi", {"7"}}, {"x' OR '1'='1", {}}, {"DG", {"1", "2"}}};
    for (const auto& c : cases) {
        q.run({c.label});
        QStringList ids;
        while (q.next())
            ids << q.text(0);
        EXPECT_EQ(ids, c.ids) << c.label.toString().toStdString();
        EXPECT_FALSE(q.next());
    }
}

// A column's text is kept while its value repeats from row to row: a value coming back
// after another, one that only grows or shrinks, the empty text, and a second read on the
// same row must each give the row's own text, never the one kept.
TEST_F(DbQuery, RepeatedTextsReadAsTheirRows) {
    const QStringList values{"Aúr", "Aúr", "Aúr", "B", "Aúr", "Aúr", "Aúró", "Aú", "", "", "B"};
    QStringList rows;
    for (const QString& v : values)
        rows << QStringLiteral("('%1')").arg(v);
    Query q = db.prepareQuery("SELECT column1 FROM (VALUES " + rows.join(", ") + ")");
    for (int run = 0; run < 2; ++run) {
        q.run();
        QStringList read;
        while (q.next()) {
            read << q.text(0);
            EXPECT_EQ(q.text(0), read.back());
        }
        EXPECT_EQ(read, values);
    }
}

TEST_F(DbQuery, NullStaysApartFromTheEmptyText) {
    Query q = db.prepareQuery("SELECT Title FROM Recordings ORDER BY Label, ID");
    q.run();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), QStringLiteral("Nocturnes"));
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.isNull(0));
    EXPECT_TRUE(q.value(0).isText());
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.isNull(0));
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_EQ(q.text(0), QString());
}

TEST_F(DbQuery, RefusesWritesAndReadsWithoutARow) {
    EXPECT_THROW(db.prepareQuery("DELETE FROM Recordings"), Error);
    Query q = db.prepareQuery("SELECT ID FROM Recordings");
    try {
        q.text(0);
        FAIL() << "read before the first row";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrNoCurrentRecord);
    }
    q.run({});
    EXPECT_THROW(q.run({"extra"}), Error);
    Query none;
    EXPECT_THROW(none.run(), Error);
}

// The injected read fault strikes the Nth row read, once.
TEST_F(DbQuery, AnInjectedReadFaultStrikesOnce) {
    Query q = db.prepareQuery("SELECT ID FROM Recordings");
    failNthRead(2, ErrEngine);
    q.run();
    EXPECT_TRUE(q.next());
    try {
        q.next();
        FAIL() << "the second read should fail";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrEngine);
    }
    q.run();
    int rows = 0;
    while (q.next())
        ++rows;
    EXPECT_EQ(rows, 3);
}

// The benchmarks' observer hears each run with its parameters, and nothing once it is gone.
TEST_F(DbQuery, TheRunObserverHearsEachRun) {
    QStringList heard;
    setQueryRunObserver([&heard](const QString& sql, const QList<Value>& params) {
        heard << sql + u'|' + params.value(0).toString();
    });
    Query q = db.prepareQuery("SELECT ID FROM Recordings WHERE Label = ?1");
    q.run({"DG"});
    q.run({"EMI"});
    setQueryRunObserver({});
    q.run({"DG"});
    EXPECT_EQ(heard, (QStringList{"SELECT ID FROM Recordings WHERE Label = ?1|DG",
                                  "SELECT ID FROM Recordings WHERE Label = ?1|EMI"}));
}

// A query of a text read before (its statement kept when the first query went, mid-walk)
// starts from its first row with its own parameters and sees rows written since; a second
// query of that text at the same time walks on its own.
TEST_F(DbQuery, AQueryOfAKeptTextStartsAfresh) {
    const QString sql = QStringLiteral("SELECT ID FROM Recordings WHERE Label = ?1 ORDER BY ID");
    {
        Query first = db.prepareQuery(sql);
        first.run({"DG"});
        ASSERT_TRUE(first.next());
    }
    db.execute("INSERT INTO Recordings (Label, ID, Title) VALUES ('DG', '3', 'Etudes')");
    Query again = db.prepareQuery(sql);
    EXPECT_THROW(again.text(0), Error); // no row before its run
    Query other = db.prepareQuery(sql);
    again.run({"dg"});
    other.run({"EMI"});
    QStringList ids, otherIds;
    while (again.next()) {
        ids << again.text(0);
        if (other.next())
            otherIds << other.text(0);
    }
    EXPECT_EQ(ids, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(otherIds, QStringList{"7"});
}

// Each text read is its row's own, whether the column repeats its last value, changes
// every row or turns from one to the other, with Nulls and empty texts among them.
TEST_F(DbQuery, TextsFollowTheirRowsWhetherTheyRepeatOrNot) {
    Query q = db.prepareQuery("SELECT column1 FROM (VALUES ('a'), ('b'), ('c'), ('c'), (NULL), "
                              "('c'), (''), ('Dvořák'), ('Dvořák'), ('d'), ('d'))");
    const QStringList expected{"a", "b", "c", "c", "", "c", "", "Dvořák", "Dvořák", "d", "d"};
    for (int run = 0; run < 2; ++run) {
        q.run();
        QStringList got;
        QList<bool> nulls;
        while (q.next()) {
            got << q.text(0);
            nulls << q.isNull(0);
        }
        EXPECT_EQ(got, expected);
        EXPECT_EQ(nulls.count(true), 1);
        EXPECT_TRUE(nulls.value(4));
    }
}

// A text the caller already holds is handed back only for a column of exactly its bytes;
// a text equal under the catalogue's comparison but written otherwise, a part of it, a Null
// or an empty column each give the column's own text.
TEST_F(DbQuery, AKnownTextIsSharedOnlyForTheSameBytes) {
    Query q = db.prepareQuery(
        "SELECT column1 FROM (VALUES ('Dvořák'), ('Dvořák'), ('Dvořák'), ('Dvořák'), (NULL), "
        "(''), (''))");
    const QString known = QStringLiteral("Dvořák");
    const struct {
        QString known;
        QString expected;
        bool shared;
    } cases[] = {{known, known, true},
                 {QStringLiteral("dvorak"), known, false},
                 {QStringLiteral("Dvořá"), known, false},
                 {QString(), known, false},
                 {QStringLiteral(""), QString(), false},
                 {known, QStringLiteral(""), false},
                 {QString(), QStringLiteral(""), false}};
    q.run();
    for (const auto& c : cases) {
        ASSERT_TRUE(q.next());
        const QString got = q.text(0, c.known);
        EXPECT_EQ(got, c.expected) << c.known.toStdString();
        EXPECT_EQ(got.isNull(), c.expected.isNull()) << c.known.toStdString();
        EXPECT_EQ(!got.isEmpty() && got.constData() == c.known.constData(), c.shared)
            << c.known.toStdString();
    }
    EXPECT_FALSE(q.next());
}

// A pooled text is the column's own text, shared with an earlier row's only when the bytes
// are exactly the same (a text equal under the catalogue's comparison but written otherwise
// is a text of its own); Null and empty stay apart. A full pool still shares what it holds and
// converts anything new afresh each time.
TEST_F(DbQuery, APooledTextIsSharedOnlyForTheSameBytes) {
    Query q = db.prepareQuery(
        "SELECT column1 FROM (VALUES ('Dvořák'), ('dvorak'), (NULL), (''), ('Dvořák'), ('Suk'), "
        "('dvorak'), (''), (NULL), ('Suk'))");
    TextPool pool(2);
    q.run();
    QList<QString> got;
    while (q.next())
        got.append(q.text(0, pool));
    const QList<QString> expected{
        QStringLiteral("Dvořák"), QStringLiteral("dvorak"), QString(),
        QStringLiteral(""),       QStringLiteral("Dvořák"), QStringLiteral("Suk"),
        QStringLiteral("dvorak"), QStringLiteral(""),       QString(),
        QStringLiteral("Suk")};
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], expected[i]) << i;
        EXPECT_EQ(got[i].isNull(), expected[i].isNull()) << i;
    }
    const auto shared = [&](qsizetype a, qsizetype b) {
        return got[a].constData() == got[b].constData();
    };
    EXPECT_TRUE(shared(0, 4)); // the same bytes, rows apart
    EXPECT_TRUE(shared(1, 6));
    EXPECT_FALSE(shared(0, 1)); // equal for the catalogue, not the same bytes
    // The pool held its two texts before "Suk" came: each "Suk" is made anew.
    EXPECT_EQ(pool.size(), 2);
    EXPECT_FALSE(shared(5, 9));
}

// A pool growing past its first table still finds every text it took.
TEST_F(DbQuery, APoolFindsEveryTextItHolds) {
    Query q = db.prepareQuery("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 999) SELECT 'Name ' || (i % 500) FROM n");
    TextPool pool;
    q.run();
    QList<QString> got;
    while (q.next())
        got.append(q.text(0, pool));
    ASSERT_EQ(got.size(), 1000);
    EXPECT_EQ(pool.size(), 500);
    for (qsizetype i = 0; i < 500; ++i) {
        EXPECT_EQ(got[i], QStringLiteral("Name %1").arg(i));
        EXPECT_EQ(got[i + 500].constData(), got[i].constData()) << i;
    }
}

// A query outliving its catalogue's close fails cleanly instead of reading a closed file.
TEST_F(DbQuery, AClosedCatalogueFailsCleanly) {
    Query q = db.prepareQuery("SELECT ID FROM Recordings");
    db.close();
    EXPECT_THROW(q.run(), Error);
}

} // namespace
