// The catalogue connection: version test, compaction policy, table handles, repair offer,
// and the all-or-nothing compaction.
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "AppTestSupport.h"
#include "core/CatalogueTables.h"
#include "core/DatabaseSession.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/cRegistry.h"
#include "support/DamagedFile.h"
#include "support/ReadOnlyFiles.h"

using namespace apptest;

namespace {

// Runs the session open, close and compaction against a catalogue file on disk. A test first
// shapes that file, queues in shell the boxes it expects, and only then makes the call. It then
// checks the result, the global table handles and the files left beside the catalogue. The session
// lives in globals such as g_db and g_sDbPath, so rounds that open it again close it in between.
// Failures come from file operations swapped in through platform::setFileOps or from faults
// injected into the database layer. The list formsMenu shows how far an open got.
class SessionTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        SetFormsMenuHook([this](bool on) { formsMenu << on; });
    }
    void TearDown() override {
        // The hook captures this, so it goes before the fixture does; a later call would append to
        // a destroyed list.
        SetFormsMenuHook({});
        AppFixture::TearDown();
    }
    // Lets the table handles go before the connection they belong to. It does not go through
    // CloseDatabaseSession, which would also report false to the menu hook.
    void closeSession() {
        ReleaseTables();
        g_db.close();
    }
    // Counts through a connection of its own, so it works with the session closed and shows what
    // is really in the file under the catalogue's name.
    int labelRows() {
        vdb::Database db = catalogue.open();
        vdb::Recordset rs = db.openDynaset(QStringLiteral("SELECT Count(*) AS n FROM Labels"));
        return int(rs.field(QStringLiteral("n")).toInt());
    }
    void addLabels(int n) {
        for (int i = 1; i <= n; ++i)
            execute(QStringLiteral("INSERT INTO Labels (LabelName) VALUES (?)"),
                    {vdb::Value(QStringLiteral("Label %1").arg(i))});
    }
    // Every value passed to the hook, in order: {true} means enabled once and not disabled since,
    // an empty list means the open never got that far.
    QList<bool> formsMenu;
};

// Compared as a whole by expectExact, so the line breaks count too, including the last one.
const QString kOldVersionText =
    QStringLiteral("The Varneth database is in an older format that is not\n"
                   "supported by this version of the program. Reinstall Varneth\n"
                   "using the Setup program to update your database.\n");

TEST_F(SessionTest, OpenOnToolCatalogueOpensEveryHandleAndFillsTheFixedLists) {
    ASSERT_TRUE(OpenDatabaseSession());
    EXPECT_EQ(g_sDbPath, catalogue.folder() + QStringLiteral("/Varneth32.mdb"));
    EXPECT_TRUE(g_tblDBVersion.isOpen());
    // In the same order as SessionTableNames(), since the loop below pairs the two by index; a
    // handle opened on the wrong table shows up as a wrong name.
    const vdb::Recordset* handles[] = {&g_tblLabels,
                                       &g_tblArtists,
                                       &g_tblArtistNotes,
                                       &g_tblComposers,
                                       &g_tblComposerNotes,
                                       &g_tblGenres,
                                       &g_tblInstruments,
                                       &g_tblGenreStandardScores,
                                       &g_tblWorks,
                                       &g_tblMovements,
                                       &g_tblWorkScore,
                                       &g_tblWorkNotes,
                                       &g_tblRecordingMedia,
                                       &g_tblRecordings,
                                       &g_tblRecordingSelections,
                                       &g_tblRecordingMvtTimes,
                                       &g_tblRecordingArtists,
                                       &g_tblRecordingArtistSelections,
                                       &g_tblRecordingNotes};
    // Fatal on a mismatch, because the loop indexes both lists up to 18 and would read past the
    // end of a shorter one.
    ASSERT_EQ(SessionTableNames().size(), 19);
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(SessionTableNames()[i].toStdString());
        ASSERT_TRUE(handles[i]->isOpen());
        EXPECT_EQ(handles[i]->name(), SessionTableNames()[i]);
        EXPECT_EQ(handles[i]->index(), QStringLiteral("PrimaryKey"));
    }
    EXPECT_EQ(formsMenu, QList<bool>{true});
    EXPECT_EQ(g_lLastCompactSize, g_tblDBVersion.field(QStringLiteral("LastCompactSize")).toInt());

    ASSERT_EQ(KeyList.size(), 30);
    // This global holds the last index, not the count: 30 keys give 29. The role and rating
    // globals below hold counts.
    EXPECT_EQ(g_iKeyListLast, 29);
    EXPECT_EQ(KeyList[18], QStringLiteral("E flat minor"));
    EXPECT_EQ(KeyList[19], QStringLiteral("D sharp minor"));
    EXPECT_EQ(RoleList, (QStringList{"Accompanist", "Ensemble", "Ensemble member", "Solo"}));
    EXPECT_EQ(g_iRoleCount, 4);
    ASSERT_EQ(RatingList.size(), 5);
    EXPECT_EQ(g_iRatingCount, 5);
    // Codes start at 1 while positions start at 0, so "Very Good" at position 3 has code 4.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RatingList[i].Code, i + 1);
    EXPECT_EQ(RatingList[3].Text, QStringLiteral("Very Good"));
    EXPECT_TRUE(shell.boxes().isEmpty());
}

