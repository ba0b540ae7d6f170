// The Recording Control Center on a real catalogue: its flags through load, a chosen label
// and a shown recording; a recording shown whole on the four tabs; the label and ID boxes'
// type-ahead and refusals; the arrows; the open-recording entry it holds; the notes it
// browses; what activation refills.
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <algorithm>

#include "recording_windows_catalogue.h"

namespace {

using namespace recording_windows_test;

// What load, a chosen label and a shown recording leave on; a button whose command is wired
// follows its flag, the later commands stay off.
TEST_F(RecordingWindows, CenterFlagsFollowItsSteps) {
    TestCenter* f = openCenter();
    EXPECT_EQ(WindowList[g_iWindowListCount].FormKey, QStringLiteral("frmTabRecording"));
    EXPECT_EQ(f->tag(), QString::number(g_iWindowListCount));
    EXPECT_EQ(f->caption(), QStringLiteral("Recordings"));
    EXPECT_EQ(f->tabRecordings->helpContextId(), 1211);
    struct Expect {
        const char* step;
        bool New, Edit, Delete, arrows;
    };
    auto check = [&](const Expect& e) {
        SCOPED_TRACE(e.step);
        EXPECT_EQ(f->RecordingTabFlags.New, e.New);
        EXPECT_EQ(f->RecordingTabFlags.Edit, e.Edit);
        EXPECT_EQ(f->RecordingTabFlags.Delete, e.Delete);
        EXPECT_EQ(f->btnDelete->isEnabled(), e.Delete);
        EXPECT_EQ(f->btnNew->isEnabled(), e.New);
        EXPECT_EQ(f->btnEdit->isEnabled(), e.Edit);
        EXPECT_EQ(f->btnFirst->isEnabled(), e.arrows);
        EXPECT_TRUE(f->btnClose->isEnabled());
        for (QWidget* later : std::initializer_list<QWidget*>{f->btnSave, f->btnCancel})
            EXPECT_FALSE(later->isEnabled()) << qPrintable(later->objectName());
        EXPECT_EQ(f->btnPrint->isEnabled(), f->RecordingTabFlags.Print);
    };
    check({"load", true, false, false, false});
    pickLabel(f, kDG);
    check({"label", true, false, false, true});
    EXPECT_EQ(f->cmbIDs->count(), 3);
    EXPECT_EQ(g_sListedLabel, kDG);
    f->btnFirst->click();
    check({"shown", true, true, true, true});
    EXPECT_EQ(f->caption(), QStringLiteral("DG DG 100"));
    EXPECT_TRUE(f->SelectionsTabFlag);

    // A tab applies its own flags and turns the others off; odd values change nothing.
    f->tabRecordings->setTab(2);
    EXPECT_FALSE(f->btnDelete->isEnabled());
    EXPECT_TRUE(f->btnArtClose->isEnabled());
    EXPECT_EQ(f->tabRecordings->helpContextId(), 1222);
    EXPECT_EQ(f->btnArtNew->isEnabled(), f->ArtistTabFlags.New);
    EXPECT_EQ(f->btnArtAssign->isEnabled(), f->ArtistTabFlags.Assign);
    EXPECT_EQ(f->btnArtReorder->isEnabled(), f->ArtistTabFlags.Reorder);
    EXPECT_FALSE(f->btnArtEdit->isEnabled()); // no row selected
    f->tabRecordings->setTab(1);
    EXPECT_EQ(f->tabRecordings->helpContextId(), 1242);
    EXPECT_TRUE(f->btnWorkClose->isEnabled());
    f->tabRecordings->setTab(3);
    EXPECT_EQ(f->tabRecordings->helpContextId(), 1235);
    EXPECT_TRUE(f->btnNotesClose->isEnabled());
    f->tabRecordings->setTab(0);
    for (int16_t odd : {1, 2, -2, 255}) {
        f->EnableRecTab(odd);
        f->EnableArtTab(odd);
        EXPECT_TRUE(f->btnDelete->isEnabled());
        EXPECT_TRUE(f->btnClose->isEnabled());
    }
    f->tabRecordings->setCurrentIndex(-1); // no tab: EnableButtons changes nothing
    f->EnableButtons();
    EXPECT_TRUE(f->btnDelete->isEnabled());
    f->EnableRecTab(0);
    EXPECT_FALSE(f->btnClose->isEnabled());
    EXPECT_FALSE(f->btnDelete->isEnabled());
}

// Closing and opening the Control Center again: a new window-list entry, the old one stays
// closed, the recording's entry given back, the members cleared.
TEST_F(RecordingWindows, ReopenedCenterStartsAfresh) {
    TestCenter* f = centerShowing(kDG, kFull);
    const int first = f->tag().toInt();
    EXPECT_TRUE(IsRecordingOpen(kDG, kFull));
    EXPECT_TRUE(f->unload());
    EXPECT_FALSE(IsRecordingOpen(kDG, kFull));
    EXPECT_EQ(WindowList[first].Closed, -1);
    delete f;
    TestCenter* again = openCenter();
    EXPECT_EQ(again->tag().toInt(), first + 1);
    EXPECT_EQ(WindowList[first + 1].Closed, 0);
    EXPECT_EQ(WindowList[first].Closed, -1);
    EXPECT_TRUE(again->storedID().isEmpty());
    EXPECT_TRUE(again->cmbLabels->text().isEmpty());
    EXPECT_EQ(again->caption(), QStringLiteral("Recordings"));
}

// The header, the outline with times and details, the synopsis, the artists with short
// roles and a hidden Seq, and the first note: the whole recording.
TEST_F(RecordingWindows, ShowsTheRecordingOnEveryTab) {
    TestCenter* f = centerShowing(kDG, kFull);
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("Brahms and Bach"));
    EXPECT_EQ(f->cmbMedia->text(), QStringLiteral("CD"));
    EXPECT_EQ(f->txtNumUnits->text(), QStringLiteral("2"));
    EXPECT_EQ(f->txtTime->text(), QStringLiteral("62") + g_sTimeSep + QStringLiteral("05"));
    EXPECT_EQ(f->txtPaid->text(), QStringLiteral("12") + g_sDecimalSep + QStringLiteral("50"));
    EXPECT_EQ(f->cmbOwned->text(), QStringLiteral("Want"));
    EXPECT_EQ(f->cmbSPARS->text(), QStringLiteral("DDD"));
    EXPECT_EQ(f->txtYear->text(), QStringLiteral("1990"));
    EXPECT_EQ(f->cmbReissue->text(), QStringLiteral("No"));
    EXPECT_EQ(f->cmbRateSound->text(), QStringLiteral("Very Good"));
    EXPECT_EQ(f->cmbRatePerf->text(), QStringLiteral("Excellent"));
    for (ui::TextBox* b : {f->txtWorkLabel, f->txtArtLabel, f->txtNotesLabel})
        EXPECT_EQ(b->text(), kDG);
    for (ui::TextBox* b : {f->txtWorkID, f->txtArtID, f->txtNotesID})
        EXPECT_EQ(b->text(), kFull);
    EXPECT_EQ(f->txtNotesTitle->text(), QStringLiteral("Brahms and Bach"));

