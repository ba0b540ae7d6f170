// The checks of a typed artist or instrument name: a listed name passes in any letter case,
// any other is offered for addition; the artist through the add-artist dialog (driven here
// through its own boxes and buttons), the instrument straight into its table, each with
// the box's list, the name cache, the stamp and the status following.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "artist_data_catalogue.h"
#include "core/ComboSearch.h"
#include "platform/ui/ComboBox.h"
#include "recordings/ArtistNameChecks.h"
#include "reference/frmArtistModal.h"

namespace {

using artist_data_test::ArtistDataCatalogue;

class NameChecks : public ArtistDataCatalogue {
protected:
    void SetUp() override {
        ArtistDataCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* name : {"Anna Berg", "Bea Cole", "Carl Dahl"}) {
            insert("Artists", {{"ArtistName", name}});
            ArtistNames << QString::fromLatin1(name);
            artists.addItem(QString::fromLatin1(name));
        }
        for (const char* name : {"Cello", "Violin"}) {
            insert("Instruments", {{"Name", name}});
            InstrumentNames << QString::fromLatin1(name);
            instruments.addItem(QString::fromLatin1(name));
        }
    }

    // Runs act on the add-artist dialog once it is up, then expects it gone.
    void whenDialogShows(std::function<void(frmArtistModal&)> act) {
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, act, poll] {
            auto* dlg = qobject_cast<frmArtistModal*>(QApplication::activeModalWidget());
            if (!dlg) {
                QTimer::singleShot(10, *poll);
                return;
            }
            dialogMode = dlg->dialogMode();
            nameOnOpen = dlg->txtName->text();
            act(*dlg);
            if (dlg->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dlg->unload();
            }
        };
        QTimer::singleShot(0, *poll);
    }
    static void saveAs(frmArtistModal& dlg, const QString& name) {
        dlg.txtName->setFocus();
        dlg.txtName->selectAllText();
        QTest::keyClicks(dlg.txtName, name);
        QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    }

    ui::ComboBox artists{nullptr, ui::ComboBox::DropDownCombo, true};
    ui::ComboBox instruments{nullptr, ui::ComboBox::DropDownCombo, true};
    int dialogMode = 0;
    QString nameOnOpen;
};

TEST_F(NameChecks, AListedNameInAnyLetterCasePassesWithoutAQuestion) {
    artists.setText(QStringLiteral("anna berg"));
    EXPECT_TRUE(EnsureArtist(artists, QStringLiteral("anna berg")));
    EXPECT_EQ(artists.text(), QStringLiteral("anna berg"));
    EXPECT_TRUE(EnsureInstrument(instruments, QStringLiteral("VIOLIN")));
    EXPECT_TRUE(shell.boxes().isEmpty());
    EXPECT_EQ(shell.beeps(), 0);
}

// The first letters of a listed name are not the name: the question comes, and No adds
// nothing anywhere.
TEST_F(NameChecks, AnUnlistedNameDeclinedAddsNothing) {
    const QStringList before =
        dump(QStringLiteral("Artists")) + dump(QStringLiteral("Instruments"));
    artists.setText(QStringLiteral("Anna"));
    shell.expectExact(QStringLiteral("No matching Artists. Add Anna to Artists Table?"), vbNo);
    EXPECT_FALSE(EnsureArtist(artists, QStringLiteral("Anna")));
    EXPECT_EQ(shell.lastBox().buttons, int(vbYesNo));
    EXPECT_EQ(shell.lastBox().icon, int(vbQuestion));
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Varneth"));
    shell.expectExact(QStringLiteral("No matching Instrument. Add Vio to Instruments Table?"),
                      vbNo);
    EXPECT_FALSE(EnsureInstrument(instruments, QStringLiteral("Vio")));
    EXPECT_EQ(dump(QStringLiteral("Artists")) + dump(QStringLiteral("Instruments")), before);
    EXPECT_EQ(artists.count(), 3);
    EXPECT_EQ(instruments.count(), 2);
    EXPECT_EQ(shell.beeps(), 2);
    EXPECT_TRUE(g_sMsg.isEmpty());
}

