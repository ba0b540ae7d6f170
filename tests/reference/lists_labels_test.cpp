// Record labels: the rename and delete cascades through the six recording tables, and the
// Labels window's wiring.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "reference/LabelCascades.h"
#include "reference/frmLabels.h"
#include "reference/lists_catalogue.h"
#include "support/PasteCases.h"

using namespace lists_test;

namespace {

class LabelCascadeTest : public ListsCatalogue {
protected:
    void SetUp() override {
        ListsCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        addLabel(QStringLiteral("Emi"), QStringLiteral("Emi Group"));
        addLabel(QStringLiteral("Decca"), QStringLiteral("Decca Records"));
        addLabel(QStringLiteral("Philips"));
        addRecording(QStringLiteral("Emi"), QStringLiteral("E1"));
        addRecording(QStringLiteral("Decca"), QStringLiteral("D1"));
        addRecording(QStringLiteral("Decca"), QStringLiteral("D2"));
        addRecording(QStringLiteral("Decca"), QStringLiteral("D3"));
        addRecording(QStringLiteral("Philips"), QStringLiteral("P1"));
    }

    QStringList everything() {
        QStringList tables = kRecordingTables;
        tables << QStringLiteral("Labels");
        return dumpAll(tables);
    }
};

constexpr int kRowsPerRecording =
    7; // recording, selection, 2 movements, artist, its selection, note

} // namespace

// A rename must reach every row of every recording table, whichever side of the old name
// the new one sorts on (the rewritten rows move within the index being walked).
TEST_F(LabelCascadeTest, RenameRewritesEveryRecordingTable) {
    for (const QString& newName :
         {QStringLiteral("Argo"), QStringLiteral("Zeta"), QStringLiteral("Deccb")}) {
        SCOPED_TRACE(newName.toStdString());
        ASSERT_EQ(SaveLabelChanges("Decca", "  " + newName + " ", "New Co"), LabelSave::Saved);
        EXPECT_EQ(recordingRowsUnder(newName), 3 * kRowsPerRecording);
        EXPECT_EQ(recordingRowsUnder("Decca"), 0);
        EXPECT_EQ(recordingRowsUnder("Emi"), kRowsPerRecording);
        EXPECT_EQ(recordingRowsUnder("Philips"), kRowsPerRecording);
        EXPECT_EQ(exactly("Labels", "LabelName", newName), 1);
        EXPECT_EQ(exactly("Labels", "RecordCo", "New Co"), 1);
        EXPECT_TRUE(NamesForFill(LabelNames).contains(newName));
        EXPECT_FALSE(NamesForFill(LabelNames).contains("Decca"));
        // Put it back for the next case.
        ASSERT_EQ(SaveLabelChanges(newName, "Decca", "Decca Records"), LabelSave::Saved);
        EXPECT_EQ(recordingRowsUnder("Decca"), 3 * kRowsPerRecording);
    }
}

// A spelling corrected in letter case or accents alone is a rename carried into every
// recording table (it used to save nothing of the label, or the record company alone), with
// no duplicate refusal against the label itself; the name list follows. Blanks around the
// unchanged name are still no change.
TEST_F(LabelCascadeTest, ASpellingCorrectedInCaseOrAccentsIsARename) {
    const QStringList before = everything();
    EXPECT_EQ(SaveLabelChanges("Decca", " Decca ", "decca records"), LabelSave::NoChanges);
    EXPECT_EQ(everything(), before);

    for (const char* spelling : {"DECCA", "Deccá", "Decca"}) {
        SCOPED_TRACE(spelling);
        const QString saved = LabelNames.filter("decc", Qt::CaseInsensitive).value(0);
        ASSERT_EQ(SaveLabelChanges(saved, spelling, "Decca Records"), LabelSave::Saved);
        EXPECT_EQ(exactly("Labels", "LabelName", spelling), 1);
        EXPECT_EQ(recordingRowsUnder(spelling), 3 * kRowsPerRecording);
        EXPECT_EQ(NamesForFill(LabelNames).filter("decc", Qt::CaseInsensitive),
                  QStringList{spelling});
    }
    EXPECT_EQ(everything(), before);
}

// A null record company never counts as unchanged, so the first company typed saves.
TEST_F(LabelCascadeTest, NullRecordCompanyIsAlwaysAChange) {
    db.execute("UPDATE Labels SET RecordCo = NULL WHERE LabelName = 'Philips'");
    EXPECT_EQ(SaveLabelChanges("Philips", "Philips", ""), LabelSave::Saved);
    EXPECT_EQ(exactly("Labels", "RecordCo", ""), 1);
}