TEST_F(SessionTest, VersionBelowOneIsRefusedAndTheProgramEndsWithTheFileClosed) {
    struct Case {
        long long version;
        bool refused;
    };
    // 1 is the lowest version accepted, so 0 is the nearest refusal; 7 shows that a higher number
    // is no reason to refuse.
    for (const Case c : {Case{1, false}, Case{7, false}, Case{0, true}, Case{-3, true}}) {
        SCOPED_TRACE(c.version);
        // An accepted round leaves the session open and a refused one leaves the ended flag set;
        // both must be cleared or the next round would report the last one's outcome.
        closeSession();
        ResetProgramEnded();
        formsMenu.clear();
        setDbVersion(c.version, 0);
        // The stored size of 0 makes the whole file count as growth. With the policy off, no
        // compaction or question can mix with the version box.
        g_oRegistry->Options_AutoCompact(0);
        const int beepsBefore = shell.beeps();
        if (c.refused)
            shell.expectExact(kOldVersionText, vbOK);
        const bool opened = OpenDatabaseSession();
        EXPECT_EQ(opened, !c.refused);
        EXPECT_EQ(ProgramEnded(), c.refused);
        if (c.refused) {
            EXPECT_EQ(shell.lastBox().icon, vbCritical);
            EXPECT_EQ(shell.beeps(), beepsBefore + 1);
            // Nothing after the refusal: the file is closed, the menu never enabled.
            EXPECT_FALSE(g_db.isOpen());
            EXPECT_FALSE(g_tblDBVersion.isOpen());
            EXPECT_TRUE(formsMenu.isEmpty());
        }
    }
}

