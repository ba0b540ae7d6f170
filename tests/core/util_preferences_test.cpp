// The Preferences dialog: what it shows for each compaction mode, the key and range rules
// of its size box, and that OK writes only what changed.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/PreferencesRules.h"
#include "core/frmPreferences.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"
#include "util_fixture.h"

using namespace utiltest;

namespace {

// The exact words of the box OK raises for a refused size. Tests pass it to expectExact, so both
// the commas and the two limits are part of what is checked.
const QString kRangeMessage = QStringLiteral("File size must be between 100,000 and 10,000,000");

// CompactCycleForSave returns an optional: a number means the text may be stored, nullopt means OK
// must refuse it. Both limits belong to the range, so 100000 and 10000000 pass while 99999 and
// 10000001 do not. Blanks around the number and leading zeros are tolerated, but a thousands
// separator is not, although the range message itself is written with commas.
TEST(PreferencesRules, SizeForSaveAcceptsOnlyTheRangeWhateverTheText) {
    struct Case {
        const char* text;
        std::optional<int32_t> size;
    };
    const Case cases[] = {
        {"100000", 100000},
        {"10000000", 10000000},
        {" 500000 ", 500000},
        {"0000250000", 250000},
        {"99999", std::nullopt},
        {"10000001", std::nullopt},
        {"", std::nullopt}, // an empty box counts as 0
        {"   ", std::nullopt},
        {"-200000", std::nullopt},
        {"500,000", std::nullopt},
        {"12ab", std::nullopt},
        {"abc", std::nullopt},
        // Pasted text far too long for any number used to overflow the conversion.
        {"123456789012345678901234567890", std::nullopt},
        {"4294967296000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing two optionals checks both whether there is a size and which one, so a refused
        // text cannot pass as a size of 0.
        EXPECT_EQ(CompactCycleForSave(QString::fromLatin1(c.text)), c.size);
    }
}

// The three answers the size box can get for a key: Pass lets it through, Refuse swallows it, and
// Restore puts the stored size back. Backspace (8) and Enter (13) must pass along with the digits,
// or the box could not be edited normally. SizeBoxTakesDigitsOnly and the Esc test below check the
// same rules through real key events.
TEST(PreferencesRules, SizeBoxKeys) {
    struct Case {
        int keyAscii;
        CycleKeyAction action;
    };
    const Case cases[] = {
        {8, CycleKeyAction::Pass},     {13, CycleKeyAction::Pass},    {'0', CycleKeyAction::Pass},
        {'9', CycleKeyAction::Pass},   {27, CycleKeyAction::Restore}, {'a', CycleKeyAction::Refuse},
        {' ', CycleKeyAction::Refuse}, {'-', CycleKeyAction::Refuse}, {',', CycleKeyAction::Refuse},
        {22, CycleKeyAction::Refuse}, // Ctrl+V: no pasting past the digit rule
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyAscii);
        EXPECT_EQ(CompactCycleKeyAction(c.keyAscii), c.action);
    }
}

// The separator is an argument, so these cases give the same result under any regional setting.
// Groups are counted from the right: 1500001 becomes 1,500,001, and 999 gets no separator.
TEST(PreferencesRules, SizesAreGroupedByThousands) {
    struct Case {
        qint64 n;
        const char* sep;
        const char* text;
    };
    const Case cases[] = {
        {0, ",", "0"},
        {999, ",", "999"},
        {1000, ",", "1,000"},
        {1500001, ",", "1,500,001"},
        {10000000, ".", "10.000.000"},
        {2147483647, ",", "2,147,483,647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(GroupedDigits(c.n, QString::fromLatin1(c.sep)), QString::fromLatin1(c.text));
    }
    // Mode 0 gives the fixed text even though both sizes are supplied. Mode 2 adds them: 1,000,000
    // + 500,000 = 1,500,000 bytes.
    EXPECT_EQ(NextCompactText(0, 1000000, 500000), QStringLiteral("(not selected)"));
    EXPECT_EQ(NextCompactText(2, 1000000, 500000), ByteCountText(1500000));
}

// Runs the real dialog on in-memory settings without opening a database session. A test calls
// store() first and open() second, because the dialog takes its starting values from the settings
// when it loads.
class PreferencesDialog : public UtilityFixture {
protected:
    // The base goes first because it creates the catalogue and calls InitSharedState. With no
    // session open, the path and the last compacted size are set by hand; the round 1,000,000 is
    // the base of every expected "next compaction" figure below.
    void SetUp() override {
        UtilityFixture::SetUp();
        g_sDbPath = mdb();
        g_lLastCompactSize = 1000000;
    }
    void TearDown() override {
        // The dialog goes before the globals are cleared and before the base destroys g_oRegistry,
        // so it never outlives what it works with.
        dlg.reset();
        g_sDbPath.clear();
        g_lLastCompactSize = 0;
        UtilityFixture::TearDown();
    }
    // The stored settings the dialog starts from; nothing here counts as a write.
    void store(const char* mode, const char* cycle, const char* saveViews = "True") {
        settings.preset("Options", "AutoCompact", QString::fromLatin1(mode));
        settings.preset("Options", "CompactCycle", QString::fromLatin1(cycle));
        settings.preset("Options", "SaveViewsOnExit", QString::fromLatin1(saveViews));
        // A new registry object is made after the presets, so the dialog cannot be served by one
        // created before the values changed.
        g_oRegistry = std::make_unique<cRegistry>();
    }
    void open() {
        dlg = std::make_unique<frmPreferences>();
        dlg->load();
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        // Keyboard focus needs an active window, and activation may arrive later through the event
        // loop, so the helper waits for it before a test sends keys or checks hasFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    void focusSizeBox() {
        dlg->txtCompactCycle->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(dlg->txtCompactCycle->hasFocus());
    }
    void clickOK() { QTest::mouseClick(dlg->btnOK, Qt::LeftButton); }
    // Reads the settings store directly and not through g_oRegistry, so a test sees what was
    // really written.
    QString stored(const char* key) const { return settings.value("Options", key); }

    std::unique_ptr<frmPreferences> dlg;
};

TEST_F(PreferencesDialog, OpensOnEachModeAsStored) {
    struct Case {
        const char* mode;
        int chosen; // 1 auto, 2 prompt, 0 none, -1 no option
        const char* cycleLine;
        bool sizeBoxEnabled;
        QString next;
    };
    // Last compacted size plus the stored growth: 1,000,000 + 400,000 = 1,400,000 bytes.
    const QString atNext = ByteCountText(1000000 + 400000);
    const Case cases[] = {
        // Choosing the stored option at load runs its click, which words the line anew.
        {"1", 1, "Compact when the database file has grown by", true, atNext},
        {"2", 2, "Prompt when the database file has grown by", true, atNext},
        {"0", 0, "Compact when the database file has grown by ", false, "(not selected)"},
        // A mode that is none of the three reads as the default, so an option is chosen.
        {"7", 1, "Compact when the database file has grown by", true, atNext},
        {"-1", 1, "Compact when the database file has grown by", true, atNext},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Mode 2 is paired with "False" and the others with "True", so the loop sees the check box
        // both cleared and ticked.
        store(c.mode, "400000", c.chosen == 2 ? "False" : "True");
        open();
        EXPECT_EQ(dlg->caption(), QStringLiteral("Preferences"));
        EXPECT_EQ(dlg->optCompactAuto->value(), c.chosen == 1);
        EXPECT_EQ(dlg->optCompactPrompt->value(), c.chosen == 2);
        EXPECT_EQ(dlg->optCompactNone->value(), c.chosen == 0);
        // The comparison is exact, so the trailing space in the mode 0 row counts: there the line
        // has not been worded by an option's click.
        EXPECT_EQ(dlg->lblCycle->caption(), QString::fromLatin1(c.cycleLine));
        EXPECT_EQ(dlg->txtCompactCycle->isEnabled(), c.sizeBoxEnabled);
        EXPECT_EQ(dlg->txtCompactCycle->text(), QStringLiteral("400000"));
        EXPECT_EQ(dlg->lblNextCompact->caption(), c.next);
        EXPECT_EQ(dlg->lblDBSize->caption(), ByteCountText(QFileInfo(mdb()).size()));
        EXPECT_EQ(dlg->chkSaveQuickView->value(), c.chosen == 2 ? 0 : 1);
        // The old dialog is destroyed before the next store() replaces the registry. Leaving it to
        // the assignment in open() would keep it alive until the new dialog had been built.
        dlg.reset();
    }
    // This also covers the rows "7" and "-1": the mode is corrected on screen, but opening the
    // dialog does not write the correction back.
    EXPECT_EQ(settings.writes(), 0);
    EXPECT_TRUE(shell.boxes().isEmpty());
}

TEST_F(PreferencesDialog, OptionsSwitchTheSizeBoxAndTheNextCompactionLine) {
    store("1", "500000");
    open();
    // An unsaved size that differs from the stored one. If it were counted, the line would show
    // 1,900,000 instead of the 1,500,000 expected below.
    dlg->txtCompactCycle->setText(QStringLiteral("900000"));
    QTest::mouseClick(dlg->optCompactNone, Qt::LeftButton);
    EXPECT_FALSE(dlg->txtCompactCycle->isEnabled());
    EXPECT_EQ(dlg->lblNextCompact->caption(), QStringLiteral("(not selected)"));
    QTest::mouseClick(dlg->optCompactPrompt, Qt::LeftButton);
    EXPECT_TRUE(dlg->txtCompactCycle->isEnabled());
    EXPECT_EQ(dlg->lblCycle->caption(),
              QStringLiteral("Prompt when the database file has grown by"));
    // The stored size counts here, not the box's unsaved text.
    EXPECT_EQ(dlg->lblNextCompact->caption(), ByteCountText(1500000));
    QTest::mouseClick(dlg->optCompactAuto, Qt::LeftButton);
    EXPECT_EQ(dlg->lblCycle->caption(),
              QStringLiteral("Compact when the database file has grown by"));
    EXPECT_EQ(dlg->lblNextCompact->caption(), ByteCountText(1500000));
    EXPECT_EQ(settings.writes(), 0);
}

// Each case starts from mode 2 and 500000. An accepted size closes the dialog with exactly one
// write, since only the size differs; a refused one leaves the dialog open, writes nothing and
// leads the user back to the box.
TEST_F(PreferencesDialog, OKAppliesTheRangeTestToTheSize) {
    struct Case {
        const char* text;
        bool saved;
    };
    const Case cases[] = {
        {"100000", true},
        {"10000000", true},
        {"99999", false},
        {"10000001", false},
        {"", false},
        {"abc", false},
        {"98765432109876543210987654321", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store("2", "500000");
        // The write count runs on from case to case, so each case is measured against its own
        // starting value.
        const int writesBefore = settings.writes();
        shell.clearRecords();
        open();
        dlg->txtCompactCycle->setText(QString::fromLatin1(c.text)); // typed or pasted
        // The expectation is set before the click because the box appears while OK is being
        // handled.
        if (!c.saved)
            shell.expectExact(kRangeMessage, vbOK);
        clickOK();
        EXPECT_EQ(dlg->isUnloaded(), c.saved);
        if (c.saved) {
            EXPECT_EQ(settings.writes(), writesBefore + 1);
            EXPECT_EQ(stored("CompactCycle"), QString::fromLatin1(c.text));
            // The live registry object must agree with the store, so the rest of the program sees
            // the new size without a restart.
            EXPECT_EQ(g_oRegistry->Options_CompactCycle(), QString::fromLatin1(c.text).toInt());
            EXPECT_EQ(shell.beeps(), 0);
        } else {
            EXPECT_EQ(settings.writes(), writesBefore);
            EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
            EXPECT_EQ(shell.lastBox().icon, vbNoIcon);
            EXPECT_EQ(shell.lastBox().buttons, vbOKOnly);
            EXPECT_EQ(shell.beeps(), 1);
            EXPECT_TRUE(dlg->txtCompactCycle->hasFocus());
            // The whole text is selected, so typing replaces the bad value. For the empty case
            // both sides are empty and the check still holds.
            EXPECT_EQ(dlg->txtCompactCycle->selText(), dlg->txtCompactCycle->text());
        }
        EXPECT_EQ(stored("AutoCompact"), QStringLiteral("2"));
        dlg.reset();
    }
}

// Each case lists the keys OK should write, and the list's length is also the expected number of
// writes. That is how an unneeded write of an unchanged value is caught, as with the same size
// retyped, which expects none.
TEST_F(PreferencesDialog, OKWritesOnlyWhatChanged) {
    struct Case {
        const char* name;
        std::function<void(frmPreferences&)> change;
        QStringList written; // "key=value"
    };
    const Case cases[] = {
        {"nothing", [](frmPreferences&) {}, {}},
        {"the same size retyped",
         [](frmPreferences& d) { d.txtCompactCycle->setText(QStringLiteral("500000")); },
         {}},
        {"size",
         [](frmPreferences& d) { d.txtCompactCycle->setText(QStringLiteral("750000")); },
         {"CompactCycle=750000"}},
        {"mode",
         [](frmPreferences& d) { QTest::mouseClick(d.optCompactPrompt, Qt::LeftButton); },
         {"AutoCompact=2"}},
        {"QuickView switch",
         [](frmPreferences& d) { QTest::mouseClick(d.chkSaveQuickView, Qt::LeftButton); },
         {"SaveViewsOnExit=False"}},
        {"never compact, with a new size",
         [](frmPreferences& d) {
             // The second step disables the size box, yet its text must still be saved, giving two
             // writes.
             d.txtCompactCycle->setText(QStringLiteral("800000"));
             QTest::mouseClick(d.optCompactNone, Qt::LeftButton);
         },
         {"AutoCompact=0", "CompactCycle=800000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store("1", "500000");
        const int writesBefore = settings.writes();
        open();
        c.change(*dlg);
        clickOK();
        EXPECT_TRUE(dlg->isUnloaded());
        EXPECT_EQ(settings.writes(), writesBefore + c.written.size());
        // Splits "CompactCycle=750000" at the equals sign into the key and the value expected
        // under it.
        for (const QString& w : c.written)
            EXPECT_EQ(stored(w.section('=', 0, 0).toLatin1().constData()), w.section('=', 1));
        dlg.reset();
    }
    EXPECT_TRUE(shell.boxes().isEmpty());
}

// A stored mode outside 0-2 once opened with no option chosen, and OK then wrote 0 and
// dropped the typed size without its range test. The test holds whatever is chosen.
TEST_F(PreferencesDialog, OKTestsTheSizeWhateverTheOption) {
    struct Case {
        const char* storedMode;
        bool never;
        const char* size;
    };
    for (const Case c : {Case{"7", false, "50"}, Case{"1", true, "lots"}, Case{"2", true, ""}}) {
        SCOPED_TRACE(std::string(c.storedMode) + " " + c.size);
        store(c.storedMode, "500000");
        const int writesBefore = settings.writes();
        open();
        // Done before the text is set, so the bad size sits in a disabled box when OK is clicked.
        if (c.never)
            QTest::mouseClick(dlg->optCompactNone, Qt::LeftButton);
        dlg->txtCompactCycle->setText(QString::fromLatin1(c.size));
        shell.expectExact(QStringLiteral("File size must be between 100,000 and 10,000,000"));
        clickOK();
        EXPECT_FALSE(dlg->isUnloaded());
        // Two of the cases also carry a changed mode, and that is not written either: a size that
        // fails its test holds back the whole save.
        EXPECT_EQ(settings.writes(), writesBefore);
        // Even under "never", the box can be put right.
        EXPECT_TRUE(dlg->txtCompactCycle->isEnabled());
        EXPECT_TRUE(dlg->txtCompactCycle->hasFocus());
        dlg.reset();
    }
}

TEST_F(PreferencesDialog, EscClosesAsCancelDoes) {
    store("1", "500000");
    open();
    dlg->txtCompactCycle->setText(QStringLiteral("750000"));
    // Focus is placed outside the size box on purpose, because inside it Esc restores the text and
    // leaves the dialog open.
    dlg->btnOK->setFocus();
    QTest::keyClick(dlg->btnOK, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isUnloaded());
    EXPECT_EQ(stored("CompactCycle"), QStringLiteral("500000"));
}

// Captions were cut ("Compact when the database file has g"): every caption fits its
// control in the font in use, and every control the dialog.
TEST_F(PreferencesDialog, EveryCaptionFitsWhateverOptionWordsTheLine) {
    store("2", "500000");
    open();
    for (QWidget* w : dlg->findChildren<QWidget*>()) {
        // Hidden controls cannot look cut off, and a line edit scrolls its text, so its size hint
        // says nothing about fit. Both are passed over.
        if (!w->isVisibleTo(dlg.get()) || qobject_cast<QLineEdit*>(w))
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width());
        }
        // The geometry is relative to the direct parent, so a nested control is measured against
        // its own container. QRect::right() is left + width - 1: a control at 10 that is 90 wide
        // ends at 99 in a parent of 100.
        const QRect inParent = w->geometry();
        EXPECT_LE(inParent.right(), w->parentWidget()->width());
    }
}

TEST_F(PreferencesDialog, CancelWritesNothing) {
    store("1", "500000");
    open();
    dlg->txtCompactCycle->setText(QStringLiteral("750000"));
    QTest::mouseClick(dlg->optCompactPrompt, Qt::LeftButton);
    QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    EXPECT_TRUE(dlg->isUnloaded());
    EXPECT_EQ(settings.writes(), 0);
}

TEST_F(PreferencesDialog, SizeBoxTakesDigitsOnly) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool refused;
    };
    // Letters on the clipboard make a paste that slips through visible, since it would change the
    // box's text.
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    const Case cases[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, true},
        {"space", Qt::Key_Space, Qt::NoModifier, true},
        {"minus", Qt::Key_Minus, Qt::NoModifier, true},
        {"paste", Qt::Key_V, Qt::ControlModifier, true},
        {"digit", Qt::Key_7, Qt::NoModifier, false},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, false},
    };
    store("1", "500000");
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg->txtCompactCycle->setText(QStringLiteral("500000"));
        focusSizeBox();
        // Puts the caret after the sixth digit, so the 7 gives 5000007 and Backspace gives 50000;
        // both differ from the starting text.
        dlg->txtCompactCycle->setSelStart(6);
        shell.clearRecords();
        QTest::keyClick(dlg->txtCompactCycle, c.key, c.mods);
        if (c.refused) {
            EXPECT_EQ(dlg->txtCompactCycle->text(), QStringLiteral("500000"));
            EXPECT_EQ(shell.beeps(), 1);
            EXPECT_EQ(shell.statusText(), QStringLiteral("Must type in a number"));
            EXPECT_TRUE(dlg->txtCompactCycle->hasFocus());
        } else {
            EXPECT_NE(dlg->txtCompactCycle->text(), QStringLiteral("500000"));
            EXPECT_EQ(shell.beeps(), 0);
        }
    }
    EXPECT_FALSE(dlg->isUnloaded());
    EXPECT_TRUE(shell.boxes().isEmpty());
}