// A rename onto another label is a duplicate, whether the Labels row or a recording key is
// the first to collide, and changes nothing.
TEST_F(LabelCascadeTest, RenameOntoExistingLabelChangesNothing) {
    addRecording(QStringLiteral("Philips"), QStringLiteral("D2")); // collides with Decca D2
    const QStringList before = everything();
    const NameCache names = LabelNames;
    for (const QString& target : {QStringLiteral("emi"), QStringLiteral("PHILIPS")}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(SaveLabelChanges("Decca", target, "x"), LabelSave::Duplicate);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(LabelNames, names);
        EXPECT_FALSE(g_db.inTransaction());
    }
}

TEST_F(LabelCascadeTest, AddLabelTrimsAndRefusesBlankAndDuplicate) {
    EXPECT_EQ(AddLabel("", "Co"), LabelSave::Blank);
    EXPECT_EQ(AddLabel(" Argo  ", " Argo Co "), LabelSave::Saved);
    EXPECT_EQ(exactly("Labels", "LabelName", "Argo"), 1);
    EXPECT_EQ(exactly("Labels", "RecordCo", "Argo Co"), 1);
    EXPECT_EQ(LabelNames.back(), "Argo");
    EXPECT_EQ(AddLabel("ARGO", ""), LabelSave::Duplicate);
    // Blanks only pass the blank test; the database refuses the empty key.
    EXPECT_THROW(AddLabel("   ", ""), vdb::Error);
    EXPECT_EQ(dump("Labels").size(), 4);
}

// Deleting a label takes its recordings with all their child rows and lowers the count.
TEST_F(LabelCascadeTest, DeleteRemovesRecordingsAndLowersCount) {
    ASSERT_EQ(RecordingCount, 5);
    EXPECT_EQ(CountLabelRecordings("decca"), 3);
    const TableStamp before = TableChangeStamps.Labels;
    EXPECT_EQ(DeleteLabel("decca"), 3);
    EXPECT_EQ(RecordingCount, 2);
    EXPECT_EQ(recordingRowsUnder("Decca"), 0);
    EXPECT_EQ(recordingRowsUnder("Emi"), kRowsPerRecording);
    EXPECT_EQ(recordingRowsUnder("Philips"), kRowsPerRecording);
    EXPECT_EQ(exactly("Labels", "LabelName", "Decca"), 0);
    EXPECT_FALSE(NamesForFill(LabelNames).contains("Decca"));
    EXPECT_TRUE(TableChangeStamps.Labels > before);

    addLabel("Argo");
    EXPECT_EQ(CountLabelRecordings("Argo"), 0);
    EXPECT_EQ(DeleteLabel("Argo"), 0);
    EXPECT_EQ(RecordingCount, 2);
    EXPECT_THROW(DeleteLabel("Argo"), vdb::Error); // gone: nothing else is touched
}

// A failure at any write of either cascade leaves the catalogue, the name cache and the
// recording count as they were.
TEST_F(LabelCascadeTest, FailureMidCascadeLeavesEverythingAsItWas) {
    const QStringList before = everything();
    const NameCache names = LabelNames;
    // The Labels row and one statement per recording table: a failure is tried at each.
    const int totalWrites = 7;
    for (int n = 1; n <= totalWrites; ++n) {
        SCOPED_TRACE(n);
        vdb::failNthWrite(n, vdb::ErrEngine);
        EXPECT_THROW(SaveLabelChanges("Decca", "Argo", "x"), vdb::Error);
        vdb::failNthWrite(n, vdb::ErrEngine);
        EXPECT_THROW(DeleteLabel("Decca"), vdb::Error);
        vdb::clearInjectedFaults();
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(LabelNames, names);
        EXPECT_EQ(RecordingCount, 5);
        EXPECT_FALSE(g_db.inTransaction());
    }
}

TEST_F(LabelCascadeTest, DeleteQuestionText) {
    EXPECT_EQ(LabelDeleteQuestion("Decca", 3),
              "Label 'Decca' has 3 Recordings that will be deleted. \n\nContinue with Delete?");
}

// ---- the window ---------------------------------------------------------------------

