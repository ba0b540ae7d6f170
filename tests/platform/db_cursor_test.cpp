// Cursor rules of table-type recordsets that the cascades and editors depend on.
#include <QList>
#include <functional>
#include <gtest/gtest.h>

#include "support/CatalogueFixture.h"

using namespace vdb;

namespace {

class DbCursor : public vtest::CatalogueFixture {
protected:
    void addSelection(Recordset& rs, const QString& label, const QString& id, int seq,
                      const QString& composer = QStringLiteral("Bach"),
                      const QString& title = QStringLiteral("Mass")) {
        rs.addNew();
        rs.setField("Label", label);
        rs.setField("ID", id);
        rs.setField("WorkSequence", seq);
        rs.setField("Composer", composer);
        rs.setField("Title", title);
        rs.update();
    }

    // The WorkSequence values of one recording, walked on PrimaryKey.
    QList<int> sequences(const QString& label, const QString& id) {
        Recordset rs = db.openTable("RecordingSelections");
        rs.setIndex("PrimaryKey");
        QList<int> out;
        rs.seek(">=", {label, id});
        while (!rs.noMatch() && !rs.eof() && textEquals(rs["Label"].toString(), label) &&
               textEquals(rs["ID"].toString(), id)) {
            out << int(rs["WorkSequence"].toInt());
            rs.moveNext();
        }
        return out;
    }
};

TEST_F(DbCursor, EmptyTableMovesAreHarmlessAndReadsGive3021) {
    Recordset rs = db.openTable("Composers");
    rs.setIndex("PrimaryKey");
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    rs.moveLast();
    EXPECT_TRUE(rs.eof() && rs.bof());
    rs.moveFirst();
    EXPECT_TRUE(rs.eof() && rs.bof());
    EXPECT_FALSE(rs.hasCurrent());
    for (auto op : {+[](Recordset& r) { (void)r.field("ComposerName"); },
                    +[](Recordset& r) { r.edit(); }, +[](Recordset& r) { r.deleteRecord(); }}) {
        try {
            op(rs);
            ADD_FAILURE() << "expected 3021";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrNoCurrentRecord);
        }
    }
}

// Each comparison on a key prefix, including the "last selection" probe (Label, ID, 9999).
TEST_F(DbCursor, PrefixSeeksWithEachComparison) {
    Recordset rs = db.openTable("RecordingSelections");
    for (const auto& [label, id, seq] : QList<std::tuple<QString, QString, int>>{{"DG", "100", 1},
                                                                                 {"DG", "100", 2},
                                                                                 {"DG", "100", 3},
                                                                                 {"DG", "200", 1},
                                                                                 {"EMI", "5", 1}})
        addSelection(rs, label, id, seq);
    rs.setIndex("PrimaryKey");

    struct Case {
        const char* op;
        QList<Value> key;
        bool found;
        QString id;
        int seq;
    };
    const QList<Case> cases = {
        {"=", {"dg", "100"}, true, "100", 1},
        {"=", {"DG", "100", 2}, true, "100", 2},
        {"=", {"DG", "150"}, false, "", 0},
        {">=", {"DG", "100", 2}, true, "100", 2},
        {">=", {"DG", "150"}, true, "200", 1},
        {">", {"DG", "100"}, true, "200", 1},
        {">", {"DG", "100", 1}, true, "100", 2},
        {"<=", {"DG", "100", 9999}, true, "100", 3},
        {"<=", {"DG", "200", 9999}, true, "200", 1},
        {"<=", {"DG", "050", 9999}, false, "", 0},
        {">", {"EMI"}, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.op, c.key[1].toString()).toStdString());
        rs.seek(c.op, c.key);
        EXPECT_EQ(rs.noMatch(), !c.found);
        EXPECT_EQ(rs.hasCurrent(), c.found);
        if (c.found) {
            EXPECT_EQ(rs["ID"].toString(), c.id);
            EXPECT_EQ(rs["WorkSequence"].toInt(), c.seq);
        } else {
            EXPECT_THROW(rs.field("ID"), Error);
        }
    }
}