TEST_F(SessionTest, CompactionPolicyAtItsThresholdAndOneByteOver) {
    struct Case {
        int mode;
        int bytesOver; // the file's length minus (LastCompactSize + cycle)
        int answer;    // to the question, when one comes
        bool asks;
        bool compacts;
    };
    // Mode 2 asks first, mode 1 compacts without asking, and 0 or an unknown mode such as 5 does
    // nothing however far the file has grown. The limit itself does not trigger: growth must
    // exceed the cycle by at least one byte.
    const Case cases[] = {
        {2, 0, 0, false, false},      {2, 1, vbYes, true, true}, {2, 1, vbNo, true, false},
        {1, 0, 0, false, false},      {1, 1, 0, false, true},    {0, 1, 0, false, false},
        {0, 100000, 0, false, false}, {5, 1, 0, false, false},
    };
    const int cycle = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " over " << c.bytesOver << " answer " << c.answer);
        closeSession();
        // The backup is the evidence that a compaction ran, so one from an earlier round must not
        // survive.
        QFile::remove(sibling(QStringLiteral(".bak")));
        setDbVersion(1, 0);
        const qint64 length = fileLength();
        // Works back from the real length. For a file of 50000 bytes, bytesOver 0 stores 49000, a
        // growth of exactly 1000; bytesOver 1 stores 48999, a growth of 1001.
        setDbVersion(1, length - cycle - c.bytesOver);
        // Storing the number must not itself change the length, or the growth would no longer be
        // the one the case names.
        ASSERT_EQ(fileLength(), length);
        g_oRegistry->Options_AutoCompact(int16_t(c.mode));
        g_oRegistry->Options_CompactCycle(cycle);
        FailingFileOps files(0); // counts length reads, fails nothing
        // The platform keeps a pointer to this local object until the reset at the end of the
        // round. The checks in between are EXPECTs, because an ASSERT would return early and leave
        // the pointer dangling.
        platform::setFileOps(&files);
        if (c.asks)
            shell.expectExact(QStringLiteral("Database has grown by over 1000 bytes \n"
                                             "since it was compacted.\n\nCompact database now?"),
                              c.answer);
        EXPECT_TRUE(OpenDatabaseSession());
        if (c.asks) {
            EXPECT_EQ(shell.lastBox().title, QStringLiteral("Compact Database?"));
            EXPECT_EQ(shell.lastBox().buttons, vbYesNo);
            EXPECT_EQ(shell.lastBox().icon, vbQuestion);
        }
        EXPECT_EQ(QFileInfo::exists(sibling(QStringLiteral(".bak"))), c.compacts);
        EXPECT_FALSE(QFileInfo::exists(sibling(QStringLiteral(".new"))));
        if (c.compacts) {
            // The compacted length becomes the new baseline both in memory and in the DBVersion
            // row, so the next start measures growth from there.
            EXPECT_EQ(g_lLastCompactSize, fileLength());
            EXPECT_EQ(g_tblDBVersion.field(QStringLiteral("LastCompactSize")).toInt(),
                      fileLength());
        }
        if (c.mode != 1 && c.mode != 2) {
            EXPECT_EQ(files.lengthReads(), 0); // the length is not even compared
        }
        // Whatever the policy decided, a declined question included, the open goes on to the last
        // table.
        EXPECT_TRUE(g_tblRecordingNotes.isOpen());
        platform::setFileOps(nullptr);
    }
}

// A failed compaction once deleted the backup and left the catalogue under ".bak".
TEST_F(SessionTest, CompactionFailingAtAnyFileStepPutsEverythingBack) {
    addLabels(3);
    const QString bak = sibling(QStringLiteral(".bak"));
    const QString stale = sibling(QStringLiteral(".new"));
    // Puts a recognisable old backup and a stale ".new" in place, so each run has to cope with
    // both. The files are closed when the lambda ends, which gets their text to disk before the
    // compaction looks at them.
    auto prepare = [&] {
        QFile b(bak);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        b.write("the previous backup");
        QFile n(stale);
        ASSERT_TRUE(n.open(QIODevice::WriteOnly));
        n.write("left by an interrupted compaction");
    };
    // The compaction is called here without an open before it, so the path it works on has to be
    // set by hand.
    g_sDbPath = catalogue.path();
    // A run that fails nothing counts the file changes a compaction makes.
    prepare();
    FailingFileOps counting(0);
    platform::setFileOps(&counting);
    ASSERT_TRUE(CompactDatabaseFile());
    platform::setFileOps(nullptr);
    closeSession();
    const int steps = counting.changes();
    // Guards the loop below: if the file changes did not go through the counting object, steps
    // would be 0 and the loop would test nothing.
    ASSERT_GE(steps, 4);
    EXPECT_TRUE(vdb::isCatalogueFile(bak)); // the file as it was before
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(sibling(QStringLiteral(".old"))));

    // Counts from 1, since 0 means that nothing fails. With 5 steps, rounds 1 to 4 must undo
    // everything and round 5 must leave the ".old" copy.
    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE(failAt);
        prepare();
        // Removed so that the check for ".old" below can only see what this round left.
        QFile::remove(sibling(QStringLiteral(".old")));
        // The last change only makes the copy the backup: the compaction stands, and the
        // copy waits as ".old" with the catalogue as it was.
        const bool last = failAt == steps;
        shell.expect(
            QStringLiteral("Error while attempting to compact database. \n\nError number 75 : "));
        FailingFileOps files(failAt);
        platform::setFileOps(&files);
        const bool ok = CompactDatabaseFile();
        platform::setFileOps(nullptr);
        closeSession();
        // Without this, a run that never reached the failing step could pass for one that
        // recovered from it.
        EXPECT_TRUE(files.fired());
        // False in the last round too, although the compacted catalogue stands: the result covers
        // the backup as well.
        EXPECT_FALSE(ok);
        QFile f(bak);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The older backup survives every failure, the last step included, because the new copy
        // never took its name.
        EXPECT_EQ(f.readAll(), QByteArray("the previous backup"));
        EXPECT_EQ(vdb::isCatalogueFile(sibling(QStringLiteral(".old"))), last);
        EXPECT_FALSE(QFileInfo::exists(stale));
        EXPECT_EQ(labelRows(), 3);
    }
}

