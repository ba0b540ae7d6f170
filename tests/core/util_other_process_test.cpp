// One catalogue, one program: a second copy of the program, or another program that has the
// catalogue open, run as a real second process. The second copy is refused at its start,
// and every utility refuses, changing nothing, while another process has the file.
#include <QFileInfo>
#include <QProcess>

#include "support/ReadOnlyFiles.h"
#include "util_fixture.h"

using namespace utiltest;

namespace {

// A second process on the catalogue (tests/helpers/CatalogueHolder.cpp): it takes the file
// as told and keeps it until this object goes.
class OtherProcess {
public:
    OtherProcess(const char* what, const QString& path) {
        m_process.start(QStringLiteral(VARNETH_HOLDER_PATH), {QString::fromLatin1(what), path});
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(20000))
            m_holding = m_process.readLine().trimmed() == "ready";
    }
    ~OtherProcess() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(20000))
            m_process.kill();
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;
    // True when it took the file as told.
    bool holding() const { return m_holding; }

private:
    QProcess m_process;
    bool m_holding = false;
};

class OtherProcessTest : public UtilityFixture {
protected:
    void SetUp() override {
        UtilityFixture::SetUp();
        fillCatalogue(mdb(), {{"Orla Venn"}, {"Quillon"}, 2});
    }
};

const QString kInUse = QStringLiteral("The database is in use by another program, so nothing has "
                                      "been changed. Close the other program and try again.");

TEST_F(OtherProcessTest, ASecondCopyIsRefusedAtItsStartAndTouchesNothing) {
    const QByteArray before = fileBytes(mdb());
    {
        OtherProcess first("lock", mdb());
        ASSERT_TRUE(first.holding());
        shell.expect(QStringLiteral("Varneth32 is already running with the database\n\"") + mdb() +
                         QStringLiteral("\"\n\nOnly one copy of the program can use a database at "
                                        "a time, so this copy will close."),
                     vbOK);
        EXPECT_FALSE(OpenDatabaseSession());
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_TRUE(ProgramEnded());
        EXPECT_FALSE(g_db.isOpen());
        EXPECT_EQ(fileBytes(mdb()), before);
    }
    // The other way round: while this copy has the catalogue open, another one is refused,
    // and after this copy ends the next one gets it.
    ResetProgramEnded();
    openAsAtStartup();
    EXPECT_FALSE(OtherProcess("lock", mdb()).holding());
    ReleaseCatalogue();
    EXPECT_TRUE(OtherProcess("lock", mdb()).holding());
}

struct UtilityCase {
    const char* name;
    void (*command)();
    QString question; // the command's own question, answered Yes; empty when it asks none
    QString context;  // what the standard box says before the error
};

// Each utility while another process has the catalogue: a box that says so, every file as it
// was (no new file either), and the catalogue opened again.
TEST_F(OtherProcessTest, EveryUtilityRefusesWhileAnotherProcessHasTheCatalogue) {
    ASSERT_TRUE(QFile::copy(mdb(), bak()));
    const UtilityCase cases[] = {
        {"backup", &BackupDatabaseCommand, QStringLiteral("Proceed with backup operation?"), {}},
        {"compact",
         &CompactDatabaseCommand,
         {},
         QStringLiteral("Error while attempting to compact database. ")},
        {"repair", &RepairDatabaseCommand, {}, {}},
        {"restore", &RestoreDatabaseCommand, QStringLiteral("Proceed with restore operation?"), {}},
    };
    for (const char* other : {"save", "read"}) {
        for (const UtilityCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " during a " + other);
            openAsAtStartup();
            const QByteArray catalogueBefore = fileBytes(mdb());
            const QByteArray backupBefore = fileBytes(bak());
            const QStringList filesBefore = QDir(catalogue.folder()).entryList(QDir::Files);
            OtherProcess holder(other, mdb());
            ASSERT_TRUE(holder.holding());
            if (!c.question.isEmpty())
                shell.expect(c.question, vbYes);
            shell.expect(kInUse, vbOK);
            c.command();
            EXPECT_EQ(shell.pendingExpectations(), 0);
            EXPECT_EQ(fileBytes(mdb()), catalogueBefore);
            EXPECT_EQ(fileBytes(bak()), backupBefore);
            EXPECT_EQ(QDir(catalogue.folder()).entryList(QDir::Files), filesBefore);
            if (!c.context.isEmpty()) {
                EXPECT_TRUE(shell.lastBox().text.startsWith(c.context))
                    << shell.lastBox().text.toStdString();
            }
            EXPECT_FALSE(ProgramEnded());
            CloseDatabaseSession();
            shell.clearRecords();
        }
    }
}