TEST_F(DbCursor, DeleteThenMoveNextGoesToTheRowAfter) {
    Recordset rs = db.openTable("RecordingSelections");
    for (int s = 1; s <= 4; ++s)
        addSelection(rs, "DG", "1", s);
    rs.setIndex("PrimaryKey");
    rs.seek("=", {"DG", "1", 2});
    ASSERT_FALSE(rs.noMatch());
    rs.deleteRecord();
    EXPECT_FALSE(rs.hasCurrent());
    EXPECT_FALSE(rs.eof());
    try {
        (void)rs.field("WorkSequence");
        ADD_FAILURE() << "a deleted row must not stay current";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrNoCurrentRecord);
    }
    rs.moveNext();
    ASSERT_TRUE(rs.hasCurrent());
    EXPECT_EQ(rs["WorkSequence"].toInt(), 3);
    // Deleting the last row and moving on reaches EOF.
    rs.moveLast();
    rs.deleteRecord();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(sequences("DG", "1"), (QList<int>{1, 3}));
}

// A gap-closing renumbering walk: each row moves down into the number just freed.
TEST_F(DbCursor, RenumberingWalkThatLowersTheKeyVisitsEachRowOnce) {
    Recordset rs = db.openTable("RecordingSelections");
    for (int s : {1, 3, 4, 5, 6})
        addSelection(rs, "DG", "1", s);
    addSelection(rs, "DG", "2", 1);
    rs.setIndex("PrimaryKey");
    int visits = 0;
    rs.seek(">=", {"DG", "1", 2});
    while (!rs.eof() && rs["Label"].toString() == "DG" && rs["ID"].toString() == "1") {
        rs.edit();
        rs.setField("WorkSequence", rs["WorkSequence"].toInt() - 1);
        rs.update();
        ++visits;
        rs.moveNext();
    }
    EXPECT_EQ(visits, 4);
    EXPECT_EQ(sequences("DG", "1"), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(sequences("DG", "2"), (QList<int>{1}));
}

// A rename walk on an index led by the name it rewrites, re-seeking the old name.
TEST_F(DbCursor, RenameWalkBySeekingTheOldKeyAgain) {
    Recordset rs = db.openTable("RecordingSelections");
    for (int s = 1; s <= 5; ++s)
        addSelection(rs, "L", QString::number(s), 1, s % 2 ? "A" : "B");
    rs.setIndex("idxComposer");
    int renamed = 0;
    for (;;) {
        rs.seek(">=", {"A"});
        if (rs.noMatch() || !textEquals(rs["Composer"].toString(), u"A"))
            break;
        rs.edit();
        rs.setField("Composer", "Z");
        rs.update();
        // After an update that changed the key the row is current at its new place.
        EXPECT_EQ(rs["Composer"].toString(), "Z");
        ++renamed;
        ASSERT_LT(renamed, 10);
    }
    EXPECT_EQ(renamed, 3);
    Recordset all =
        db.openDynaset("SELECT Composer FROM RecordingSelections WHERE Composer = ?", {"Z"});
    all.moveLast();
    EXPECT_EQ(all.recordCount(), 3);
}

TEST_F(DbCursor, UpdateChangingTheKeyKeepsTheRowCurrentAtItsNewPlace) {
    Recordset rs = db.openTable("Composers");
    for (const char* n : {"Bach", "Mozart", "Verdi"}) {
        rs.addNew();
        rs.setField("ComposerName", n);
        rs.update();
    }
    rs.setIndex("PrimaryKey");
    rs.seek("=", {"Bach"});
    rs.edit();
    rs.setField("ComposerName", "Schubert");
    rs.update();
    EXPECT_EQ(rs["ComposerName"].toString(), "Schubert");
    rs.moveNext();
    EXPECT_EQ(rs["ComposerName"].toString(), "Verdi");
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_EQ(rs["ComposerName"].toString(), "Mozart");
}

TEST_F(DbCursor, AddNewKeepsThePositionAndEditCanStayPendingAcrossTables) {
    Recordset composers = db.openTable("Composers");
    Recordset works = db.openTable("Works");
    for (const char* n : {"Bach", "Verdi"}) {
        composers.addNew();
        composers.setField("ComposerName", n);
        composers.update();
    }
    composers.setIndex("PrimaryKey");
    composers.seek("=", {"Verdi"});
    composers.addNew();
    composers.setField("ComposerName", "Mozart");
    composers.update();
    EXPECT_EQ(composers["ComposerName"].toString(), "Verdi");

    composers.edit();
    composers.setField("ShortName", "V.");
    works.addNew();
    works.setField("Composer", "Verdi");
    works.setField("Title", "Requiem");
    works.update();
    composers.update();
    composers.seek("=", {"verdi"});
    EXPECT_EQ(composers["ShortName"].toString(), "V.");
    EXPECT_EQ(composers.recordCount(), 3);

    // Just after the index is set its first row is current; a row added ahead of it once
    // took its place, so that the next MoveNext skipped the row the handle stood on.
    for (const bool indexSet : {true, false}) {
        SCOPED_TRACE(indexSet);
        Recordset fresh = db.openTable("Composers");
        if (indexSet)
            fresh.setIndex("PrimaryKey");
        fresh.addNew();
        fresh.setField("ComposerName", indexSet ? "Albinoni" : "Zelenka");
        fresh.update();
        // Without an index a table stored in its key walks in key order, where the row
        // added in the first turn now stands first.
        EXPECT_EQ(fresh["ComposerName"].toString(), indexSet ? "Bach" : "Albinoni");
        fresh.moveNext();
        EXPECT_EQ(fresh["ComposerName"].toString(), indexSet ? "Mozart" : "Bach");
    }
    // On an empty table the first row, found later, is the one just added.
    Recordset genres = db.openTable("Genres");
    genres.setIndex("PrimaryKey");
    genres.addNew();
    genres.setField("Genre", "Mass");
    genres.update();
    EXPECT_EQ(genres["Genre"].toString(), "Mass");
}

// Rows a walk has already fetched must not hide a row added just ahead of it.
TEST_F(DbCursor, RowAddedDuringAWalkIsReachedWhenItLiesAhead) {
    struct Case {
        const char* added;
        QStringList walkedOn; // after "A", with the row added there
    };
    const QList<Case> cases = {
        {"B", {"B", "C", "E", "G"}},
        {"F", {"C", "E", "F", "G"}},
        {"0", {"C", "E", "G"}}, // behind the walk: not met again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        db.execute("DELETE FROM Genres");
        Recordset rs = db.openTable("Genres");
        for (const char* g : {"A", "C", "E", "G"}) {
            rs.addNew();
            rs.setField("Genre", g);
            rs.update();
        }
        rs.setIndex("PrimaryKey");
        rs.moveFirst();
        ASSERT_EQ(rs["Genre"].toString(), "A");
        rs.addNew();
        rs.setField("Genre", c.added);
        rs.update();
        QStringList walked;
        for (rs.moveNext(); !rs.eof(); rs.moveNext())
            walked << rs["Genre"].toString();
        EXPECT_EQ(walked, c.walkedOn);
    }
}

// An Update whose row another handle deleted during the edit wrote nothing yet answered
// as a saved change.
TEST_F(DbCursor, UpdateOfARowDeletedDuringItsEditIsRefused) {
    struct Case {
        const char* what;
        std::function<Recordset()> open;
    };
    const QList<Case> cases = {
        {"table",
         [&] {
             Recordset rs = db.openTable("Genres");
             rs.setIndex("PrimaryKey");
             rs.seek("=", {"Opera"});
             return rs;
         }},
        {"dynaset",
         [&] { return db.openDynaset("SELECT * FROM Genres WHERE Genre = ?", {"Opera"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.execute("INSERT INTO Genres (Genre) VALUES ('Opera')");
        Recordset rs = c.open();
        ASSERT_TRUE(rs.hasCurrent());
        rs.edit();
        rs.setField("Genre", "Operetta");
        db.execute("DELETE FROM Genres");
        try {
            rs.update();
            ADD_FAILURE() << "the update answered";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrRecordDeleted);
        }
        EXPECT_EQ(rs.editMode(), EditMode::None);
        EXPECT_FALSE(rs.hasCurrent());
        EXPECT_EQ(db.openTable("Genres").recordCount(), 0);
    }
}

// Null sorts first in an index; a walk through Null keys must neither stop nor repeat.
TEST_F(DbCursor, WalkThroughNullKeysOfASecondaryIndex) {
    Recordset rs = db.openTable("Works");
    const QList<std::pair<const char*, Value>> works = {
        {"Mass", Value()}, {"Motet", "Choral"},   {"Partita", Value()},
        {"Suite", ""},     {"Cantata", "Choral"}, {"Toccata", Value()}};
    for (const auto& [title, genre] : works) {
        rs.addNew();
        rs.setField("Composer", "Bach");
        rs.setField("Title", title);
        rs.setField("Genre", genre);
        rs.update();
    }
    rs.addNew();
    rs.setField("Composer", "Handel");
    rs.setField("Title", "Messiah");
    rs.update();
    rs.setIndex("idxComposerGenre");
    QStringList forward;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        forward << rs["Title"].toString();
    EXPECT_EQ(forward,
              QStringList({"Mass", "Partita", "Toccata", "Suite", "Cantata", "Motet", "Messiah"}));
    QStringList backward;
    for (rs.moveLast(); !rs.bof(); rs.movePrevious())
        backward.prepend(rs["Title"].toString());
    EXPECT_EQ(backward, forward);
    rs.seek(">=", {"Bach", ""});
    EXPECT_EQ(rs["Title"].toString(), "Suite");
    rs.seek("=", {"Bach", Value()});
    EXPECT_EQ(rs["Title"].toString(), "Mass");
    rs.seek("<=", {"Bach", ""});
    EXPECT_EQ(rs["Title"].toString(), "Suite");
    rs.movePrevious();
    EXPECT_EQ(rs["Title"].toString(), "Toccata");
}

TEST_F(DbCursor, MisuseGivesItsNumber) {
    Recordset genres = db.openTable("Genres");
    genres.addNew();
    genres.setField("Genre", "Opera");
    genres.update();
    genres.setIndex("PrimaryKey");
    Recordset closed;
    struct Case {
        const char* what;
        std::function<void()> run;
        int error;
    };
    const QList<Case> cases = {
        {"setField without edit", [&] { genres.setField("Genre", "x"); }, ErrUpdateWithoutEdit},
        {"update without edit", [&] { genres.update(); }, ErrUpdateWithoutEdit},
        {"unknown field", [&] { (void)genres.field("Genre2"); }, ErrItemNotFound},
        {"too many seek values",
         [&] {
             genres.seek("=", {"a", "b"});
         },
         ErrInvalidArgument},
        {"unknown comparison", [&] { genres.seek("<", {"a"}); }, ErrInvalidArgument},
        {"two statements", [&] { db.execute("DELETE FROM Genres; DELETE FROM Labels"); },
         ErrInvalidArgument},
        {"parameter count", [&] { db.execute("DELETE FROM Genres WHERE Genre = ?"); },
         ErrInvalidArgument},
        {"recordset never opened", [&] { closed.moveFirst(); }, ErrObjectNotSet},
        {"moveNext at EOF",
         [&] {
             genres.moveLast();
             genres.moveNext();
             genres.moveNext();
         },
         ErrNoCurrentRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.run();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.error) << qPrintable(e.description());
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    EXPECT_EQ(db.execute("UPDATE Genres SET Genre = ? WHERE Genre = ?", {"Operetta", "opera"}), 1);
}

// A statement with parameters stays prepared between runs: each run takes its own values,
// a failed run leaves nothing behind for the next, and the changed rows are counted per run.
TEST_F(DbCursor, ExecuteRunsAKeptStatementWithEachRunsValues) {
    const QString insert = QStringLiteral("INSERT INTO Genres (Genre) VALUES (?)");
    for (const char* g : {"Concerto", "Opera", "Symphony"})
        EXPECT_EQ(db.execute(insert, {g}), 1);
    try {
        db.execute(insert, {"opera"});
        ADD_FAILURE() << "duplicate accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrDuplicateKey);
    }
    EXPECT_EQ(db.execute(insert, {"Ballet"}), 1);
    const QString remove = QStringLiteral("DELETE FROM Genres WHERE Genre = ?");
    EXPECT_EQ(db.execute(remove, {"concerto"}), 1);
    EXPECT_EQ(db.execute(remove, {"Requiem"}), 0);
    Recordset rs = db.openTable("Genres");
    rs.setIndex("PrimaryKey");
    QStringList left;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        left << rs["Genre"].toString();
    EXPECT_EQ(left, QStringList({"Ballet", "Opera", "Symphony"}));
}

TEST_F(DbCursor, BookmarkAndCloneMoveIndependently) {
    Recordset rs = db.openTable("Genres");
    for (const char* g : {"Concerto", "Opera", "Symphony"}) {
        rs.addNew();
        rs.setField("Genre", g);
        rs.update();
    }
    rs.setIndex("PrimaryKey");
    rs.seek("=", {"Opera"});
    const QByteArray mark = rs.bookmark();
    Recordset other = rs.clone();
    EXPECT_EQ(other["Genre"].toString(), "Opera");
    other.moveNext();
    EXPECT_EQ(other["Genre"].toString(), "Symphony");
    EXPECT_EQ(rs["Genre"].toString(), "Opera");
    rs.moveFirst();
    rs.setBookmark(mark);
    EXPECT_EQ(rs["Genre"].toString(), "Opera");
    // A row deleted through the clone is gone for the first handle too.
    other.movePrevious();
    other.deleteRecord();
    try {
        (void)rs.field("Genre");
        ADD_FAILURE() << "expected the deleted row to be reported";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrRecordDeleted);
    }
    rs.moveNext();
    EXPECT_EQ(rs["Genre"].toString(), "Symphony");
}

} // namespace

namespace {

int errorOf(const std::function<void()>& f) {
    try {
        f();
        return 0;
    } catch (const Error& e) {
        return e.number();
    }
}

} // namespace

// SQLite gives a new row the number of the last row deleted, so a clone, a bookmark or a
// dynaset row left on the deleted row once read and edited the new row, overwriting
// another record.
TEST_F(DbCursor, AHandleOnADeletedRowStaysOnItWhateverIsAddedSince) {
    struct Case {
        const char* how;
        std::function<void(Recordset& on, const QString& name)> remove;
    };
    const QList<Case> removals = {{"through another handle",
                                   [](Recordset& on, const QString&) {
                                       Recordset other = on.clone();
                                       other.deleteRecord();
                                   }},
                                  {"by a statement", [this](Recordset&, const QString& name) {
                                       db.execute("DELETE FROM Composers WHERE ComposerName = ?",
                                                  {name});
                                   }}};
    for (const Case& c : removals) {
        SCOPED_TRACE(c.how);
        db.execute("DELETE FROM Composers WHERE ComposerName <> ?", {""});
        Recordset rs = db.openTable("Composers");
        for (const char* n : {"Bach", "Haydn", "Zelenka"}) {
            rs.addNew();
            rs.setField("ComposerName", n);
            rs.update();
        }
        rs.setIndex("PrimaryKey");
        rs.seek("=", {"Zelenka"}); // the highest row number: the one SQLite gives again
        const QByteArray mark = rs.bookmark();
        Recordset clone = rs.clone();
        Recordset cloneToEdit = rs.clone();
        Recordset dynaset = db.openDynaset("SELECT * FROM Composers ORDER BY ComposerName");
        dynaset.moveLast();
        ASSERT_EQ(dynaset["ComposerName"].toString(), "Zelenka");
        Recordset dynasetToEdit = dynaset.clone();
        Recordset editing = rs.clone();
        editing.edit();
        editing.setField("ShortName", "Z.");

        c.remove(rs, "Zelenka");
        // The table is stored in its key: a new row with the deleted row's key is where the
        // deleted one was, as a new row given its number would be in a table with rowids.
        Recordset adder = db.openTable("Composers");
        adder.addNew();
        adder.setField("ComposerName", "Zelenka");
        adder.update();

        EXPECT_EQ(errorOf([&] { (void)clone.field("ComposerName"); }), ErrRecordDeleted);
        EXPECT_EQ(errorOf([&] { cloneToEdit.edit(); }), ErrRecordDeleted);
        EXPECT_EQ(errorOf([&] { rs.setBookmark(mark); }), ErrRecordDeleted);
        EXPECT_EQ(errorOf([&] { (void)dynaset.field("ComposerName"); }), ErrRecordDeleted);
        EXPECT_EQ(errorOf([&] { dynasetToEdit.edit(); }), ErrRecordDeleted);
        EXPECT_EQ(errorOf([&] { editing.update(); }), ErrRecordDeleted);
        // The new row is untouched and is what a fresh look finds.
        Recordset fresh = db.openTable("Composers");
        fresh.setIndex("PrimaryKey");
        fresh.seek("=", {"Zelenka"});
        ASSERT_FALSE(fresh.noMatch());
        EXPECT_TRUE(fresh["ShortName"].isNull());
        EXPECT_EQ(fresh.recordCount(), 3);
        // A walk goes on from the deleted row's place.
        clone.moveNext();
        EXPECT_TRUE(clone.eof());
    }
}

// A deletion that is rolled back leaves the row where it was for every handle.
TEST_F(DbCursor, ARowWhoseDeletionWasRolledBackReadsAgain) {
    Recordset rs = db.openTable("Composers");
    rs.addNew();
    rs.setField("ComposerName", "Bach");
    rs.update();
    rs.setIndex("PrimaryKey");
    Recordset clone = rs.clone();
    const QByteArray mark = rs.bookmark();
    db.beginTrans();
    db.execute("DELETE FROM Composers WHERE ComposerName = ?", {"Bach"});
    db.rollback();
    EXPECT_EQ(clone["ComposerName"].toString(), "Bach");
    clone.edit();
    clone.setField("ShortName", "J. S.");
    EXPECT_NO_THROW(clone.update());
    EXPECT_NO_THROW(rs.setBookmark(mark));
    EXPECT_EQ(rs["ShortName"].toString(), "J. S.");
}
