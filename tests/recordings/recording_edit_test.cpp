// Entering and changing recordings in both recording windows on a real catalogue: New, Edit,
// Cancel, both Saves with a changed key carried into the child rows, the save question
// before a recording is left, and the notes edited on the Notes tab.
#include "recording_windows_catalogue.h"
#include "reference/LabelCascades.h"
#include "support/RecordingPrinter.h"

namespace {

using namespace recording_windows_test;

class RecordingEdit : public RecordingWindows {
protected:
    static int state(TestCenter* f) { return f->recordingTabState(); }
    frmTabRecSingle* openSingle(const QString& label, const QString& id) {
        frmTabRecSingle* w = OpenRecordingWindow(label, id);
        EXPECT_NE(w, nullptr);
        if (w) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    static void retype(QWidget* box, const QString& text) {
        box->setFocus();
        if (auto* t = qobject_cast<ui::TextBox*>(box))
            t->selectAllText();
        if (auto* c = qobject_cast<ui::ComboBox*>(box)) {
            c->setSelStart(0);
            c->setSelLength(int(c->text().size()));
        }
        QTest::keyClicks(box, text);
    }
    // Types at the end of the box's text (its focus selects the whole text).
    static void appendTo(ui::TextBox* box, const QString& text) {
        box->setFocus();
        box->setSelStart(int(box->text().size()));
        QTest::keyClicks(box, text);
    }
    QStringList recordingIDs(const char* table) {
        return query(
            QStringLiteral("SELECT DISTINCT ID FROM \"%1\" ORDER BY ID").arg(QLatin1String(table)));
    }
};

// Which of the Recording tab's buttons each state leaves on: a recording shown, its edit,
// Cancel back to browsing it, New, and Cancel back to it again.
TEST_F(RecordingEdit, EachStateSwitchesTheRecordingTabsButtons) {
    TestCenter* f = centerShowing(kDG, kFull);
    struct Step {
        const char* name;
        QAbstractButton* click;
        int state;
        bool New, Edit, Save, Cancel, Delete, Print, arrows;
    };
    const Step steps[] = {
        {"shown", nullptr, 0, true, true, false, false, true, true, true},
        {"edit", f->btnEdit, 1, false, false, true, true, false, true, false},
        {"edit cancelled", f->btnCancel, 0, true, true, false, false, true, true, true},
        {"new", f->btnNew, 2, false, false, true, true, false, true, false},
        {"new cancelled", f->btnCancel, 0, true, true, false, false, true, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.click)
            s.click->click();
        EXPECT_EQ(state(f), s.state);
        EXPECT_EQ(f->btnNew->isEnabled(), s.New);
        EXPECT_EQ(f->btnEdit->isEnabled(), s.Edit);
        EXPECT_EQ(f->btnSave->isEnabled(), s.Save);
        EXPECT_EQ(f->btnCancel->isEnabled(), s.Cancel);
        EXPECT_EQ(f->btnDelete->isEnabled(), s.Delete);
        EXPECT_EQ(f->btnPrint->isEnabled(), s.Print);
        EXPECT_EQ(f->btnFirst->isEnabled(), s.arrows);
        EXPECT_TRUE(f->btnClose->isEnabled());
    }
    EXPECT_EQ(f->storedID(), kFull);
    EXPECT_TRUE(shell.boxes().isEmpty());
}

// New starts from the defaults with only Save, Cancel and Print on; saving it adds the row,
// lists its ID, claims its entry and counts it; a second recording under an existing key
// is refused and stays new.
TEST_F(RecordingEdit, CenterNewRecording) {
    TestCenter* f = centerShowing(kDG, kBare);
    f->btnNew->click();
    EXPECT_TRUE(shell.boxes().isEmpty()); // nothing was pending
    EXPECT_EQ(state(f), 2);
    EXPECT_EQ(f->cmbLabels->text(), kDG);
    EXPECT_EQ(f->cmbIDs->text(), QString());
    EXPECT_EQ(f->txtNumUnits->text(), QStringLiteral("1"));
    EXPECT_EQ(f->cmbOwned->text(), QStringLiteral("Yes"));
    EXPECT_EQ(f->cmbReissue->text(), QStringLiteral("No"));
    EXPECT_EQ(f->txtTime->text(), QStringLiteral("000:00"));
    EXPECT_EQ(f->txtTime->mask(), QStringLiteral("###\\:##"));
    EXPECT_EQ(f->txtPaid->text(), QStringLiteral("0000.00"));
    EXPECT_EQ(f->txtTitle->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), f->cmbLabels);
    EXPECT_EQ(f->tabRecordings->tab(), 0);
    for (QWidget* on : std::initializer_list<QWidget*>{f->btnSave, f->btnCancel})
        EXPECT_TRUE(on->isEnabled()) << qPrintable(on->objectName());
    EXPECT_TRUE(f->RecordingTabFlags.Print);
    for (QWidget* off : std::initializer_list<QWidget*>{f->btnNew, f->btnEdit, f->btnDelete,
                                                        f->btnFirst, f->btnNext})
        EXPECT_FALSE(off->isEnabled()) << qPrintable(off->objectName());
    EXPECT_FALSE(f->NoteTabFlags.New);
    EXPECT_EQ(gridRows(f).size(), 0);
    EXPECT_FALSE(IsRecordingOpen(kDG, kBare)); // New gave the shown recording's entry back

