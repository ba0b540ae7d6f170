// The notes dialog driven through its real boxes and buttons on a catalogue made by the
// tool: loading by kind, type-ahead on the titles, the pick refused while editing, a
// retitled note, a duplicate title, printing and the close question.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "deletes_catalogue.h"
#include "reference/frmNotes.h"
#include "support/PasteCases.h"
#include "support/RecordingPrinter.h"

namespace {

using deletes_test::DeletesCatalogue;

// Fixture that owns one notes dialog per test and drives it by key, mouse and direct calls. SetUp
// fills the note tables, open() passes the owner kind and person through the global DialogArgs,
// and the helpers type, pick, click and read back the list and the buttons. The tests then compare
// what the dialog shows with the shell's recorded messages and beeps and with the rows in the
// catalogue.
class NotesDialog : public DeletesCatalogue {
protected:
    void SetUp() override {
        DeletesCatalogue::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this check
        // keeps the inserts from running on a catalogue that was not set up.
        if (HasFatalFailure())
            return;
        addComposer(QStringLiteral("Bach"));
        addArtist(QStringLiteral("Anna"));
        // Bio goes in before Bach, so a list that reads Bach, Bio proves sorting and not insertion
        // order. One title equals the composer's own name, and the Handel row must never show up
        // in a list opened for Bach.
        insert("ComposerNotes", {{"Composer", "Bach"}, {"Title", "Bio"}, {"Notes", "Born 1685"}});
        insert("ComposerNotes", {{"Composer", "Bach"}, {"Title", "Bach"}, {"Notes", "The name"}});
        insert("ComposerNotes", {{"Composer", "Handel"}, {"Title", "Opera"}, {"Notes", "London"}});
        insert("ArtistNotes", {{"ArtistName", "Anna"}, {"Title", "Career"}, {"Notes", "Rome"}});
    }
    // dlg is null when a test has already reset it or SetUp stopped early. The dialog is destroyed
    // before the base class takes down the catalogue it works on.
    void TearDown() override {
        if (dlg) {
            dlg->SetNotesIdleState(); // closes without a question
            dlg.reset();
        }
        DeletesCatalogue::TearDown();
    }

    // Owner 1 opens composer notes and 0 artist notes. DialogArgs must be filled before the dialog
    // is constructed and shown. The fixture keeps ownership, so the returned pointer dies with
    // dlg.reset() or the next open().
    frmNotes* open(int owner, const QString& person) {
        DialogArgs.NotesOwner = int16_t(owner);
        DialogArgs.Text1 = person;
        dlg = std::make_unique<frmNotes>();
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        // Focus and key events depend on the window being active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg.get();
    }
    // An editable combo box takes its keys in an inner line edit, so simulated typing must go
    // there; without one the box itself gets them.
    QWidget* titleKeys() const {
        QWidget* edit = dlg->cmbNoteTitles->lineEdit();
        return edit ? edit : dlg->cmbNoteTitles;
    }
    // Nothing is selected or cleared first: the keys act on whatever text, caret and selection the
    // box has at that moment.
    void typeTitle(const QString& keys) {
        dlg->cmbNoteTitles->setFocus();
        QTest::keyClicks(titleKeys(), keys);
    }
    // Sends the key to whichever widget has the focus, so a test must place the focus before
    // calling it.
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The user picks a title from the open list: the box has the focus, then the pick.
    void pick(const QString& title) {
        dlg->cmbNoteTitles->setFocus();
        // A title missing from the list changes nothing here, and the assertion below then fails.
        // That assertion ends pick() but not the calling test. A refused pick fails it too, so
        // call this in browse state and not while a note is being edited.
        for (int i = 0; i < dlg->cmbNoteTitles->count(); ++i)
            if (dlg->cmbNoteTitles->itemText(i) == title)
                dlg->cmbNoteTitles->setListIndex(i);
        ASSERT_EQ(dlg->cmbNoteTitles->text(), title);
    }
    // Returns the titles in list order, so comparing the result checks the sorting as well as the
    // content.
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < dlg->cmbNoteTitles->count(); ++i)
            out << dlg->cmbNoteTitles->itemText(i);
        return out;
    }
    // Gives the object names in the fixed order of this array, which the expected lists must
    // follow. The four navigation buttons and btnClose are left out, so a result of btnNew alone
    // says nothing about them.
    QStringList buttonsOn() const {
        QStringList on;
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(dlg->btnNew),
                                   static_cast<QAbstractButton*>(dlg->btnEdit),
                                   static_cast<QAbstractButton*>(dlg->btnSave),
                                   static_cast<QAbstractButton*>(dlg->btnDelete),
                                   static_cast<QAbstractButton*>(dlg->btnCancel),
                                   static_cast<QAbstractButton*>(dlg->btnPrint)})
            if (b->isEnabled())
                on << b->objectName();
        return on;
    }

    std::unique_ptr<frmNotes> dlg;
};