    const QString sep = g_sTimeSep;
    EXPECT_EQ(
        outlineTexts(f),
        (QStringList{QStringLiteral("1:Brahms"),
                     QStringLiteral("2:Symphony 4, Op. 98 (40") + sep + QStringLiteral("00)"),
                     QStringLiteral("1:1 Allegro non troppo (1") + sep + QStringLiteral("00) "),
                     QStringLiteral("1:2 Andante moderato (2") + sep + QStringLiteral("00) "),
                     QStringLiteral("1:Bach"), QStringLiteral("2:Mass, BWV 232")}));
    EXPECT_EQ(f->outWorks->count(), 6); // shown whole
    EXPECT_EQ(f->selectionCount(), 2);
    f->worksOutline().setListIndex(2); // a movement of the first selection
    f->outWorks->click();
    EXPECT_EQ(f->txtWorkRecLocation->text(), QStringLiteral("Vienna"));
    EXPECT_EQ(f->txtWorkRecYear->text(), QStringLiteral("1988"));
    EXPECT_EQ(f->txtWorkVenue->text(), QStringLiteral("Studio"));
    f->worksOutline().setListIndex(5);
    f->outWorks->click();
    EXPECT_TRUE(f->txtWorkRecYear->text().isEmpty()); // year 0, venue 0
    EXPECT_TRUE(f->txtWorkVenue->text().isEmpty());
    f->worksOutline().setListIndex(4); // a composer row
    f->outWorks->click();
    EXPECT_TRUE(f->txtWorkRecLocation->text().isEmpty());