// A compaction due at start-up that cannot run (another program is saving) leaves the file as
// it was and the start-up opens it, with every table.
TEST_F(OtherProcessTest, AStartupCompactionThatCannotRunOpensTheCatalogueAsItWas) {
    settings.preset(QStringLiteral("Options"), QStringLiteral("AutoCompact"), QStringLiteral("1"));
    settings.preset(QStringLiteral("Options"), QStringLiteral("CompactCycle"), QStringLiteral("0"));
    g_oRegistry = std::make_unique<cRegistry>();
    vdb::Database::open(mdb()).execute(QStringLiteral("UPDATE DBVersion SET LastCompactSize = 0"));
    const QByteArray before = fileBytes(mdb());
    OtherProcess holder("save", mdb());
    ASSERT_TRUE(holder.holding());
    shell.expect(kInUse, vbOK);
    EXPECT_TRUE(OpenDatabaseSession());
    EXPECT_EQ(shell.pendingExpectations(), 0);
    EXPECT_TRUE(g_db.isOpen());
    EXPECT_TRUE(g_tblRecordings.isOpen());
    EXPECT_EQ(fileBytes(mdb()), before);
    EXPECT_FALSE(QFileInfo::exists(sibling(QStringLiteral(".new"))));
    EXPECT_FALSE(QFileInfo::exists(sibling(QStringLiteral(".new-journal"))));
}

} // namespace

namespace {

// While a utility holds the catalogue, another program can neither write nor read it; once
// the hold is gone it can again.
TEST_F(OtherProcessTest, WhileAUtilityHoldsTheCatalogueAnotherProgramCannotUseIt) {
    for (const char* other : {"read", "save"}) {
        SCOPED_TRACE(other);
        {
            const CatalogueHold hold(mdb());
            EXPECT_FALSE(OtherProcess(other, mdb()).holding());
        }
        EXPECT_TRUE(OtherProcess(other, mdb()).holding());
    }
}

// A connection on a catalogue another process replaced (a compaction or restore in another
// copy) is refused every write in words that say so, and the new file keeps every row.
TEST_F(OtherProcessTest, ASaveAfterAnotherProcessReplacedTheCatalogueSaysSo) {
    vdb::Database db = vdb::Database::open(mdb());
    db.openTable(QStringLiteral("Labels")).moveFirst(); // read, as a window does
    ASSERT_TRUE(OtherProcess("replace", mdb()).holding());
    try {
        db.execute(QStringLiteral("UPDATE Labels SET LabelName = ? WHERE LabelName = ?"),
                   {vdb::Value(QStringLiteral("Aurora")), vdb::Value(QStringLiteral("Quillon"))});
        ADD_FAILURE() << "the write went into the file that was replaced";
    } catch (const vdb::Error& e) {
        EXPECT_EQ(e.number(), vdb::ErrChangedElsewhere);
        EXPECT_TRUE(e.description().startsWith(
            QStringLiteral("The database was changed by another program")));
    }
    db.close();
    vdb::Database reopened = vdb::Database::open(mdb(), vdb::OpenMode::ReadOnly);
    EXPECT_EQ(reopened.openDynaset(QStringLiteral("SELECT LabelName FROM Labels"))
                  .field(QStringLiteral("LabelName"))
                  .toString(),
              QStringLiteral("Quillon"));
}

} // namespace

namespace {

// A program that ended in the middle of a change left its journal beside a catalogue that
// cannot be written: it opens as it stands, for reading, said once.
TEST_F(OtherProcessTest, AReadOnlyCatalogueWithALeftOverJournalOpensForReading) {
    ASSERT_TRUE(OtherProcess("unfinished", mdb()).holding());
    const QString journal = mdb() + QStringLiteral("-journal");
    ASSERT_TRUE(QFileInfo::exists(journal));
    const QByteArray before = fileBytes(mdb());
    vtest::ReadOnlyFiles files(mdb());
    platform::setFileOps(&files);
    shell.expect(QStringLiteral("The database file cannot be written, so it has been opened for "
                                "reading only.\nIt holds changes a program did not finish"),
                 vbOK);
    ASSERT_TRUE(OpenDatabaseSession());
    RefreshCatalogueState();
    EXPECT_EQ(shell.boxes().size(), 1);
    EXPECT_TRUE(g_db.isReadOnly());
    EXPECT_TRUE(g_tblRecordings.isOpen());
    EXPECT_EQ(RecordingCount, 2);
    CloseDatabaseSession();
    // Said once: the utilities open it again after their work.
    ASSERT_TRUE(OpenDatabaseSession());
    EXPECT_EQ(shell.boxes().size(), 1);
    CloseDatabaseSession();
    EXPECT_EQ(fileBytes(mdb()), before);
    EXPECT_TRUE(QFileInfo::exists(journal));
}

// A database of another program: one box that says so, and the program ends before any
// other step can fail on it.
TEST_F(OtherProcessTest, ADatabaseOfAnotherProgramIsToldOnceAndEndsTheProgram) {
    QFile::remove(mdb());
    {
        vdb::Database other = vdb::Database::create(mdb());
        other.execute(QStringLiteral("CREATE TABLE Invoices (Number INTEGER, Amount REAL)"));
    }
    const QByteArray before = fileBytes(mdb());
    shell.expectExact(QStringLiteral("The file\n\"") + mdb() +
                          QStringLiteral("\"\nis not a Varneth database, so the program cannot "
                                         "use it and will close."),
                      vbOK);
    EXPECT_FALSE(OpenDatabaseSession());
    EXPECT_EQ(shell.boxes().size(), 1);
    EXPECT_TRUE(ProgramEnded());
    EXPECT_FALSE(g_db.isOpen());
    EXPECT_EQ(fileBytes(mdb()), before);
}

} // namespace