TEST_F(NotesDialog, OpensOnTheNotesOfItsKindInBrowseState) {
    struct Case {
        int owner;
        const char* person;
        const char* caption;
        int topic;
        const char* windowKey;
        QStringList titles;
    };
    // Bach appears under both kinds: as a composer he has two notes, as an artist none. The empty
    // third list shows that the owner kind, and not just the name, decides which notes load.
    const Case cases[] = {
        {1, "Bach", "Composer Notes", 1077, "frmComposerNotes", {"Bach", "Bio"}},
        {0, "Anna", "Artist Notes", 1026, "frmArtistNotes", {"Career"}},
        {0, "Bach", "Artist Notes", 1026, "frmArtistNotes", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " of " + c.person);
        // Beeps and help topics are compared as totals below, so the records of the previous case
        // have to go first.
        shell.clearRecords();
        open(c.owner, QString::fromLatin1(c.person));
        EXPECT_EQ(dlg->caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(dlg->txtName->text(), QString::fromLatin1(c.person));
        EXPECT_EQ(listed(), c.titles);
        EXPECT_EQ(buttonsOn(), QStringList{"btnNew"});
        // The dialog's tag holds its index in WindowList. It is kept in a local because the entry
        // is looked at again after the dialog has closed.
        const int index = dlg->tag().toInt();
        EXPECT_EQ(WindowList[index].FormKey, QString::fromLatin1(c.windowKey));
        QTest::keyClick(dlg.get(), Qt::Key_F1);
        EXPECT_EQ(shell.helpTopics(), QList<int>{c.topic});
        if (c.titles.isEmpty()) {
            // With no notes the navigation buttons only beep.
            for (QAbstractButton* b : {static_cast<QAbstractButton*>(dlg->btnFirst),
                                       static_cast<QAbstractButton*>(dlg->btnPrev),
                                       static_cast<QAbstractButton*>(dlg->btnNext),
                                       static_cast<QAbstractButton*>(dlg->btnLast)})
                click(b);
            // One beep per button, four in all, counted from the clearRecords() at the start of
            // the case.
            EXPECT_EQ(shell.beeps(), 4);
        }
        EXPECT_TRUE(dlg->unload());
        // The entry stays in WindowList after the close and is marked with -1, the numeric form of
        // a Basic True.
        EXPECT_EQ(WindowList[index].Closed, -1);
        dlg.reset();
    }
}

TEST_F(NotesDialog, TypingCompletesTitlesFromTheListAndEnterLoadsTheNote) {
    open(1, QStringLiteral("Bach"));
    ui::ComboBox* box = dlg->cmbNoteTitles;
    // Typing b finds Bach, the first sorted title with that start. The completed part "ach" is
    // selected, from position 1 with length 3, so the next key replaces it.
    typeTitle(QStringLiteral("b"));
    EXPECT_EQ(box->text(), QStringLiteral("Bach"));
    EXPECT_EQ(box->selStart(), 1);
    EXPECT_EQ(box->selLength(), 3);
    // The i replaces the selected "ach", giving "Bi", which now completes to Bio with just the
    // last letter selected: start 2, length 1.
    QTest::keyClick(titleKeys(), Qt::Key_I);
    EXPECT_EQ(box->text(), QStringLiteral("Bio"));
    EXPECT_EQ(box->selStart(), 2);
    EXPECT_EQ(box->selLength(), 1);
    QTest::keyClick(titleKeys(), Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("Bi")); // no completion after Backspace
    // Enter on "Bi" loads nothing, because a partial title is not a match even though Bio begins
    // with it.
    QTest::keyClick(titleKeys(), Qt::Key_Return);
    EXPECT_EQ(dlg->txtNotes->text(), QString());
    EXPECT_EQ(buttonsOn(), QStringList{"btnNew"});
    // The o makes the title whole again, and Enter then loads the note and enables the buttons
    // that act on it.
    QTest::keyClick(titleKeys(), Qt::Key_O);
    QTest::keyClick(titleKeys(), Qt::Key_Return);
    EXPECT_EQ(dlg->txtNotes->text(), QStringLiteral("Born 1685"));
    EXPECT_EQ(buttonsOn(), (QStringList{"btnNew", "btnEdit", "btnDelete", "btnPrint"}));
    // The navigation walks the sorted list.
    click(dlg->btnPrev);
    EXPECT_EQ(box->text(), QStringLiteral("Bach"));
    EXPECT_EQ(dlg->txtNotes->text(), QStringLiteral("The name"));
    // Previous went from the second title to the first; Last returns to Bio, the end of the
    // two-title list.
    click(dlg->btnLast);
    EXPECT_EQ(dlg->txtNotes->text(), QStringLiteral("Born 1685"));
}

TEST_F(NotesDialog, APickWhileEditingIsRefusedAndUnchangedEditsAreNotSaved) {
    open(1, QStringLiteral("Bach"));
    pick(QStringLiteral("Bio"));
    EXPECT_EQ(dlg->txtNotes->text(), QStringLiteral("Born 1685"));
    click(dlg->btnEdit);
    EXPECT_EQ(dlg->editorState(), EditorState::Edit);
    // The count so far is kept so that the check below measures the beep of the refused pick
    // alone.
    const int beeps = shell.beeps();
    // Index 0 is Bach. The box must go back to Bio, or the text being edited would stand under
    // another note's title.
    dlg->cmbNoteTitles->setListIndex(0);
    EXPECT_EQ(dlg->cmbNoteTitles->text(), QStringLiteral("Bio"));
    EXPECT_EQ(dlg->txtNotes->text(), QStringLiteral("Born 1685"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Complete Notes changes before changing Title"));
    EXPECT_EQ(shell.beeps(), beeps + 1);
    // A change of letter case alone is no change.
    dlg->txtNotes->setText(QStringLiteral("BORN 1685"));
    // The refused save leaves the dialog in Edit state, and the query below shows that the row
    // keeps its original letter case.
    click(dlg->btnSave);
    EXPECT_EQ(shell.statusText(), QStringLiteral("No changes to save"));
    EXPECT_EQ(dlg->editorState(), EditorState::Edit);
    EXPECT_EQ(query("SELECT Notes FROM ComposerNotes WHERE Title = 'Bio'"),
              QStringList{"Born 1685"});
}

TEST_F(NotesDialog, ANewTitleRenamesTheNoteAndTheStoredTitleIsTheOneShown) {
    open(1, QStringLiteral("Bach"));
    pick(QStringLiteral("Bio"));
    click(dlg->btnEdit);
    dlg->cmbNoteTitles->setFocus();
    // The three selected characters are the whole of "Bio", so the typed title replaces it. No
    // listed title starts with a blank, so completion adds nothing to " Life ".
    dlg->cmbNoteTitles->setSelStart(0);
    dlg->cmbNoteTitles->setSelLength(3);
    QTest::keyClicks(titleKeys(), QStringLiteral(" Life "));
    EXPECT_EQ(dlg->cmbNoteTitles->text(), QStringLiteral(" Life "));
    dlg->txtNotes->setFocus();
    // Moves the caret behind "Born 1685" so the typed words are appended. The blank before "in"
    // ends up inside the text and stays, while the two at the end are dropped by the save.
    QTest::keyClick(dlg->txtNotes, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(dlg->txtNotes, QStringLiteral(" in Eisenach  "));
    click(dlg->btnSave);

    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes changes saved"));
    EXPECT_EQ(dlg->editorState(), EditorState::Browse);
    // Still two rows for Bach: the edit renamed the Bio row and did not add a second one beside
    // it.
    EXPECT_EQ(
        query("SELECT Title, Notes FROM ComposerNotes WHERE Composer = 'Bach' ORDER BY Title"),
        (QStringList{"Bach,The name", "Life,Born 1685 in Eisenach"}));
    // Box, list and saved title hold the trimmed title, so the delete finds the row.
    EXPECT_EQ(listed(), (QStringList{"Bach", "Life"}));
    EXPECT_EQ(dlg->cmbNoteTitles->text(), QStringLiteral("Life"));
    EXPECT_EQ(dlg->savedTitle(), QStringLiteral("Life"));
    click(dlg->btnDelete);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes deleted"));
    EXPECT_EQ(query("SELECT Title FROM ComposerNotes WHERE Composer = 'Bach'"),
              QStringList{"Bach"});
    EXPECT_EQ(listed(), QStringList{"Bach"});
    EXPECT_EQ(dlg->cmbNoteTitles->text(), QString());
    EXPECT_EQ(dlg->txtNotes->text(), QString());
    EXPECT_EQ(buttonsOn(), QStringList{"btnNew"});
}

// Cancel puts back the note last loaded or saved; after a delete that note is gone, and
// Cancel used to bring it back on screen with Edit and Delete enabled.
TEST_F(NotesDialog, CancelAfterADeleteDoesNotBringTheDeletedNoteBack) {
    open(1, QStringLiteral("Bach"));
    pick(QStringLiteral("Bio"));
    click(dlg->btnDelete);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes deleted"));
    // After the delete only btnNew is enabled of the buttons checked, so going through New is the
    // way to reach Cancel.
    click(dlg->btnNew);
    click(dlg->btnCancel);
    EXPECT_EQ(dlg->cmbNoteTitles->text(), QString());
    EXPECT_EQ(dlg->txtNotes->text(), QString());
    EXPECT_EQ(buttonsOn(), QStringList{"btnNew"});
    EXPECT_EQ(listed(), QStringList{"Bach"});
}

// Yes to the close question used to close the dialog whatever the save answered, so a
// note refused for its title was lost behind the error box.
TEST_F(NotesDialog, YesToTheCloseQuestionKeepsTheDialogOpenWhenTheSaveFails) {
    open(1, QStringLiteral("Bach"));
    click(dlg->btnNew);
    dlg->cmbNoteTitles->setText(QStringLiteral("Bio")); // the person has that title
    dlg->txtNotes->setText(QStringLiteral("A long note"));
    // The boxes are expected in this order: the question, answered Yes, and then the error for the
    // duplicate title raised by the save.
    shell.expectExact(QStringLiteral("Do you want to save changes?"), vbYes);
    shell.expect(QStringLiteral("Error number 3022"));
    // A false result means the close was called off. State and text must survive so that the user
    // can correct the title and try again.
    EXPECT_FALSE(dlg->unload());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->editorState(), EditorState::New);
    EXPECT_EQ(dlg->txtNotes->text(), QStringLiteral("A long note"));

    dlg->cmbNoteTitles->setText(QStringLiteral("Organ"));
    shell.expectExact(QStringLiteral("Do you want to save changes?"), vbYes);
    EXPECT_TRUE(dlg->unload()); // a save that succeeds closes it
    EXPECT_EQ(query("SELECT Notes FROM ComposerNotes WHERE Title = 'Organ'"),
              QStringList{"A long note"});
    // Leaves dlg null, so TearDown does not set the idle state on a dialog that has already
    // closed.
    dlg.reset();
}

TEST_F(NotesDialog, ADuplicateTitleIsRefusedAndTheDialogStaysInNewState) {
    open(1, QStringLiteral("Bach"));
    click(dlg->btnNew);
    EXPECT_EQ(buttonsOn(), (QStringList{"btnSave", "btnCancel", "btnPrint"}));
    // The typed "bio" takes the spelling of the listed title. All three letters were typed, so no
    // completed part remains to be selected.
    typeTitle(QStringLiteral("bio"));
    EXPECT_EQ(dlg->cmbNoteTitles->text(), QStringLiteral("Bio"));
    EXPECT_EQ(dlg->cmbNoteTitles->selLength(), 0);
    dlg->txtNotes->setFocus();
    QTest::keyClicks(dlg->txtNotes, QStringLiteral("Again"));
    shell.expect(QStringLiteral("Error number 3022"));
    click(dlg->btnSave);
    EXPECT_EQ(dlg->editorState(), EditorState::New);
    EXPECT_TRUE(dlg->btnSave->isEnabled());
    EXPECT_EQ(query("SELECT Notes FROM ComposerNotes WHERE Title = 'Bio'"),
              QStringList{"Born 1685"});
    // The busy state must be released on the error path as well as after a successful save.
    EXPECT_FALSE(shell.isBusy());

    // Retitling a note onto another note's title is refused too: neither note is lost.
    click(dlg->btnCancel);
    pick(QStringLiteral("Bio"));
    click(dlg->btnEdit);
    // Titles collide regardless of letter case: BACH is refused because Bach already exists for
    // this person.
    dlg->cmbNoteTitles->setText(QStringLiteral("BACH"));
    shell.expect(QStringLiteral("Error number 3022"));
    click(dlg->btnSave);
    EXPECT_EQ(dlg->editorState(), EditorState::Edit);
    EXPECT_EQ(query("SELECT Title, Notes FROM ComposerNotes WHERE Composer = 'Bach' ORDER BY "
                    "Title"),
              (QStringList{"Bach,The name", "Bio,Born 1685"}));
    EXPECT_EQ(listed(), (QStringList{"Bach", "Bio"}));
    // Cancel drops the refused retitling and leaves Edit state, which must happen before New can
    // be started.
    click(dlg->btnCancel);
    click(dlg->btnNew);
    typeTitle(QStringLiteral("x"));
    dlg->txtNotes->setText(QStringLiteral("Again"));

    // A new title, with blanks around it, is stored and listed trimmed.
    dlg->cmbNoteTitles->setText(QStringLiteral("  Organ  "));
    click(dlg->btnSave);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes changes saved"));
    EXPECT_EQ(listed(), (QStringList{"Bach", "Bio", "Organ"}));
    EXPECT_EQ(query("SELECT Notes FROM ComposerNotes WHERE Title = 'Organ'"), QStringList{"Again"});
}

TEST_F(NotesDialog, PrintSendsTheShownNoteUnderThePersonsName) {
    // Created before the print so that it is in place to record the document.
    RecordingPrinter printer;
    open(0, QStringLiteral("Anna"));
    pick(QStringLiteral("Career"));
    click(dlg->btnPrint);
    EXPECT_EQ(printer.documentsEnded(), 1);
    const QStringList texts = printer.texts();
    // Stops the test when fewer than three texts were printed. The first two must be the person
    // and the title, in that order; the note may follow anywhere after them.
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.mid(0, 2), (QStringList{"Anna", "Career"}));
    EXPECT_TRUE(texts.contains(QStringLiteral("Rome")));
}

TEST_F(NotesDialog, ClosingAsksOnlyWhenThereIsSomethingToSave) {
    open(1, QStringLiteral("Bach"));
    {
        SCOPED_TRACE("new state with a title but no note closes without a question");
        click(dlg->btnNew);
        typeTitle(QStringLiteral("Zz"));
        // Calls the close check directly. True means the dialog may close; it stays open in New
        // state here, which is why Cancel comes next.
        EXPECT_TRUE(dlg->ConfirmSavePersonNote());
    }
    click(dlg->btnCancel);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Note changes cancelled"));
    pick(QStringLiteral("Bio"));
    click(dlg->btnEdit);
    dlg->txtNotes->setText(QStringLiteral("Changed"));
    // Answering Cancel keeps both the dialog and the pending edit, so the second unload() asks
    // again, and this time Yes saves the text and closes.
    shell.expectExact(QStringLiteral("Do you want to save changes?"), vbCancel);
    EXPECT_FALSE(dlg->unload());
    EXPECT_TRUE(dlg->isVisible());
    shell.expectExact(QStringLiteral("Do you want to save changes?"), vbYes);
    EXPECT_TRUE(dlg->unload());
    EXPECT_EQ(query("SELECT Notes FROM ComposerNotes WHERE Title = 'Bio'"), QStringList{"Changed"});
    dlg.reset();
}

// The dialog opens with the focus in the title box (the name above it is read-only), and
// Esc closes it as Close does, with the close question when something is pending.
TEST_F(NotesDialog, OpensInTheTitleBoxAndEscClosesAsCloseDoes) {
    open(1, QStringLiteral("Bach"));
    EXPECT_TRUE(dlg->cmbNoteTitles->hasFocus());
    pick(QStringLiteral("Bio"));
    click(dlg->btnEdit);
    ASSERT_EQ(dlg->editorState(), EditorState::Edit);
    dlg->txtNotes->setText(QStringLiteral("Changed"));
    // With the focus on the Close button, Esc reaches the dialog from a button and not from a text
    // box.
    dlg->btnClose->setFocus();
    shell.expectExact(QStringLiteral("Do you want to save changes?"), vbCancel);
    key(Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    // Discards the pending change, so the next Esc closes the dialog with no question expected.
    click(dlg->btnCancel);
    dlg->btnClose->setFocus();
    key(Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    dlg.reset();
}

// The title box judges a paste as it judges typing; the note box takes none while browsing.
TEST_F(NotesDialog, PastesFollowTheTitleAndNoteRules) {
    open(1, QStringLiteral("Bach"));
    auto title = [this] { return dlg->cmbNoteTitles->text(); };
    auto note = [this] { return dlg->txtNotes->text(); };
    // Each case gives the target box, a reader for its text, the pasted text, whether it is
    // accepted and the message expected. The 300-character title is refused without a message. The
    // closing lambda empties the title box so that text from one paste does not carry over into
    // another.
    vtest::CheckPastes(
        shell,
        {{titleKeys(), title, QStringLiteral("Bio|graphy"), false, "Invalid character"},
         {titleKeys(), title, QString(300, u't'), false, ""},
         {titleKeys(), title, QStringLiteral("Letters"), true, ""},
         {dlg->txtNotes, note, QStringLiteral("typed while browsing"), false, ""}},
        [this] { dlg->cmbNoteTitles->setText(QString()); });
    dlg.reset();
}

} // namespace