    EXPECT_EQ(f->txtSynopsis->text(),
              QStringLiteral("ANNA Violin\nBORIS Piano [1] \n\nBRAHMS Symphony 4, Op. 98 [1]; "
                             "J.S. BACH Mass, BWV 232"));

    EXPECT_EQ(gridRows(f), (QStringList{QStringLiteral("Anna,Violin,Solo,0"),
                                        QStringLiteral("Boris,Piano,Mem,1")}));
    EXPECT_TRUE(f->grdArtists->isColumnHidden(3));
    EXPECT_EQ(f->grdArtists->caption(0), QStringLiteral("Artist"));
    EXPECT_EQ(f->grdArtists->caption(2), QStringLiteral("Role"));
    EXPECT_TRUE(f->ArtistTabFlags.New);
    EXPECT_TRUE(f->ArtistTabFlags.Assign);
    EXPECT_TRUE(f->ArtistTabFlags.Reorder);
    EXPECT_FALSE(f->ArtistTabFlags.Edit); // no row selected
    f->grdArtists->selectRow(1);
    emit f->grdArtists->click();
    EXPECT_TRUE(f->ArtistTabFlags.Edit);
    EXPECT_TRUE(f->ArtistTabFlags.Delete);

    EXPECT_EQ(f->cmbNotesTitles->count(), 2);
    EXPECT_EQ(f->cmbNotesTitles->text(), QStringLiteral("Booklet")); // the first in order
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Booklet text"));
    EXPECT_TRUE(f->btnNotesNext->isEnabled());
    EXPECT_TRUE(f->NoteTabFlags.Edit);
    EXPECT_TRUE(f->NoteTabFlags.New);

    // A recording with its header only: nothing on the other tabs.
    pickID(f, kBare);
    EXPECT_EQ(f->grdArtists->rows(), 0);
    EXPECT_EQ(f->worksOutline().count(), 0);
    EXPECT_EQ(f->cmbNotesTitles->count(), 0);
    EXPECT_FALSE(f->btnNotesFirst->isEnabled());
    EXPECT_TRUE(f->txtTime->text().isEmpty());
    EXPECT_TRUE(f->txtPaid->text().isEmpty());
    EXPECT_TRUE(f->txtYear->text().isEmpty());
    EXPECT_TRUE(f->txtNumUnits->text().isEmpty()); // Null
    EXPECT_FALSE(f->ArtistTabFlags.Assign);
    EXPECT_FALSE(f->ArtistTabFlags.Reorder);
    EXPECT_FALSE(f->NoteTabFlags.Edit);
    EXPECT_EQ(f->txtSynopsis->text(), QStringLiteral("\n"));
}

// Browsing, a label or ID no entry begins is refused key by key; the others complete.
TEST_F(RecordingWindows, TypeAheadAndRefusalsWhileBrowsing) {
    TestCenter* f = openCenter();
    const int before = shell.beeps();
    typeInto(f->cmbIDs, QStringLiteral("D")); // no label yet
    EXPECT_TRUE(f->cmbIDs->text().isEmpty());
    EXPECT_EQ(shell.beeps(), before + 1);
    typeInto(f->cmbLabels, QStringLiteral("x"));
    EXPECT_TRUE(f->cmbLabels->text().isEmpty());
    typeInto(f->cmbLabels, QStringLiteral("p"));
    EXPECT_EQ(f->cmbLabels->text(), kPhilips);
    EXPECT_EQ(f->cmbLabels->selText(), QStringLiteral("hilips"));
    QTest::keyClicks(f->cmbLabels, QStringLiteral("|"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Invalid character"));
    f->cmbLabels->setSelStart(0);
    f->cmbLabels->setSelLength(int(f->cmbLabels->text().size()));
    QTest::keyClicks(f->cmbLabels, QStringLiteral("d"));
    EXPECT_EQ(f->cmbLabels->text(), kDG);
    f->cmbIDs->setFocus(); // leaving the changed label lists its IDs
    EXPECT_EQ(f->cmbIDs->count(), 3);
    EXPECT_TRUE(f->btnFirst->isEnabled());
    QTest::keyClicks(f->cmbIDs, QStringLiteral("DG 3"));
    EXPECT_EQ(f->cmbIDs->text(), kThird);
    QTest::keyClick(f->cmbIDs, Qt::Key_Return); // Enter loads it
    EXPECT_EQ(f->storedID(), kThird);
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("Third"));
    f->cmbIDs->setSelStart(0);
    f->cmbIDs->setSelLength(int(f->cmbIDs->text().size()));
    QTest::keyClicks(f->cmbIDs, QStringLiteral("X"));
    EXPECT_EQ(f->cmbIDs->text(), kThird);
    // Esc brings back the text the box had when it got the focus.
    QTest::keyClick(f->cmbIDs, Qt::Key_Escape);
    EXPECT_EQ(f->cmbIDs->text(), kThird);

    // The header boxes take no key while browsing; a pick is undone.
    const int b2 = shell.beeps();
    typeInto(f->txtTitle, QStringLiteral("x"));
    QTest::keyClick(f->txtTitle, Qt::Key_Delete);
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("Third"));
    f->Spin1->upButton()->click();
    EXPECT_EQ(shell.beeps(), b2 + 3);
    f->cmbOwned->setFocus();
    f->cmbOwned->setListIndex(1);
    EXPECT_TRUE(f->cmbOwned->text().isEmpty());
}

