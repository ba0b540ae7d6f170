// The Artists tab of both recording windows on a real catalogue: a row added, edited,
// refused and deleted through the buttons and boxes, the row's save question, the guard on
// the key boxes, the instrument checked at a save its box was never left for, the sheet
// printed from the window.
#include <QStyle>
#include <QTimer>
#include <functional>

#include "core/cRegistry.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UnboundGrid.h"
#include "recording_windows_catalogue.h"
#include "recordings/frmAssignArtists.h"
#include "recordings/frmReorderArtists.h"
#include "selections/frmRecSelections.h"
#include "support/MemorySettings.h"
#include "support/PrintedPages.h"
#include "support/RecordingPrinter.h"

namespace {

using namespace recording_windows_test;

// Both windows with the members the tests reach.
class CenterArtists : public frmTabRecordings {
public:
    using frmTabRecordings::m_iArtistRowSeq;
    using frmTabRecordings::m_iArtistRowState;
    using frmTabRecordings::QuerySaveArtist;
};

class ArtistsTab : public RecordingWindows, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        RecordingWindows::SetUp();
        for (const char* i : {"Cello", "Piano"}) {
            insert("Instruments", {{"Name", i}});
            AppendName(QString::fromLatin1(i), InstrumentNames);
        }
        registryStore.preset("Options", "AssignArtistTip", "False");
        g_oRegistry = std::make_unique<cRegistry>();
    }
    void TearDown() override {
        if (single)
            single->unload();
        RecordingWindows::TearDown();
        g_oRegistry.reset();
    }
    bool isSingle() const { return GetParam(); }
    // DG 100 shown on the Artists tab of the window under test.
    RecordingWindow* show() {
        RecordingWindow* w = nullptr;
        if (isSingle()) {
            single = OpenRecordingWindow(kDG, kFull);
            w = single;
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        } else {
            w = centerShowing(kDG, kFull);
        }
        w->tabRecordings->setTab(2);
        return w;
    }
    static int16_t state(RecordingWindow* w) { return w->artistRowState(); }
    // Types at the end of the shown note, its edit begun where the window needs it.
    static void appendToShownNote(RecordingWindow* w, const QString& text) {
        w->tabRecordings->setTab(3);
        if (w->btnNotesEdit->isEnabled())
            w->btnNotesEdit->click();
        w->txtNotes->setFocus();
        w->txtNotes->setSelStart(int(w->txtNotes->text().size()));
        QTest::keyClicks(w->txtNotes, text);
    }
    void fill(RecordingWindow* w, const QString& artist, const QString& instrument,
              const QString& role) {
        typeOver(w->cmbArtists, artist);
        typeOver(w->cmbArtInstruments, instrument);
        typeOver(w->cmbArtistRoles, role);
    }
    void selectGridRow(RecordingWindow* w, int row, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(
            w->grdArtists->viewport(), Qt::LeftButton, mods,
            w->grdArtists->visualRect(w->grdArtists->model()->index(row, 0)).center());
    }
    MemorySettings registryStore;
    QPointer<frmTabRecSingle> single;
};

INSTANTIATE_TEST_SUITE_P(BothWindows, ArtistsTab, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Single" : "Center"; });

// A paste into the artist, instrument or role box is judged whole: a refused character or a
// text past the column's size is refused, a text of exactly the column's size is taken, and
// nothing is taken while no row is being edited.
TEST_P(ArtistsTab, PastesIntoTheThreeBoxesFollowTheirColumns) {
    RecordingWindow* w = show();
    struct Box {
        ui::ComboBox* box;
        const char* column;
    };
    const Box boxes[] = {{w->cmbArtists, "ArtistName"},
                         {w->cmbArtInstruments, "Instrument"},
                         {w->cmbArtistRoles, "Role"}};
    for (const Box& b : boxes)
        EXPECT_FALSE(b.box->pasteText(QStringLiteral("x"))) << b.column << ": no row edited";
    w->btnArtNew->click();
    ASSERT_EQ(state(w), 2);
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.column);
        const int size = g_tblRecordingArtists.fieldSize(QString::fromLatin1(b.column));
        ASSERT_GT(size, 1);
        struct Paste {
            QString text;
            bool taken;
        };
        for (const Paste& p :
             {Paste{QStringLiteral("a|b"), false}, Paste{QStringLiteral("a\\b"), false},
              Paste{QString(size + 1, u'x'), false}, Paste{QString(size, u'x'), true}}) {
            b.box->setText(QString());
            EXPECT_EQ(b.box->pasteText(p.text), p.taken) << p.text.size();
            EXPECT_EQ(b.box->text(), p.taken ? p.text : QString());
        }
        b.box->setText(QString());
    }
    w->btnArtCancel->click();
}

