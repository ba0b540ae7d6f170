// The Notes tab of both composition windows on a tool-made catalogue: the buttons each note
// state leaves on, new, edited, retitled and deleted notes with their messages, the blank and
// duplicate refusals, the arrows, the work's Save buttons and close questions with a note
// pending, and the printed note.
#include <QLineEdit>
#include <QTest>

#include "compositions/CompositionWindow.h"
#include "support/RecordingPrinter.h"
#include "works_window_fixture.h"

namespace {

using vtest::kBrahms;
using vtest::kSym4;

const QString kPremiere = QStringLiteral("Premiere");
const QString kSketches = QStringLiteral("Sketches");

class WorkNotesTab : public vtest::WorksWindowFixture {
protected:
    void SetUp() override {
        WorksWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const auto& [title, text] :
             {std::pair{"Premiere", "Meiningen, 1885"}, {"Sketches", "Summer 1884"}})
            insert(
                QStringLiteral("WorkNotes"),
                {{"Composer", kBrahms}, {"WorkTitle", kSym4}, {"Title", title}, {"Notes", text}});
    }

    // The Compositions window showing Brahms's fourth symphony on its Notes tab.
    frmTabWorks* openOnNotes() {
        frmTabWorks* f = openTabbed();
        pickComposer(f, kBrahms);
        f->btnLast->click();
        f->tabWork->setTab(2);
        // Focus events (the text a box had on entry) come only to the active window.
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }

    static QStringList buttonsOn(CompositionWindow* f) {
        QStringList on;
        const std::pair<QAbstractButton*, const char*> buttons[] = {
            {f->btnNotesNew, "New"},       {f->btnNotesEdit, "Edit"},
            {f->btnNotesSave, "Save"},     {f->btnNotesCancel, "Cancel"},
            {f->btnNotesDelete, "Delete"}, {f->btnNotesPrint, "Print"}};
        for (const auto& [b, name] : buttons)
            if (b->isEnabled())
                on << QString::fromUtf8(name);
        return on;
    }
    static QStringList listed(CompositionWindow* f) {
        QStringList out;
        for (int i = 0; i < f->cmbNoteTitles->count(); ++i)
            out << f->cmbNoteTitles->itemText(i);
        return out;
    }
    QStringList storedNotes() {
        return query(QStringLiteral("SELECT Title, Notes FROM WorkNotes WHERE Composer = ? AND "
                                    "WorkTitle = ? ORDER BY Title"),
                     {kBrahms, kSym4});
    }
};

// The buttons each step leaves on, in the order of the tab's flag table.
TEST_F(WorkNotesTab, FlagsFollowTheNoteStates) {
    frmTabWorks* f = openOnNotes();
    EXPECT_EQ(f->tabWork->helpContextId(), 1084);
    EXPECT_EQ(f->cmbNoteTitles->text(), kPremiere); // showing the work shows its first note
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Meiningen, 1885"));
    const QStringList view{"New", "Edit", "Delete", "Print"};
    EXPECT_EQ(buttonsOn(f), view);
    f->btnNotesNew->click();
    EXPECT_EQ(f->noteState(), 2);
    EXPECT_EQ(buttonsOn(f), (QStringList{"Save", "Cancel", "Print"}));
    EXPECT_TRUE(f->cmbNoteTitles->text().isEmpty());
    f->btnNotesCancel->click(); // the note shown before comes back
    EXPECT_EQ(f->cmbNoteTitles->text(), kPremiere);
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Meiningen, 1885"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Note changes cancelled"));
    EXPECT_EQ(buttonsOn(f), view);
    f->btnNotesEdit->click();
    EXPECT_EQ(f->noteState(), 1);
    EXPECT_EQ(buttonsOn(f), (QStringList{"Save", "Cancel", "Print"}));
    f->btnNotesCancel->click();
    // While the work's title is being changed the note's own Save stays off.
    f->tabWork->setTab(0);
    f->btnEdit->click();
    f->cmbTitles->setText(QStringLiteral("Symphony No. 4"));
    f->tabWork->setTab(2);
    f->btnNotesEdit->click();
    EXPECT_EQ(buttonsOn(f), (QStringList{"Cancel", "Print"}));
    f->btnNotesCancel->click();
    f->tabWork->setTab(0);
    f->btnCancel->click();
    f->tabWork->setTab(2);
    f->btnNotesDelete->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes deleted"));
    EXPECT_EQ(buttonsOn(f), QStringList{"New"});
    EXPECT_EQ(listed(f), QStringList{kSketches});
    // The arrows stay on after a delete; with the list emptied each one beeps.
    f->btnNotesFirst->click();
    f->btnNotesDelete->click();
    EXPECT_TRUE(f->btnNotesNext->isEnabled());
    const int beeps = shell.beeps();
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(f->btnNotesFirst),
                               static_cast<QAbstractButton*>(f->btnNotesPrev),
                               static_cast<QAbstractButton*>(f->btnNotesNext),
                               static_cast<QAbstractButton*>(f->btnNotesLast)})
        b->click();
    EXPECT_EQ(shell.beeps(), beeps + 4);
    EXPECT_TRUE(storedNotes().isEmpty());
}

