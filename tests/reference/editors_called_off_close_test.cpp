// The reference editors asked by an exit that an older window then calls off: whatever the
// editor answered, it stays open with its window-list entry and in its state; after No it
// still holds what was typed, nothing of it stored, and the next close asks again.
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "reference/frmArtists.h"
#include "reference/frmComposers.h"
#include "reference/frmInstruments.h"
#include "reference/frmLabels.h"
#include "reference/frmTemplates.h"
#include "reference/lists_catalogue.h"
#include "support/CalledOffExit.h"
#include "support/MainFrame.h"

using namespace lists_test;

namespace {

// One editor with a new entry typed into it: how it is opened and given its change, its
// question, what it shows of the change and its state, and the stored rows of the change.
struct EditorCase {
    // Goes into the trace message, so a failure inside runCase names the editor it happened in.
    const char* name;
    std::function<ui::MdiForm*()> open;
    QString question;
    // Both this and state cast the ui::MdiForm down to the form type that open of the same case
    // created, so the functions of one case must never be given another case's window.
    std::function<QString(ui::MdiForm*)> shown;
    // An int, so that editors with different state accessors fit one signature; runCase only
    // compares it for equality.
    std::function<int(ui::MdiForm*)> state;
    QString storedCount; // the rows holding the change
};

// Activation comes last and is waited for, because typed keys and focus changes need an active
// window. The wait is checked with EXPECT, so the form is returned even when activation fails.
template <class Form> Form* shownAlone() {
    auto* f = new Form;
    f->show();
    f->load();
    QApplication::setActiveWindow(f);
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    return f;
}

template <class Form>
EditorCase personCase(const char* name, const char* typed, const char* table, const char* field) {
    // Held as a QString and captured by copy, since open runs long after this function has
    // returned, and twice for each case.
    const QString text = QLatin1String(typed);
    return {name,
            [text] {
                auto* f = shownAlone<Form>();
                QTest::mouseClick(f->btnNew, Qt::LeftButton);
                // Keys go to the line edit inside the name box, while shown reads the text back
                // from the box itself.
                QTest::keyClicks(f->nameBox()->lineEdit(), text);
                return f;
            },
            QStringLiteral("Do you want to save changes to ") + text + u'?',
            [](ui::MdiForm* f) { return static_cast<Form*>(f)->nameBox()->text(); },
            [](ui::MdiForm* f) { return int(static_cast<Form*>(f)->editorState()); },
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                .arg(QLatin1String(table), QLatin1String(field), text)};
}

// An editor with New and a box the new entry is typed into.
template <class Form>
EditorCase boxCase(const char* name, ui::TextBox* Form::*box, const char* typed,
                   const char* question, const char* table, const char* field) {
    // The box arrives as a pointer to member because no form exists yet; each lambda applies it to
    // the form it gets.
    const QString text = QLatin1String(typed);
    return {name,
            [box, text] {
                auto* f = shownAlone<Form>();
                QTest::mouseClick(f->btnNew, Qt::LeftButton);
                QTest::keyClicks(f->*box, text);
                return f;
            },
            QLatin1String(question),
            [box](ui::MdiForm* f) { return (static_cast<Form*>(f)->*box)->text(); },
            [](ui::MdiForm* f) { return int(static_cast<Form*>(f)->editorState()); },
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                .arg(QLatin1String(table), QLatin1String(field), text)};
}

class EditorsCalledOffClose : public ListsCatalogue {
protected:
    void SetUp() override {
        ListsCatalogue::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // tested here before rows are inserted.
        if (HasFatalFailure())
            return;
        // The one genre added here, which is why list index 0 means Concerto in the standard
        // scores case. Its Solo row does not match the Accompanist count, so that count still
        // starts at 0.
        addGenre(QStringLiteral("Concerto"));
        addInstrument(QStringLiteral("Piano"));
        addScore(QStringLiteral("Concerto"), QStringLiteral("Piano"), QStringLiteral("Solo"));
        addLabel(QStringLiteral("DG"), QStringLiteral("Deutsche"));
        // Composers and artists have no helper in ListsCatalogue, so the row and the name in
        // memory are added side by side.
        insert(QStringLiteral("Composers"), {{"ComposerName", "Bach"}});
        ComposerNames << QStringLiteral("Bach");
        insert(QStringLiteral("Artists"), {{"ArtistName", "Ann"}});
        ArtistNames << QStringLiteral("Ann");
    }
    void TearDown() override {
        vtest::DeleteLooseForms();
        ListsCatalogue::TearDown();
    }
    int storedRows(const EditorCase& e) { return query(e.storedCount).value(0).toInt(); }