// "d" shows "DG" with "G" selected; "G" typed over it changes no text, so no change event
// follows. Its completion used to stay pending and replace the Delete that came next.
TEST_F(RecordingWindows, SameLetterOverTheCompletionLeavesNothingPending) {
    TestCenter* f = openCenter();
    typeInto(f->cmbLabels, QStringLiteral("dG"));
    EXPECT_EQ(f->cmbLabels->text(), kDG);
    QTest::keyClick(f->cmbLabels, Qt::Key_Home);
    QTest::keyClick(f->cmbLabels, Qt::Key_Delete);
    EXPECT_EQ(f->cmbLabels->text(), QStringLiteral("G"));
}

// The arrows step through the sorted IDs; each shows its recording and moves the entry.
TEST_F(RecordingWindows, ArrowsStepThroughTheLabelsRecordings) {
    TestCenter* f = openCenter();
    pickLabel(f, kDG);
    const int before = shell.beeps();
    f->btnPrev->click(); // no entry, no text: no position
    EXPECT_EQ(shell.beeps(), before + 1);
    f->btnNext->click(); // no position: the first entry
    EXPECT_EQ(f->storedID(), kFull);
    f->btnNext->click();
    EXPECT_EQ(f->storedID(), kBare);
    EXPECT_FALSE(IsRecordingOpen(kDG, kFull));
    EXPECT_TRUE(IsRecordingOpen(kDG, kBare));
    EXPECT_EQ(openEntries(), 1);
    f->btnLast->click();
    EXPECT_EQ(f->storedID(), kThird);
    EXPECT_EQ(f->grdArtists->rows(), 1);
    const int atEnd = shell.beeps();
    f->btnNext->click();
    EXPECT_EQ(shell.beeps(), atEnd + 1);
    f->btnPrev->click();
    EXPECT_EQ(f->storedID(), kBare);
    f->btnFirst->click();
    EXPECT_EQ(f->storedID(), kFull);
    // Another label in browse state lets the recording go and shows none.
    pickLabel(f, kPhilips);
    EXPECT_FALSE(IsRecordingOpen(kDG, kFull));
    EXPECT_EQ(openEntries(), 0);
    EXPECT_TRUE(f->storedID().isEmpty());
    EXPECT_EQ(f->storedLabel(), kPhilips);
    EXPECT_EQ(f->cmbIDs->count(), 1);
    EXPECT_FALSE(f->btnDelete->isEnabled());
    EXPECT_EQ(f->caption(), QStringLiteral("Recordings"));
    EXPECT_EQ(f->cmbLabels->text(), kPhilips);
}