// A new note is stored trimmed and listed, remembered and sought as stored: a title typed
// with blanks around it is deleted and picked afterwards without a "Serious problems" box.
TEST_F(WorkNotesTab, NewNoteTitleIsTrimmedInTheBoxTheListAndTheRow) {
    frmTabWorks* f = openOnNotes();
    f->btnNotesNew->click();
    f->cmbNoteTitles->setText(QStringLiteral("  Letters "));
    f->txtNotes->setText(QStringLiteral(" To Clara\nand Joseph  "));
    f->btnNotesSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes changes saved"));
    EXPECT_TRUE(shell.boxes().isEmpty());
    EXPECT_EQ(f->noteState(), 0);
    EXPECT_EQ(f->cmbNoteTitles->text(), QStringLiteral("Letters"));
    EXPECT_EQ(f->savedNoteTitle(), QStringLiteral("Letters"));
    EXPECT_EQ(listed(f), (QStringList{"Letters", "Premiere", "Sketches"}));
    EXPECT_TRUE(storedNotes().contains(QStringLiteral("Letters,To Clara\nand Joseph")));
    f->btnNotesLast->click();
    f->btnNotesFirst->click(); // the pick seeks the stored title
    EXPECT_TRUE(shell.boxes().isEmpty());
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("To Clara\nand Joseph"));
    f->btnNotesDelete->click();
    EXPECT_TRUE(shell.boxes().isEmpty());
    EXPECT_EQ(storedNotes().size(), 2);
}