namespace {

class LabelsWindowTest : public LabelCascadeTest {
protected:
    void SetUp() override {
        LabelCascadeTest::SetUp();
        if (HasFatalFailure())
            return;
        form = new frmLabels;
        form->show();
        form->load();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override {
        if (form && !form->isUnloaded()) {
            form->SetLabelIdleState();
            form->unload();
        }
        delete form;
        LabelCascadeTest::TearDown();
    }
    int gridRowOf(const QString& label) {
        for (int r = 0; r < form->grdLabelRecCo->rows(); ++r)
            if (form->grdLabelRecCo->cellText(r, 0) == label)
                return r;
        return -1;
    }
    void typeInto(QWidget* box, const QString& text) { QTest::keyClicks(box, text); }

    frmLabels* form = nullptr;
};

} // namespace

// Three selected rows enable Delete but not Edit; Delete takes only the current row's label.
TEST_F(LabelsWindowTest, SelectionDrivesButtonsAndDeleteTakesCurrentRow) {
    ui::DataGrid* grid = form->grdLabelRecCo;
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_FALSE(form->btnEdit->isEnabled());
    grid->setRow(gridRowOf("Decca"));
    grid->selectRow(gridRowOf("Emi"));
    grid->selectRow(gridRowOf("Decca"));
    grid->selectRow(gridRowOf("Philips"));
    grid->setRow(gridRowOf("Decca"));
    ASSERT_EQ(grid->selCount(), 3);
    EXPECT_FALSE(form->btnEdit->isEnabled());
    EXPECT_TRUE(form->btnDelete->isEnabled());

    shell.expectExact("Label 'Decca' has 3 Recordings that will be deleted. \n\nContinue with "
                      "Delete?",
                      vbYes);
    QTest::mouseClick(form->btnDelete, Qt::LeftButton);
    EXPECT_EQ(shell.lastBox().title, "Careful!");
    EXPECT_EQ(g_iAnswer, vbYes);
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(exactly("Labels", "LabelName", "Emi"), 1);
    EXPECT_EQ(exactly("Labels", "LabelName", "Philips"), 1);
    EXPECT_EQ(RecordingCount, 2);
    EXPECT_EQ(form->editorState(), EditorState::Browse);
    EXPECT_FALSE(form->btnDelete->isEnabled());
}

TEST_F(LabelsWindowTest, NoToDeleteChangesNothing) {
    const QStringList before = everything();
    form->grdLabelRecCo->setRow(gridRowOf("Emi"));
    form->grdLabelRecCo->selectRow(gridRowOf("Emi"));
    shell.expect("Label 'Emi' has 1 Recordings", vbNo);
    QTest::keyClick(form->grdLabelRecCo, Qt::Key_Delete);
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(form->btnEdit->isEnabled());
    EXPECT_FALSE(form->btnDelete->isEnabled());
}

// Double-click edits the current row; Save renames through the cascade and says so.
TEST_F(LabelsWindowTest, DoubleClickEditsAndSaveRenames) {
    ui::DataGrid* grid = form->grdLabelRecCo;
    grid->setRow(gridRowOf("Decca"));
    emit grid->dblClick();
    EXPECT_EQ(form->editorState(), EditorState::Edit);
    EXPECT_EQ(form->txtLabel->text(), "Decca");
    EXPECT_EQ(form->txtRecordCo->text(), "Decca Records");
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_TRUE(form->btnSave->isDefaultButton());
    form->txtLabel->selectAllText();
    typeInto(form->txtLabel, "Argo");
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "Changes saved");
    EXPECT_EQ(form->editorState(), EditorState::Browse);
    EXPECT_EQ(recordingRowsUnder("Argo"), 3 * kRowsPerRecording);
    EXPECT_GE(gridRowOf("Argo"), 0);

    // A spelling corrected in case alone is saved and carried too.
    grid->setRow(gridRowOf("Emi"));
    emit grid->dblClick();
    form->txtLabel->selectAllText();
    typeInto(form->txtLabel, "EMI");
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "Changes saved");
    EXPECT_EQ(form->editorState(), EditorState::Browse);
    EXPECT_EQ(recordingRowsUnder("EMI"), kRowsPerRecording);
    EXPECT_GE(gridRowOf("EMI"), 0);

    // Unchanged but for blanks: nothing to save, the edit stays open.
    grid->setRow(gridRowOf("EMI"));
    emit grid->dblClick();
    form->txtLabel->selectAllText();
    typeInto(form->txtLabel, "EMI ");
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "No changes to save");
    EXPECT_EQ(form->editorState(), EditorState::Edit);
}