// A recording another window shows is refused with its box; the Control Center goes on
// showing what it showed, and its entry is its own.
TEST_F(RecordingWindows, CannotOpenRecordingKeepsThePreviousOne) {
    TestCenter* f = centerShowing(kDG, kFull);
    ASSERT_TRUE(ClaimOpenRecording(kDG, kBare)); // another window shows it
    shell.expect(QStringLiteral("Selected Recording is open in another form."));
    pickID(f, kBare);
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Cannot Open Recording"));
    EXPECT_EQ(shell.lastBox().text,
              QStringLiteral("Selected Recording is open in another form.\nThat form must be "
                             "closed before you can view \nthis Recording here."));
    EXPECT_EQ(f->cmbIDs->text(), kFull);
    EXPECT_EQ(f->storedID(), kFull);
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("Brahms and Bach"));
    EXPECT_TRUE(IsRecordingOpen(kDG, kFull));
    // Enter on the shown ID is no refusal: the entry is this window's.
    f->cmbIDs->setFocus();
    QTest::keyClick(f->cmbIDs, Qt::Key_Return);
    EXPECT_EQ(shell.pendingExpectations(), 0);
    EXPECT_EQ(f->storedID(), kFull);
    // An ID whose row has vanished: the not-found box, the form as it was.
    db.execute(QStringLiteral("DELETE FROM Recordings WHERE ID = ?"), {kThird});
    shell.expect(QStringLiteral("No matching Recording for this Label/ID. "));
    pickID(f, kThird);
    EXPECT_EQ(f->storedID(), kFull);
}

// With four single windows holding four entries, the Control Center holds the fifth; a
// second recording it loads replaces its entry rather than taking another.
TEST_F(RecordingWindows, CenterHoldsTheFifthEntry) {
    for (const char* id : {"A", "B", "C", "D"})
        ASSERT_TRUE(ClaimOpenRecording(QStringLiteral("X"), QLatin1String(id)));
    TestCenter* f = centerShowing(kDG, kFull);
    EXPECT_TRUE(f->holdsRecording());
    EXPECT_EQ(openEntries(), 5);
    pickID(f, kBare);
    EXPECT_EQ(openEntries(), 5);
    EXPECT_EQ(OpenRecordingTable[5].ID, kBare);
    // With no entry free it still shows the recording but holds and frees nothing.
    ASSERT_TRUE(ReleaseOpenRecording(QStringLiteral("X"), QStringLiteral("A")));
    ASSERT_TRUE(ClaimOpenRecording(QStringLiteral("X"), QStringLiteral("E")));
    f->ReleaseOpenRecording();
    ASSERT_TRUE(ClaimOpenRecording(QStringLiteral("X"), QStringLiteral("F")));
    pickID(f, kThird);
    EXPECT_EQ(f->storedID(), kThird);
    EXPECT_FALSE(f->holdsRecording());
    EXPECT_TRUE(f->unload());
    EXPECT_EQ(openEntries(), 5);
}

// While the ID box holds another ID, typed in edit state and not saved, every tab still
// shows the stored recording, and the selections dialog stays closed.
TEST_F(RecordingWindows, TabChangeAfterTypingAnotherIDShowsTheStoredRecording) {
    TestCenter* f = centerShowing(kDG, kFull);
    f->m_iRecordingTabState = 1;
    typeOver(f->cmbIDs, QStringLiteral("DG 3"));
    ASSERT_EQ(f->cmbIDs->text(), kThird);
    f->m_bSynopsisStale = -1; // a tab change rebuilds from the rows
    f->tabRecordings->setTab(1);
    EXPECT_FALSE(f->synopsisStale());
    EXPECT_FALSE(f->SelectionsTabFlag);
    EXPECT_EQ(f->worksOutline().count(), 6);
    EXPECT_EQ(f->txtSynopsis->text().left(11), QStringLiteral("ANNA Violin"));
    f->tabRecordings->setTab(2);
    EXPECT_EQ(gridRows(f).size(), 2);
    EXPECT_EQ(f->storedID(), kFull);
    // Activation after changes elsewhere refills from the stored key too.
    TableChangeStamps.Artists = StampNow();
    TableChangeStamps.Movements = StampNow();
    f->RefreshChangedLists();
    EXPECT_EQ(gridRows(f).size(), 2);
    EXPECT_EQ(f->worksOutline().count(), 6);
    EXPECT_EQ(f->cmbNotesTitles->count(), 2);
    f->m_iRecordingTabState = 0;
}