// Blank texts are refused on their trimmed text; nothing is written and the state stays.
TEST_F(WorkNotesTab, BlankTitleOrTextIsRefused) {
    frmTabWorks* f = openOnNotes();
    const struct {
        const char* title;
        const char* text;
        const char* box;
    } cases[] = {{"", "text", "Notes Title cannot be blank!"},
                 {"   ", "text", "Notes Title cannot be blank!"},
                 {"Letters", "", "Notes cannot be blank!"},
                 {"Letters", " \n ", "Notes cannot be blank!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        f->btnNotesNew->click();
        f->cmbNoteTitles->setText(QString::fromUtf8(c.title));
        f->txtNotes->setText(QString::fromUtf8(c.text));
        shell.expectExact(QString::fromUtf8(c.box));
        f->btnNotesSave->click();
        EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
        EXPECT_TRUE(f->saveFailed());
        EXPECT_EQ(f->noteState(), 2);
        EXPECT_EQ(storedNotes().size(), 2);
        f->btnNotesCancel->click();
    }
}

// A write that fails shows the standard box; the note stays in its state with its texts, and
// the same save goes through once the fault is gone.
TEST_F(WorkNotesTab, AFailedWriteKeepsTheNoteAndTheHandleClean) {
    frmTabWorks* f = openOnNotes();
    f->btnNotesEdit->click();
    f->txtNotes->setText(QStringLiteral("Meiningen"));
    vdb::failNthWrite(1, vdb::ErrEngine);
    shell.expect(QStringLiteral("Error number 3000"));
    f->btnNotesSave->click();
    vdb::clearInjectedFaults();
    EXPECT_TRUE(f->saveFailed());
    EXPECT_EQ(f->noteState(), 1);
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Meiningen"));
    EXPECT_TRUE(f->btnNotesCancel->isEnabled());
    EXPECT_EQ(storedNotes(), (QStringList{"Premiere,Meiningen, 1885", "Sketches,Summer 1884"}));
    f->btnNotesSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes changes saved"));
    EXPECT_EQ(storedNotes(), (QStringList{"Premiere,Meiningen", "Sketches,Summer 1884"}));
    f->unload();

    // The single window turns its note Save off after a failure; Cancel is the way on.
    frmTabWorksSingle* s = OpenCompositionWindow(kBrahms, kSym4);
    ASSERT_NE(s, nullptr);
    s->tabWork->setTab(2);
    s->btnNotesNew->click();
    s->cmbNoteTitles->setText(kSketches);
    s->txtNotes->setText(QStringLiteral("Again"));
    shell.expect(QStringLiteral("Duplicate key: Save not allowed."));
    s->btnNotesSave->click();
    EXPECT_EQ(buttonsOn(s), (QStringList{"Cancel", "Print"}));
    EXPECT_EQ(s->noteState(), 2);
}

// A correction of letter case alone is a change: the text and the title are rewritten in
// their own row; unchanged texts give "No changes to save" and the tab returns to view.
TEST_F(WorkNotesTab, LetterCaseCorrectionsAreSaved) {
    frmTabWorks* f = openOnNotes();
    f->btnNotesEdit->click();
    f->btnNotesSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("No changes to save"));
    EXPECT_EQ(f->noteState(), 0);
    f->btnNotesEdit->click();
    f->txtNotes->setText(QStringLiteral("MEININGEN, 1885"));
    f->cmbNoteTitles->setText(QStringLiteral("PREMIERE"));
    f->btnNotesSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes changes saved"));
    EXPECT_EQ(storedNotes(), (QStringList{"PREMIERE,MEININGEN, 1885", "Sketches,Summer 1884"}));
    EXPECT_EQ(listed(f), (QStringList{"PREMIERE", "Sketches"}));
    // The close asks nothing once the case correction is saved.
    EXPECT_TRUE(f->ConfirmCloseWork());
    EXPECT_TRUE(shell.boxes().isEmpty());
}

// Retitling rewrites the same row; a title another note holds gives the duplicate box and
// keeps the texts typed; Cancel then brings the shown note back.
TEST_F(WorkNotesTab, RetitleAndDuplicateTitle) {
    frmTabWorks* f = openOnNotes();
    f->btnNotesEdit->click();
    f->cmbNoteTitles->setText(QStringLiteral("First performance"));
    f->btnNotesSave->click();
    EXPECT_EQ(storedNotes(),
              (QStringList{"First performance,Meiningen, 1885", "Sketches,Summer 1884"}));
    EXPECT_EQ(listed(f), (QStringList{"First performance", "Sketches"}));

    f->btnNotesNew->click();
    f->cmbNoteTitles->setText(QStringLiteral("sketches"));
    f->txtNotes->setText(QStringLiteral("More"));
    shell.expectExact(QStringLiteral("Duplicate key: Save not allowed. \nChange Notes Title to a "
                                     "unique value."));
    f->btnNotesSave->click();
    EXPECT_EQ(f->noteState(), 2);
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("More"));
    EXPECT_TRUE(f->btnNotesCancel->isEnabled());
    EXPECT_EQ(storedNotes().size(), 2);
    f->btnNotesCancel->click();
    EXPECT_EQ(f->cmbNoteTitles->text(), QStringLiteral("First performance"));
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Meiningen, 1885"));
}