// The grid's columns show their longest texts whole: an instrument and a role as long as
// their columns allow widen their columns, the artist column giving up the room.
TEST_P(ArtistsTab, TheGridsColumnsShowTheirLongestTextsWhole) {
    const char* const longest = "String quartet with continuo and obbligato organ";
    insert("Instruments", {{"Name", longest}});
    AppendName(QString::fromLatin1(longest), InstrumentNames);
    RecordingWindow* w = show();
    const QString instrument = QString::fromLatin1(longest);
    const QString role = QStringLiteral("Ensemble directorXX");
    w->btnArtNew->click();
    fill(w, QStringLiteral("Carl"), instrument, role);
    w->btnArtSave->click();
    ASSERT_EQ(gridRows(w).last(),
              QStringLiteral("Carl,") + instrument + u',' + role + QStringLiteral(",2"));
    ui::DataGrid* g = w->grdArtists;
    const int margin = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    const auto shownWhole = [&] {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < g->rows(); ++r)
                EXPECT_GE(g->columnWidth(c),
                          g->fontMetrics().horizontalAdvance(g->cellText(r, c)) + margin)
                    << c << ": " << g->cellText(r, c).toStdString();
    };
    shownWhole();
}

// Which of the tab's buttons each state of the row leaves on: idle with a row selected,
// editing that row, idle again after Cancel, adding one.
TEST_P(ArtistsTab, EachRowStateSwitchesTheTabsButtons) {
    RecordingWindow* w = show();
    selectGridRow(w, 0);
    struct Step {
        const char* name;
        std::function<void()> act;
        int16_t state;
        bool New, Edit, Save, Cancel, Delete, Assign, Reorder;
    };
    const Step steps[] = {
        {"selected", [] {}, 0, true, true, false, false, true, true, true},
        {"edit", [&] { w->btnArtEdit->click(); }, 1, false, false, true, true, false, false, false},
        // The grid's row is still selected: Edit and Delete follow it again.
        {"cancelled", [&] { w->btnArtCancel->click(); }, 0, true, true, false, false, true, true,
         true},
        {"new", [&] { w->btnArtNew->click(); }, 2, false, false, true, true, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(state(w), s.state);
        EXPECT_EQ(w->btnArtNew->isEnabled(), s.New);
        EXPECT_EQ(w->btnArtEdit->isEnabled(), s.Edit);
        EXPECT_EQ(w->btnArtSave->isEnabled(), s.Save);
        EXPECT_EQ(w->btnArtCancel->isEnabled(), s.Cancel);
        EXPECT_EQ(w->btnArtDelete->isEnabled(), s.Delete);
        EXPECT_EQ(w->btnArtAssign->isEnabled(), s.Assign);
        EXPECT_EQ(w->btnArtReorder->isEnabled(), s.Reorder);
        EXPECT_TRUE(w->btnArtClose->isEnabled());
        EXPECT_EQ(w->grdArtists->isEnabled(), s.state == 0);
        EXPECT_EQ(w->cmbArtists->isEnabled(), s.state != 0);
    }
    w->btnArtCancel->click();
}

TEST_P(ArtistsTab, ANewArtistGoesLastOnEverySelection) {
    RecordingWindow* w = show();
    ASSERT_TRUE(w->btnArtNew->isEnabled());
    w->btnArtNew->click();
    EXPECT_EQ(state(w), 2);
    EXPECT_FALSE(w->grdArtists->isEnabled());
    EXPECT_TRUE(w->btnArtSave->isEnabled());
    EXPECT_FALSE(w->btnArtAssign->isEnabled());
    // Type-ahead completes the listed name, its untyped tail selected.
    typeInto(w->cmbArtists, QStringLiteral("ca"));
    EXPECT_EQ(w->cmbArtists->text(), QStringLiteral("Carl"));
    EXPECT_EQ(w->cmbArtists->selText(), QStringLiteral("rl"));
    typeOver(w->cmbArtInstruments, QStringLiteral("Violin"));
    w->btnArtSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Changes saved"));
    EXPECT_EQ(state(w), 0);
    EXPECT_TRUE(w->synopsisStale());
    EXPECT_EQ(artistsOf("DG", "DG 100").last(), QStringLiteral("2,Carl,Violin, "));
    EXPECT_EQ(assignmentsOf("DG", "DG 100").filter(QStringLiteral("Carl")),
              (QStringList{"2,1,Carl,Violin,Brahms,Symphony 4", "2,2,Carl,Violin,Bach,Mass"}));
    EXPECT_EQ(gridRows(w).last(), QStringLiteral("Carl,Violin, ,2"));
    EXPECT_TRUE(w->cmbArtists->text().isEmpty());
    // The synopsis follows once the tab changes.
    w->tabRecordings->setTab(0);
    EXPECT_TRUE(w->txtSynopsis->text().contains(QStringLiteral("CARL Violin")));
}

TEST_P(ArtistsTab, EditingTheRoleTouchesNoAssignmentRenamingCarriesThem) {
    RecordingWindow* w = show();
    selectGridRow(w, 1);
    ASSERT_TRUE(w->btnArtEdit->isEnabled());
    w->btnArtEdit->click();
    EXPECT_EQ(state(w), 1);
    EXPECT_EQ(w->cmbArtists->text(), QStringLiteral("Boris"));
    EXPECT_EQ(w->cmbArtistRoles->text(), QStringLiteral("Ensemble member")); // from "Mem"
    const QStringList assignments = assignmentsOf("DG", "DG 100");
    typeOver(w->cmbArtistRoles, QStringLiteral("Solo"));
    w->btnArtSave->click();
    EXPECT_EQ(artistsOf("DG", "DG 100").at(1), QStringLiteral("1,Boris,Piano,Solo"));
    EXPECT_EQ(assignmentsOf("DG", "DG 100"), assignments);

    // A double-click takes the row too; its second release leaves the row's buttons alone.
    selectGridRow(w, 0);
    QTest::mouseDClick(w->grdArtists->viewport(), Qt::LeftButton, {},
                       w->grdArtists->visualRect(w->grdArtists->model()->index(0, 0)).center());
    QTest::mouseRelease(w->grdArtists->viewport(), Qt::LeftButton, {},
                        w->grdArtists->visualRect(w->grdArtists->model()->index(0, 0)).center());
    EXPECT_EQ(state(w), 1);
    EXPECT_EQ(w->cmbArtists->text(), QStringLiteral("Anna"));
    EXPECT_FALSE(w->btnArtEdit->isEnabled());
    EXPECT_FALSE(w->btnArtDelete->isEnabled());
    w->btnArtCancel->click();

    // An unchanged row is no save.
    selectGridRow(w, 0);
    w->btnArtEdit->click();
    w->btnArtSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("No changes to save"));
    EXPECT_EQ(state(w), 1);
    typeOver(w->cmbArtists, QStringLiteral("Carl"));
    w->btnArtSave->click();
    EXPECT_EQ(assignmentsOf("DG", "DG 100").filter(QStringLiteral("Carl")).size(), 2);
    EXPECT_TRUE(assignmentsOf("DG", "DG 100").filter(QStringLiteral("Anna")).isEmpty());
}

