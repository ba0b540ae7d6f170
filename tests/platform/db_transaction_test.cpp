// Transactions across table handles, dynasets and second connections; injected faults;
// read-only connections.
#include <functional>
#include <gtest/gtest.h>

#include "support/CatalogueFixture.h"

using namespace vdb;

namespace {

// Both helpers lean on the db connection that the fixture supplies: addLabel writes through
// whatever recordset the caller holds, and count asks the file afresh.
class DbTransaction : public vtest::CatalogueFixture {
protected:
    // A company left out goes in as a null QString, which the fault test below reads back as "".
    void addLabel(Recordset& rs, const QString& name, const QString& company = QString()) {
        rs.addNew();
        rs.setField("LabelName", name);
        rs.setField("RecordCo", company);
        rs.update();
    }
    // The table name is pasted into the SQL, so pass only a literal. A new dynaset is opened at
    // each call, so the answer doesn't depend on a cursor the test holds.
    long count(const QString& table) {
        Recordset rs = db.openDynaset("SELECT Count(*) AS N FROM " + table);
        return long(rs["N"].toInt());
    }
};

TEST_F(DbTransaction, OneRollbackUndoesWritesThroughEveryPath) {
    Recordset labels = db.openTable("Labels");
    addLabel(labels, "Decca", "Universal");
    Database second = db.secondConnection(OpenMode::ReadWrite);

    // Begun on db alone, yet it must also take in the handle opened before it and the writes made
    // through the second connection.
    db.beginTrans();
    addLabel(labels, "Philips");
    Recordset dyn = second.openDynaset("SELECT * FROM Labels WHERE LabelName = ?", {"Decca"});
    dyn.edit();
    dyn.setField("RecordCo", "Changed");
    dyn.update();
    second.execute("INSERT INTO Genres (Genre) VALUES (?)", {"Opera"});
    // Decca and the uncommitted Philips make 2. This shows that the insert did happen, so that the
    // 1 after the rollback means it was undone.
    EXPECT_EQ(count("Labels"), 2);
    db.rollback();

    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count("Labels"), 1);
    EXPECT_EQ(count("Genres"), 0);
    labels.setIndex("PrimaryKey");
    labels.seek("=", {"decca"});
    EXPECT_EQ(labels["RecordCo"].toString(), "Universal");
    // Both handles read the undone values, not what they cached.
    dyn.moveFirst();
    EXPECT_EQ(dyn["RecordCo"].toString(), "Universal");

    // Committed work survives a reopen.
    db.beginTrans();
    // The same name that was rolled back: had its key stayed behind in the index, this insert
    // would be refused as a duplicate.
    addLabel(labels, "Philips");
    db.commitTrans();
    reopen();
    EXPECT_EQ(count("Labels"), 2);
}

TEST_F(DbTransaction, RollbackDropsPendingBuffersAndLevelsAreChecked) {
    Recordset labels = db.openTable("Labels");
    addLabel(labels, "Decca");
    labels.setIndex("PrimaryKey");
    labels.seek("=", {"Decca"});
    // A second table, so that a pending addNew is tested beside the pending edit on labels.
    Recordset other = db.openTable("Genres");

    db.beginTrans();
    labels.edit();
    labels.setField("RecordCo", "X");
    other.addNew();
    other.setField("Genre", "Opera");
    // No update was called, so there is no row to undone here, only the two buffers to drop.
    db.rollback();
    EXPECT_EQ(labels.editMode(), EditMode::None);
    EXPECT_EQ(other.editMode(), EditMode::None);
    try {
        other.update();
        ADD_FAILURE() << "a dropped buffer was written";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrUpdateWithoutEdit);
    }

    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing and get the database as
        // their argument.
        void (*run)(Database&);
    };
    const QList<Step> misuse = {
        {"commit without begin", [](Database& d) { d.commitTrans(); }},
        {"rollback without begin", [](Database& d) { d.rollback(); }},
        {"nested begin",
         [](Database& d) {
             // The inner catch ends the first level and rethrows, so the loop still sees the error
             // and its check that no transaction is open holds here too.
             d.beginTrans();
             try {
                 d.beginTrans();
             } catch (...) {
                 d.rollback();
                 throw;
             }
         }},
    };
    for (const Step& s : misuse) {
        SCOPED_TRACE(s.what);
        try {
            s.run(db);
            ADD_FAILURE();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrTransaction);
        }
        EXPECT_FALSE(db.inTransaction());
    }
}

// A fault injected at the Nth write inside a scoped transaction leaves the file as it was.
TEST_F(DbTransaction, InjectedFaultRollsTheWholeChangeBack) {
    Recordset labels = db.openTable("Labels");
    addLabel(labels, "Decca");
    // The scope makes three writes: an insert, an update and a delete. With n = 3 the first two
    // have already succeeded and must be undone as well.
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        failNthWrite(n, ErrDuplicateKey);
        try {
            // Nothing here calls rollback: unwinding destroys tx before the catch body runs, and
            // that must end the transaction.
            ScopedTransaction tx(db);
            addLabel(labels, "A");
            db.execute("UPDATE Labels SET RecordCo = ? WHERE LabelName = ?", {"Co", "Decca"});
            labels.setIndex("PrimaryKey");
            labels.seek("=", {"Decca"});
            labels.deleteRecord();
            tx.commit();
            ADD_FAILURE() << "no fault";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrDuplicateKey);
        }
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(count("Labels"), 1);
        // The count alone would miss an UPDATE that stayed. RecordCo was to become "Co", so empty
        // text shows it undone.
        Recordset check =
            db.openDynaset("SELECT RecordCo FROM Labels WHERE LabelName = ?", {"Decca"});
        EXPECT_EQ(check["RecordCo"].toString(), "");
    }
    clearInjectedFaults();
    // The handle that went through three failed rounds must still write: Decca and B make 2.
    addLabel(labels, "B");
    EXPECT_EQ(count("Labels"), 2);
}

TEST_F(DbTransaction, ReadOnlyConnectionRefusesWrites) {
    Recordset labels = db.openTable("Labels");
    addLabel(labels, "Decca");
    Database ro = db.secondConnection(OpenMode::ReadOnly);
    EXPECT_TRUE(ro.isReadOnly());
    // Decca is stored before t and d are opened, so edit and delete have a record to work on and
    // are refused for the connection, not for want of a row.
    Recordset t = ro.openTable("Labels");
    Recordset d = ro.openDynaset("SELECT * FROM Labels");
    const QList<std::pair<const char*, std::function<void()>>> writes = {
        {"execute", [&] { ro.execute("DELETE FROM Labels"); }},
        {"table addNew", [&] { t.addNew(); }},
        {"table edit", [&] { t.edit(); }},
        {"table delete", [&] { t.deleteRecord(); }},
        {"dynaset edit", [&] { d.edit(); }},
    };
    for (const auto& [what, run] : writes) {
        SCOPED_TRACE(what);
        try {
            run();
            ADD_FAILURE();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrReadOnly);
        }
    }
    EXPECT_EQ(d["LabelName"].toString(), "Decca"); // reading still works
    EXPECT_EQ(count("Labels"), 1);
    // Releasing a second connection once closed the catalogue for everyone.
    Database done = db.secondConnection(OpenMode::ReadWrite);
    done.close();
    EXPECT_FALSE(done.isOpen());
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(ro.isOpen());
    EXPECT_EQ(t["LabelName"].toString(), "Decca");
    // The logical connections share the physical one: closing it closes them all.
    db.close();
    EXPECT_FALSE(ro.isOpen());
    EXPECT_THROW(t.moveFirst(), Error);
}

} // namespace
