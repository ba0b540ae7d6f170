// The custom-score dialog on a tool-made catalogue: its entry states and buttons, rows added,
// changed and deleted one at a time, an instrument the catalogue lacks (added or not), a typed
// role, the duplicate and blank refusals, the close question, and the "Sco&re..." button of
// the composition windows handing over the stored work and showing its rows afterwards.
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "compositions/frmCustomScore.h"
#include "core/NameCaches.h"
#include "works_window_fixture.h"

namespace {

using vtest::kBrahms;
using vtest::kSym4;

class CustomScore : public vtest::WorksWindowFixture {
protected:
    void SetUp() override {
        WorksWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        FillRoleList();
        for (const char* i : {"Flute", "Oboe", "Violin"}) {
            insert(QStringLiteral("Instruments"), {{"Name", i}});
            AppendName(QString::fromUtf8(i), InstrumentNames);
        }
        for (const char* i : {"Flute", "Violin"})
            insert(QStringLiteral("WorkScore"), {{"Composer", kBrahms},
                                                 {"WorkTitle", kSym4},
                                                 {"Instrument", i},
                                                 {"Role", "Ensemble"}});
        insert(QStringLiteral("GenreStandardScores"),
               {{"Genre", "Symphony"}, {"Instrument", "Oboe"}, {"Role", "Ensemble"}});
    }
    void TearDown() override {
        dlg.reset();
        WorksWindowFixture::TearDown();
    }

    frmCustomScore* open() {
        DialogArgs.Text1 = kBrahms;
        DialogArgs.Text2 = kSym4;
        dlg = std::make_unique<frmCustomScore>();
        dlg->show();
        dlg->load();
        // Focus events (the combos' texts on entry, the status they clear) come only to the
        // active window.
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg.get();
    }
    static void type(ui::ComboBox* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), text);
    }
    static void pickRow(frmCustomScore* d, int row) {
        d->grdInstrRole->setRow(row);
        emit d->grdInstrRole->click();
    }
    QStringList score() {
        return query(QStringLiteral("SELECT Instrument, Role FROM WorkScore WHERE Composer = ? AND "
                                    "WorkTitle = ? ORDER BY Instrument, Role"),
                     {kBrahms, kSym4});
    }
    static QString buttons(frmCustomScore* d) {
        QString on;
        for (const auto& [b, c] : {std::pair<QAbstractButton*, char>{d->btnSave, 'S'},
                                   {d->btnDelete, 'D'},
                                   {d->btnCancel, 'C'}})
            if (b->isEnabled())
                on += QLatin1Char(c);
        return on + (d->grdInstrRole->isEnabled() ? QStringLiteral("+grid") : QString());
    }

    std::unique_ptr<frmCustomScore> dlg;
};

// The entry states and what each leaves on: load, a typed instrument, Cancel, a picked row,
// Save of an unchanged row, a changed role, Delete.
// The dialog opens with the focus in the instrument box (it opened on the grey composer
// line, which takes no keys).
TEST_F(CustomScore, OpensInTheInstrumentBox) {
    frmCustomScore* d = open();
    QTRY_VERIFY(d->cmbInstruments->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == d->cmbInstruments);
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), d->txtComposer);
        EXPECT_NE(QApplication::focusWidget(), d->txtTitle);
    }
}