    typeInto(f->cmbIDs, QStringLiteral("DG 400"));
    typeInto(f->txtTitle, QStringLiteral("  Fresh  "));
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Recordings changes saved"));
    EXPECT_EQ(state(f), 0);
    EXPECT_EQ(RecordingCount, 5);
    EXPECT_GE(f->cmbIDs->findText(QStringLiteral("DG 400")), 0);
    EXPECT_EQ(f->caption(), QStringLiteral("DG DG 400"));
    EXPECT_EQ(f->storedID(), QStringLiteral("DG 400"));
    EXPECT_TRUE(IsRecordingOpen(kDG, QStringLiteral("DG 400")));
    EXPECT_EQ(query(QStringLiteral("SELECT Title, NumUnits, TotalTime, Price, \"Owned?\", "
                                   "\"Reissue?\", RateSound, Year IS NULL FROM Recordings "
                                   "WHERE ID = 'DG 400'")),
              QStringList{QStringLiteral("Fresh,1,0,0,Y,N,0,1")});
    EXPECT_EQ(f->txtTime->text(), QString()); // browse form

    f->btnNew->click();
    typeInto(f->cmbIDs, kFull);
    shell.expect(QStringLiteral("Duplicate key for recording: Save not allowed. "));
    f->btnSave->click();
    EXPECT_EQ(RecordingCount, 5);
    EXPECT_EQ(state(f), 2);
    EXPECT_EQ(QApplication::focusWidget(), f->txtTitle);
}

// Edit gives the time and amount their edit texts and the shown note its edit state; Save
// with nothing changed says so; Cancel shows the stored recording again.
TEST_F(RecordingEdit, CenterEditSaveUnchangedAndCancel) {
    TestCenter* f = centerShowing(kDG, kFull);
    EXPECT_EQ(f->txtTime->text(), QStringLiteral("62:05"));
    f->btnEdit->click();
    EXPECT_EQ(state(f), 1);
    EXPECT_EQ(f->txtTime->text(), QStringLiteral("062:05"));
    EXPECT_EQ(f->txtPaid->text(), QStringLiteral("0012.50"));
    EXPECT_EQ(f->txtPaid->mask(), QStringLiteral("####\\.##"));
    EXPECT_EQ(QApplication::focusWidget(), f->cmbIDs);
    EXPECT_EQ(f->m_iNoteState, 1); // the shown note can change with the header
    EXPECT_TRUE(f->ArtistTabFlags.Assign);
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("No changes to save"));
    EXPECT_EQ(state(f), 0);
    EXPECT_EQ(f->txtTime->text(), QStringLiteral("62:05"));
    EXPECT_TRUE(f->btnEdit->isEnabled());
    EXPECT_FALSE(f->btnSave->isEnabled());