    void runCase(const EditorCase& e, int answer) {
        // Created before the editor is opened, which makes it the older of the two windows.
        vtest::OlderRefusingWindow older;
        ui::MdiForm* w = e.open();
        const QString typed = e.shown(w);
        const int state = e.state(w);
        // Kept now because the WindowList entry is still checked at the end, after the editor has
        // unloaded.
        const int index = w->tag().toInt();
        // A row already there would make the later counts of 0 and 1 meaningless. The assertion
        // leaves only runCase; the loop goes on to the next case.
        ASSERT_EQ(storedRows(e), 0);

        // Answers are queued before the exit starts, as the questions come up inside that call.
        shell.expectExact(e.question, answer);
        older.expectRefusal(shell);
        EXPECT_TRUE(vtest::ExitCalledOff(shell));
        EXPECT_TRUE(older.holdsItsEntry());
        EXPECT_FALSE(w->isUnloaded());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(WindowList[index].Closed, 0);
        if (answer == vbYes) {
            EXPECT_EQ(storedRows(e), 1);
            older.expectRefusal(shell); // nothing left to ask this editor about
            EXPECT_TRUE(vtest::ExitCalledOff(shell));
            EXPECT_FALSE(w->isUnloaded());
            // No answer is queued: after Yes the entry is stored, so the editor must close without
            // asking.
            EXPECT_TRUE(w->unload());
        } else {
            EXPECT_EQ(e.shown(w), typed);
            EXPECT_EQ(e.state(w), state);
            EXPECT_EQ(storedRows(e), 0);
            // Cancel comes from the editor itself this time, so the exit stops there and no
            // refusal is expected from the older window.
            shell.expectExact(e.question, vbCancel);
            EXPECT_TRUE(vtest::ExitCalledOff(shell));
            EXPECT_EQ(e.shown(w), typed);
            EXPECT_EQ(e.state(w), state);
            EXPECT_EQ(WindowList[index].Closed, 0);
            shell.expectExact(e.question, vbNo);
            // A close of this window alone, where No really does close it. Nothing is stored,
            // which leaves the count at 0 for the Yes run that follows.
            EXPECT_TRUE(w->unload(ui::vbFormControlMenu));
            EXPECT_EQ(storedRows(e), 0);
        }
        // Catches an expected question that was never asked.
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_EQ(WindowList[index].Closed, -1);
    }
};

TEST_F(EditorsCalledOffClose, AnExitCalledOffLeavesTheEditorAsItWas) {
    const EditorCase cases[] = {
        personCase<frmComposers>("composers", "Smetana", "Composers", "ComposerName"),
        personCase<frmArtists>("artists", "Talich", "Artists", "ArtistName"),
        boxCase<frmLabels>("labels", &frmLabels::txtLabel, "Hyperion",
                           "Do you want to save changes to current record?", "Labels", "LabelName"),
        boxCase<frmInstruments>("instruments", &frmInstruments::txtEntry, "Lute",
                                "Do you want to save changes?", "Instruments", "Name"),
        {"standard scores",
         [] {
             auto* f = shownAlone<frmTemplates>();
             f->cmbGenres->setListIndex(0); // Concerto
             f->cmbInstruments->setFocus();
             QTest::keyClicks(f->cmbInstruments, QStringLiteral("pia")); // completes to Piano
             f->cmbRoles->setText(QStringLiteral("Accompanist"));
             return f;
         },
         QStringLiteral("Do you want to save changes to current record?"),
         [](ui::MdiForm* f) { return static_cast<frmTemplates*>(f)->cmbRoles->text(); },
         [](ui::MdiForm* f) { return int(static_cast<frmTemplates*>(f)->state()); },
         QStringLiteral("SELECT COUNT(*) FROM GenreStandardScores WHERE Role = 'Accompanist'")},
    };
    // Five editors with two answers make ten runs on one catalogue. With Yes first, the stored row
    // would make the No run stop at its opening assertion.
    for (const EditorCase& e : cases)
        for (const int answer : {vbNo, vbYes}) {
            SCOPED_TRACE(testing::Message() << e.name << ", answer " << answer);
            runCase(e, answer); // each editor's Yes comes last: it stores the entry
            vtest::DeleteLooseForms();
        }
}

} // namespace
