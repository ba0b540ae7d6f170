// The composer and artist editors driven through their real boxes and buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "core/CatalogueTables.h"
#include "persons_catalogue.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/TextBox.h"
#include "reference/LabelCascades.h"
#include "reference/PersonDelete.h"
#include "reference/PersonRename.h"
#include "reference/frmArtists.h"
#include "reference/frmComposers.h"
#include "support/PasteCases.h"
#include "support/ScriptedShell.h"

namespace persons_test {
namespace {

// Runs the composer and artist windows against a small seeded catalogue and checks what each
// action leaves behind in the boxes, the tables, the name caches, the drop-down list and the
// change stamps. A test opens a window through open(), which parks it in editor, and the other
// helpers then act on that one window. Answers to message boxes are queued on shell before the
// action that raises them. A test that opens several windows in turn closes each before the next,
// and in the New or Edit state it first sets browse state so that no close question comes up.
class PersonsEditor : public PersonsCatalogue {
protected:
    // Seeds four composers, which take positions 0 to 3 of ComposerNames in the order added, and
    // two artists. Tests rely on those positions: Bach is entry 0 and Dvorak entry 3 when a
    // blanked cache entry is looked up.
    void SetUp() override {
        PersonsCatalogue::SetUp();
        // A fatal assertion inside the base SetUp returns from that function only, so this check
        // is what stops the seeding from running against a catalogue that failed to open.
        if (HasFatalFailure())
            return;
        for (const char* n : {"Bach", "Barber", "Beethoven", "Dvorak"})
            addComposer(QString::fromLatin1(n));
        for (const char* n : {"Ann", "Kubelik"})
            addArtist(QString::fromLatin1(n));
        // Dvorak gets the only work and Kubelik the only recording entry, so a rename of either
        // has exactly one dependent row to carry along. Bach and Ann have none, which makes them
        // the cases with nothing attached.
        insert("Works", {{"Composer", "Dvorak"}, {"Title", "Symphony 9"}});
        insert("RecordingArtists", {{"Label", "DG"},
                                    {"ID", "1"},
                                    {"Seq", 0},
                                    {"ArtistName", "Kubelik"},
                                    {"Instrument", "Conductor"},
                                    {"Role", " "}});
    }
    // Destroys the window before the base TearDown runs, so the window does not outlive the
    // catalogue it was opened on.
    void TearDown() override {
        // Leave the window without a question: whatever a test left, it closes in browse state.
        if (editor) {
            editor->SetPersonBrowseState();
            editor.reset();
        }
        PersonsCatalogue::TearDown();
    }

    // Creates the window, hands it to editor and returns a typed pointer to it. The pointer is
    // borrowed and dangles once editor is reset. The check is an EXPECT because the fatal ASSERT
    // macros can be used only in functions that return void.
    template <class Window> Window* open() {
        auto* w = new Window;
        editor.reset(w);
        w->show();
        // Qt gives keyboard focus only within the active window, and much of what is tested here
        // runs when a box gains or loses focus, so the window must be active before a test starts
        // typing.
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // Sends the keys one at a time to the line edit inside the name box, so completion and refusal
    // run for each letter. It does not move the focus; a test that depends on entering the box
    // sets the focus itself first.
    void typeName(const QString& keys) { QTest::keyClicks(editor->nameBox()->lineEdit(), keys); }
    // Sends the key to the widget's focus proxy when it has one, because that is the widget that
    // would receive it from a real keyboard.
    void key(QWidget* w, Qt::Key k) { QTest::keyClick(w->focusProxy() ? w->focusProxy() : w, k); }
    void typeInto(ui::TextBox* box, const QString& keys) {
        box->setFocus();
        QTest::keyClicks(box, keys);
    }
    // Leaves the name box for the short-name box, which runs the name box's lookup.
    void leaveName() { editor->txtShortName->setFocus(); }
    // Picks the entry whose text matches exactly, letter case included. If none matches nothing is
    // picked and the assertion fails, but it ends only this helper, so the calling test carries
    // on.
    void show(const QString& name) {
        ui::ComboBox* c = editor->nameBox();
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i) == name)
                c->setListIndex(i);
        ASSERT_EQ(c->text(), name);
    }
    // Reads the entries of the drop-down itself, which is a separate copy from the name cache;
    // tests compare the two independently.
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < editor->nameBox()->count(); ++i)
            out << editor->nameBox()->itemText(i);
        return out;
    }

    // Owns the one window a test has open, held by its base type so that the helpers serve
    // composers and artists alike.
    std::unique_ptr<PersonEditorBase> editor;
};

TEST_F(PersonsEditor, OpensEmptyInBrowseStateWithOnlyNewAndClose) {
    // The table holds five composers while the cache is emptied. First and Next must still be
    // disabled, which shows that the window goes by the cached names and not by the rows.
    insert("Composers", {{"ComposerName", "Unlisted"}});
    ComposerNames.clear();
    auto* w = open<frmComposers>();
    EXPECT_EQ(w->caption(), QStringLiteral("Composers"));
    EXPECT_EQ(w->editorState(), EditorState::Browse);
    EXPECT_TRUE(w->cmbComposer->text().isEmpty());
    EXPECT_TRUE(w->btnNew->isEnabled());
    EXPECT_TRUE(w->btnNew->isDefaultButton());
    EXPECT_TRUE(w->btnClose->isEnabled());
    for (QWidget* b :
         std::initializer_list<QWidget*>{w->btnEdit, w->btnSave, w->btnDelete, w->btnCancel,
                                         w->btnNotes, w->btnFirst, w->btnNext})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The tag holds, as text, the window's index in WindowList.
    EXPECT_EQ(WindowList.value(w->tag().toInt()).FormKey, QStringLiteral("frmComposers"));
}

