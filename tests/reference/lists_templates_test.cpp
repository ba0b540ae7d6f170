// The standard scores window: a genre's rows, the add-to-table offers for a typed genre or
// instrument, the row rules and the refusals while a row is being edited.

#include <QTest>

#include "reference/ListEditors.h"
#include "reference/frmTemplates.h"
#include "reference/lists_catalogue.h"

using namespace lists_test;

namespace {

class TemplatesTest : public ListsCatalogue {
protected:
    void SetUp() override {
        ListsCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        addGenre("Concerto");
        addGenre("Mass");
        addGenre("Symphony");
        addInstrument("Piano");
        addInstrument("Orchestra");
        addInstrument("Choir");
        addScore("Concerto", "Piano", "Solo");
        addScore("Concerto", "Orchestra", "Ensemble");
        addScore("Mass", "Choir", "Ensemble");
    }
    void TearDown() override {
        if (form) {
            if (!form->isUnloaded()) {
                form->ResetScoreEditor();
                form->unload();
            }
            delete form;
        }
        ListsCatalogue::TearDown();
    }
    void openForm() {
        form = new frmTemplates;
        form->show();
        form->load();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void pickGenre(const QString& genre) {
        for (int i = 0; i < form->cmbGenres->count(); ++i)
            if (form->cmbGenres->itemText(i) == genre)
                form->cmbGenres->setListIndex(i);
    }
    QStringList gridRows() {
        QStringList rows;
        for (int r = 0; r < form->grdInstrRole->rows(); ++r)
            rows << form->grdInstrRole->cellText(r, 0) + u'/' + form->grdInstrRole->cellText(r, 1);
        rows.sort();
        return rows;
    }
    // A click on a grid row, as the user makes it.
    void clickRow(int row) {
        ui::DataGrid* g = form->grdInstrRole;
        const QRect cell = g->visualRect(g->model()->index(row, 0));
        QTest::mouseMove(g->viewport(), cell.center());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
    int rowOf(const QString& instrument) {
        for (int r = 0; r < form->grdInstrRole->rows(); ++r)
            if (form->grdInstrRole->cellText(r, 0) == instrument)
                return r;
        return -1;
    }

    frmTemplates* form = nullptr;
};

} // namespace

TEST_F(TemplatesTest, RowRulesRefuseBlanksAndDuplicates) {
    struct Case {
        const char *genre, *instrument, *role;
        ScoreSave expected;
    };
    const Case adds[] = {
        {" ", "Piano", "Solo", ScoreSave::BlankGenre},
        {"Concerto", "", "", ScoreSave::BlankInstrument},
        {"Concerto", "Violin", "  ", ScoreSave::BlankRole},
        {"concerto", "PIANO", "solo", ScoreSave::Duplicate},
        {" Concerto ", " Violin ", "Solo", ScoreSave::Saved},
    };
    for (const Case& c : adds)
        EXPECT_EQ(AddStandardScoreRow(c.genre, c.instrument, c.role), c.expected) << c.instrument;
    EXPECT_EQ(exactly("GenreStandardScores", "Instrument", "Violin"), 1);

    EXPECT_EQ(UpdateStandardScoreRow("Concerto", "Violin", "Solo", "Concerto", "piano", "SOLO"),
              ScoreSave::Duplicate);
    EXPECT_EQ(
        UpdateStandardScoreRow("Concerto", "Violin", "Solo", "Concerto", "Violin", "Ensemble"),
        ScoreSave::Saved);
    EXPECT_THROW(UpdateStandardScoreRow("Concerto", "Harp", "Solo", "Concerto", "Harp", "Solo"),
                 vdb::Error);
    EXPECT_THROW(DeleteStandardScoreRow("Mass", "Harp", "Solo"), vdb::Error);
    EXPECT_EQ(ScoreBlankText(ScoreSave::BlankInstrument), "Instruments cannot be blank!");
}

// Picking a genre shows its rows; a click on a row edits it; a click on the empty area
// below the rows returns to idle.
TEST_F(TemplatesTest, GridClicksEditOrReturnToIdle) {
    openForm();
    EXPECT_EQ(form->caption(), "Composition Genre Standard Scores");
    pickGenre("Concerto");
    EXPECT_EQ(form->shownGenre(), "Concerto");
    EXPECT_EQ(gridRows(), QStringList({"Orchestra/Ensemble", "Piano/Solo"}));
    EXPECT_EQ(form->grdInstrRole->caption(0), "Instrument");

    clickRow(rowOf("Piano"));
    EXPECT_EQ(form->state(), EditorState::Edit);
    EXPECT_EQ(form->cmbInstruments->text(), "Piano");
    EXPECT_EQ(form->cmbRoles->text(), "Solo");
    EXPECT_TRUE(form->btnDelete->isEnabled());
    EXPECT_FALSE(form->btnFirst->isEnabled());

    // Unchanged: nothing to save.
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "No changes to save");

