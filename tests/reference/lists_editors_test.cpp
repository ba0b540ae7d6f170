// The genre, instrument and recording-media editors: their saves, renames and deletes, the
// genre's standard score following it, the messages and the close questions.

#include <QTest>

#include "reference/ListEditors.h"
#include "reference/frmGenres.h"
#include "reference/frmInstruments.h"
#include "reference/frmMedia.h"
#include "reference/lists_catalogue.h"

using namespace lists_test;

namespace {

class ListEditorsTest : public ListsCatalogue {
protected:
    void SetUp() override {
        ListsCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* g : {"Concerto", "Mass", "Symphony"})
            addGenre(QString::fromLatin1(g));
        addScore("Concerto", "Piano", "Solo");
        addScore("Concerto", "Orchestra", "Ensemble");
        addScore("Mass", "Choir", "Ensemble");
        addScore("Symphony", "Orchestra", "Ensemble");
        addInstrument("Piano");
        addInstrument("Violin");
        for (const char* m : {"LP", "CD", "Cassette"})
            insert("RecordingMedia", {{"Media", m}});
        insert("Works", {{"Composer", "Bach"}, {"Title", "Mass"}, {"Genre", "Mass"}});
    }

    template <typename Form> Form* open() {
        auto* f = new Form;
        f->show();
        f->load();
        forms.append(f);
        return f;
    }
    void TearDown() override {
        for (ListEditorForm* f : forms) {
            if (!f->isUnloaded()) {
                f->SetListEditorIdleState();
                f->unload();
            }
            delete f;
        }
        ListsCatalogue::TearDown();
    }
    static int indexOf(ListEditorForm* f, const QString& name) {
        for (int i = 0; i < f->lstEntries->count(); ++i)
            if (f->lstEntries->itemText(i) == name)
                return i;
        return -1;
    }
    static QStringList entries(ListEditorForm* f) {
        QStringList out;
        for (int i = 0; i < f->lstEntries->count(); ++i)
            out << f->lstEntries->itemText(i);
        return out;
    }
    static void select(ListEditorForm* f, const QString& name) {
        f->lstEntries->setSelected(indexOf(f, name), true);
        f->UpdateListEditorButtons();
    }
    static void retype(ListEditorForm* f, const QString& text) {
        f->txtEntry->selectAllText();
        QTest::keyClicks(f->txtEntry, text);
    }

    QList<ListEditorForm*> forms;
};

} // namespace

// A genre's rename carries its standard-score rows; a change of case alone keeps the Genres
// row but gives the score rows the new form; the works keep the old name.
TEST_F(ListEditorsTest, GenreRenameCarriesItsStandardScore) {
    EXPECT_EQ(SaveListEntryEdit(ListKind::Genres, "Concerto", " Konzert "), ListSave::Saved);
    EXPECT_EQ(exactly("GenreStandardScores", "Genre", "Konzert"), 2);
    EXPECT_EQ(exactly("GenreStandardScores", "Genre", "Concerto"), 0);
    EXPECT_EQ(exactly("Genres", "Genre", "Konzert"), 1);
    EXPECT_TRUE(NamesForFill(GenreNames).contains("Konzert"));
    EXPECT_FALSE(NamesForFill(GenreNames).contains("Concerto"));

    EXPECT_EQ(SaveListEntryEdit(ListKind::Genres, "Mass", "MASS"), ListSave::Saved);
    EXPECT_EQ(exactly("Genres", "Genre", "Mass"), 1);
    EXPECT_EQ(exactly("GenreStandardScores", "Genre", "MASS"), 1);
    EXPECT_EQ(exactly("Works", "Genre", "Mass"), 1);
    EXPECT_TRUE(NamesForFill(GenreNames).contains("MASS"));
}