TEST_F(PersonsEditor, TypeAheadCompletesWithTheTailSelectedAndBrowseRefusesANonPrefix) {
    auto* w = open<frmComposers>();
    w->cmbComposer->setFocus();
    // The first listed name beginning with "b" is Bach, and the untyped "ach" is selected. The
    // next key replaces that selection, giving "Be", which completes to Beethoven with "ethoven"
    // selected.
    typeName(QStringLiteral("b"));
    EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("Bach"));
    EXPECT_EQ(w->cmbComposer->selText(), QStringLiteral("ach"));
    typeName(QStringLiteral("e"));
    EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("Beethoven"));
    EXPECT_EQ(w->cmbComposer->selText(), QStringLiteral("ethoven"));
    const int beeps = shell.beeps();
    // Typed over the selection, "x" would make "Bex", which begins no listed name. The key is
    // refused with one beep and the completed text stays.
    typeName(QStringLiteral("x"));
    EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("Beethoven"));
    EXPECT_EQ(shell.beeps(), beeps + 1);
    // Esc puts back what the box held when it got the focus, with a beep while browsing.
    key(w->cmbComposer, Qt::Key_Escape);
    EXPECT_TRUE(w->cmbComposer->text().isEmpty());
    EXPECT_EQ(shell.beeps(), beeps + 2);
    // Escape has emptied the box, so these two letters start afresh and complete to Beethoven
    // again.
    typeName(QStringLiteral("be"));
    leaveName(); // leaving the box shows the record
    EXPECT_TRUE(w->btnEdit->isEnabled());
    EXPECT_TRUE(w->btnNotes->isEnabled());
    EXPECT_EQ(w->snapshot()[pfName], QStringLiteral("Beethoven"));
}

// Enter after a type-ahead pick once pressed New and blanked the form.
// "Bac" shows "Bach" with "h" selected; "h" typed over it changes no text. Its completion
// used to stay pending and replace the Delete that came next.
TEST_F(PersonsEditor, SameLetterOverTheCompletionLeavesNothingPending) {
    auto* w = open<frmComposers>();
    w->cmbComposer->setFocus();
    typeName(QStringLiteral("bach"));
    EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("Bach"));
    // Home moves the cursor in front of the "B" and Delete removes it. The "ach" left over begins
    // no listed name, so deleting is not held to the prefix rule that typing is in browse state.
    key(w->cmbComposer, Qt::Key_Home);
    key(w->cmbComposer, Qt::Key_Delete);
    EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("ach"));
}

TEST_F(PersonsEditor, EnterOnACompletedNameShowsThatPerson) {
    auto* w = open<frmComposers>();
    w->nameBox()->setFocus();
    typeName(QStringLiteral("Bee"));
    ASSERT_EQ(w->nameBox()->text(), QStringLiteral("Beethoven"));
    // New is the default button while browsing, so a Return that got through to it would change
    // the state to New. The state, the name and the enabled Edit button together show that the
    // lookup ran instead.
    key(w->nameBox(), Qt::Key_Return);
    EXPECT_EQ(w->editorState(), EditorState::Browse);
    EXPECT_EQ(w->nameBox()->text(), QStringLiteral("Beethoven"));
    EXPECT_TRUE(w->btnEdit->isEnabled());
}

TEST_F(PersonsEditor, LeavingOnAnUnknownNameOffersANewRecord) {
    // Each answer gets its own window, since the first pass leaves the editor in the New state.
    for (int answer : {vbYes, vbNo}) {
        SCOPED_TRACE(answer);
        auto* w = open<frmComposers>();
        w->cmbComposer->setFocus();
        typeName(QStringLiteral("Ba")); // completes to "Bach" with "ch" selected
        // Backspace removes the selected "ch" and triggers no new completion. "Ba" begins both
        // Bach and Barber but equals neither, and the lookup on leaving wants a whole name.
        key(w->cmbComposer, Qt::Key_Backspace);
        ASSERT_EQ(w->cmbComposer->text(), QStringLiteral("Ba"));
        // Queued before the focus moves, because the question comes up inside leaveName().
        shell.expectExact(QStringLiteral("No matching Composer Name. Create new record?"), answer);
        leaveName();
        if (answer == vbYes) {
            EXPECT_EQ(w->editorState(), EditorState::New);
            EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("Ba"));
            EXPECT_TRUE(w->btnSave->isDefaultButton());
        } else {
            // Answering No drops the typed text and leaves no record shown, so the buttons that
            // need a record are off.
            EXPECT_EQ(w->editorState(), EditorState::Browse);
            EXPECT_TRUE(w->cmbComposer->text().isEmpty());
            EXPECT_FALSE(w->btnEdit->isEnabled());
            EXPECT_FALSE(w->btnDelete->isEnabled());
            EXPECT_FALSE(w->btnNotes->isEnabled());
        }
        // The Yes pass ends in the New state, which would raise the close question when the window
        // is destroyed.
        editor->SetPersonBrowseState();
        editor.reset();
    }
}