    f->btnEdit->click();
    retype(f->txtTitle, QStringLiteral("Changed"));
    f->btnCancel->click();
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("Brahms and Bach"));
    // The note that was editable with the header shows again whole, title and text.
    EXPECT_EQ(f->m_iNoteState, 0);
    EXPECT_EQ(f->cmbNotesTitles->text(), QStringLiteral("Booklet"));
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Booklet text"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("All changes cancelled"));
    EXPECT_EQ(state(f), 0);
    EXPECT_EQ(column(QStringLiteral("Recordings"), QStringLiteral("Title"))
                  .count(QStringLiteral("Changed")),
              0);
}

// Edit of a recording with artists but no selections lets the artists be reordered, not
// assigned; New with a note pending asks first, and Cancel there changes nothing.
TEST_F(RecordingEdit, EditFlagsAndNewCancelledAtItsQuestion) {
    TestCenter* f = centerShowing(kDG, kThird);
    f->btnEdit->click();
    EXPECT_TRUE(f->ArtistTabFlags.Reorder);
    EXPECT_FALSE(f->ArtistTabFlags.Assign);
    f->btnCancel->click();

    f->tabRecordings->setTab(3);
    f->btnNotesEdit->click();
    appendTo(f->txtNotes, QStringLiteral(" more"));
    f->tabRecordings->setTab(0);
    shell.expect(QStringLiteral("Do you want to save changes to DG DG 300?"), vbCancel);
    f->btnNew->click();
    EXPECT_EQ(state(f), 0);
    EXPECT_EQ(f->storedID(), kThird);
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("Third"));
    EXPECT_EQ(f->noteState(), 1);
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Only text more"));
    EXPECT_EQ(f->tabRecordings->tab(), 3); // the note's question puts the note in front
    f->btnNotesCancel->click();
}

// A header the save refuses keeps the window in its state, the box named in front.
TEST_F(RecordingEdit, CenterSaveRefusesAPartlyTypedMedium) {
    TestCenter* f = centerShowing(kDG, kFull);
    f->btnEdit->click();
    f->cmbMedia->setText(QStringLiteral("C"));
    f->tabRecordings->setTab(3);
    f->btnNotesClose->setFocus();
    f->tabRecordings->setTab(0);
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Media not valid"));
    EXPECT_EQ(QApplication::focusWidget(), f->cmbMedia);
    EXPECT_EQ(state(f), 1);
    EXPECT_TRUE(f->saveFailed());
}

// Cancel after New goes back to the recording shown before; when a single window has opened
// it meanwhile, the Control Center says so and browses the label with no recording, so Edit
// and Save can never write the New defaults over that recording.
TEST_F(RecordingEdit, CancelAfterNewWhenTheRecordingWasOpenedElsewhere) {
    TestCenter* f = centerShowing(kDG, kBare);
    f->btnNew->click();
    f->btnCancel->click();
    EXPECT_EQ(f->storedID(), kBare);
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("Bare"));

    f->btnNew->click();
    frmTabRecSingle* w = openSingle(kDG, kBare);
    ASSERT_NE(w, nullptr);
    f->activateWindow();
    shell.expect(QStringLiteral("Selected Recording is open in another form."));
    f->btnCancel->click();
    EXPECT_EQ(f->cmbIDs->text(), QString());
    EXPECT_EQ(f->storedID(), QString());
    EXPECT_EQ(f->cmbLabels->text(), kDG);
    EXPECT_EQ(f->txtTitle->text(), QString());
    EXPECT_EQ(state(f), 0);
    EXPECT_FALSE(f->RecordingTabFlags.Edit);
    EXPECT_FALSE(f->RecordingTabFlags.Delete);
    EXPECT_FALSE(f->RecordingTabFlags.Print);
    EXPECT_FALSE(f->btnEdit->isEnabled());
    EXPECT_TRUE(IsRecordingOpen(kDG, kBare)); // the single window's entry stays its own
    EXPECT_EQ(openEntries(), 1);
}