TEST_F(LabelsWindowTest, DuplicateOnAddKeepsTheNewState) {
    QTest::mouseClick(form->btnNew, Qt::LeftButton);
    EXPECT_EQ(form->Frame3D2->caption(), "New Label / Record company");
    typeInto(form->txtLabel, "decca");
    shell.expectExact("Duplicate Label Name: Save not allowed. \nChange Label Name or cancel.");
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.lastBox().icon, vbCritical);
    EXPECT_EQ(shell.lastBox().title, "Error!");
    EXPECT_EQ(form->editorState(), EditorState::New);
    EXPECT_EQ(form->txtLabel->text(), "decca");
    // Enter still answers Save once the duplicate is put right.
    EXPECT_TRUE(form->btnSave->isDefaultButton());
    form->txtLabel->setFocus();
    form->txtLabel->selectAllText();
    typeInto(form->txtLabel, "Argo");
    QTest::keyClick(form->txtLabel, Qt::Key_Return);
    EXPECT_EQ(shell.statusText(), "Label Saved");
    EXPECT_EQ(exactly("Labels", "LabelName", "Argo"), 1);
}

// Keys in the boxes: refused characters, the column's size, Esc cancelling the edit.
TEST_F(LabelsWindowTest, TextEntryRules) {
    QTest::mouseClick(form->btnNew, Qt::LeftButton);
    typeInto(form->txtLabel, "A|B\"C\\D");
    EXPECT_EQ(form->txtLabel->text(), "ABCD");
    EXPECT_EQ(shell.statusHistory().filter("Invalid character").size(), 3);

    const int size = g_tblLabels.fieldSize("LabelName");
    form->txtLabel->setText(QString(size, u'x'));
    form->txtLabel->setSelStart(size);
    const int beeps = shell.beeps();
    typeInto(form->txtLabel, "y");
    EXPECT_EQ(form->txtLabel->text().size(), size);
    EXPECT_EQ(shell.beeps(), beeps + 1);
    form->txtLabel->setSelStart(0);
    form->txtLabel->setSelLength(1);
    typeInto(form->txtLabel, "z"); // over a selection of the same length: accepted
    EXPECT_TRUE(form->txtLabel->text().startsWith(u'z'));

    QTest::keyClick(form->txtRecordCo, Qt::Key_Escape);
    EXPECT_EQ(shell.statusText(), "Changes cancelled");
    EXPECT_EQ(form->editorState(), EditorState::Browse);
    EXPECT_TRUE(form->txtLabel->text().isEmpty());
}

// Pastes meet the same rules as typing, judged whole: a 200-character label once reached
// the save as an engine error after which all typing was lost.
TEST_F(LabelsWindowTest, PastesFollowTheEntryRules) {
    QTest::mouseClick(form->btnNew, Qt::LeftButton);
    auto label = [this] { return form->txtLabel->text(); };
    auto company = [this] { return form->txtRecordCo->text(); };
    vtest::CheckPastes(
        shell,
        {{form->txtLabel, label, QString(200, u'x'), false, ""},
         {form->txtLabel, label, QStringLiteral("Arg|o"), false, "Invalid character"},
         {form->txtLabel, label, QStringLiteral("Ar\x07go"), false, ""},
         {form->txtRecordCo, company, QStringLiteral("Decca \"Argo\""), false, "Invalid character"},
         {form->txtLabel, label, QStringLiteral("Argo"), true, ""},
         {form->txtRecordCo, company, QStringLiteral("Decca Records"), true, ""}});
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "Label Saved");
    EXPECT_EQ(exactly("Labels", "LabelName", "Argo"), 1);
}

// Yes to the close question with a blank label: the blank message, and the window stays
// open with what was typed rather than losing it.
TEST_F(LabelsWindowTest, CloseQuestionAndFailedSaveKeepsWindow) {
    QTest::mouseClick(form->btnNew, Qt::LeftButton);
    typeInto(form->txtRecordCo, "Some Co");
    shell.expectExact("Do you want to save changes to current record?", vbYes)
        .expectExact("Label cannot be blank!");
    EXPECT_FALSE(form->unload());
    EXPECT_EQ(form->txtRecordCo->text(), "Some Co");

    g_iExiting = -1;
    shell.expect("Do you want to save changes", vbCancel);
    EXPECT_FALSE(form->unload());
    EXPECT_EQ(g_iExitRefused, -1);
    g_iExiting = 0;

    shell.expect("Do you want to save changes", vbNo);
    EXPECT_TRUE(form->unload());
    EXPECT_EQ(WindowList[form->tag().toInt()].Closed, -1);
}

// Another window's change of Labels refills the grid on activation.
TEST_F(LabelsWindowTest, ActivationRefillsAfterAnotherWindowsChange) {
    EXPECT_EQ(AddLabel("Argo", ""), LabelSave::Saved); // as the add-label dialog would
    EXPECT_EQ(gridRowOf("Argo"), -1);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form, &activate);
    EXPECT_GE(gridRowOf("Argo"), 0);
}