    form->ResetScoreEditor();
    ui::DataGrid* g = form->grdInstrRole;
    const QPoint below(g->viewport()->width() / 2, g->viewport()->height() - 2);
    clickRow(rowOf("Piano"));
    ASSERT_EQ(form->state(), EditorState::Edit);
    form->grdInstrRole->setEnabled(true); // as it is in idle
    QTest::mouseMove(g->viewport(), below);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(form->state(), EditorState::Browse);
    EXPECT_TRUE(form->cmbInstruments->text().isEmpty());
}

// While a row is edited, another genre from the list is refused and the shown one put back;
// typing into the genre box beeps.
TEST_F(TemplatesTest, CannotChangeGenreWhileEditingInstrument) {
    openForm();
    pickGenre("Concerto");
    clickRow(rowOf("Orchestra"));
    ASSERT_EQ(form->state(), EditorState::Edit);
    pickGenre("Mass");
    EXPECT_EQ(form->cmbGenres->text(), "Concerto");
    EXPECT_EQ(shell.statusText(), "Cannot change genre while editing instrument");
    EXPECT_EQ(form->shownGenre(), "Concerto");
    const int beeps = shell.beeps();
    QTest::keyClicks(form->cmbGenres, "x");
    EXPECT_EQ(form->cmbGenres->text(), "Concerto");
    EXPECT_GT(shell.beeps(), beeps);
}

// With the instrument box emptied during an edit, another genre from the list used to be
// shown under the edit, so that Save rewrote (or Delete removed) that genre's row.
TEST_F(TemplatesTest, EditedRowKeepsItsGenreWithTheInstrumentBoxEmptied) {
    addScore("Mass", "Piano", "Solo");
    openForm();
    pickGenre("Concerto");
    clickRow(rowOf("Piano"));
    ASSERT_EQ(form->state(), EditorState::Edit);
    form->cmbInstruments->setText(QString());
    pickGenre("Mass");
    EXPECT_EQ(shell.statusText(), "Cannot change genre while editing instrument");
    EXPECT_EQ(form->cmbGenres->text(), "Concerto");
    EXPECT_EQ(form->shownGenre(), "Concerto");
    form->cmbInstruments->setText("Orchestra");
    form->cmbRoles->setText("Solo");
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "Changes saved");
    EXPECT_EQ(dump("GenreStandardScores"),
              QStringList({"Concerto|Orchestra|Ensemble", "Concerto|Orchestra|Solo",
                           "Mass|Choir|Ensemble", "Mass|Piano|Solo"}));
}

// A new row: typing into the blank instrument box starts it; a duplicate in another case is
// refused and keeps the new state; a correct one is saved.
TEST_F(TemplatesTest, AddingARow) {
    openForm();
    pickGenre("Concerto");
    form->cmbInstruments->setFocus();
    QTest::keyClicks(form->cmbInstruments, "pia"); // completes to Piano
    EXPECT_EQ(form->state(), EditorState::Adding);
    EXPECT_EQ(form->cmbInstruments->text(), "Piano");
    form->cmbRoles->setText("solo");
    shell.expectExact("Duplicate key for Standard Score record: Save not allowed. \nChange "
                      "Instrument or Role or cancel.");
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(form->state(), EditorState::Adding);

    form->cmbRoles->setText("Accompanist");
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "Record Saved");
    EXPECT_EQ(form->state(), EditorState::Browse);
    EXPECT_TRUE(gridRows().contains("Piano/Accompanist"));
}