// A stale synopsis is rebuilt once, at the next tab change.
TEST_F(RecordingWindows, StaleSynopsisRebuiltOnceOnTabChange) {
    TestCenter* f = centerShowing(kDG, kFull);
    db.execute(QStringLiteral("DELETE FROM RecordingArtistSelections WHERE Seq = 1"));
    f->m_bSynopsisStale = -1;
    // The grid is what the synopsis is built from; its rows are unchanged, the patterns not.
    f->tabRecordings->setTab(3);
    EXPECT_FALSE(f->synopsisStale());
    EXPECT_EQ(f->txtSynopsis->text().section(u'\n', 1, 1), QStringLiteral("BORIS Piano"));
    db.execute(QStringLiteral("DELETE FROM RecordingSelections WHERE WorkSequence = 2"));
    f->tabRecordings->setTab(0); // not stale: nothing is rebuilt
    EXPECT_EQ(f->selectionCount(), 2);
}

// The notes arrows and the title box while a note is only shown.
TEST_F(RecordingWindows, NoteBrowsing) {
    TestCenter* f = centerShowing(kDG, kFull);
    f->tabRecordings->setTab(3);
    f->btnNotesNext->click();
    EXPECT_EQ(f->cmbNotesTitles->text(), QStringLiteral("Liner"));
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Liner text"));
    const int before = shell.beeps();
    f->btnNotesNext->click();
    EXPECT_EQ(shell.beeps(), before + 1);
    f->btnNotesPrev->click();
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Booklet text"));
    f->btnNotesLast->click();
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Liner text"));
    // A title no note has is refused key by key; a listed one completes, Enter shows it.
    typeOver(f->cmbNotesTitles, QStringLiteral("Z"));
    EXPECT_EQ(f->cmbNotesTitles->text(), QStringLiteral("Liner"));
    QTest::keyClicks(f->cmbNotesTitles, QStringLiteral("B"));
    EXPECT_EQ(f->cmbNotesTitles->text(), QStringLiteral("Booklet"));
    QTest::keyClick(f->cmbNotesTitles, Qt::Key_Return);
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Booklet text"));
    // The note box takes no key while the note is only shown.
    typeInto(f->txtNotes, QStringLiteral("x"));
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Booklet text"));
    EXPECT_FALSE(f->txtNotes->pasteText(QStringLiteral("y")));
    // A title picked while a note is being edited is put back.
    f->m_iNoteState = 1;
    f->cmbNotesTitles->setListIndex(1);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Complete Notes changes before changing Title"));
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Booklet text"));
    f->m_iNoteState = 0;
}