// Here the fault comes after the file moves are done, so nothing is put back: the compacted file
// keeps the catalogue's name, the original stays as ".bak", and the session is left closed.
TEST_F(SessionTest, CompactionFailingAfterTheSwapKeepsTheCompactedCatalogue) {
    addLabels(2);
    g_sDbPath = catalogue.path();
    // Armed only after the labels are added, since their inserts would otherwise use up the fault.
    vdb::failNthWrite(1, 3000); // the write of the new length
    shell.expect(QStringLiteral("Error while attempting to compact database. "));
    EXPECT_FALSE(CompactDatabaseFile());
    vdb::clearInjectedFaults();
    EXPECT_FALSE(g_db.isOpen());
    EXPECT_EQ(labelRows(), 2);
    EXPECT_TRUE(vdb::isCatalogueFile(sibling(QStringLiteral(".bak"))));
}

// RecordingNotes is last in SessionTableNames(), so the tables before it are already open when the
// failure comes. A false result therefore does not mean that nothing is open, and the menu hook
// has already been told true.
TEST_F(SessionTest, MissingTableStopsTheHandlesThereAndTheMenuStaysEnabled) {
    execute(QStringLiteral("DROP TABLE RecordingNotes"));
    shell.expect(QStringLiteral("Error number "));
    EXPECT_FALSE(OpenDatabaseSession());
    EXPECT_EQ(formsMenu, QList<bool>{true});
    EXPECT_TRUE(g_tblRecordingArtistSelections.isOpen());
    EXPECT_TRUE(g_tblLabels.isOpen());
    EXPECT_FALSE(g_tblRecordingNotes.isOpen());
    // A window that reaches the unopened handle gets an error to show, not a crash.
    try {
        g_tblRecordingNotes.setIndex(QStringLiteral("PrimaryKey"));
        g_tblRecordingNotes.seek(QStringLiteral(">="), {vdb::Value("x")});
        FAIL() << "the unopened handle answered";
    } catch (const vdb::Error& e) {
        EXPECT_EQ(e.number(), vdb::ErrObjectNotSet);
    }
}