TEST_F(PersonsEditor, BrowseStateBoxesRefuseKeysAndEditStateTakesThem) {
    auto* w = open<frmComposers>();
    show(QStringLiteral("Bach"));
    const int beeps = shell.beeps();
    typeInto(w->txtShortName, QStringLiteral("JS"));
    w->txtShortName->setFocus();
    key(w->txtShortName, Qt::Key_Delete);
    EXPECT_TRUE(w->txtShortName->text().isEmpty());
    // One beep for each refused key: "J", "S" and Delete.
    EXPECT_EQ(shell.beeps(), beeps + 3);

    QTest::mouseClick(w->btnEdit, Qt::LeftButton);
    EXPECT_EQ(w->editorState(), EditorState::Edit);
    // This box turns letters into capitals as they are typed.
    typeInto(w->txtBornState, QStringLiteral("th"));
    EXPECT_EQ(w->txtBornState->text(), QStringLiteral("TH"));
    // Typed keys are judged one by one: "x" is refused with a status message while "1" and "3"
    // stay. The resulting 13 is out of range, but the range is looked at only when the box is
    // left.
    typeInto(w->txtBornMo, QStringLiteral("1x3"));
    EXPECT_EQ(w->txtBornMo->text(), QStringLiteral("13"));
    EXPECT_TRUE(shell.statusHistory().contains(QStringLiteral("Must type in a number")));
    // Leaving a month of 13 reports it and sends the focus back.
    w->txtBornDay->setFocus();
    EXPECT_EQ(shell.statusText(), QStringLiteral("BornMo must be between 1 and 12"));
    EXPECT_TRUE(w->txtBornMo->hasFocus());
}

// Ctrl+A then Ctrl+V once stored the code of Ctrl+A after the name; a paste is now judged
// whole by the box's own rule and a refused one leaves the box as it was.
TEST_F(PersonsEditor, PastesAreJudgedWholeAndNoControlCharacterIsStored) {
    auto* w = open<frmComposers>();
    QTest::mouseClick(w->btnNew, Qt::LeftButton);
    typeName(QStringLiteral("Suk"));
    QWidget* nameEdit = w->nameBox()->lineEdit();
    // Selecting everything first makes the paste replace "Suk" instead of being added to it. The
    // exact comparison below would also reveal a control character stored by either shortcut.
    QTest::keyClick(nameEdit, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("Suk, Josef"));
    QTest::keyClick(nameEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->nameBox()->text(), QStringLiteral("Suk, Josef"));

    // These return functions and not strings, so the box is read when the check runs and not when
    // the table of cases is built.
    auto text = [](ui::TextBox* b) { return [b] { return b->text(); }; };
    auto name = [w] { return w->nameBox()->text(); };
    // Each paste here has to be refused, with the message given where there is one. Unlike typing,
    // where "1x3" leaves 13, a pasted "1x" does not leave its "1" behind. The others are too long
    // for their box, such as "123" for a day, or carry a forbidden character such as the bar, a
    // tab or code 1.
    vtest::CheckPastes(
        shell,
        {{nameEdit, name, QStringLiteral("Suk | Josef"), false, "Invalid character"},
         {nameEdit, name, QString(200, u'x'), false, ""},
         {nameEdit, name, QStringLiteral("Suk\x01"), false, ""},
         {nameEdit, name, QStringLiteral("Suk\tJosef"), false, ""},
         {w->txtBornMo, text(w->txtBornMo), QStringLiteral("1x"), false, "Must type in a number"},
         {w->txtBornDay, text(w->txtBornDay), QStringLiteral("123"), false, ""},
         {w->txtShortName, text(w->txtShortName), QString(200, u's'), false, ""}});
    QApplication::clipboard()->setText(QStringLiteral("1841"));
    w->txtBornYr->setFocus();
    // Shift+Insert is the other paste shortcut and has to follow the same path; four digits fit
    // the year box, so this one is accepted.
    QTest::keyClick(w->txtBornYr, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w->txtBornYr->text(), QStringLiteral("1841"));
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    ASSERT_TRUE(FindPersonRecord(g_tblComposers, QStringLiteral("Suk, Josef")));
    EXPECT_EQ(g_tblComposers.field(QStringLiteral("ComposerName")).toString(),
              QStringLiteral("Suk, Josef"));
    EXPECT_EQ(g_tblComposers.field(QStringLiteral("BornYr")).toInt(), 1841);

    // While browsing, the name box takes a paste only when it begins a listed name.
    QApplication::clipboard()->setText(QStringLiteral("Beet"));
    // The save has returned the window to browse state. The box is emptied before each paste so
    // that the pasted text alone is judged. "Beet" begins Beethoven and is kept as it is, without
    // completion; "Zelenka" begins nothing listed, so paste() returns false.
    w->nameBox()->setFocus();
    w->nameBox()->setText(QString());
    EXPECT_TRUE(w->nameBox()->paste());
    EXPECT_EQ(w->nameBox()->text(), QStringLiteral("Beet"));
    QApplication::clipboard()->setText(QStringLiteral("Zelenka"));
    w->nameBox()->setText(QString());
    EXPECT_FALSE(w->nameBox()->paste());
    EXPECT_EQ(w->nameBox()->text(), QString());
}