// The grid reloaded under a row being edited (an activation refreshing it) puts its cursor
// on the first row: the save still goes to the row that was taken.
TEST_P(ArtistsTab, AnEditedRowSavesOntoItselfAfterTheGridReloaded) {
    RecordingWindow* w = show();
    selectGridRow(w, 1);
    w->btnArtEdit->click();
    w->grdArtists->refresh();
    ASSERT_EQ(w->grdArtists->row(), 0);
    typeOver(w->cmbArtistRoles, QStringLiteral("Accompanist"));
    w->btnArtSave->click();
    EXPECT_EQ(artistsOf("DG", "DG 100"),
              (QStringList{"0,Anna,Violin,Solo", "1,Boris,Piano,Accompanist"}));
}

TEST_P(ArtistsTab, RefusedSavesKeepTheRowInItsState) {
    RecordingWindow* w = show();
    const QStringList before = bothTables();
    w->btnArtNew->click();
    shell.expectExact(isSingle() ? QStringLiteral("Artist name cannot be spaces!")
                                 : QStringLiteral("Artist name cannot be blank!"));
    typeOver(w->cmbArtInstruments, QStringLiteral("Violin"));
    w->btnArtSave->click();
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
    EXPECT_EQ(QApplication::focusWidget(), w->cmbArtists);
    shell.expectExact(isSingle() ? QStringLiteral("Instrument cannot be spaces!")
                                 : QStringLiteral("Instrument cannot be blank!"));
    fill(w, QStringLiteral("Anna"), QStringLiteral("   "), QString());
    w->btnArtSave->click();
    // The catalogue refuses a second Anna on the violin for one recording.
    shell.expectExact(isSingle()
                          ? QStringLiteral("Duplicate key: Save not allowed. \nChange artist name, "
                                           "instrument, and/or role or cancel.")
                          : QStringLiteral("Duplicate Artist key: Save not allowed. \nArtist / "
                                           "Instrument must be unique for this recording."));
    fill(w, QStringLiteral("Anna"), QStringLiteral("Violin"), QString());
    w->btnArtSave->click();
    EXPECT_EQ(state(w), 2);
    EXPECT_EQ(bothTables(), before);
    EXPECT_EQ(QApplication::focusWidget(), w->cmbArtists);

    // Cancel writes nothing and asks nothing.
    w->btnArtCancel->click();
    EXPECT_EQ(state(w), 0);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Artist changes cancelled"));
    EXPECT_EQ(bothTables(), before);
}