// Another ID is refused while an artist row or a note is pending, typed or picked, each
// with its own words.
TEST_F(RecordingWindows, PendingRowsRefuseAnotherID) {
    TestCenter* f = centerShowing(kDG, kFull);
    const struct {
        int16_t artist, note;
        bool typed;
        const char* status;
    } cases[] = {{1, 0, true, "Complete Artist changes before changing ID"},
                 {2, 0, false, "Complete Artist changes before changing ID"},
                 {0, 1, true, "Cannot Notes changes before changing ID"},
                 {0, 2, false, "Complete Notes changes before changing ID"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        f->m_iArtistRowState = c.artist;
        f->m_iNoteState = c.note;
        if (c.typed) {
            f->cmbIDs->setFocus();
            QTest::keyClicks(f->cmbIDs, QStringLiteral("D"));
        } else {
            pickID(f, kThird);
        }
        EXPECT_EQ(shell.statusText(), QLatin1String(c.status));
        EXPECT_EQ(f->cmbIDs->text(), kFull);
        EXPECT_EQ(f->storedID(), kFull);
    }
    f->m_iArtistRowState = 0;
    f->m_iNoteState = 0;
}

// Pastes are judged whole by each box's rules.
TEST_F(RecordingWindows, PastesFollowTheBoxRules) {
    TestCenter* f = openCenter();
    const struct {
        const char* text;
        bool taken;
        const char* status;
    } labelCases[] = {{"A|B", false, "Invalid character"},
                      {"Dec\"ca", false, "Invalid character"},
                      {"Nonesuch", false, ""}, // begins no listed label while browsing
                      {"Phil", true, ""}};
    for (const auto& c : labelCases) {
        SCOPED_TRACE(c.text);
        f->cmbLabels->setText(QString());
        shell.setStatusText(QString());
        EXPECT_EQ(f->cmbLabels->pasteText(QString::fromUtf8(c.text)), c.taken);
        EXPECT_EQ(shell.statusText(), QLatin1String(c.status));
    }
    EXPECT_FALSE(f->cmbIDs->pasteText(QStringLiteral("DG 1"))); // no label yet
    pickLabel(f, kDG);
    EXPECT_FALSE(f->cmbIDs->pasteText(QStringLiteral("DG\\1")));
    EXPECT_FALSE(f->cmbIDs->pasteText(QString(300, u'D')));
    f->cmbIDs->setFocus();
    EXPECT_TRUE(f->cmbIDs->pasteText(QStringLiteral("DG 200")));
    f->btnClose->setFocus(); // leaving the pasted ID loads it, as typing would
    EXPECT_EQ(f->storedID(), kBare);
    EXPECT_FALSE(f->txtTitle->pasteText(QStringLiteral("x")));
    EXPECT_FALSE(f->cmbNotesTitles->pasteText(QStringLiteral("x")));
    pickID(f, kFull);
    EXPECT_FALSE(f->cmbNotesTitles->pasteText(QStringLiteral("a|b")));
    EXPECT_FALSE(f->cmbNotesTitles->pasteText(QStringLiteral("Zzz")));
    f->cmbNotesTitles->setText(QString());
    EXPECT_TRUE(f->cmbNotesTitles->pasteText(QStringLiteral("Lin")));
}

// Activation refills what changed since the last refresh: a vanished label empties the
// form, a re-keyed recording reaches the ID list.
TEST_F(RecordingWindows, ActivationRefillsWhatChanged) {
    TestCenter* f = centerShowing(kDG, kFull);
    db.execute(QStringLiteral("UPDATE Recordings SET ID = 'DG 250' WHERE ID = ?"), {kBare});
    TableChangeStamps.Recordings = StampNow();
    f->RefreshChangedLists();
    EXPECT_GE(f->cmbIDs->findText(QStringLiteral("DG 250")), 0);
    EXPECT_LT(f->cmbIDs->findText(kBare), 0);
    EXPECT_EQ(f->cmbIDs->text(), kFull);
    EXPECT_EQ(f->storedID(), kFull);
    f->RefreshChangedLists(); // nothing newer: nothing is refilled
    EXPECT_EQ(f->storedID(), kFull);

    RemoveName(kDG, LabelNames);
    TableChangeStamps.Labels = StampNow();
    const int before = shell.beeps();
    f->RefreshChangedLists();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Label not found"));
    EXPECT_EQ(shell.beeps(), before + 1);
    EXPECT_TRUE(f->cmbLabels->text().isEmpty());
    EXPECT_TRUE(f->txtTitle->text().isEmpty());
    EXPECT_FALSE(IsRecordingOpen(kDG, kFull));
    EXPECT_EQ(f->grdArtists->rows(), 0);
    EXPECT_EQ(f->caption(), QStringLiteral("Recordings"));
}

// Back in browse state the time and amount boxes lose the masks of an edit.
TEST_F(RecordingWindows, BrowseStateShowsTimeAndAmountPlain) {
    TestCenter* f = centerShowing(kDG, kFull);
    const QString t = g_sTimeSep;
    const QString d = g_sDecimalSep;
    const struct {
        QString time, amount, shownTime, shownAmount;
        bool timeMasked;
    } cases[] = {{"012" + t + "34", "0012" + d + "50", "12" + t + "34", "12" + d + "50", false},
                 {"000" + t + "00", "0000" + d + "00", "", "", false},
                 {"123" + t + "45", "0000" + d + "50", "123" + t + "45", d + "50", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.time));
        f->txtTime->setText(c.time);
        f->txtTime->setMask(QStringLiteral("###\\") + t + QStringLiteral("##"));
        f->txtPaid->setText(c.amount);
        f->txtPaid->setMask(QStringLiteral("####\\") + d + QStringLiteral("##"));
        f->ResetToBrowseMode(0, 0);
        EXPECT_EQ(f->txtTime->text(), c.shownTime);
        EXPECT_EQ(f->txtPaid->text(), c.shownAmount);
        EXPECT_EQ(f->txtTime->mask().isEmpty(), !c.timeMasked);
        EXPECT_TRUE(f->txtPaid->mask().isEmpty());
    }
}