TEST_F(PersonsEditor, SaveNewAddsTheRowTheListTheCacheAndTheStamp) {
    auto* w = open<frmComposers>();
    // Taken before the save so that the stamp can be shown to have moved forward. Other windows
    // compare such stamps to learn that their lists are out of date.
    const TableStamp before = TableChangeStamps.Composers;
    QTest::mouseClick(w->btnNew, Qt::LeftButton);
    EXPECT_EQ(w->editorState(), EditorState::New);
    // The trailing space is deliberate: the box, the list, the cache and the row must all hold the
    // trimmed name.
    typeName(QStringLiteral("Smetana "));
    typeInto(w->txtBornYr, QStringLiteral("1824"));
    typeInto(w->txtBornCity, QStringLiteral("Litomysl"));
    key(w->txtBornCity, Qt::Key_Return); // Enter answers the default button: Save
    EXPECT_EQ(w->editorState(), EditorState::Browse);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Changes saved"));
    EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("Smetana"));
    EXPECT_TRUE(listed().contains(QStringLiteral("Smetana")));
    // A new name goes at the end of the cache, not into alphabetical place.
    EXPECT_EQ(ComposerNames.last(), QStringLiteral("Smetana"));
    EXPECT_TRUE(TableChangeStamps.Composers > before);
    ASSERT_TRUE(FindPersonRecord(g_tblComposers, QStringLiteral("Smetana")));
    EXPECT_EQ(g_tblComposers.field(QStringLiteral("BornYr")).toInt(), 1824);
    EXPECT_EQ(g_tblComposers.field(QStringLiteral("BornCity")).toString(),
              QStringLiteral("Litomysl"));
}

