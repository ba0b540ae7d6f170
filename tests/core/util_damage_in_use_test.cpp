// A damaged page met while the program runs: after the box that tells of it, the repair is
// offered as at the open, and on OK the catalogue is mended and opened again.
#include <QCoreApplication>
#include <QFileInfo>

#include "core/ErrorBox.h"
#include "support/DamagedFile.h"
#include "util_fixture.h"

using namespace utiltest;

namespace {

class DamageInUse : public UtilityFixture {
protected:
    void SetUp() override {
        UtilityFixture::SetUp();
        fillCatalogue(mdb(), {{"Orla Venn"}, {"Quillon"}, 1});
        {
            // Notes enough for pages of their own; the last one is then damaged. The
            // start-up does not read the notes, so the open goes ahead.
            vdb::Database db = vdb::Database::open(mdb());
            vdb::ScopedTransaction tx(db);
            for (int i = 0; i < 300; ++i)
                db.execute(QStringLiteral("INSERT INTO RecordingNotes (Label, ID, Title, Notes) "
                                          "VALUES ('Quillon', 'CAT-1', ?, ?)"),
                           {QStringLiteral("Note %1").arg(i, 3, 10, QChar(u'0')),
                            QStringLiteral("A note long enough to fill the pages ").repeated(4)});
            tx.commit();
        }
        ASSERT_TRUE(vtest::DamageLastLeafPage(mdb(), QStringLiteral("RecordingNotes")));
        SetDamagedCatalogueHandler(&OfferRepairOfDamagedCatalogue);
    }
    void TearDown() override {
        SetDamagedCatalogueHandler({});
        UtilityFixture::TearDown();
    }

    // A window's walk of the notes, its error shown in the standard box as a window does.
    void readEveryNote() {
        try {
            for (g_tblRecordingNotes.moveFirst(); !g_tblRecordingNotes.eof();
                 g_tblRecordingNotes.moveNext())
                (void)g_tblRecordingNotes.field(QStringLiteral("Notes"));
            ADD_FAILURE() << "the damaged page was not met";
        } catch (const std::exception& e) {
            ShowErrorBox(e);
        }
    }
};

TEST_F(DamageInUse, TheRepairIsOfferedOnceTheEventIsOverAndMendsTheCatalogue) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        openAsAtStartup();
        const QByteArray before = fileBytes(mdb());
        shell.expect(QStringLiteral("Error number 3049"), vbOK);
        shell.expect(QStringLiteral("Error number 3049"), vbOK);
        readEveryNote();
        readEveryNote(); // a second box in the same event asks no second time
        EXPECT_EQ(shell.pendingExpectations(), 0);
        shell.expectExact(QStringLiteral("Database is corrupt and repair will be attempted now."),
                          ok ? vbOK : vbCancel);
        if (ok) {
            shell.expect(QStringLiteral("The database has been repaired, but some rows"), vbOK);
            shell.expect(QStringLiteral("Database successfully repaired and compacted."), vbOK);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_TRUE(g_db.isOpen());
        EXPECT_EQ(vdb::isSoundDatabaseFile(mdb()), ok);
        if (!ok) {
            EXPECT_EQ(fileBytes(mdb()), before);
        }
        CloseDatabaseSession();
        shell.clearRecords();
    }
}

} // namespace