// A compaction of an earlier version renamed the catalogue away before the compacted copy
// took its name; ended in between, it left no catalogue, and the next start said only
// "Could not find the database file".
TEST_F(SessionTest, MissingCatalogueLeftByAnInterruptedCompactionIsRecovered) {
    struct Case {
        const char* name;
        bool newComplete; // the compacted copy is whole (else it was cut short)
        bool bakComplete;
        const char* from; // the copy the catalogue comes back from, or "" for none
    };
    const Case cases[] = {{"both copies whole", true, true, ".new"},
                          {"the compacted copy cut short", false, true, ".bak"},
                          {"neither copy whole", false, false, ""}};
    addLabels(4);
    // Taken while no session is open. Every whole or shortened copy below is made from these
    // bytes.
    const QByteArray sound = [&] {
        QFile f(catalogue.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* ext : {".new", ".bak"}) {
            // Wrapped in QByteArray to compare the text; two plain char pointers would compare
            // addresses.
            const bool whole = QByteArray(ext) == ".new" ? c.newComplete : c.bakComplete;
            QFile f(sibling(QString::fromLatin1(ext)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The first half keeps the start of the file, so looking at the header alone would
            // take this copy for a whole one.
            f.write(whole ? sound : sound.left(sound.size() / 2));
        }
        QFile::remove(catalogue.path());
        if (*c.from) {
            shell.expectExact(
                QStringLiteral("The database file was missing. It has been recovered from\n\"") +
                sibling(QString::fromLatin1(c.from)) +
                QStringLiteral("\"\nleft by a compaction that was interrupted."));
            EXPECT_TRUE(OpenDatabaseSession());
            EXPECT_EQ(g_tblLabels.recordCount(), 4);
            closeSession();
            // The compacted copy is moved into place; a backup stays a backup.
            EXPECT_EQ(QFileInfo::exists(sibling(QStringLiteral(".new"))), !c.newComplete);
            EXPECT_TRUE(QFileInfo::exists(sibling(QStringLiteral(".bak"))));
        } else {
            shell.expect(QStringLiteral("Could not find the database file"));
            EXPECT_FALSE(OpenDatabaseSession());
            // The failed open must not leave a new empty catalogue under the missing name.
            EXPECT_FALSE(QFileInfo::exists(catalogue.path()));
            ASSERT_TRUE(QFile::copy(sibling(QStringLiteral(".new")), catalogue.path()));
            QFile f(catalogue.path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sound);
        }
        QFile::remove(sibling(QStringLiteral(".new")));
    }
    // A backup alone is no sign of an interrupted compaction: it may be far older.
    QFile::remove(catalogue.path());
    shell.expect(QStringLiteral("Could not find the database file"));
    EXPECT_FALSE(OpenDatabaseSession());
    EXPECT_FALSE(QFileInfo::exists(catalogue.path()));
}

// The start-up compaction once turned a read-only catalogue into a writable copy (keeping
// the original as ".bak"), and in a read-only folder it failed and left no catalogue open.
TEST_F(SessionTest, ACatalogueThatCannotBeWrittenOpensForReadingAndRefusesSaves) {
    addLabels(2);
    setDbVersion(1, 0); // far past the compaction limit
    // Mode 1 compacts without a question, so only the read-only state can hold the compaction
    // back. The registry object is made anew to start from this setting.
    settings.preset(QStringLiteral("Options"), QStringLiteral("AutoCompact"), QStringLiteral("1"));
    g_oRegistry = std::make_unique<cRegistry>();
    const QByteArray before = [&] {
        QFile f(catalogue.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // First the file itself is read-only, then the folder, where a compaction could not create its
    // copies beside the catalogue.
    for (const QString& readOnly : {catalogue.path(), catalogue.folder()}) {
        SCOPED_TRACE(readOnly.toStdString());
        vtest::ReadOnlyFiles files(readOnly);
        platform::setFileOps(&files);
        // Told once in the run: the utilities open the catalogue again after their work.
        const bool first = readOnly == catalogue.path();
        if (first)
            shell.expectExact(QStringLiteral("The database file cannot be written, so it has "
                                             "been opened for reading only.\nChanges cannot be "
                                             "saved."));
        EXPECT_TRUE(OpenDatabaseSession());
        platform::setFileOps(nullptr);
        // Works per round because the records are cleared at the end of each: one box in the
        // first, none in the second.
        EXPECT_EQ(shell.boxes().size(), first ? 1 : 0);
        EXPECT_TRUE(g_db.isReadOnly());
        EXPECT_EQ(g_tblLabels.recordCount(), 2);
        // Adding, editing and a second connection that asks for ReadWrite must all be refused, so
        // the read-only state has to reach connections derived from g_db. The type is spelled out
        // each time because the braced list needs one common element type.
        for (const std::function<void()>& save :
             {std::function<void()>([] { g_tblLabels.addNew(); }),
              std::function<void()>([] { g_tblLabels.edit(); }), std::function<void()>([] {
                  g_db.secondConnection(vdb::OpenMode::ReadWrite)
                      .execute(QStringLiteral("DELETE FROM Labels"));
              })}) {
            try {
                save();
                // Does not return, unlike FAIL, so the remaining ways of saving are still tried.
                ADD_FAILURE() << "a change was taken";
            } catch (const vdb::Error& e) {
                EXPECT_EQ(e.number(), vdb::ErrReadOnly);
            }
        }
        closeSession();
        shell.clearRecords();
        EXPECT_FALSE(QFileInfo::exists(sibling(QStringLiteral(".bak"))));
        QFile f(catalogue.path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Byte for byte the same, so neither the open nor the refused saves wrote even a size or a
        // version.
        EXPECT_EQ(f.readAll(), before);
    }
}

TEST_F(SessionTest, MissingFileFailsTheOpenWithTheStandardBox) {
    // No ".new" lies beside it, so there is nothing to recover from and the open simply fails.
    QFile::remove(catalogue.path());
    shell.expect(QStringLiteral("Error number "));
    EXPECT_FALSE(OpenDatabaseSession());
    EXPECT_TRUE(formsMenu.isEmpty());
    EXPECT_FALSE(g_db.isOpen());
    EXPECT_EQ(shell.lastBox().buttons, vbOKOnly);
    // The close after such an open finds nothing to close.
    CloseDatabaseSession();
    // The close reports false even though no open reported true, so whoever listens to the hook
    // must accept a disable without an enable before it.
    EXPECT_EQ(formsMenu, QList<bool>{false});
}

TEST_F(SessionTest, CorruptFileIsOfferedForRepairAndCancelEndsTheOpenQuietly) {
    {
        QFile f(catalogue.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); // nothing readable
    }
    const QString offer = QStringLiteral("Database is corrupt and repair will be attempted now.");
    shell.expectExact(offer, vbCancel);
    EXPECT_FALSE(OpenDatabaseSession());
    // One box and no more: after Cancel, no error box follows the offer. The check is fatal
    // because the lines below read the first box.
    ASSERT_EQ(shell.boxes().size(), 1);
    EXPECT_EQ(shell.boxes()[0].title, QStringLiteral("Corrupt database"));
    EXPECT_EQ(shell.boxes()[0].buttons, vbOKCancel);
    EXPECT_EQ(shell.boxes()[0].icon, vbNoIcon);
    EXPECT_TRUE(formsMenu.isEmpty());
}

// OK to the offer on a zero-length file once brought the offer back for ever: the repair
// made nothing the open could take, and the open asked again.
TEST_F(SessionTest, AFileTheRepairCannotMendIsAskedAboutOnceAndLeftAsItWas) {
    {
        QFile f(catalogue.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    shell.expectExact(QStringLiteral("Database is corrupt and repair will be attempted now."),
                      vbOK);
    // This failure leaves the open as an exception, where a cancelled offer returns false, so a
    // caller has to handle both.
    try {
        OpenDatabaseSession();
        ADD_FAILURE() << "the open went on as if the repair had made a catalogue";
    } catch (const vdb::Error& e) {
        EXPECT_EQ(e.number(), vdb::ErrNotADatabase); // for the caller's box, shown once
    }
    EXPECT_EQ(shell.boxes().size(), 1);
    EXPECT_FALSE(g_db.isOpen());
    // The file is still empty under its own name, and no ".damaged" copy was set aside.
    EXPECT_EQ(QFileInfo(catalogue.path()).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(sibling(QStringLiteral(".damaged"))));
}

// A damaged page once opened as sound, so this repair was never offered. The open reads
// only the schema now; the pages of the tables the start-up reads in full (the labels of
// the name cache, the recordings it counts) are checked there, so the offer still comes.
TEST_F(SessionTest, DamagedPageIsRepairedOnOkAndTheOpenGoesOnToTheTables) {
    {
        vdb::Database db = catalogue.open();
        // One transaction for all 700 rows, so they are committed once instead of one by one.
        vdb::ScopedTransaction tx(db);
        for (int i = 1; i <= 400; ++i)
            db.execute(QStringLiteral("INSERT INTO Labels (LabelName) VALUES (?)"),
                       {vdb::Value(QStringLiteral("Label %1").arg(i))});
        for (int i = 1; i <= 300; ++i)
            db.execute(
                QStringLiteral("INSERT INTO Recordings (Label, ID, Title) VALUES (?, ?, ?)"),
                {vdb::Value(QStringLiteral("Label %1").arg(i % 400 + 1)),
                 vdb::Value(QStringLiteral("ID %1").arg(i)),
                 vdb::Value(QStringLiteral("A recording with a title long enough to fill pages"))});
        tx.commit();
        db.close();
    }
    // Read after the close, so the bytes hold all the rows; each round starts again from them.
    const QByteArray sound = [&] {
        QFile f(catalogue.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // One table is damaged at a time, and the other shows that the repair loses nothing it could
    // read.
    for (const char* damaged : {"Labels", "Recordings"}) {
        SCOPED_TRACE(damaged);
        {
            QFile f(catalogue.path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sound);
        }
        ASSERT_TRUE(vtest::DamageLastLeafPage(catalogue.path(), QString::fromLatin1(damaged)));
        shell.clearRecords();
        formsMenu.clear();
        shell.expectExact(QStringLiteral("Database is corrupt and repair will be attempted now."),
                          vbOK);
        // The rows of the damaged page are gone, and the repair says so.
        shell.expect(QStringLiteral("The database has been repaired, but some rows could not "
                                    "be read:"),
                     vbOK);
        ASSERT_TRUE(OpenDatabaseSession());
        EXPECT_EQ(shell.boxes().size(), 2);
        EXPECT_EQ(formsMenu, QList<bool>{true});
        EXPECT_TRUE(g_tblRecordingNotes.isOpen());
        // The upper-case key must find "Label 17": after the repair the index still works and
        // still ignores case.
        g_tblLabels.seek(QStringLiteral("="), {vdb::Value(QStringLiteral("LABEL 17"))});
        EXPECT_FALSE(g_tblLabels.noMatch());
        // Only the rows of the damaged page are gone.
        const long labels = g_tblLabels.recordCount();
        const long recordings = g_tblRecordings.recordCount();
        // Lower limits, so that a repair which emptied the damaged table could not pass as a loss
        // of one page.
        EXPECT_GT(labels, 100);
        EXPECT_GT(recordings, 200);
        // Compares two truths: with Labels damaged its count must be below 400, and with
        // Recordings damaged it must not be. The next line is the mirror image.
        EXPECT_EQ(labels < 400, QByteArray(damaged) == "Labels");
        EXPECT_EQ(recordings < 300, QByteArray(damaged) == "Recordings");
        closeSession();
        // A fresh connection sees the same count, so the repaired rows are in the file itself.
        EXPECT_EQ(labelRows(), labels);
    }
}

TEST_F(SessionTest, AFileHeldByAnotherProgramGivesTheInUseBox) {
    vdb::Database other = catalogue.open();
    other.execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    other.execute(QStringLiteral("UPDATE DBVersion SET LastCompactSize = LastCompactSize"));
    shell.expectExact(QStringLiteral("Can't open database: File by that name already in use."));
    EXPECT_FALSE(OpenDatabaseSession());
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
    EXPECT_EQ(shell.lastBox().icon, vbNoIcon);
    EXPECT_TRUE(formsMenu.isEmpty());
    other.close();
}

TEST_F(SessionTest, CountRecordingsCountsTheRows) {
    for (const char* id : {"A1", "A2", "A3"})
        execute(QStringLiteral("INSERT INTO Recordings (Label, ID, Title) VALUES ('L', ?, 'T')"),
                {vdb::Value(id)});
    ASSERT_TRUE(OpenDatabaseSession());
    // The count comes back in the global RecordingCount, and the session is opened first.
    CountRecordings();
    EXPECT_EQ(RecordingCount, 3);
}

// Only an extension of the file name itself is replaced, whatever its case, and the new one is
// used as given. A dot in a folder name does not count: "/p.mdb/cat" has no extension, so ".bak"
// is added at the end.
TEST(CompactionFileNameTest, ReplacesTheExtensionInAnyCase) {
    struct Case {
        const char* path;
        const char* ext;
        const char* name;
    };
    for (const Case c : {Case{"/p/Varneth32.mdb", ".bak", "/p/Varneth32.bak"},
                         Case{"/p/VARNETH32.MDB", ".new", "/p/VARNETH32.new"},
                         Case{"/p.mdb/cat", ".bak", "/p.mdb/cat.bak"}})
        EXPECT_EQ(CompactionFileName(QString::fromLatin1(c.path), QString::fromLatin1(c.ext)),
                  QString::fromLatin1(c.name));
}

} // namespace