// While a note is edited a pick from the list is refused; in view state typing completes a
// listed title and refuses any other, and the notes box takes no key.
TEST_F(WorkNotesTab, TitleBoxRulesByState) {
    frmTabWorks* f = openOnNotes();
    QWidget* keys = f->cmbNoteTitles->lineEdit();
    f->cmbNoteTitles->setFocus();
    f->cmbNoteTitles->setSelStart(0);
    f->cmbNoteTitles->setSelLength(int(f->cmbNoteTitles->text().size()));
    QTest::keyClicks(keys, QStringLiteral("Sk"));
    EXPECT_EQ(f->cmbNoteTitles->text(), kSketches);
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Summer 1884"));
    const int beeps = shell.beeps();
    f->cmbNoteTitles->setSelStart(0);
    f->cmbNoteTitles->setSelLength(int(f->cmbNoteTitles->text().size()));
    QTest::keyClicks(keys, QStringLiteral("x"));
    EXPECT_EQ(shell.beeps(), beeps + 1);
    EXPECT_EQ(f->cmbNoteTitles->text(), kSketches);
    f->txtNotes->setFocus();
    QTest::keyClicks(f->txtNotes, QStringLiteral("abc"));
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Summer 1884"));
    EXPECT_FALSE(f->txtNotes->pasteText(QStringLiteral("abc")));

    // A prefix left uncompleted (Backspace takes the completed tail) names no note.
    f->cmbNoteTitles->setFocus();
    f->cmbNoteTitles->setSelStart(0);
    f->cmbNoteTitles->setSelLength(int(f->cmbNoteTitles->text().size()));
    QTest::keyClicks(keys, QStringLiteral("Pr"));
    QTest::keyClick(keys, Qt::Key_Backspace);
    EXPECT_EQ(f->cmbNoteTitles->text(), QStringLiteral("Pr"));
    f->txtNotes->setFocus();
    EXPECT_TRUE(f->txtNotes->text().isEmpty());
    EXPECT_EQ(buttonsOn(f), QStringList{"New"});
    f->btnNotesLast->click();
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Summer 1884"));

    f->btnNotesEdit->click();
    f->cmbNoteTitles->setFocus();
    f->cmbNoteTitles->setListIndex(0);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Complete Notes changes before changing Title"));
    EXPECT_EQ(f->cmbNoteTitles->text(), kSketches);
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Summer 1884"));
    EXPECT_FALSE(f->cmbNoteTitles->pasteText(QStringLiteral("a|b")));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Invalid character"));
}

// With no work shown the title box takes no key; while a new work is entered the tab stays
// empty.
TEST_F(WorkNotesTab, NoWorkNoNotes) {
    frmTabWorks* f = openTabbed();
    f->tabWork->setTab(2);
    const int beeps = shell.beeps();
    f->cmbNoteTitles->setFocus();
    QTest::keyClicks(f->cmbNoteTitles->lineEdit(), QStringLiteral("ab"));
    EXPECT_EQ(shell.beeps(), beeps + 2);
    EXPECT_TRUE(f->cmbNoteTitles->text().isEmpty());
    EXPECT_EQ(buttonsOn(f), QStringList{});
    pickComposer(f, kBrahms);
    f->btnLast->click();
    f->btnNew->click();
    EXPECT_EQ(f->cmbNoteTitles->count(), 0);
    EXPECT_TRUE(f->txtNotes->text().isEmpty());
    f->tabWork->setTab(2);
    EXPECT_EQ(buttonsOn(f), QStringList{});
}

// The work's Save saves a pending note and tells what it saved, in both windows.
TEST_F(WorkNotesTab, SaveButtonsSaveThePendingNote) {
    frmTabWorks* f = openOnNotes();
    f->tabWork->setTab(0);
    f->btnEdit->click(); // a shown note goes into edit with the work
    EXPECT_EQ(f->noteState(), 1);
    f->txtNotes->setText(QStringLiteral("Meiningen, October 1885"));
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes changes saved"));
    EXPECT_EQ(f->noteState(), 0);
    EXPECT_EQ(f->workState(), 0);
    EXPECT_TRUE(storedNotes().contains(QStringLiteral("Premiere,Meiningen, October 1885")));

    f->btnEdit->click();
    f->txtNotes->setText(QStringLiteral("Meiningen"));
    f->txtMvtTitle1->setText(QStringLiteral("Allegro"));
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Mvts and Notes changes saved"));
    f->btnEdit->click();
    f->txtMvtTitle1->setText(QStringLiteral("Allegro ma non troppo"));
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Movements changes saved"));

    // A note renamed with the work: the header goes first, the note follows under its key.
    f->btnEdit->click();
    f->cmbTitles->setText(QStringLiteral("Symphony No. 4"));
    f->txtNotes->setText(QStringLiteral("Meiningen, 25 October 1885"));
    f->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Works changes saved"));
    EXPECT_EQ(query(QStringLiteral("SELECT Notes FROM WorkNotes WHERE WorkTitle = ? AND "
                                   "Title = 'Premiere'"),
                    {QStringLiteral("Symphony No. 4")}),
              QStringList{"Meiningen, 25 October 1885"});
    f->unload();

    frmTabWorksSingle* s = OpenCompositionWindow(kBrahms, QStringLiteral("Symphony No. 4"));
    ASSERT_NE(s, nullptr);
    s->tabWork->setTab(2);
    EXPECT_EQ(s->cmbNoteTitles->text(), kPremiere);
    s->btnNotesEdit->click();
    s->txtNotes->setText(QStringLiteral("Meiningen"));
    s->tabWork->setTab(0);
    const int beeps = shell.beeps();
    s->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes changes saved"));
    EXPECT_EQ(shell.beeps(), beeps + 1);
    EXPECT_EQ(s->noteState(), 0);
    s->tabWork->setTab(2);
    s->btnNotesEdit->click();
    s->tabWork->setTab(0);
    s->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("No changes to save"));
    EXPECT_EQ(s->noteState(), 1); // the single window keeps editing
}