// Duplicates (any case), blanks and a vanished entry are refused and change nothing.
TEST_F(ListEditorsTest, SaveRefusals) {
    const QStringList tables{"Genres", "Instruments", "RecordingMedia", "GenreStandardScores"};
    const QStringList before = dumpAll(tables);
    struct Case {
        ListKind kind;
        bool isNew;
        const char* saved;
        const char* text;
        ListSave expected;
    };
    const Case cases[] = {
        {ListKind::Genres, true, "", "mass", ListSave::Duplicate},
        {ListKind::Genres, false, "Concerto", "SYMPHONY", ListSave::Duplicate},
        {ListKind::Genres, false, "Opera", "Oratorio", ListSave::OldMissing},
        {ListKind::Instruments, true, "", "   ", ListSave::Blank},
        {ListKind::Instruments, false, "Piano", "violin", ListSave::Duplicate},
        {ListKind::Media, true, "", "cd", ListSave::Duplicate},
        {ListKind::Media, false, "Tape", "DAT", ListSave::OldMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ListSave got =
            c.isNew ? SaveNewListEntry(c.kind, c.text) : SaveListEntryEdit(c.kind, c.saved, c.text);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(dumpAll(tables), before);
        EXPECT_FALSE(g_db.inTransaction());
    }
}

// A failed genre rename is undone whole: the genre row and its score change together.
TEST_F(ListEditorsTest, FailedGenreRenameIsRolledBack) {
    const QStringList tables{"Genres", "GenreStandardScores"};
    const QStringList before = dumpAll(tables);
    for (int n : {1, 2, 3}) {
        vdb::failNthWrite(n, vdb::ErrEngine);
        EXPECT_THROW(SaveListEntryEdit(ListKind::Genres, "Concerto", "Konzert"), vdb::Error);
        vdb::clearInjectedFaults();
        EXPECT_EQ(dumpAll(tables), before);
    }
}

// Each genre goes with its score in a transaction of its own: a failure on the genre row
// keeps its score, while genres deleted before it stay deleted.
TEST_F(ListEditorsTest, GenreDeleteFailureKeepsThatGenresScore) {
    EXPECT_TRUE(DeleteListEntry(ListKind::Genres, "Symphony"));
    EXPECT_EQ(exactly("GenreStandardScores", "Genre", "Symphony"), 0);
    vdb::failNthWrite(3, vdb::ErrEngine); // two score rows, then the genre row
    EXPECT_THROW(DeleteListEntry(ListKind::Genres, "Concerto"), vdb::Error);
    vdb::clearInjectedFaults();
    EXPECT_EQ(exactly("Genres", "Genre", "Concerto"), 1);
    EXPECT_EQ(exactly("GenreStandardScores", "Genre", "Concerto"), 2);
    EXPECT_EQ(exactly("Genres", "Genre", "Symphony"), 0);
    EXPECT_FALSE(DeleteListEntry(ListKind::Genres, "Symphony"));
}

TEST_F(ListEditorsTest, MessageTexts) {
    EXPECT_EQ(ListDeleteOutcome(ListKind::Genres, 1), "1 genre record deleted");
    EXPECT_EQ(ListDeleteOutcome(ListKind::Genres, 2), "2 genre records deleted");
    EXPECT_EQ(ListDeleteOutcome(ListKind::Instruments, 1), "1 record deleted");
    EXPECT_EQ(ListDeleteOutcome(ListKind::Media, 0), "0 records deleted");
    EXPECT_EQ(ListDuplicateText(ListKind::Instruments),
              "Duplicate key: Save not allowed. \nChange instrument or cancel.");
    EXPECT_EQ(ListDeleteQuestion(ListKind::Instruments, 0),
              "NOTE that this table is used in the Views window to index Compositions and "
              "Recordings. Deleting Instruments here may cause you to lose access to existing "
              "information in that window. \n\nContinue with Delete?");
    EXPECT_TRUE(ListDeleteQuestion(ListKind::Media, 0).isEmpty());
    EXPECT_EQ(ListCloseQuestion(ListKind::Media, EditorState::Edit),
              "Do you want to save changes to current record?");
    EXPECT_EQ(ListCloseQuestion(ListKind::Media, EditorState::New), "Do you want to save changes?");
}

// ---- the windows --------------------------------------------------------------------

// Deleting two genres asks with the score rows of both and reports "2 genre records deleted".
TEST_F(ListEditorsTest, DeletingTwoGenres) {
    frmGenres* f = open<frmGenres>();
    EXPECT_EQ(f->caption(), "Composition Genres");
    EXPECT_EQ(entries(f), QStringList({"Concerto", "Mass", "Symphony"}));
    select(f, "Concerto");
    select(f, "Mass");
    EXPECT_FALSE(f->btnEdit->isEnabled());
    EXPECT_TRUE(f->btnDelete->isEnabled());
    shell.expect("In addition, this Genre has 3 Instruments in its Standard Score", vbYes)
        .expectExact("2 genre records deleted");
    QTest::mouseClick(f->btnDelete, Qt::LeftButton);
    EXPECT_EQ(shell.boxes().front().title, "Careful!");
    EXPECT_EQ(entries(f), QStringList({"Symphony"}));
    EXPECT_EQ(dump("GenreStandardScores").size(), 1);
    EXPECT_EQ(NamesForFill(GenreNames), QStringList({"Symphony"}));

    // Nothing selected: the warning without the score line, then 0 and the plural.
    shell.expect("existing information in that window. \n\nContinue with Delete?", vbYes)
        .expectExact("0 genre records deleted");
    f->DeleteListEntries();
}

// The genre window's rename: its own warning, No giving the list back while the edit stays
// open, Yes carrying the score rows and renaming the list entry.
TEST_F(ListEditorsTest, GenreRenameThroughTheWindow) {
    frmGenres* f = open<frmGenres>();
    emit f->lstEntries->dblClick(); // no current entry yet: nothing begins
    EXPECT_EQ(f->editorState(), EditorState::Browse);
    f->BeginListEntryEdit(indexOf(f, "Concerto"));
    retype(f, " Konzert ");
    const QString warning =
        "NOTE that Genres are used in the Views window to index Compositions and Recordings. "
        "Changing Genres here may cause you to lose access to existing information through "
        "that window. \n\nContinue with Save?";
    shell.expectExact(warning, vbNo);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.lastBox().title, "Careful!");
    EXPECT_EQ(f->editorState(), EditorState::Edit);
    EXPECT_TRUE(f->lstEntries->isEnabled());
    EXPECT_TRUE(f->btnSave->isEnabled());
    EXPECT_EQ(exactly("Genres", "Genre", "Concerto"), 1);

    shell.expectExact(warning, vbYes);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "Changes saved");
    EXPECT_EQ(f->editorState(), EditorState::Browse);
    EXPECT_EQ(entries(f), QStringList({"Konzert", "Mass", "Symphony"}));
    EXPECT_EQ(exactly("GenreStandardScores", "Genre", "Konzert"), 2);
    EXPECT_EQ(exactly("Works", "Genre", "Mass"), 1);
}