TEST_P(ArtistsTab, DeleteRemovesTheCursorsRowAndClosesTheGap) {
    artist("DG", "DG 100", 2, "Carl", "Cello");
    artist("DG", "DG 100", 3, "Dora", "Harp");
    RecordingWindow* w = show();
    ASSERT_EQ(w->grdArtists->rows(), 4);
    selectGridRow(w, 3);
    selectGridRow(w, 1, Qt::ControlModifier); // two rows selected, the cursor on Boris
    EXPECT_FALSE(w->btnArtEdit->isEnabled());
    ASSERT_TRUE(w->btnArtDelete->isEnabled());
    w->btnArtDelete->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Artist deleted"));
    EXPECT_EQ(artistsOf("DG", "DG 100"),
              (QStringList{"0,Anna,Violin,Solo", "1,Carl,Cello, ", "2,Dora,Harp, "}));
    EXPECT_EQ(w->grdArtists->rows(), 3);
    EXPECT_TRUE(assignmentsOf("DG", "DG 100").filter(QStringLiteral("Boris")).isEmpty());
    // The Delete key does the same.
    selectGridRow(w, 2);
    QTest::keyClick(w->grdArtists, Qt::Key_Delete);
    EXPECT_EQ(w->grdArtists->rows(), 2);
}

// A save reached while the instrument box still has the focus (the recording's own Save)
// never ran the box's leave check: the save makes it, and a declined instrument stores
// nothing.
TEST_P(ArtistsTab, TheSaveChecksAnInstrumentItsBoxWasNeverLeftFor) {
    RecordingWindow* w = show();
    w->btnArtNew->click();
    typeOver(w->cmbArtists, QStringLiteral("Carl"));
    typeOver(w->cmbArtInstruments, QStringLiteral("Harp"));
    const QStringList before = bothTables();
    ASSERT_EQ(QApplication::focusWidget(), w->cmbArtInstruments);
    shell.expect(QStringLiteral("No matching Instrument. Add Harp"), vbNo);
    w->btnArtSave->click();
    EXPECT_EQ(bothTables(), before);
    EXPECT_EQ(state(w), 2);
    EXPECT_EQ(exactly("Instruments", "Name", "Harp"), 0);
    shell.expect(QStringLiteral("No matching Instrument. Add Harp"), vbYes);
    w->btnArtSave->click();
    EXPECT_EQ(exactly("Instruments", "Name", "Harp"), 1);
    EXPECT_EQ(artistsOf("DG", "DG 100").last(), QStringLiteral("2,Carl,Harp, "));
}

