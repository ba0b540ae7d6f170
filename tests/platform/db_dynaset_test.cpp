// Dynasets: SQL with bound parameters, a row set fixed at open, values read live.
#include <gtest/gtest.h>

#include "support/CatalogueFixture.h"

using namespace vdb;

namespace {

// Runs dynasets against a fresh set of four recordings, two under DG and two under EMI, which
// SetUp writes through a table handle once the base fixture has run. The tests open a dynaset with
// SQL and parameters, walk or change it, then compare it with what a table handle sees. Expected
// counts, sums and keys all derive from those four rows, so a change to them must be carried
// through every test.
class DbDynaset : public vtest::CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        Recordset rs = db.openTable("Recordings");
        const QList<std::tuple<const char*, const char*, const char*, int>> rows = {
            {"DG", "1", "Y", 3}, {"DG", "2", "N", 5}, {"EMI", "7", "Y", 4}, {"EMI", "8", "W", 0}};
        for (const auto& [label, id, owned, rate] : rows) {
            rs.addNew();
            rs.setField("Label", label);
            rs.setField("ID", id);
            rs.setField("Owned?", owned);
            rs.setField("RateSound", rate);
            rs.setField("Price", Currency::fromCents(1000));
            rs.update();
        }
    }
};

TEST_F(DbDynaset, BracketQuotingParametersAndCountAfterMoveLast) {
    struct Case {
        QString sql;
        QList<Value> params;
        long rows;
    };
    // Text compares without regard to case, so "y" finds the same two rows as "Y". In the third
    // case "emi" matches both EMI rows, but only ID 7 with rating 4 passes the rating test, as ID
    // 8 has 0.
    const QList<Case> cases = {
        {"SELECT * FROM Recordings WHERE Recordings.[Owned?] = ?", {"Y"}, 2},
        {"SELECT Label, ID FROM Recordings WHERE [Owned?] = ? ORDER BY ID DESC", {"y"}, 2},
        {"SELECT * FROM Recordings WHERE Label = ? AND RateSound >= ?", {"emi", 1}, 1},
        {"SELECT * FROM Recordings WHERE Label = ?", {"x' OR '1'='1"}, 0}, // text stays data
        {"SELECT * FROM Recordings", {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        Recordset d = db.openDynaset(c.sql, c.params);
        EXPECT_EQ(d.eof(), c.rows == 0);
        // Right after the open the count covers just the row reached so far, 1 however many match.
        // The full count needs moveLast, which must also be harmless on an empty set.
        if (c.rows > 0) {
            EXPECT_EQ(d.recordCount(), 1);
        }
        d.moveLast();
        EXPECT_EQ(d.recordCount(), c.rows);
        long walked = 0;
        for (d.moveFirst(); !d.eof(); d.moveNext())
            ++walked;
        EXPECT_EQ(walked, c.rows);
    }
    Recordset ordered = db.openDynaset(
        "SELECT Label, ID FROM Recordings WHERE [Owned?] = ? ORDER BY ID DESC", {"Y"});
    // The owned rows are DG 1 and EMI 7, so descending ID puts 7 first.
    EXPECT_EQ(ordered["ID"].toString(), "7");
    // A placeholder left without a value is an error, not a Null that matches nothing.
    EXPECT_THROW(db.openDynaset("SELECT * FROM Recordings WHERE Label = ?"), Error);
}

TEST_F(DbDynaset, RowsFixedAtOpenValuesReadLive) {
    Recordset d =
        db.openDynaset("SELECT Label, ID, RateSound FROM Recordings WHERE Label = ?", {"DG"});
    // Changed through a table handle after the dynaset opened.
    Recordset t = db.openTable("Recordings");
    t.setIndex("PrimaryKey");
    t.seek("=", {"DG", "2"});
    t.edit();
    t.setField("RateSound", 1);
    t.update();
    // This row satisfies the dynaset's WHERE clause, so only the set fixed at open keeps it out of
    // the walk.
    t.addNew();
    t.setField("Label", "DG");
    t.setField("ID", "3");
    t.update();
    // The deleted row is the first of the dynaset's set, so moveFirst itself has to step over it.
    t.seek("=", {"DG", "1"});
    t.deleteRecord();

    QStringList seen;
    for (d.moveFirst(); !d.eof(); d.moveNext())
        seen << d["ID"].toString() + ":" + d["RateSound"].toString();
    // The deleted row is skipped, the added one is not in the set, the changed one is live.
    EXPECT_EQ(seen, QStringList({"2:1"}));
}

TEST_F(DbDynaset, EditAndDeleteThroughTheDynaset) {
    Recordset d = db.openDynaset("SELECT * FROM Recordings WHERE Label = ?", {"EMI"});
    d.edit();
    d.setField("Title", "Edited");
    d.update();
    EXPECT_EQ(d["Title"].toString(), "Edited");
    d.moveNext();
    // The delete leaves the dynaset on the vanished row: there is no current record and reads
    // throw until a move. The next moveNext then reaches the end, as EMI 8 was the last row.
    d.deleteRecord();
    EXPECT_FALSE(d.hasCurrent());
    EXPECT_THROW(d.field("ID"), Error);
    d.moveNext();
    EXPECT_TRUE(d.eof());

    Recordset t = db.openTable("Recordings");
    t.setIndex("PrimaryKey");
    t.seek("=", {"EMI", "7"});
    EXPECT_EQ(t["Title"].toString(), "Edited");
    t.seek("=", {"EMI", "8"});
    EXPECT_TRUE(t.noMatch());

    // Deleting every row of a query result, as the delete cascades do.
    Recordset all = db.openDynaset("SELECT * FROM Recordings WHERE Label = ?", {"DG"});
    while (!all.eof()) {
        all.deleteRecord();
        // Still needed after a delete, which does not advance by itself.
        all.moveNext();
    }
    // Four rows less EMI 8 and both DG rows leave EMI 7.
    EXPECT_EQ(db.openTable("Recordings").recordCount(), 1);
}

// A delete cascade that counted its rows after deleting some through the dynaset was
// told of rows that were gone.
TEST_F(DbDynaset, CountFollowsDeletesAndAddsThroughTheDynaset) {
    Recordset d = db.openDynaset("SELECT * FROM Recordings WHERE Label = ?", {"DG"});
    d.moveLast();
    EXPECT_EQ(d.recordCount(), 2);
    d.deleteRecord();
    EXPECT_EQ(d.recordCount(), 1);
    // A row added through the dynaset itself joins its set, unlike one added through another
    // handle.
    d.addNew();
    d.setField("Label", "DG");
    d.setField("ID", "3");
    d.update();
    EXPECT_EQ(d.recordCount(), 2);
    // Going to the end again must not bring the deleted row back into the count.
    d.moveLast();
    EXPECT_EQ(d.recordCount(), 2);
    QStringList ids;
    for (d.moveFirst(); !d.eof(); d.moveNext())
        ids << d["ID"].toString();
    EXPECT_EQ(ids, QStringList({"1", "3"}));
}

TEST_F(DbDynaset, AggregatesAreReadOnlySnapshots) {
    Recordset n = db.openDynaset("SELECT Count(*) AS TotalRecs FROM Recordings");
    EXPECT_EQ(n["TotalRecs"].toInt(), 4);
    EXPECT_EQ(n["totalrecs"].toInt(), 4);
    try {
        n.edit();
        // Reached only if edit did not throw; without it a writable aggregate would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrReadOnly);
    }
    Recordset g = db.openDynaset("SELECT Label, Count(*) AS N, Sum(RateSound) AS S FROM Recordings "
                                 "GROUP BY Label ORDER BY Label");
    QStringList rows;
    for (; !g.eof(); g.moveNext())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(g["Label"].toString(), g["N"].toString(), g["S"].toString());
    // The sums are 3 + 5 for DG and 4 + 0 for EMI.
    EXPECT_EQ(rows, QStringList({"DG 2 8", "EMI 2 4"}));
    try {
        (void)g.field("NoSuchField");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrItemNotFound);
    }
    // Money stays money through an aggregate (the statistics report sums Price).
    Recordset m = db.openDynaset("SELECT Media, Count(*) AS RecCnt, Sum(Price) AS TotalV, "
                                 "Avg(Recordings.Price) AS AvgV FROM Recordings GROUP BY Media");
    EXPECT_EQ(m["RecCnt"].toInt(), 4);
    EXPECT_EQ(m.fieldType("TotalV"), FieldType::Currency);
    EXPECT_EQ(m["TotalV"].toCurrency().units(), 400000);
    EXPECT_EQ(m["AvgV"].toCurrency().toString(), "10.00");
    EXPECT_THROW(db.openDynaset("DELETE FROM Recordings"), Error);
    // The refused DELETE must not have run before the error. A table handle gives its full count
    // without moveLast.
    EXPECT_EQ(db.openTable("Recordings").recordCount(), 4);
}

} // namespace