// A delete that fails part-way keeps what it already deleted and the failing genre whole
// with its score; Delete stays disabled and the other windows hear of the change.
TEST_F(ListEditorsTest, GenreDeleteFailingPartWayInTheWindow) {
    frmGenres* f = open<frmGenres>();
    select(f, "Concerto");
    select(f, "Symphony");
    const TableStamp before = TableChangeStamps.Genres;
    shell.expect("In addition, this Genre has 3 Instruments", vbYes).expect("Error number ");
    // Symphony goes first (its score row, its genre row); Concerto fails on its genre row.
    vdb::failNthWrite(5, vdb::ErrEngine);
    QTest::mouseClick(f->btnDelete, Qt::LeftButton);
    vdb::clearInjectedFaults();
    EXPECT_EQ(entries(f), QStringList({"Concerto", "Mass"}));
    EXPECT_EQ(exactly("Genres", "Genre", "Symphony"), 0);
    EXPECT_EQ(exactly("Genres", "Genre", "Concerto"), 1);
    EXPECT_EQ(exactly("GenreStandardScores", "Genre", "Concerto"), 2);
    EXPECT_FALSE(NamesForFill(GenreNames).contains("Symphony"));
    EXPECT_TRUE(NamesForFill(GenreNames).contains("Concerto"));
    EXPECT_FALSE(f->btnDelete->isEnabled());
    EXPECT_TRUE(TableChangeStamps.Genres > before);
    EXPECT_FALSE(g_db.inTransaction());
}

// An edit, the warning before it is saved, and No leaving the edit open.
TEST_F(ListEditorsTest, InstrumentEditWarningAndSave) {
    frmInstruments* f = open<frmInstruments>();
    select(f, "Piano");
    QTest::mouseClick(f->btnEdit, Qt::LeftButton);
    EXPECT_EQ(f->editorState(), EditorState::Edit);
    EXPECT_EQ(f->txtEntry->text(), "Piano");
    retype(f, "Fortepiano");
    shell.expect("Instruments here may cause you to lose access", vbNo);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(f->editorState(), EditorState::Edit);
    EXPECT_EQ(exactly("Instruments", "Name", "Piano"), 1);

    shell.expect("Continue with Save?", vbYes);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "Changes saved");
    EXPECT_EQ(f->editorState(), EditorState::Browse);
    EXPECT_EQ(entries(f), QStringList({"Fortepiano", "Violin"}));
    EXPECT_EQ(exactly("Instruments", "Name", "Fortepiano"), 1);

    select(f, "Violin");
    shell.expect("Deleting Instruments here", vbYes);
    QTest::keyClick(f->lstEntries, Qt::Key_Delete);
    EXPECT_EQ(shell.statusText(), "1 record deleted");
    EXPECT_EQ(entries(f), QStringList({"Fortepiano"}));
}

// After a duplicate the genre window leaves only Cancel; the others keep Save for a fix.
TEST_F(ListEditorsTest, ButtonsAfterADuplicate) {
    for (bool genres : {true, false}) {
        SCOPED_TRACE(genres);
        ListEditorForm* f = genres ? static_cast<ListEditorForm*>(open<frmGenres>())
                                   : static_cast<ListEditorForm*>(open<frmMedia>());
        QTest::mouseClick(f->btnNew, Qt::LeftButton);
        QTest::keyClicks(f->txtEntry, genres ? " mass " : "cd");
        shell.expect("Duplicate key: Save not allowed. ");
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        EXPECT_EQ(f->txtEntry->text(), genres ? "mass" : "cd");
        EXPECT_EQ(f->editorState(), EditorState::New);
        EXPECT_TRUE(f->btnCancel->isEnabled());
        EXPECT_FALSE(f->btnNew->isEnabled());
        EXPECT_EQ(f->btnSave->isEnabled(), !genres);
        QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    }
}