TEST_F(CustomScore, EntryStatesAndOneRowAtATime) {
    frmCustomScore* d = open();
    EXPECT_EQ(d->caption(), QStringLiteral("Custom Score"));
    EXPECT_EQ(WindowList[g_iWindowListCount].FormKey, QStringLiteral("frmCustomScore"));
    EXPECT_EQ(d->txtComposer->text(), kBrahms);
    EXPECT_EQ(d->grdInstrRole->rows(), 2);
    EXPECT_EQ(d->grdInstrRole->caption(1), QStringLiteral("Role"));
    EXPECT_EQ(d->entryState(), frmCustomScore::kNewEntry);
    EXPECT_EQ(buttons(d), QStringLiteral("+grid"));
    type(d->cmbInstruments, QStringLiteral("Ob"));
    EXPECT_EQ(d->cmbInstruments->text(), QStringLiteral("Oboe"));
    EXPECT_EQ(buttons(d), QStringLiteral("SC"));
    d->btnCancel->click();
    EXPECT_TRUE(d->cmbInstruments->text().isEmpty());
    EXPECT_EQ(buttons(d), QStringLiteral("+grid"));
    type(d->cmbRoles, QStringLiteral("So")); // a role begins an entry; the grid stays on
    EXPECT_EQ(d->cmbRoles->text(), QStringLiteral("Solo"));
    EXPECT_EQ(buttons(d), QStringLiteral("SC+grid"));
    d->btnCancel->click();

    pickRow(d, 1);
    EXPECT_EQ(d->entryState(), frmCustomScore::kEditEntry);
    EXPECT_EQ(d->cmbInstruments->text(), QStringLiteral("Violin"));
    EXPECT_EQ(buttons(d), QStringLiteral("SDC"));
    d->cmbRoles->setText(QStringLiteral("ENSEMBLE")); // letter case alone is no change
    d->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("No changes to save"));
    EXPECT_EQ(d->entryState(), frmCustomScore::kEditEntry);
    d->cmbRoles->setText(QStringLiteral("Solo"));
    const TableStamp before = TableChangeStamps.WorkScore;
    shell.advanceMs(2000);
    d->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Changes saved"));
    EXPECT_GT(TableChangeStamps.WorkScore, before);
    EXPECT_EQ(score(), (QStringList{"Flute,Ensemble", "Violin,Solo"}));
    EXPECT_EQ(d->entryState(), frmCustomScore::kNewEntry);
    EXPECT_TRUE(d->cmbRoles->text().isEmpty());

    pickRow(d, 0);
    d->btnDelete->click(); // no question
    EXPECT_TRUE(shell.boxes().isEmpty());
    EXPECT_EQ(shell.statusText(), QStringLiteral("Instrument deleted"));
    EXPECT_EQ(score(), QStringList{"Violin,Solo"});
    EXPECT_EQ(d->grdInstrRole->rows(), 1);
    EXPECT_EQ(buttons(d), QStringLiteral("+grid"));
}

// An instrument the catalogue lacks is offered for adding; declined, the row is written all
// the same. A role outside the role list is stored as typed.
TEST_F(CustomScore, TypedInstrumentAndRole) {
    frmCustomScore* d = open();
    type(d->cmbInstruments, QStringLiteral("Contrabassoon"));
    type(d->cmbRoles, QStringLiteral("Obbligato"));
    shell.expectExact(QStringLiteral("No matching Instrument. Add Contrabassoon to Instruments "
                                     "Table?"),
                      vbNo);
    d->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Record Saved"));
    EXPECT_TRUE(score().contains(QStringLiteral("Contrabassoon,Obbligato")));
    EXPECT_EQ(column(QStringLiteral("Instruments"), QStringLiteral("Name")).count("Contrabassoon"),
              0);

    type(d->cmbInstruments, QStringLiteral("Harp"));
    type(d->cmbRoles, QStringLiteral("Solo"));
    shell.expect(QStringLiteral("Add Harp to Instruments Table?"), vbYes);
    d->btnSave->click();
    EXPECT_EQ(column(QStringLiteral("Instruments"), QStringLiteral("Name")).count("Harp"), 1);
    EXPECT_TRUE(InstrumentNames.contains(QStringLiteral("Harp")));
    EXPECT_TRUE(shell.statusHistory().contains(QStringLiteral("Instrument added")));
    EXPECT_GE(d->cmbInstruments->findText(QStringLiteral("Harp")), 0);
    EXPECT_TRUE(score().contains(QStringLiteral("Harp,Solo")));
    EXPECT_EQ(d->grdInstrRole->rows(), 4);
}