// The dialog opens in its add mode with the typed name; the name saved there, even when
// the user changed it, is what the box lists and shows.
TEST_F(NameChecks, AnArtistAddedThroughTheDialogIsListedAndShown) {
    const TableStamp before = TableChangeStamps.Artists;
    shell.advanceMs(1000);
    artists.setText(QStringLiteral("Dora Eck"));
    shell.expect(QStringLiteral("Add Dora Eck to Artists"), vbYes);
    whenDialogShows([](frmArtistModal& dlg) { saveAs(dlg, QStringLiteral("Dora Eckhart")); });
    EXPECT_TRUE(EnsureArtist(artists, QStringLiteral("Dora Eck")));
    EXPECT_EQ(dialogMode, 2);
    EXPECT_EQ(nameOnOpen, QStringLiteral("Dora Eck"));
    EXPECT_EQ(artists.text(), QStringLiteral("Dora Eckhart"));
    EXPECT_GE(FindInSortedCombo(artists, QStringLiteral("Dora Eckhart"), SEARCH_EXACT), 0);
    EXPECT_EQ(exactly(QStringLiteral("Artists"), QStringLiteral("ArtistName"),
                      QStringLiteral("Dora Eckhart")),
              1);
    EXPECT_EQ(ArtistNames.last(), QStringLiteral("Dora Eckhart"));
    EXPECT_EQ(ArtistNames.count(QStringLiteral("Dora Eckhart")), 1);
    EXPECT_GT(TableChangeStamps.Artists, before);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Artists added"));
    EXPECT_FALSE(shell.isBusy());
}

TEST_F(NameChecks, TheDialogCancelledIsAnInvalidNameAndTheListStays) {
    artists.setText(QStringLiteral("Dora Eck"));
    shell.expect(QStringLiteral("Add Dora Eck"), vbYes);
    whenDialogShows([](frmArtistModal& dlg) { QTest::mouseClick(dlg.btnCancel, Qt::LeftButton); });
    EXPECT_FALSE(EnsureArtist(artists, QStringLiteral("Dora Eck")));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Invalid Artist Name"));
    EXPECT_EQ(artists.count(), 3);
    EXPECT_EQ(rows(QStringLiteral("Artists")).size(), 3);
    EXPECT_EQ(ArtistNames.size(), 3);
    EXPECT_FALSE(shell.isBusy());
}

TEST_F(NameChecks, AnInstrumentAddedGoesToTheTableTheListAndTheEndOfTheCache) {
    const TableStamp before = TableChangeStamps.Instruments;
    shell.advanceMs(1000);
    shell.expect(QStringLiteral("Add Harp to Instruments"), vbYes);
    EXPECT_TRUE(EnsureInstrument(instruments, QStringLiteral("Harp")));
    EXPECT_EQ(
        column(QStringLiteral("Instruments"), QStringLiteral("Name")).count(QStringLiteral("Harp")),
        1);
    EXPECT_EQ(instruments.itemText(1), QStringLiteral("Harp")); // in its sorted place
    EXPECT_EQ(InstrumentNames.last(), QStringLiteral("Harp"));
    EXPECT_GT(TableChangeStamps.Instruments, before);
    EXPECT_EQ(shell.statusText(), QStringLiteral("Instrument added"));
}

// The table holds the name the box does not list: the engine's refusal is the caller's to
// report, and nothing was added to the list or the cache.
TEST_F(NameChecks, AnInstrumentTheTableHoldsButTheListLacksIsTheCallersError) {
    insert("Instruments", {{"Name", "Lute"}});
    shell.expect(QStringLiteral("Add Lute"), vbYes);
    try {
        EnsureInstrument(instruments, QStringLiteral("Lute"));
        ADD_FAILURE() << "no error";
    } catch (const vdb::Error& e) {
        EXPECT_EQ(e.number(), int(vdb::ErrDuplicateKey));
    }
    EXPECT_EQ(instruments.count(), 2);
    EXPECT_EQ(InstrumentNames.size(), 2);
}

} // namespace