// A key changed through the save question moves the child rows, the ID list and the
// window's entry to the new key; the close after it gives that entry back.
TEST_F(RecordingEdit, RekeyThroughTheSaveQuestion) {
    TestCenter* f = centerShowing(kDG, kFull);
    f->btnEdit->click();
    retype(f->cmbIDs, QStringLiteral("DG 101"));
    shell.expect(QStringLiteral("Do you want to save changes to DG DG 101?"), vbYes);
    EXPECT_TRUE(f->QuerySaveChanges());
    EXPECT_LT(f->cmbIDs->findText(kFull), 0);
    EXPECT_GE(f->cmbIDs->findText(QStringLiteral("DG 101")), 0);
    EXPECT_EQ(f->storedID(), QStringLiteral("DG 101"));
    EXPECT_TRUE(IsRecordingOpen(kDG, QStringLiteral("DG 101")));
    EXPECT_EQ(openEntries(), 1);
    for (const char* table : {"RecordingSelections", "RecordingMvtTimes", "RecordingArtists",
                              "RecordingArtistSelections", "RecordingNotes"})
        EXPECT_FALSE(recordingIDs(table).contains(kFull)) << table;
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM RecordingNotes WHERE ID = 'DG 101'")),
              QStringList{QStringLiteral("2")});

    retype(f->cmbIDs, QStringLiteral("DG 102"));
    shell.expect(QStringLiteral("Do you want to save changes to DG DG 102?"), vbYes);
    EXPECT_TRUE(f->unload());
    EXPECT_EQ(openEntries(), 0);
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM RecordingArtists WHERE ID = 'DG 102'")),
              QStringList{QStringLiteral("2")});
}

// After a Save that moved the recording, the tabs read their rows under the new key, so the
// next refresh of the grid still finds the recording's artists.
TEST_F(RecordingEdit, TabsFollowARekeyedRecording) {
    TestCenter* f = centerShowing(kDG, kFull);
    f->btnEdit->click();
    retype(f->cmbIDs, QStringLiteral("DG 150"));
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Recordings changes saved"));
    EXPECT_EQ(f->storedID(), QStringLiteral("DG 150"));
    EXPECT_EQ(f->txtNotesID->text(), QStringLiteral("DG 150"));
    EXPECT_TRUE(IsRecordingOpen(kDG, QStringLiteral("DG 150")));
    EXPECT_FALSE(IsRecordingOpen(kDG, kFull));
    TableChangeStamps.Artists = StampNow();
    f->RefreshChangedLists();
    EXPECT_EQ(gridRows(f).size(), 2);
    EXPECT_EQ(f->cmbNotesTitles->count(), 2);
    EXPECT_GT(f->worksOutline().count(), 1);
}