// A label or ID typed in a key box names another recording than the one the tabs show:
// nothing may act on the shown one until the boxes name it again.
TEST_P(ArtistsTab, ACommandActingOnTheRecordingIsOffWhileAKeyBoxDiffers) {
    RecordingWindow* w = show();
    ASSERT_TRUE(w->btnArtNew->isEnabled());
    ASSERT_TRUE(w->btnArtReorder->isEnabled());
    auto setID = [&](const QString& id) {
        if (isSingle())
            single->txtID->setText(id);
        else
            static_cast<frmTabRecordings*>(w)->cmbIDs->setText(id);
    };
    setID(QStringLiteral("DG 999"));
    w->tabRecordings->setTab(1);
    EXPECT_FALSE(w->btnWorkSelect->isEnabled());
    w->tabRecordings->setTab(2);
    for (QWidget* b : std::initializer_list<QWidget*>{w->btnArtNew, w->btnArtSave, w->btnArtAssign,
                                                      w->btnArtReorder})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    // Another letter case names the same recording.
    setID(QStringLiteral("dg 100"));
    w->tabRecordings->setTab(1);
    w->tabRecordings->setTab(2);
    EXPECT_TRUE(w->btnArtNew->isEnabled());
    EXPECT_TRUE(w->btnArtReorder->isEnabled());
    setID(QStringLiteral("DG 100")); // a corrected spelling would be a change to save
}

TEST_P(ArtistsTab, AssignAndReorderRebuildTheSynopsis) {
    RecordingWindow* w = show();
    ASSERT_TRUE(w->btnArtAssign->isEnabled());
    // Boris on the Mass too: every artist on every selection, no numbers.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<frmAssignArtists*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->caption(), QStringLiteral("Assign Artists to Selections for DG DG 100"));
        d->grdAssign->setRow(1);
        d->grdAssign->setCol(4);
        d->grdAssign->setText(QStringLiteral("X"));
        d->btnSave->click();
    });
    EXPECT_TRUE(w->txtSynopsis->text().contains(QStringLiteral("BORIS Piano [1]")));
    w->btnArtAssign->click();
    EXPECT_FALSE(w->txtSynopsis->text().contains(QStringLiteral("[1]")));
    EXPECT_EQ(assignmentsOf("DG", "DG 100").size(), 4);

    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<frmReorderArtists*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->lstArtists->setListIndex(1);
        d->btnUp->click();
        d->btnSave->click();
    });
    w->btnArtReorder->click();
    EXPECT_EQ(gridRows(w).first(), QStringLiteral("Boris,Piano,Mem,0"));
    EXPECT_TRUE(w->txtSynopsis->text().startsWith(QStringLiteral("BORIS Piano")));
}

TEST_P(ArtistsTab, TheRowsQuestionAnswersAndCancelGoesBackToTheArtist) {
    if (isSingle())
        GTEST_SKIP() << "the single window's question is reached through its close";
    auto* f = new CenterArtists;
    f->show();
    f->load();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    pickLabel(f, kDG);
    pickID(f, kFull);
    f->tabRecordings->setTab(2);
    f->btnArtNew->click();
    typeOver(f->cmbArtists, QStringLiteral("Carl"));
    typeOver(f->cmbArtInstruments, QStringLiteral("Violin"));
    f->tabRecordings->setTab(0);
    g_sMsg = QStringLiteral("Do you want to save changes to DG DG 100?");
    shell.expectExact(QStringLiteral("Do you want to save changes to DG DG 100?"), vbCancel);
    EXPECT_FALSE(f->QuerySaveArtist(-1));
    EXPECT_EQ(f->tabRecordings->tab(), 2);
    EXPECT_EQ(QApplication::focusWidget(), f->cmbArtists);
    EXPECT_TRUE(g_sMsg.isEmpty());
    g_sMsg = QStringLiteral("Do you want to save changes to DG DG 100?");
    shell.expect(QStringLiteral("Do you want"), vbYes);
    EXPECT_TRUE(f->QuerySaveArtist(-1));
    EXPECT_EQ(artistsOf("DG", "DG 100").last(), QStringLiteral("2,Carl,Violin, "));
    // The row's question is the close's step: the close itself ends the row first.
    f->ResetToBrowseMode(-1, -1);
    f->unload();
}