// The close questions with a note being edited: the note's own question names the work;
// Cancel keeps the window on the note, Yes saves it; after the header's question the note
// is saved without one.
TEST_F(WorkNotesTab, CloseQuestionsWithANotePending) {
    frmTabWorks* f = openOnNotes();
    f->btnNotesEdit->click();
    f->txtNotes->setText(QStringLiteral("Meiningen"));
    f->tabWork->setTab(0);
    shell.expectExact(QStringLiteral("Do you want to save changes to Brahms Symphony 4?"),
                      vbCancel);
    EXPECT_FALSE(f->unload());
    EXPECT_EQ(f->tabWork->tab(), 2);
    EXPECT_EQ(f->noteState(), 1);
    shell.expect(QStringLiteral("Brahms Symphony 4?"), vbYes);
    EXPECT_TRUE(f->unload());
    EXPECT_TRUE(storedNotes().contains(QStringLiteral("Premiere,Meiningen")));

    frmTabWorksSingle* s = OpenCompositionWindow(kBrahms, kSym4);
    ASSERT_NE(s, nullptr);
    s->tabWork->setTab(2);
    s->btnNotesEdit->click();
    s->txtNotes->setText(QStringLiteral("Meiningen 1885"));
    s->txtYrEnd->setText(QStringLiteral("1885"));
    shell.expectExact(QStringLiteral("Do you want to save changes to Symphony 4?"), vbYes);
    EXPECT_TRUE(s->unload());
    EXPECT_TRUE(storedNotes().contains(QStringLiteral("Premiere,Meiningen 1885")));
    EXPECT_EQ(query(QStringLiteral("SELECT ComposeEnd FROM Works WHERE Title = ?"), {kSym4}),
              QStringList{"1885"});
}

// The note shown is sought under the stored composer, whatever the header's box holds.
TEST_F(WorkNotesTab, NoteIsSoughtUnderTheStoredKey) {
    frmTabWorks* f = openOnNotes();
    f->tabWork->setTab(0);
    f->btnEdit->click();
    f->cmbComposers->setText(QStringLiteral("Bruckner"));
    f->cmbNoteTitles->setText(kSketches);
    EXPECT_TRUE(f->LoadWorkNote());
    EXPECT_EQ(f->txtNotes->text(), QStringLiteral("Summer 1884"));
}

// The printed note: the composer and the quoted work as heading, the title, the text as shown.
TEST_F(WorkNotesTab, PrintsTheNoteAsShown) {
    RecordingPrinter printer;
    frmTabWorks* f = openOnNotes();
    f->btnNotesEdit->click();
    f->txtNotes->setText(QStringLiteral("Not saved yet"));
    f->btnNotesPrint->click();
    const QStringList texts = printer.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Brahms \"Symphony 4\"")));
    EXPECT_TRUE(texts.contains(kPremiere));
    EXPECT_TRUE(texts.contains(QStringLiteral("Not saved yet")));
    EXPECT_EQ(printer.documentsEnded(), 1);
    printer.failOnPage(1);
    shell.expect(QStringLiteral("Printer error"));
    f->btnNotesPrint->click();
    EXPECT_GE(printer.documentsAborted(), 1);
    EXPECT_FALSE(shell.isBusy());
}

} // namespace