// After the artists changed elsewhere, the artist box keeps a text that still begins a
// listed artist and is emptied otherwise, with one beep; the grid is read again.
TEST_F(RecordingWindows, ActivationChecksTheArtistBox) {
    TestCenter* f = centerShowing(kDG, kFull);
    f->cmbArtists->setText(QStringLiteral("An"));
    f->cmbArtInstruments->setText(QStringLiteral("Violin"));
    TableChangeStamps.Artists = StampNow();
    int before = shell.beeps();
    f->RefreshChangedLists();
    EXPECT_EQ(f->cmbArtists->text(), QStringLiteral("An"));
    EXPECT_EQ(shell.beeps(), before);
    EXPECT_EQ(f->cmbArtists->count(), 3);
    f->cmbArtists->setText(QStringLiteral("Zed"));
    db.execute(QStringLiteral("DELETE FROM RecordingArtists WHERE Seq = 1"));
    TableChangeStamps.Composers = StampNow();
    before = shell.beeps();
    f->RefreshChangedLists();
    EXPECT_TRUE(f->cmbArtists->text().isEmpty());
    EXPECT_TRUE(f->cmbArtInstruments->text().isEmpty());
    EXPECT_EQ(shell.beeps(), before + 1);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Artist not found"));
    EXPECT_EQ(gridRows(f), QStringList{QStringLiteral("Anna,Violin,Solo,0")});
    EXPECT_EQ(f->txtSynopsis->text().section(u'\n', 0, 1), QStringLiteral("ANNA Violin\n"));
}

TEST(RecordingBrowseForms, TimeAndAmountTexts) {
    const QString t = g_sTimeSep;
    const QString d = g_sDecimalSep;
    const struct {
        QString in, out;
    } times[] = {{"012" + t + "34", "12" + t + "34"},
                 {"000" + t + "00", ""},
                 {"123" + t + "45", "123" + t + "45"},
                 {"1" + t + "15", "1" + t + "15"},
                 {"", ""}};
    for (const auto& c : times)
        EXPECT_EQ(BrowseTimeText(c.in), c.out) << qPrintable(c.in);
    const struct {
        QString in, out;
    } amounts[] = {{"0012" + d + "50", "12" + d + "50"},
                   {"0000" + d + "00", ""},
                   {"0000" + d + "50", d + "50"},
                   {"1234" + d + "00", "1234" + d + "00"},
                   {"0", "0"},
                   {"", ""}};
    for (const auto& c : amounts)
        EXPECT_EQ(BrowseAmountText(c.in), c.out) << qPrintable(c.in);
}

} // namespace

namespace {

// The fixed lists are filled after their boxes were first shown; the boxes used to keep
// the width of their first, empty, list and showed "Downloa" and "Very Goo". Each is as
// wide as its longest entry with the drop-down arrow beside it.
TEST_F(RecordingWindows, FixedListBoxesAreAsWideAsTheirLongestEntry) {
    insert("RecordingMedia", {{"Media", "Download"}});
    TestCenter* f = openCenter();
    pickLabel(f, kDG); // laid out as the user sees it
    for (ui::ComboBox* box : {f->cmbMedia, f->cmbRateSound, f->cmbRatePerf, f->cmbOwned}) {
        SCOPED_TRACE(box->objectName().toStdString());
        ASSERT_GT(box->count(), 0);
        int longest = 0;
        for (int i = 0; i < box->count(); ++i)
            longest = std::max(longest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
        // What the box shows its text in: its edit line, or the box less its arrow.
        const int room =
            box->lineEdit()
                ? box->lineEdit()->width() - 4
                : box->width() - QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        EXPECT_GE(room, longest);
    }
}

// Tab goes through the header row by row, as the boxes stand; it zig-zagged across the
// columns.
TEST_F(RecordingWindows, TabFollowsTheLayoutRowByRow) {
    TestCenter* f = openCenter();
    pickLabel(f, kDG);
    const auto walk = [&](QWidget* from, const QList<QWidget*>& expected) {
        from->setFocus();
        QList<QWidget*> seen;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            while (w && !expected.contains(w))
                w = w->parentWidget();
            seen << w;
        }
        EXPECT_EQ(seen, expected);
    };
    walk(f->txtTitle, {f->cmbMedia, f->txtTime, f->cmbSPARS, f->txtNumUnits, f->txtYear,
                       f->cmbOwned, f->cmbReissue, f->txtPaid, f->cmbRateSound, f->cmbRatePerf});
}

} // namespace