// A typed genre or instrument that its table lacks is offered for adding.
TEST_F(TemplatesTest, MissingGenreAndInstrumentAreOffered) {
    openForm();
    form->cmbGenres->setText("Opera");
    shell.expectExact("No matching Genre. Add Opera to Genres Table?", vbNo);
    form->CheckTemplateGenre();
    EXPECT_EQ(shell.statusText(), "Invalid Genre");
    EXPECT_EQ(exactly("Genres", "Genre", "Opera"), 0);

    form->cmbGenres->setText(" Opera ");
    shell.expectExact("No matching Genre. Add Opera to Genres Table?", vbYes);
    form->CheckTemplateGenre();
    EXPECT_EQ(shell.statusText(), "Genre added");
    EXPECT_EQ(exactly("Genres", "Genre", "Opera"), 1);
    EXPECT_EQ(GenreNames.back(), "Opera");
    EXPECT_EQ(form->shownGenre(), "Opera");
    EXPECT_TRUE(gridRows().isEmpty());

    shell.expectExact("No matching Instrument. Add Harp to Instruments Table?", vbNo);
    form->CheckTemplateInstrument("Harp");
    EXPECT_EQ(exactly("Instruments", "Name", "Harp"), 0);
    shell.expectExact("No matching Instrument. Add Harp to Instruments Table?", vbYes);
    form->CheckTemplateInstrument("Harp");
    EXPECT_EQ(shell.statusText(), "Instrument added");
    EXPECT_EQ(exactly("Instruments", "Name", "Harp"), 1);
    EXPECT_EQ(InstrumentNames.back(), "Harp");
    form->CheckTemplateInstrument("harp"); // now known: no question
}

// Delete removes the row of the genre shown, even when the genre box holds other text.
TEST_F(TemplatesTest, DeleteUsesTheShownGenre) {
    openForm();
    pickGenre("Mass");
    // A typed genre refused for adding gives way to the genre the grid shows.
    form->cmbGenres->setText("Opera");
    shell.expect("No matching Genre. Add Opera", vbNo);
    form->CheckTemplateGenre();
    ASSERT_EQ(form->cmbGenres->text(), "Mass");
    form->grdInstrRole->setRow(0);
    form->grdInstrRole->selectRow(0);
    EXPECT_TRUE(form->btnDelete->isEnabled());
    QTest::mouseClick(form->btnDelete, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "Instrument deleted");
    EXPECT_EQ(exactly("GenreStandardScores", "Genre", "Mass"), 0);
    EXPECT_EQ(dump("GenreStandardScores").size(), 2);
    EXPECT_TRUE(shell.boxes().size() == 1); // no error box
}

// A row typed after a genre was refused used to be saved under the refused name: a genre
// the catalogue does not hold, and a row the grid never shows.
TEST_F(TemplatesTest, RowAfterARefusedGenreGoesToTheGenreShown) {
    openForm();
    pickGenre("Mass");
    form->cmbGenres->setText("Ballet");
    shell.expectExact("No matching Genre. Add Ballet to Genres Table?", vbNo);
    form->CheckTemplateGenre();
    EXPECT_EQ(shell.statusText(), "Invalid Genre");
    EXPECT_EQ(form->state(), EditorState::Browse);
    form->cmbInstruments->setFocus();
    QTest::keyClicks(form->cmbInstruments, "Pia");
    ASSERT_EQ(form->state(), EditorState::Adding);
    form->cmbRoles->setText("Solo");
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "Record Saved");
    EXPECT_EQ(exactly("GenreStandardScores", "Genre", "Ballet"), 0);
    EXPECT_TRUE(gridRows().contains("Piano/Solo"));
    EXPECT_EQ(dump("Genres").size(), 3);
}