// An ID corrected in letter case alone is saved and carried into every child row, and the ID
// list shows the new spelling; a listed label typed in another case is saved as the Labels
// row spells it, so the recording's rows never disagree with the label they name.
TEST_F(RecordingEdit, ASpellingCorrectedInCaseAloneIsSavedEverywhere) {
    TestCenter* f = centerShowing(kDG, kFull);
    f->btnEdit->click();
    f->cmbLabels->setText(QStringLiteral("dg"));
    f->cmbIDs->setText(QStringLiteral("dg 100")); // typing completes to the listed ID
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Recordings changes saved"));
    EXPECT_EQ(f->cmbLabels->text(), kDG);
    EXPECT_EQ(f->storedID(), QStringLiteral("dg 100"));
    for (const char* table :
         {"Recordings", "RecordingSelections", "RecordingArtists", "RecordingNotes"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(exactly(QLatin1String(table), QStringLiteral("ID"), QStringLiteral("dg 100")),
                  query(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE ID = 'DG 100'")
                            .arg(QLatin1String(table)))
                      .value(0)
                      .toInt());
        EXPECT_EQ(exactly(QLatin1String(table), QStringLiteral("Label"), QStringLiteral("dg")), 0);
    }
    EXPECT_GE(
        f->cmbIDs->findText(QStringLiteral("dg 100"), Qt::MatchExactly | Qt::MatchCaseSensitive),
        0);
    EXPECT_LT(
        f->cmbIDs->findText(QStringLiteral("DG 100"), Qt::MatchExactly | Qt::MatchCaseSensitive),
        0);
    EXPECT_TRUE(IsRecordingOpen(kDG, QStringLiteral("dg 100")));
}

// A label typed over and saved with the access key, without leaving its box, is still
// offered for adding; No stops the save.
TEST_F(RecordingEdit, AccessKeySaveOffersToAddTheLabel) {
    TestCenter* f = centerShowing(kDG, kBare);
    f->btnEdit->click();
    retype(f->cmbLabels, QStringLiteral("Decca"));
    shell.expect(QStringLiteral("No matching Label. Add Decca to Labels Table?"), vbNo);
    QTest::keyClick(f->cmbLabels, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(300); // an access key presses its button with a short animation
    EXPECT_EQ(shell.statusText(), QStringLiteral("Invalid Label Name"));
    EXPECT_EQ(state(f), 1);
    EXPECT_EQ(query(QStringLiteral("SELECT Label FROM Recordings WHERE ID = 'DG 200'")),
              QStringList{kDG});
}

// Cancel on the question keeps the window and stops an exit; a recording whose row is gone
// has nothing to save, so its window closes and the exit goes on.
TEST_F(RecordingEdit, SaveQuestionDuringAnExit) {
    TestCenter* f = centerShowing(kDG, kFull);
    f->btnEdit->click();
    retype(f->txtTitle, QStringLiteral("Changed"));
    shell.expect(QStringLiteral("Do you want to save changes to DG DG 100?"), vbCancel);
    g_iExiting = -1;
    EXPECT_FALSE(f->unload());
    EXPECT_EQ(g_iExitRefused, -1);
    g_iExitRefused = 0;
    EXPECT_EQ(state(f), 1);

    frmTabRecSingle* w = openSingle(kDG, kThird);
    ASSERT_NE(w, nullptr);
    retype(w->txtTitle, QStringLiteral("Renamed elsewhere"));
    // The labels editor renames the label with every recording under it.
    EXPECT_EQ(SaveLabelChanges(kDG, QStringLiteral("DGG"), QStringLiteral("Co")), LabelSave::Saved);
    w->RefreshChangedLists(); // its activation
    QApplication::processEvents();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Recording not found"));
    EXPECT_FALSE(IsRecordingOpen(kDG, kThird));
    EXPECT_EQ(g_iExitRefused, 0);
    g_iExiting = 0;
}

// The single window saves a changed ID with a note being added under the new key, tells
// the Control Center listing its label, and moves its entry.
TEST_F(RecordingEdit, SingleWindowRekeysWithANewNote) {
    TestCenter* f = openCenter();
    pickLabel(f, kDG);
    frmTabRecSingle* w = openSingle(kDG, kBare);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->btnSave->isEnabled());
    w->tabRecordings->setTab(3);
    w->btnNotesNew->click();
    typeInto(w->cmbNotesTitles, QStringLiteral("Fresh"));
    typeInto(w->txtNotes, QStringLiteral("Fresh text"));
    w->tabRecordings->setTab(0);
    retype(w->txtID, QStringLiteral("DG 201"));
    retype(w->txtTitle, QStringLiteral("Bare, renamed"));
    w->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Recordings changes saved"));
    EXPECT_EQ(w->storedID(), QStringLiteral("DG 201"));
    EXPECT_EQ(w->caption(), QStringLiteral("DG DG 201"));
    EXPECT_EQ(query(QStringLiteral("SELECT ID, Notes FROM RecordingNotes WHERE Title = 'Fresh'")),
              QStringList{QStringLiteral("DG 201,Fresh text")});
    EXPECT_TRUE(IsRecordingOpen(kDG, QStringLiteral("DG 201")));
    EXPECT_FALSE(IsRecordingOpen(kDG, kBare));
    EXPECT_EQ(w->noteState(), 0);

    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    f->RefreshChangedLists();
    EXPECT_GE(f->cmbIDs->findText(QStringLiteral("DG 201")), 0);
    EXPECT_LT(f->cmbIDs->findText(kBare), 0);
    EXPECT_TRUE(w->unload());
    EXPECT_FALSE(IsRecordingOpen(kDG, QStringLiteral("DG 201")));
}

// The single window refuses an ID another recording of its label has: nothing is written,
// and its way out is Cancel.
TEST_F(RecordingEdit, SingleWindowDuplicateID) {
    frmTabRecSingle* w = openSingle(kDG, kBare);
    ASSERT_NE(w, nullptr);
    retype(w->txtID, kThird);
    shell.expect(QStringLiteral("Duplicate key for recording: Save not allowed. "));
    w->btnSave->click();
    EXPECT_EQ(shell.lastBox().text,
              QStringLiteral("Duplicate key for recording: Save not "
                             "allowed. \nChange Label and/or ID or cancel. "));
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_TRUE(w->btnCancel->isEnabled());
    EXPECT_EQ(w->storedID(), kBare);
    EXPECT_EQ(query(QStringLiteral("SELECT Title FROM Recordings WHERE ID = 'DG 300'")),
              QStringList{QStringLiteral("Third")});
    w->btnCancel->click();
    EXPECT_EQ(w->txtID->text(), kBare);
    EXPECT_TRUE(w->btnSave->isEnabled());
}

// The single window's Save with the header unchanged saves a note being edited, and says
// when there is nothing to save; with nothing pending at all it says nothing.
TEST_F(RecordingEdit, SingleWindowSavesAnEditedNote) {
    frmTabRecSingle* w = openSingle(kDG, kThird);
    ASSERT_NE(w, nullptr);
    w->btnSave->click();
    EXPECT_EQ(shell.statusText(), QString());
    EXPECT_TRUE(shell.boxes().isEmpty());
    w->tabRecordings->setTab(3);
    w->btnNotesEdit->click();
    w->tabRecordings->setTab(0);
    w->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("No changes to save"));
    w->tabRecordings->setTab(3);
    appendTo(w->txtNotes, QStringLiteral(" more"));
    w->tabRecordings->setTab(0);
    w->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes changes saved"));
    EXPECT_EQ(query(QStringLiteral("SELECT Notes FROM RecordingNotes WHERE Title = 'Only'")),
              QStringList{QStringLiteral("Only text more")});

    // Cancel in the single window shows the stored title again under the edit masks.
    retype(w->txtTitle, QStringLiteral("Other"));
    w->btnCancel->click();
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("Third"));
    EXPECT_EQ(w->txtTime->text(), QStringLiteral("000:00"));
    EXPECT_EQ(w->txtTime->mask(), QStringLiteral("###\\:##"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("All changes cancelled"));
}