// The dialog saved a new total of 4000 seconds: the time box shows it in as many digits as
// it showed before, under the mask of that length.
TEST_P(ArtistsTab, TheSelectionsDialogsTotalComesBackInTheBoxsDigits) {
    RecordingWindow* w = show();
    w->tabRecordings->setTab(1);
    ASSERT_TRUE(w->btnWorkSelect->isEnabled());
    const QString before = w->txtTime->text();
    QTimer::singleShot(0, [this] {
        auto* d = qobject_cast<frmRecSelections*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(DialogArgs.Text1, QStringLiteral("DG"));
        EXPECT_EQ(DialogArgs.Text2, QStringLiteral("DG 100"));
        EXPECT_EQ(DialogArgs.Seconds, 3725);
        EXPECT_EQ(DialogArgs.NumUnits, 2);
        DialogArgs.Saved = -1;
        DialogArgs.Seconds = 4000;
        // The dialog's own close question, about a total it did not save: No.
        shell.expect(QStringLiteral("Do you want to save changes"), vbNo);
        d->btnClose->click();
    });
    w->btnWorkSelect->click();
    if (before.size() == 6) {
        EXPECT_EQ(w->txtTime->text(), QStringLiteral("066:40")) << before.toStdString();
        EXPECT_EQ(w->txtTime->mask(), QStringLiteral("###\\:##"));
    } else {
        ASSERT_EQ(before.size(), 5) << before.toStdString();
        EXPECT_EQ(w->txtTime->text(), QStringLiteral("66:40"));
        EXPECT_EQ(w->txtTime->mask(), QStringLiteral("##\\:##"));
    }
    // The total was only handed back here, never stored: the single window, always editing,
    // asks about it as it closes.
    if (isSingle())
        shell.expect(QStringLiteral("Do you want to save changes"), vbNo);
}