TEST_F(PersonsEditor, ADuplicateNameGivesTheWindowsMessageAndKeepsItsState) {
    // The names differ from the stored ones in case or accents only. "BACH" meets Bach, "Dvořák"
    // meets Dvorak and "ann" meets Ann, so the table treats each pair as one key.
    struct Case {
        bool artist;
        const char* name;
        const char* hint;
    } cases[] = {{false, "BACH", "Change composer name or cancel."},
                 {false, "Dvořák", "Change composer name or cancel."}, // accents: one key
                 {true, "ann", "Change artist name or cancel."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both branches are cast to the base type because a conditional expression needs a common
        // type, and two different window pointers have none of their own.
        PersonEditorBase* w = c.artist ? static_cast<PersonEditorBase*>(open<frmArtists>())
                                       : static_cast<PersonEditorBase*>(open<frmComposers>());
        QTest::mouseClick(w->btnNew, Qt::LeftButton);
        // Set directly and not typed, so that no completion changes the spelling under test. The
        // names go through fromUtf8 because of the accented one.
        w->nameBox()->setText(QString::fromUtf8(c.name));
        w->txtShortName->setText(QStringLiteral("x"));
        shell.expectExact(QStringLiteral("Duplicate key: Save not allowed. \n") +
                          QString::fromLatin1(c.hint));
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        EXPECT_EQ(shell.lastBox().icon, int(vbCritical));
        EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
        // The editor stays in the New state with Save and Cancel available and the focus on the
        // name, so the user can correct it without losing the other boxes.
        EXPECT_EQ(w->editorState(), EditorState::New);
        EXPECT_TRUE(w->btnSave->isEnabled());
        EXPECT_TRUE(w->btnCancel->isEnabled());
        EXPECT_TRUE(w->nameBox()->hasFocus());
        editor->SetPersonBrowseState();
        editor.reset();
    }
}

// A rename onto a name the table already holds must be refused, never written over the
// other person's row or carried into that person's works and recordings.
TEST_F(PersonsEditor, ARenameOntoAnotherPersonsNameIsRefusedAndTouchesNoRow) {
    struct Case {
        bool artist;
        const char* from;
        const char* onto;
        const char* hint;
    } cases[] = {{false, "Dvorak", "bach", "Change composer name or cancel."},
                 {true, "Kubelik", "ANN", "Change artist name or cancel."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        PersonEditorBase* w = c.artist ? static_cast<PersonEditorBase*>(open<frmArtists>())
                                       : static_cast<PersonEditorBase*>(open<frmComposers>());
        const char* table = c.artist ? "Artists" : "Composers";
        const char* key = c.artist ? "ArtistName" : "ComposerName";
        // Both the table and the drop-down are recorded first, so the comparison afterwards
        // catches a changed, lost or added name anywhere and not just in the two people involved.
        const QStringList rowsBefore = column(table, key);
        const QStringList listBefore = listed();
        show(QString::fromLatin1(c.from));
        QTest::mouseClick(w->btnEdit, Qt::LeftButton);
        w->nameBox()->setText(QString::fromLatin1(c.onto));
        shell.expectExact(QStringLiteral("Duplicate key: Save not allowed. \n") +
                          QString::fromLatin1(c.hint));
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        // Zero means the duplicate box really was raised; a save that went through silently would
        // leave the expectation waiting.
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(w->editorState(), EditorState::Edit);
        EXPECT_EQ(column(table, key), rowsBefore);
        EXPECT_EQ(listed(), listBefore);
        // The dependent row still carries the old name, so the refusal came before anything was
        // cascaded.
        EXPECT_EQ(exactly(c.artist ? "RecordingArtists" : "Works",
                          c.artist ? "ArtistName" : "Composer", QString::fromLatin1(c.from)),
                  1);
        editor->SetPersonBrowseState();
        editor.reset();
    }
}

TEST_F(PersonsEditor, ARenameMovesTheNameInTheListTheCacheAndTheOtherTables) {
    auto* w = open<frmComposers>();
    show(QStringLiteral("Dvorak"));
    QTest::mouseClick(w->btnEdit, Qt::LeftButton);
    w->cmbComposer->setText(QStringLiteral("Antonin Dvorak"));
    // Read after the record is shown and just before the save, so only the rename can account for
    // a later stamp.
    const TableStamp before = TableChangeStamps.Composers;
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Changes saved"));
    EXPECT_FALSE(listed().contains(QStringLiteral("Dvorak")));
    EXPECT_TRUE(listed().contains(QStringLiteral("Antonin Dvorak")));
    // Dvorak was entry 3. Blanking it and adding the new name at the end keeps every other entry
    // at its position, so code that reads the cache must expect empty entries.
    EXPECT_EQ(ComposerNames.value(3), QString()); // the old entry is blanked in place
    EXPECT_EQ(ComposerNames.last(), QStringLiteral("Antonin Dvorak"));
    EXPECT_TRUE(TableChangeStamps.Composers > before);
    EXPECT_EQ(exactly("Works", "Composer", QStringLiteral("Antonin Dvorak")), 1);
}

// A name corrected in letter case alone used to reach the composer's row only (the works
// kept the old spelling, the list too) and was no change at all for an artist. It is a
// rename on both sides now, carried into the tables that repeat the name and the list.
TEST_F(PersonsEditor, ANameCorrectedInCaseAloneIsARenameOnBothSides) {
    auto* w = open<frmComposers>();
    show(QStringLiteral("Dvorak"));
    QTest::mouseClick(w->btnEdit, Qt::LeftButton);
    // As a key this equals the person's own row, so the duplicate check must not take that row for
    // another person.
    w->cmbComposer->setText(QStringLiteral("DVORAK"));
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Changes saved"));
    // The count goes by exact spelling. A comparison that ignores case would find one row whether
    // or not the rename had happened.
    EXPECT_EQ(exactly("Composers", "ComposerName", QStringLiteral("DVORAK")), 1);
    EXPECT_EQ(exactly("Works", "Composer", QStringLiteral("DVORAK")), 1);
    EXPECT_TRUE(listed().contains(QStringLiteral("DVORAK")));
    EXPECT_FALSE(listed().contains(QStringLiteral("Dvorak")));
    // The composer window is closed before the artist window opens, since editor holds one at a
    // time.
    editor->SetPersonBrowseState();
    editor.reset();

    auto* a = open<frmArtists>();
    show(QStringLiteral("Kubelik"));
    QTest::mouseClick(a->btnEdit, Qt::LeftButton);
    a->cmbArtistName->setText(QStringLiteral("KUBELIK"));
    QTest::mouseClick(a->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Changes saved"));
    EXPECT_EQ(exactly("Artists", "ArtistName", QStringLiteral("KUBELIK")), 1);
    EXPECT_EQ(exactly("Artists", "ArtistName", QStringLiteral("Kubelik")), 0);
    EXPECT_EQ(exactly("RecordingArtists", "ArtistName", QStringLiteral("KUBELIK")), 1);
}

// A failed cascade used to leave the list and the cache showing the new name while the
// works stayed under the old one.
TEST_F(PersonsEditor, AFailureInsideTheCascadeLeavesTablesCacheAndListAsTheyWere) {
    for (bool artist : {false, true}) {
        SCOPED_TRACE(artist);
        PersonEditorBase* w = artist ? static_cast<PersonEditorBase*>(open<frmArtists>())
                                     : static_cast<PersonEditorBase*>(open<frmComposers>());
        const QString old = artist ? QStringLiteral("Kubelik") : QStringLiteral("Dvorak");
        show(old);
        QTest::mouseClick(w->btnEdit, Qt::LeftButton);
        w->nameBox()->setText(QStringLiteral("Zelenka"));
        // The lists, the cache and the stamp are captured after the new name is entered but before
        // Save, so they are the state a failed save has to give back.
        const NameCache cacheBefore = artist ? ArtistNames : ComposerNames;
        const QStringList listBefore = listed();
        const TableStamp stampBefore =
            artist ? TableChangeStamps.Artists : TableChangeStamps.Composers;
        // The rename of Dvorak writes the Composers row first and the Works row second; for
        // Kubelik the second is in RecordingArtists. Failing write 2 therefore hits after the
        // person row has already been changed.
        vdb::failNthWrite(2, vdb::ErrEngine); // the first cascaded row, after the person row
        shell.expect(QStringLiteral("Error number 3000"));
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        vdb::clearInjectedFaults();
        EXPECT_EQ(artist ? ArtistNames : ComposerNames, cacheBefore);
        EXPECT_EQ(listed(), listBefore);
        EXPECT_TRUE((artist ? TableChangeStamps.Artists : TableChangeStamps.Composers) ==
                    stampBefore);
        // The first write had succeeded, so finding the old name here means it was rolled back
        // together with the failed cascade.
        EXPECT_EQ(
            exactly(artist ? "Artists" : "Composers", artist ? "ArtistName" : "ComposerName", old),
            1);
        EXPECT_EQ(
            exactly(artist ? "RecordingArtists" : "Works", artist ? "ArtistName" : "Composer", old),
            1);
        EXPECT_NE(shell.statusText(), QStringLiteral("Changes saved"));
        // After the failed save only Cancel is offered, and it brings the old name back into the
        // box.
        EXPECT_TRUE(w->btnCancel->isEnabled());
        EXPECT_FALSE(w->btnSave->isEnabled());
        QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        EXPECT_EQ(w->nameBox()->text(), old);
        EXPECT_EQ(shell.statusText(), QStringLiteral("Changes cancelled"));
        editor.reset();
    }
}

TEST_F(PersonsEditor, APickWhileEditingIsRefusedAndKeepsTheEditedName) {
    auto* w = open<frmComposers>();
    show(QStringLiteral("Bach"));
    QTest::mouseClick(w->btnEdit, Qt::LeftButton);
    w->txtShortName->setText(QStringLiteral("JSB"));
    const int beeps = shell.beeps();
    // Without the refusal this pick would load Barber's record over the unsaved short name.
    // Instead the name goes back to Bach, the edit survives and one beep is heard.
    w->cmbComposer->setListIndex(1); // Barber
    EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("Bach"));
    EXPECT_EQ(w->txtShortName->text(), QStringLiteral("JSB"));
    EXPECT_EQ(w->editorState(), EditorState::Edit);
    EXPECT_EQ(shell.beeps(), beeps + 1);
}

TEST_F(PersonsEditor, CancelToTheCloseQuestionStopsAnExit) {
    auto* w = open<frmComposers>();
    show(QStringLiteral("Bach"));
    QTest::mouseClick(w->btnEdit, Qt::LeftButton);
    w->txtShortName->setText(QStringLiteral("JSB"));
    // Stands for an application exit in progress; -1 is this code's true. Cancelling during an
    // exit must stop the exit as a whole, which g_iExitRefused reports, and not just keep this
    // window.
    g_iExiting = -1;
    shell.expectExact(QStringLiteral("Do you want to save changes to Bach?"), vbCancel);
    EXPECT_FALSE(w->unload(ui::vbFormMDIForm));
    EXPECT_EQ(shell.lastBox().buttons, int(vbYesNoCancel));
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Varneth"));
    EXPECT_EQ(g_iExitRefused, -1);
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_TRUE(g_sMsg.isEmpty());
    // These are globals, so they are put back by hand; left set, the next unload() would count as
    // part of an exit.
    g_iExiting = 0;
    g_iExitRefused = 0;

    // No closes without saving; the window's list entry is marked closed.
    const int index = w->tag().toInt();
    shell.expect(QStringLiteral("Do you want to save changes to Bach?"), vbNo);
    EXPECT_TRUE(w->unload());
    EXPECT_EQ(WindowList.value(index).Closed, -1);
    EXPECT_EQ(exactly("Composers", "ShortName", QStringLiteral("JSB")), 0);
}

// Yes to the close question used to close the window even when its save failed, losing
// the edits behind the error box.
TEST_F(PersonsEditor, AFailedSaveAfterYesKeepsTheWindowOpen) {
    auto* w = open<frmComposers>();
    show(QStringLiteral("Bach"));
    QTest::mouseClick(w->btnEdit, Qt::LeftButton);
    w->txtBornMo->setText(QStringLiteral("3")); // a month without its day is refused
    // Two boxes are queued in the order they appear: the close question, then the complaint from
    // the save that Yes started.
    shell.expect(QStringLiteral("Do you want to save changes to Bach?"), vbYes);
    shell.expect(QStringLiteral("Invalid Born Date."));
    EXPECT_FALSE(w->unload());
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_EQ(w->editorState(), EditorState::Edit);

    // With the day added, 21 March passes the date check without a year, so this attempt gets as
    // far as the table. Its first write is made to fail there.
    w->txtBornDay->setText(QStringLiteral("21"));
    vdb::failNthWrite(1, vdb::ErrEngine);
    g_iExiting = -1;
    shell.expect(QStringLiteral("Do you want to save changes to Bach?"), vbYes);
    shell.expect(QStringLiteral("Error number 3000"));
    EXPECT_FALSE(w->unload(ui::vbFormMDIForm));
    EXPECT_EQ(g_iExitRefused, -1); // during an exit it refuses the exit, as Cancel does
    g_iExiting = 0;
    g_iExitRefused = 0;
    vdb::clearInjectedFaults();

    // The same edits are still in the boxes, so with the fault cleared the third attempt stores
    // them; the day of 21 read back below confirms it.
    shell.expect(QStringLiteral("Do you want to save changes to Bach?"), vbYes);
    EXPECT_TRUE(w->unload()); // a save that succeeds closes it
    EXPECT_EQ(exactly("Composers", "ComposerName", QStringLiteral("Bach")), 1);
    ASSERT_TRUE(FindPersonRecord(g_tblComposers, QStringLiteral("Bach")));
    EXPECT_EQ(g_tblComposers.field(QStringLiteral("BornDay")).toInt(), 21);
}

TEST_F(PersonsEditor, SaveTimeChecksReportAndPlaceTheFocus) {
    auto* w = open<frmArtists>();
    show(QStringLiteral("Ann"));
    QTest::mouseClick(w->btnEdit, Qt::LeftButton);
    // 1900 is divisible by 100 but not by 400, so it is no leap year and its February has 28 days.
    // Day 30 is refused and the focus goes to the day box.
    w->txtDiedMo->setText(QStringLiteral("2"));
    w->txtDiedDay->setText(QStringLiteral("30"));
    w->txtDiedYr->setText(QStringLiteral("1900"));
    shell.expectExact(QStringLiteral("Invalid date. \nFebruary has only 28 days."));
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    EXPECT_TRUE(w->txtDiedDay->hasFocus());
    EXPECT_EQ(w->editorState(), EditorState::Edit);
    // Saved by Enter straight from the month box, a month of 13 is still refused.
    w->txtDiedDay->setText(QStringLiteral("1"));
    w->txtDiedMo->setText(QStringLiteral("13"));
    // Return leaves the focus in the month box, so the check made on leaving it does not run and
    // the save has to test the range itself. It reports through the status line, which is why no
    // message box is queued.
    w->txtDiedMo->setFocus();
    key(w->txtDiedMo, Qt::Key_Return);
    EXPECT_EQ(shell.statusText(), QStringLiteral("DiedMo must be between 1 and 12"));
    EXPECT_EQ(w->editorState(), EditorState::Edit);
}

TEST_F(PersonsEditor, NavigationWalksTheListAndBeepsAtItsEnds) {
    auto* w = open<frmComposers>();
    // The expected count is raised in step with each refused move, so a surplus beep from a
    // successful move would fail the next comparison.
    int beeps = shell.beeps();
    QTest::mouseClick(w->btnPrev, Qt::LeftButton); // nothing shown: no previous entry
    EXPECT_EQ(shell.beeps(), ++beeps);
    QTest::mouseClick(w->btnNext, Qt::LeftButton); // nothing shown: the first entry
    EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("Bach"));
    QTest::mouseClick(w->btnLast, Qt::LeftButton);
    EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("Dvorak"));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    EXPECT_EQ(shell.beeps(), ++beeps);
    // Prev reaching Beethoven shows that the refused Next had left Dvorak as the current entry.
    QTest::mouseClick(w->btnPrev, Qt::LeftButton);
    EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("Beethoven"));
    QTest::mouseClick(w->btnFirst, Qt::LeftButton);
    EXPECT_EQ(w->cmbComposer->text(), QStringLiteral("Bach"));
    EXPECT_TRUE(w->btnDelete->isEnabled());
}