// A recording note's title is stored trimmed, as a work note's is: blanks around it used to
// reach the row ("  Letters ") and the list.
TEST_F(RecordingEdit, NoteTitleIsStoredTrimmed) {
    TestCenter* f = centerShowing(kDG, kFull);
    f->tabRecordings->setTab(3);
    f->btnNotesNew->click();
    typeInto(f->cmbNotesTitles, QStringLiteral("  Letters "));
    typeInto(f->txtNotes, QStringLiteral("Two letters"));
    f->btnNotesSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes changes saved"));
    EXPECT_EQ(query(QStringLiteral("SELECT Title FROM RecordingNotes WHERE Notes = 'Two letters'")),
              QStringList{QStringLiteral("Letters")});
    EXPECT_EQ(f->cmbNotesTitles->text(), QStringLiteral("Letters"));
    EXPECT_GE(f->cmbNotesTitles->findText(QStringLiteral("Letters")), 0);
    EXPECT_LT(f->cmbNotesTitles->findText(QStringLiteral("  Letters ")), 0);
    EXPECT_EQ(f->noteState(), 0);
}

// The Notes tab: a note added, a duplicate title refused with the note kept, a retitle, a
// case-only retitle kept in the row, a delete without a question, and the printout.
TEST_F(RecordingEdit, NotesAddRetitleDeleteAndPrint) {
    TestCenter* f = centerShowing(kDG, kFull);
    f->tabRecordings->setTab(3);
    f->btnNotesNew->click();
    EXPECT_EQ(QApplication::focusWidget(), f->cmbNotesTitles);
    typeInto(f->cmbNotesTitles, QStringLiteral("liner"));
    typeInto(f->txtNotes, QStringLiteral("Second liner"));
    shell.expect(QStringLiteral("Duplicate Note Title: Save not allowed. "));
    f->btnNotesSave->click();
    EXPECT_EQ(f->noteState(), 2);
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Second liner"));
    EXPECT_TRUE(f->btnNotesCancel->isEnabled());

    retype(f->cmbNotesTitles, QStringLiteral("Review"));
    f->btnNotesSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes changes saved"));
    EXPECT_EQ(f->cmbNotesTitles->count(), 3);
    EXPECT_EQ(f->noteState(), 0);

    f->btnNotesEdit->click();
    retype(f->cmbNotesTitles, QStringLiteral("Critique"));
    f->btnNotesSave->click();
    EXPECT_EQ(f->cmbNotesTitles->findText(QStringLiteral("Review")), -1);
    EXPECT_GE(f->cmbNotesTitles->findText(QStringLiteral("Critique")), 0);
    EXPECT_EQ(query(QStringLiteral("SELECT Notes FROM RecordingNotes WHERE Title = 'Critique'")),
              QStringList{QStringLiteral("Second liner")});

    f->btnNotesEdit->click();
    f->cmbNotesTitles->setText(QStringLiteral("CRITIQUE")); // typing would complete the entry
    f->btnNotesSave->click();
    EXPECT_EQ(exactly(QStringLiteral("RecordingNotes"), QStringLiteral("Title"),
                      QStringLiteral("CRITIQUE")),
              1);

    {
        RecordingPrinter printer;
        f->btnNotesPrint->click();
        const QStringList printed = printer.texts();
        ASSERT_FALSE(printed.isEmpty());
        EXPECT_EQ(printed.first(), QStringLiteral("DG DG 100 \"Brahms and Bach\""));
        EXPECT_TRUE(printed.contains(QStringLiteral("CRITIQUE")));
        EXPECT_TRUE(printed.contains(QStringLiteral("Second liner")));
        EXPECT_EQ(printer.documentsEnded(), 1);
    }

    f->btnNotesDelete->click();
    EXPECT_TRUE(shell.boxes().size() == 1); // only the duplicate box: no question
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes deleted"));
    EXPECT_EQ(f->cmbNotesTitles->text(), QString());
    EXPECT_EQ(f->txtNotes->text(), QString());
    EXPECT_EQ(f->cmbNotesTitles->count(), 2);
    EXPECT_FALSE(f->btnNotesEdit->isEnabled());
    EXPECT_FALSE(f->btnNotesDelete->isEnabled());
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM RecordingNotes WHERE ID = 'DG 100'")),
              QStringList{QStringLiteral("2")});
}