// Blank boxes and a row the work already has are refused with their boxes; nothing is
// written and the entry stays as typed.
TEST_F(CustomScore, RefusedEntries) {
    frmCustomScore* d = open();
    const struct {
        const char* instrument;
        const char* role;
        const char* box;
    } cases[] = {{"  ", "Solo", "Instrument cannot be blank!"},
                 {"Flute", " ", "Role cannot be blank!"},
                 {"flute", "ensemble",
                  "Duplicate key for Score record: Save not allowed. \nChange "
                  "Instrument or Role or cancel."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        d->cmbInstruments->setText(QString::fromUtf8(c.instrument));
        d->cmbRoles->setText(QString::fromUtf8(c.role));
        shell.expectExact(QString::fromUtf8(c.box));
        d->btnSave->click();
        EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
        EXPECT_EQ(d->entryState(), frmCustomScore::kNewEntry);
        EXPECT_EQ(score(), (QStringList{"Flute,Ensemble", "Violin,Ensemble"}));
        d->btnCancel->click();
    }
    pickRow(d, 0);
    d->cmbInstruments->setText(QStringLiteral(" "));
    shell.expectExact(QStringLiteral("Instruments cannot be blank!"));
    d->btnSave->click();
    EXPECT_EQ(d->entryState(), frmCustomScore::kEditEntry);
}

// A write that fails shows the standard box and changes nothing; the same save then succeeds.
TEST_F(CustomScore, AFailedWriteChangesNothing) {
    frmCustomScore* d = open();
    pickRow(d, 0);
    d->cmbRoles->setText(QStringLiteral("Solo"));
    vdb::failNthWrite(1, vdb::ErrEngine);
    shell.expect(QStringLiteral("Error number 3000"));
    d->btnSave->click();
    vdb::clearInjectedFaults();
    EXPECT_EQ(d->entryState(), frmCustomScore::kEditEntry);
    EXPECT_EQ(score(), (QStringList{"Flute,Ensemble", "Violin,Ensemble"}));
    d->btnSave->click();
    EXPECT_EQ(score(), (QStringList{"Flute,Solo", "Violin,Ensemble"}));
    pickRow(d, 1);
    vdb::failNthWrite(1, vdb::ErrEngine);
    shell.expect(QStringLiteral("Error number 3000"));
    d->btnDelete->click();
    vdb::clearInjectedFaults();
    EXPECT_EQ(score().size(), 2);
}

// Close asks about an entry not saved: Cancel stays, No closes without writing, Yes writes.
TEST_F(CustomScore, CloseQuestion) {
    frmCustomScore* d = open();
    type(d->cmbInstruments, QStringLiteral("Oboe"));
    shell.expectExact(QStringLiteral("Do you want to save changes to current record?"), vbCancel);
    d->btnClose->click();
    EXPECT_FALSE(d->isUnloaded());
    shell.expect(QStringLiteral("current record?"), vbNo);
    d->btnClose->click();
    EXPECT_TRUE(d->isUnloaded());
    EXPECT_EQ(WindowList[g_iWindowListCount].Closed, -1);
    EXPECT_EQ(score().size(), 2);

    frmCustomScore* again = open();
    pickRow(again, 0);
    again->cmbRoles->setText(QStringLiteral("Solo"));
    shell.expect(QStringLiteral("current record?"), vbYes);
    again->btnClose->click();
    EXPECT_TRUE(again->isUnloaded());
    EXPECT_EQ(score(), (QStringList{"Flute,Solo", "Violin,Ensemble"}));
}

// "Sco&re..." opens the dialog on the stored work, even while an unsaved new title stands in
// the header; afterwards the grid shows the stored rows and a chosen standard score is dropped.
TEST_F(CustomScore, ScoreButtonWorksOnTheStoredKey) {
    frmTabWorks* f = openTabbed();
    pickComposer(f, kBrahms);
    f->btnLast->click();
    EXPECT_TRUE(f->btnCustomScore->isEnabled());
    f->btnEdit->click();
    f->cmbTitles->setText(QStringLiteral("Symphony No. 4"));
    shell.expect(QStringLiteral("Redefine score using Standard Score for Symphony?"), vbYes);
    f->cmbGenres->setText(QStringLiteral("Symphony"));
    f->LoadScoreGrid(1);
    EXPECT_TRUE(f->scoreReplaced());
    EXPECT_EQ(f->grdScore->rows(), 1);
    QString seenTitle;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmCustomScore*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seenTitle = d->txtTitle->text();
        d->cmbInstruments->setText(QStringLiteral("Oboe"));
        d->cmbRoles->setText(QStringLiteral("Solo"));
        d->btnSave->click();
        d->btnClose->click();
    });
    f->btnCustomScore->click();
    EXPECT_EQ(seenTitle, kSym4);
    EXPECT_FALSE(f->scoreReplaced());
    EXPECT_EQ(f->grdScore->rows(), 3);
    EXPECT_EQ(score(), (QStringList{"Flute,Ensemble", "Oboe,Solo", "Violin,Ensemble"}));
    // The rename carries the rows with it; nothing stays behind under either key.
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Works changes saved"));
    EXPECT_EQ(query(QStringLiteral("SELECT Instrument FROM WorkScore WHERE WorkTitle = ? ORDER BY "
                                   "Instrument"),
                    {QStringLiteral("Symphony No. 4")}),
              (QStringList{"Flute", "Oboe", "Violin"}));
    EXPECT_TRUE(score().isEmpty());
}

} // namespace