// An edited row changed onto another row of its genre is refused with the update's own
// words and stays in the edit state; the table keeps both rows.
TEST_F(TemplatesTest, UpdateOntoAnotherRowIsRefused) {
    openForm();
    pickGenre("Concerto");
    clickRow(rowOf("Orchestra"));
    ASSERT_EQ(form->state(), EditorState::Edit);
    const QStringList before = dump("GenreStandardScores");
    form->cmbInstruments->setText("piano");
    form->cmbRoles->setText("SOLO");
    shell.expectExact("Duplicate key for Standard Score record: Save not allowed. \nChange "
                      "instrument or role so that they \ndo not match another record.");
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.lastBox().icon, vbCritical);
    EXPECT_EQ(shell.lastBox().title, "Error!");
    EXPECT_EQ(form->state(), EditorState::Edit);
    EXPECT_EQ(dump("GenreStandardScores"), before);
    EXPECT_FALSE(g_db.inTransaction());
}

TEST_F(TemplatesTest, NavigationAndCloseQuestion) {
    openForm();
    form->btnLast->click();
    EXPECT_EQ(form->cmbGenres->text(), "Symphony");
    const int beeps = shell.beeps();
    form->btnNext->click(); // already at the last
    EXPECT_EQ(shell.beeps(), beeps + 1);
    form->btnFirst->click();
    EXPECT_EQ(form->shownGenre(), "Concerto");
    form->btnNext->click();
    EXPECT_EQ(form->shownGenre(), "Mass");

    // Closing in the new state after the boxes were emptied again asks nothing.
    form->BeginScoreRow();
    EXPECT_TRUE(form->ConfirmSaveScoreRow());
    form->cmbInstruments->setText("Choir");
    shell.expectExact("Do you want to save changes to current record?", vbCancel);
    EXPECT_FALSE(form->unload());
    shell.expectExact("Do you want to save changes to current record?", vbYes)
        .expectExact("Role cannot be blank!");
    EXPECT_FALSE(form->unload()); // the failed save keeps the window
    shell.expect("Do you want to save changes", vbNo);
    EXPECT_TRUE(form->unload());
}

TEST_F(TemplatesTest, FirstAndLastOnAnEmptyTable) {
    db.execute("DELETE FROM GenreStandardScores");
    db.execute("DELETE FROM Genres");
    openForm();
    form->btnFirst->click();
    EXPECT_EQ(shell.statusText(), "No Genres in database");
    form->btnLast->click();
    EXPECT_EQ(shell.statusText(), "No Genres in database");
}

// With no genre chosen the instrument box refuses every key while the role box takes them
// without starting a row; an edited row saves its change and returns to idle.
TEST_F(TemplatesTest, BlankGenreAndEditingARow) {
    openForm();
    form->cmbInstruments->setFocus();
    const int beeps = shell.beeps();
    QTest::keyClicks(form->cmbInstruments, "pi");
    EXPECT_TRUE(form->cmbInstruments->text().isEmpty());
    EXPECT_EQ(shell.beeps(), beeps + 2);
    form->cmbRoles->setFocus();
    QTest::keyClicks(form->cmbRoles, "So");
    EXPECT_EQ(form->cmbRoles->text(), "Solo");
    EXPECT_EQ(form->state(), EditorState::Browse);

    form->ResetScoreEditor();
    pickGenre("Concerto");
    clickRow(rowOf("Piano"));
    ASSERT_EQ(form->state(), EditorState::Edit);
    form->cmbRoles->setText("Accompanist");
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    EXPECT_EQ(shell.statusText(), "Changes saved");
    EXPECT_EQ(form->state(), EditorState::Browse);
    EXPECT_EQ(gridRows(), QStringList({"Orchestra/Ensemble", "Piano/Accompanist"}));
}