TEST_P(ArtistsTab, PrintLeavesTheGridAsItWas) {
    RecordingWindow* w = show();
    RecordingPrinter printer;
    selectGridRow(w, 1);
    w->tabRecordings->setTab(0);
    ASSERT_TRUE(w->btnPrint->isEnabled());
    w->btnPrint->click();
    const QStringList lines = vtest::printedLines(printer);
    EXPECT_TRUE(lines.contains(QStringLiteral("22:Boris  64:Piano  85:Mem")));
    EXPECT_TRUE(lines.contains(QStringLiteral("27:Symphony 4, Op. 98 (40:00)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("22:Booklet")));
    EXPECT_EQ(w->grdArtists->row(), 1);

    printer.failOnPage(1);
    shell.expect(QStringLiteral("Error number"));
    w->btnPrint->click();
    EXPECT_EQ(printer.documentsAborted(), 1);
    EXPECT_EQ(w->grdArtists->row(), 1);
    EXPECT_TRUE(w->grdArtists->updatesEnabled());
}

// One Save of the Recording tab with a changed header, an artist row being added and a note
// being edited stores all three.
TEST_P(ArtistsTab, OneSaveStoresTheHeaderTheArtistRowAndTheNote) {
    RecordingWindow* w = show();
    if (!isSingle()) {
        w->tabRecordings->setTab(0);
        static_cast<frmTabRecordings*>(w)->btnEdit->click();
        w->tabRecordings->setTab(2);
    }
    w->btnArtNew->click();
    fill(w, QStringLiteral("Carl"), QStringLiteral("Violin"), QStringLiteral("Solo"));
    appendToShownNote(w, QStringLiteral(" more"));
    w->tabRecordings->setTab(0);
    w->txtTitle->setFocus();
    w->txtTitle->selectAllText();
    QTest::keyClicks(w->txtTitle, QStringLiteral("Renamed"));
    w->btnSave->click();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Recordings changes saved"));
    EXPECT_EQ(query(QStringLiteral("SELECT Title FROM Recordings WHERE ID = 'DG 100'")),
              QStringList{QStringLiteral("Renamed")});
    EXPECT_EQ(artistsOf("DG", "DG 100").last(), QStringLiteral("2,Carl,Violin,Solo"));
    EXPECT_EQ(query(QStringLiteral("SELECT Notes FROM RecordingNotes WHERE ID = 'DG 100' AND "
                                   "Title = 'Booklet'")),
              QStringList{QStringLiteral("Booklet text more")});
    EXPECT_EQ(state(w), 0);
}

// Save by its access key on each tab behaves as a click: an instrument new to the catalogue
// is asked about once before the artist row is saved, the header's year being typed is checked
// before the header is saved (one message, the focus kept, nothing stored), and a note is
// saved as typed.
TEST_P(ArtistsTab, AccessKeySavesCheckTheBoxBeingLeftOnEveryTab) {
    RecordingWindow* w = show();
    auto save = [w] { QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::AltModifier); };
    w->btnArtNew->click();
    typeOver(w->cmbArtists, QStringLiteral("Carl"));
    typeOver(w->cmbArtInstruments, QStringLiteral("Harp"));
    shell.expect(QStringLiteral("No matching Instrument. Add Harp"), vbYes);
    save();
    EXPECT_EQ(shell.pendingExpectations(), 0);
    EXPECT_EQ(artistsOf("DG", "DG 100").last(), QStringLiteral("2,Carl,Harp, "));
    EXPECT_EQ(state(w), 0);

    w->tabRecordings->setTab(0);
    if (!isSingle())
        static_cast<frmTabRecordings*>(w)->btnEdit->click();
    w->txtYear->setFocus();
    w->txtYear->selectAllText();
    QTest::keyClicks(w->txtYear, QStringLiteral("2500"));
    const auto shown = shell.boxes().size();
    shell.expect(QStringLiteral("Year Released must be between 1900 and "), vbOK);
    save();
    EXPECT_EQ(shell.boxes().size(), shown + 1);
    EXPECT_EQ(QApplication::focusWidget(), w->txtYear);
    EXPECT_EQ(query(QStringLiteral("SELECT Year FROM Recordings WHERE ID = 'DG 100'")),
              QStringList{QStringLiteral("1990")});
    w->txtYear->selectAllText();
    QTest::keyClicks(w->txtYear, QStringLiteral("1985"));
    save();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Recordings changes saved"));
    EXPECT_EQ(query(QStringLiteral("SELECT Year FROM Recordings WHERE ID = 'DG 100'")),
              QStringList{QStringLiteral("1985")});

    w->tabRecordings->setTab(3);
    w->btnNotesNew->click();
    typeInto(w->cmbNotesTitles, QStringLiteral("Review"));
    typeInto(w->txtNotes, QStringLiteral("Fine"));
    save();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Notes changes saved"));
    EXPECT_EQ(query(QStringLiteral("SELECT Notes FROM RecordingNotes WHERE ID = 'DG 100' AND "
                                   "Title = 'Review'")),
              QStringList{QStringLiteral("Fine")});
}

// Leaving the recording: No gives up the artist row and the note alike; Cancel on the
// artist row's question keeps it and goes back to its artist box.
TEST_P(ArtistsTab, TheSaveQuestionWithAnArtistRowPending) {
    RecordingWindow* w = show();
    const QStringList before = bothTables();
    w->btnArtNew->click();
    fill(w, QStringLiteral("Carl"), QStringLiteral("Violin"), QString());
    w->tabRecordings->setTab(0);
    shell.expect(QStringLiteral("Do you want to save changes to DG DG 100?"), vbCancel);
    EXPECT_FALSE(w->QuerySaveChanges());
    EXPECT_EQ(state(w), 2);
    if (!isSingle()) {
        EXPECT_EQ(w->tabRecordings->tab(), 2);
        EXPECT_EQ(QApplication::focusWidget(), w->cmbArtists);
    }
    appendToShownNote(w, QStringLiteral(" more"));
    shell.expect(QStringLiteral("Do you want to save changes to DG DG 100?"), vbNo);
    EXPECT_TRUE(w->QuerySaveChanges());
    EXPECT_EQ(bothTables(), before);
    EXPECT_EQ(query(QStringLiteral("SELECT Notes FROM RecordingNotes WHERE ID = 'DG 100' AND "
                                   "Title = 'Booklet'")),
              QStringList{QStringLiteral("Booklet text")});
    // The No answered that one question: the note is still pending, and the close asks again.
    w->btnArtCancel->click();
    shell.expect(QStringLiteral("Do you want to save changes to DG DG 100?"), vbNo);
    EXPECT_TRUE(w->unload());
}

} // namespace