// The media list is in key order, a new medium sorts into place, and Delete asks nothing.
TEST_F(ListEditorsTest, MediaListAndDelete) {
    frmMedia* f = open<frmMedia>();
    EXPECT_EQ(entries(f), QStringList({"Cassette", "CD", "LP"}));
    QTest::mouseClick(f->btnNew, Qt::LeftButton);
    EXPECT_EQ(f->Frame3D1->caption(), "New medium");
    QTest::keyClicks(f->txtEntry, "DAT");
    QTest::keyClick(f->txtEntry, Qt::Key_Return); // Enter presses the default button, Save
    EXPECT_EQ(shell.statusText(), "Changes saved");
    EXPECT_EQ(entries(f), QStringList({"Cassette", "CD", "DAT", "LP"}));
    EXPECT_EQ(f->Frame3D1->caption(), "Edit area");

    select(f, "CD");
    select(f, "LP");
    QTest::mouseClick(f->btnDelete, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "2 records deleted");
    EXPECT_EQ(dump("RecordingMedia"), QStringList({"Cassette", "DAT"}));
    EXPECT_TRUE(shell.boxes().isEmpty());
}

// When each window asks its close question; Yes with a failing save keeps the window open.
TEST_F(ListEditorsTest, CloseQuestionConditions) {
    // Genres ask in the edit state even with the text unchanged.
    frmGenres* g = open<frmGenres>();
    g->BeginListEntryEdit(indexOf(g, "Mass"));
    shell.expectExact("Do you want to save changes?", vbCancel);
    EXPECT_FALSE(g->unload());
    EXPECT_EQ(shell.lastBox().title, "Work Types");
    shell.expectExact("Do you want to save changes?", vbNo);
    EXPECT_TRUE(g->unload());

    // Instruments ask only when the text differs from the entry's, ignoring case.
    frmInstruments* i = open<frmInstruments>();
    i->BeginListEntryEdit(indexOf(i, "Piano"));
    retype(i, "PIANO");
    EXPECT_TRUE(i->ConfirmSaveListEntry());
    retype(i, "Harp");
    shell.expectExact("Do you want to save changes?", vbCancel);
    EXPECT_FALSE(i->ConfirmSaveListEntry());
    EXPECT_EQ(shell.lastBox().title, "Instruments");
    // A new entry with an empty box never asks.
    i->SetListEditorIdleState();
    QTest::mouseClick(i->btnNew, Qt::LeftButton);
    EXPECT_TRUE(i->ConfirmSaveListEntry());

    // Media: Yes with a blank box meets the blank message and the window stays.
    frmMedia* m = open<frmMedia>();
    QTest::mouseClick(m->btnNew, Qt::LeftButton);
    QTest::keyClicks(m->txtEntry, "  ");
    shell.expectExact("Do you want to save changes?", vbYes)
        .expectExact("Medium cannot be blank. Save operation not allowed.");
    EXPECT_FALSE(m->unload());
    EXPECT_EQ(shell.lastBox().icon, vbCritical);
    EXPECT_EQ(m->editorState(), EditorState::New);
    m->BeginListEntryEdit(indexOf(m, "LP"));
    retype(m, "Vinyl");
    g_iExiting = -1;
    shell.expectExact("Do you want to save changes to current record?", vbCancel);
    EXPECT_FALSE(m->unload());
    EXPECT_EQ(shell.lastBox().title, "Varneth");
    EXPECT_EQ(g_iExitRefused, -1);
    g_iExiting = 0;
}

// A list refilled on activation keeps the box's text and makes its entry the current one.
TEST_F(ListEditorsTest, ActivationRefillKeepsTheBox) {
    frmGenres* f = open<frmGenres>();
    f->BeginListEntryEdit(indexOf(f, "Symphony"));
    ASSERT_EQ(SaveNewListEntry(ListKind::Genres, "Aria"), ListSave::Saved); // another window
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(f, &activate);
    EXPECT_EQ(entries(f), QStringList({"Aria", "Concerto", "Mass", "Symphony"}));
    EXPECT_EQ(f->txtEntry->text(), "Symphony");
    EXPECT_EQ(f->lstEntries->listIndex(), 3);
    EXPECT_EQ(f->editorState(), EditorState::Edit);
}