TEST_F(PersonsEditor, ActivationRefillsTheListAfterAnotherWindowChangedTheTable) {
    auto* w = open<frmArtists>();
    show(QStringLiteral("Ann"));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Imitates a change made in another window: the name goes into the cache and the stamp is
    // renewed, while the open window's list is untouched. No row is added to Artists, so Zoe can
    // reach the list only from the cache when the window is activated again. The shown artist must
    // survive the refill.
    AppendName(QStringLiteral("Zoe"), ArtistNames);
    TableChangeStamps.Artists = StampNow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_TRUE(listed().contains(QStringLiteral("Zoe")));
    EXPECT_EQ(w->cmbArtistName->text(), QStringLiteral("Ann"));
}

TEST_F(PersonsEditor, DeleteTakesTheShownPersonOutOfTheListAndTheCache) {
    auto* w = open<frmComposers>();
    show(QStringLiteral("Bach"));
    // A composer is asked about even with no works attached, whereas the artist below goes without
    // a question when nothing is attached.
    shell.expect(QStringLiteral("This Composer has 0 Works"), vbYes);
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Record deleted"));
    EXPECT_FALSE(listed().contains(QStringLiteral("Bach")));
    // Bach was entry 0, which is blanked and not removed, just as in a rename.
    EXPECT_EQ(ComposerNames.value(0), QString());
    EXPECT_TRUE(w->cmbComposer->text().isEmpty());
    EXPECT_EQ(w->editorState(), EditorState::Browse);
    EXPECT_FALSE(w->btnDelete->isEnabled());
    editor.reset();

    auto* a = open<frmArtists>(); // an artist with nothing attached goes without a question
    show(QStringLiteral("Ann"));
    QTest::mouseClick(a->btnDelete, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Record deleted"));
    EXPECT_EQ(exactly("Artists", "ArtistName", QStringLiteral("Ann")), 0);
    EXPECT_EQ(a->editorState(), EditorState::Browse);
}

// The artist editor used to stay in its deleting state after a failed delete or the
// not-found box, so the close question and every lookup were skipped from then on.
TEST_F(PersonsEditor, AFailedOrMissingArtistDeleteReturnsTheEditorToBrowseState) {
    // The two cases fail at different points: Kubelik's delete breaks on its first write after the
    // question is answered, while Ann's finds no row to delete. Both must end the same way.
    struct Case {
        const char* what;
        const char* name;
        bool failWrite;   // the first write of the delete fails
        bool rowVanished; // another window deleted the row behind the editor's back
        const char* box;
    } cases[] = {
        {"a failed write", "Kubelik", true, false, "Error number 3000"},
        {"the row is gone", "Ann", false, true, "NoMatch when seeking Artist record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* a = open<frmArtists>();
        const QString name = QString::fromLatin1(c.name);
        show(name);
        const QStringList listBefore = listed();
        const NameCache cacheBefore = ArtistNames;
        const TableStamp stampBefore = TableChangeStamps.Artists;
        // The row is removed straight from the database, so the list and the cache still offer
        // Ann. She has no recordings, so only the not-found box is expected; Kubelik has one, so
        // his question comes first and the error box after it.
        if (c.rowVanished)
            db.execute(QStringLiteral("DELETE FROM Artists WHERE ArtistName = ?"), {name});
        else
            shell.expect(QStringLiteral("This Artist is attached to 1 Recordings"), vbYes);
        shell.expect(QString::fromLatin1(c.box));
        if (c.failWrite)
            vdb::failNthWrite(1, vdb::ErrEngine);
        QTest::mouseClick(a->btnDelete, Qt::LeftButton);
        vdb::clearInjectedFaults();
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(a->editorState(), EditorState::Browse);
        EXPECT_EQ(a->cmbArtistName->text(), name); // still shown and listed
        EXPECT_EQ(listed(), listBefore);
        EXPECT_EQ(ArtistNames, cacheBefore);
        EXPECT_TRUE(TableChangeStamps.Artists == stampBefore);
        EXPECT_NE(shell.statusText(), QStringLiteral("Record deleted"));
        EXPECT_TRUE(a->btnEdit->isEnabled());
        EXPECT_TRUE(a->btnDelete->isEnabled());
        EXPECT_TRUE(a->btnNew->isDefaultButton());
        // Kubelik's recording entry must survive in both passes; in the first, its loss would mean
        // that half of the failed delete had been kept.
        EXPECT_EQ(exactly("RecordingArtists", "ArtistName", QStringLiteral("Kubelik")), 1);
        // Browse state again: an edit is asked about when the window closes.
        QTest::mouseClick(a->btnEdit, Qt::LeftButton);
        a->txtShortName->setText(QStringLiteral("K"));
        // Answered No, because in the second case there is no longer a row to save to.
        shell.expect(QStringLiteral("Do you want to save changes to ") + name, vbNo);
        EXPECT_TRUE(a->unload());
        editor.reset();
    }
}

} // namespace
// A window's row on a shared table handle stays where it was while other windows rename a
// label, rename a composer and delete a composer: each of those used to seek the shared
// handle and leave it on the row it had changed.
TEST_F(PersonsEditor, TheRowAnEditorShowsStaysCurrentThroughCascadesElsewhere) {
    // Two labels are needed so that the shared handle can rest on one, DG, while the other, EMI,
    // is renamed with a recording that repeats its name.
    insert("Labels", {{"LabelName", "DG"}, {"RecordCo", "Universal"}});
    insert("Labels", {{"LabelName", "EMI"}, {"RecordCo", "Warner"}});
    insert("Recordings", {{"Label", "EMI"}, {"ID", "7"}, {"Title", "Slavonic Dances"}});
    LabelNames << "DG"
               << "EMI";
    auto* w = open<frmComposers>();
    show("Barber");
    // Confirms the starting point: showing Barber has put the shared composer handle on his row.
    ASSERT_EQ(g_tblComposers.field("ComposerName").toString(), "Barber");
    // No label window is open, so the label handle is placed on DG by hand, as a window showing
    // that label would leave it.
    g_tblLabels.setIndex("PrimaryKey");
    g_tblLabels.seek(vdb::SeekOp::Equal, {"DG"});
    ASSERT_FALSE(g_tblLabels.noMatch());

    // The three operations are called directly and not through a window. Each works on a row other
    // than the one its shared handle rests on: EMI, then Beethoven, then Dvorak.
    ASSERT_EQ(SaveLabelChanges("EMI", "EMI Classics", "Warner"), LabelSave::Saved);
    PersonFields renamed;
    renamed[pfName] = "Beethoven van";
    SavePersonRow(PersonKind::Composer, PersonSaveMode::Edit, "Beethoven", renamed, true);
    {
        // This shell hides the fixture's own within the braces and answers the one question raised
        // by the delete.
        ScriptedShell shell;
        shell.expect("Continue with Delete?", vbYes);
        ASSERT_EQ(DeleteComposer("Dvorak"), PersonDeleteOutcome::Deleted);
    }

    // The handles are read without a new seek, since seeking would hide the very movement this
    // test looks for.
    EXPECT_EQ(g_tblComposers.field("ComposerName").toString(), "Barber");
    EXPECT_EQ(g_tblLabels.field("LabelName").toString(), "DG");
    EXPECT_EQ(w->nameBox()->text(), "Barber");
    EXPECT_EQ(w->editorState(), EditorState::Browse);
    // And what the cascades did is there.
    EXPECT_EQ(exactly("Labels", "LabelName", "EMI Classics"), 1);
    EXPECT_EQ(exactly("Recordings", "Label", "EMI Classics"), 1);
    // Dvorak is gone, Beethoven has the new name and Barber is untouched, so the cascades reached
    // their own rows even though the handle appears never to have moved.
    EXPECT_EQ(column("Composers", "ComposerName"),
              QStringList({"Bach", "Barber", "Beethoven van"}));
}

} // namespace persons_test