// A note being edited alone is asked about with the recording's question, and Yes saves it;
// No after a header change discards header and note alike.
TEST_F(RecordingEdit, NoteOnlyQuestionAndNoDiscardsEverything) {
    TestCenter* f = centerShowing(kDG, kThird);
    f->tabRecordings->setTab(3);
    f->btnNotesEdit->click();
    appendTo(f->txtNotes, QStringLiteral(" added"));
    shell.expect(QStringLiteral("Do you want to save changes to DG DG 300?"), vbYes);
    f->tabRecordings->setTab(0);
    f->btnNew->click();
    EXPECT_EQ(query(QStringLiteral("SELECT Notes FROM RecordingNotes WHERE ID = 'DG 300'")),
              QStringList{QStringLiteral("Only text added")});
    f->btnCancel->click();

    f->btnEdit->click();
    retype(f->txtTitle, QStringLiteral("Changed"));
    f->tabRecordings->setTab(3);
    appendTo(f->txtNotes, QStringLiteral(" again"));
    shell.expect(QStringLiteral("Do you want to save changes to DG DG 300?"), vbNo);
    EXPECT_TRUE(f->unload());
    EXPECT_EQ(query(QStringLiteral("SELECT Notes FROM RecordingNotes WHERE ID = 'DG 300'")),
              QStringList{QStringLiteral("Only text added")});
    EXPECT_EQ(query(QStringLiteral("SELECT Title FROM Recordings WHERE ID = 'DG 300'")),
              QStringList{QStringLiteral("Third")});
    EXPECT_EQ(openEntries(), 0);
}

} // namespace