TEST_F(PreferencesDialog, EscRestoresAndLeavingTheBoxShowsTheNextCompaction) {
    store("1", "500000");
    open();
    focusSizeBox();
    // The digits land in front of the existing text, which turns 500000 into 12500000.
    QTest::keyClicks(dlg->txtCompactCycle, QStringLiteral("12"));
    EXPECT_EQ(dlg->txtCompactCycle->text(), QStringLiteral("12500000"));
    QTest::keyClick(dlg->txtCompactCycle, Qt::Key_Escape);
    EXPECT_EQ(dlg->txtCompactCycle->text(), QStringLiteral("500000"));
    EXPECT_FALSE(dlg->isUnloaded()); // Esc belongs to the box here, not to the dialog

    dlg->txtCompactCycle->setSelStart(6);
    // Appending a 0 makes the box 5000000. Leaving the box then counts its unsaved text, unlike an
    // option click, which counts the stored size.
    QTest::keyClick(dlg->txtCompactCycle, Qt::Key_0);
    dlg->chkSaveQuickView->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->lblNextCompact->caption(), ByteCountText(1000000 + 5000000));

    // An emptied box becomes 0 when it is left.
    focusSizeBox();
    // The 0 adds nothing to the last size, so the line shows 1,000,000. Leaving the box raises no
    // range message; that test belongs to OK.
    dlg->txtCompactCycle->setText(QString());
    dlg->chkSaveQuickView->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->txtCompactCycle->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->lblNextCompact->caption(), ByteCountText(1000000));
    EXPECT_EQ(settings.writes(), 0);
}

} // namespace
