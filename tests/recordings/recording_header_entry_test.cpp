// The header boxes wired to their rules, on real boxes in a plain window over a catalogue
// made by the tool: typing, refusals, Esc, picks, leave checks, the spin button, pastes and
// the masks of a new recording and of an edit.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/ComboBox.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/TextBox.h"
#include "recording_data_catalogue.h"
#include "recordings/RecordingHeaderEntry.h"

namespace {

// Builds the header boxes in a real window, wires a RecordingHeaderEntry to them through make, and
// drives them with focus changes and key events. Refusals are read from the base fixture's shell
// as status text, beep count or message box, results from the boxes. The entry reads browse and
// raises tabShown through lambdas that capture the fixture, so a test can change the state without
// wiring again.
class HeaderEntry : public recording_test::RecordingCatalogue {
protected:
    void SetUp() override {
        recording_test::RecordingCatalogue::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the boxes would be built over a catalogue that was not made.
        if (HasFatalFailure())
            return;
        auto* layout = new QVBoxLayout(&window);
        auto combo = [&](const QStringList& entries) {
            auto* c = new ui::ComboBox(&window);
            c->addItems(entries);
            layout->addWidget(c);
            return c;
        };
        auto text = [&] {
            auto* t = new ui::TextBox(&window);
            layout->addWidget(t);
            return t;
        };
        auto masked = [&] {
            auto* m = new ui::MaskedEdit(&window);
            layout->addWidget(m);
            return m;
        };
        boxes.txtTitle = text();
        boxes.cmbMedia = combo(media());
        boxes.txtNumUnits = text();
        boxes.Spin1 = new ui::SpinButton(&window);
        layout->addWidget(boxes.Spin1);
        boxes.txtTime = masked();
        boxes.cmbSPARS = combo(SparsCodes());
        boxes.txtYear = text();
        boxes.cmbReissue = combo(ReissueTexts());
        boxes.cmbOwned = combo(OwnedTexts());
        boxes.txtPaid = masked();
        boxes.cmbRateSound = combo(RatingTexts());
        boxes.cmbRatePerf = combo(RatingTexts());
        // A box outside the header's own set: giving it the focus is how leave() makes a header
        // box run its leave check.
        other = text();
        make(RecordingWindowKind::ControlCenter);
        // setFocus takes effect only in an active window, so without these two calls no box would
        // get its focus events.
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // Replaces the entry with one for the given kind of window over the same boxes. The old one
    // goes first, or two entries would be wired to them; on the first call the pointer is null and
    // delete does nothing.
    void make(RecordingWindowKind kind) {
        delete entry;
        RecordingHeaderEntry::Host host;
        host.kind = kind;
        // Reads the member at each call, so setting browse after make is enough to change the
        // answer.
        host.browsing = [this] { return browse; };
        host.loading = [] { return false; };
        host.showRecordingTab = [this] { ++tabShown; };
        entry = new RecordingHeaderEntry(boxes, host, &window);
    }

    // Focus into a box as the user gives it (its gotFocus runs), then keys.
    void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Sends each character as its own key event after the focus. An empty string just gives the
    // focus, which the tests use to enter a box filled by setText.
    void type(QWidget* w, const char* keys) {
        focus(w);
        QTest::keyClicks(w, QString::fromLatin1(keys));
    }
    void leave() { focus(other); }

    QWidget window;
    RecordingHeaderEntry::Boxes boxes;
    ui::TextBox* other = nullptr;
    RecordingHeaderEntry* entry = nullptr;
    bool browse = false;
    int tabShown = 0;
};

// "d" three times walks the SPARS completion down to "DDD", each time with the untyped
// tail selected; a rating completes, Esc brings back the text from before, a pick becomes
// the text Esc brings back.
TEST_F(HeaderEntry, FixedListsCompleteWhileTypingAndEscRestores) {
    type(boxes.cmbSPARS, "d");
    EXPECT_EQ(boxes.cmbSPARS->text(), QStringLiteral("DAA"));
    EXPECT_EQ(boxes.cmbSPARS->selText(), QStringLiteral("AA"));
    // The key replaces the selected "AA", which leaves "Dd" to complete; case is ignored in the
    // match and the result takes the list's capitals, "DDA".
    QTest::keyClicks(boxes.cmbSPARS, QStringLiteral("d"));
    EXPECT_EQ(boxes.cmbSPARS->text(), QStringLiteral("DDA"));
    EXPECT_EQ(boxes.cmbSPARS->selText(), QStringLiteral("A"));
    QTest::keyClicks(boxes.cmbSPARS, QStringLiteral("d"));
    EXPECT_EQ(boxes.cmbSPARS->text(), QStringLiteral("DDD"));

    // Set before the focus, so that "Good" is in the box when its edit begins and is the text Esc
    // brings back.
    boxes.cmbRateSound->setText(QStringLiteral("Good"));
    type(boxes.cmbRateSound, "");
    // With all four letters selected the "e" replaces them and is completed alone, instead of
    // making "Goode".
    boxes.cmbRateSound->setSelStart(0);
    boxes.cmbRateSound->setSelLength(4);
    QTest::keyClicks(boxes.cmbRateSound, QStringLiteral("e"));
    EXPECT_EQ(boxes.cmbRateSound->text(), QStringLiteral("Excellent"));
    const int beeps = shell.beeps();
    QTest::keyClick(boxes.cmbRateSound, Qt::Key_Escape);
    EXPECT_EQ(boxes.cmbRateSound->text(), QStringLiteral("Good"));
    EXPECT_EQ(boxes.cmbRateSound->selText(), QStringLiteral("Good"));
    EXPECT_EQ(shell.beeps(), beeps + 1);

    boxes.cmbRateSound->setListIndex(1); // "Fair" picked from the list
    QTest::keyClicks(boxes.cmbRateSound, QStringLiteral("x"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Only valid Ratings allowed"));
    QTest::keyClick(boxes.cmbRateSound, Qt::Key_Escape);
    EXPECT_EQ(boxes.cmbRateSound->text(), QStringLiteral("Fair"));

    // Backspace after a completion takes the tail away and completes nothing.
    type(boxes.cmbOwned, "w");
    EXPECT_EQ(boxes.cmbOwned->text(), QStringLiteral("Want"));
    // Backspace deletes the selected "ant"; if deletions were completed too, the tail would come
    // straight back.
    QTest::keyClick(boxes.cmbOwned, Qt::Key_Backspace);
    EXPECT_EQ(boxes.cmbOwned->text(), QStringLiteral("W"));
}

// The Control Center's Owned box refuses an unlisted key with a bare beep, the single
// window's says why.
TEST_F(HeaderEntry, OwnedRefusalDiffersBetweenTheWindows) {
    // Checked on a fresh shell, with no status text and a beep total of exactly one, so this part
    // has to run before the single window's refusal writes its text.
    type(boxes.cmbOwned, "x");
    EXPECT_EQ(boxes.cmbOwned->text(), QString());
    EXPECT_EQ(shell.statusText(), QString());
    EXPECT_EQ(shell.beeps(), 1);
    make(RecordingWindowKind::SingleRecording);
    type(boxes.cmbOwned, "x");
    EXPECT_EQ(shell.statusText(), QStringLiteral("Only valid Owned? codes allowed"));
}

// While the Control Center browses, every box and the spin button only beep, and a pick is
// undone.
TEST_F(HeaderEntry, BrowseStateRefusesEverything) {
    browse = true;
    boxes.txtNumUnits->setText(QStringLiteral("2"));
    boxes.cmbOwned->setText(QStringLiteral("Yes"));
    type(boxes.txtTitle, "abc");
    type(boxes.txtNumUnits, "5");
    QTest::keyClick(boxes.txtNumUnits, Qt::Key_Delete);
    type(boxes.cmbMedia, "c");
    QTest::mouseClick(boxes.Spin1->upButton(), Qt::LeftButton);
    focus(boxes.cmbOwned);
    boxes.cmbOwned->setListIndex(1);
    EXPECT_EQ(boxes.txtTitle->text(), QString());
    EXPECT_EQ(boxes.txtNumUnits->text(), QStringLiteral("2"));
    EXPECT_EQ(boxes.cmbMedia->text(), QString());
    EXPECT_EQ(boxes.cmbOwned->text(), QStringLiteral("Yes"));
    // Three title letters, one digit, Delete, the medium's letter and the spin click account for
    // the seven, which leaves none for the undone pick.
    EXPECT_EQ(shell.beeps(), 7);
}

// Typing and spinning have different limits: a key that would bring the number to 1000 or more is
// refused, while the spin button goes on to 32767.
TEST_F(HeaderEntry, UnitsKeysAndSpin) {
    boxes.txtNumUnits->setText(QStringLiteral("999"));
    focus(boxes.txtNumUnits);
    // Puts the cursor behind the last digit, so the "1" would make 9991.
    boxes.txtNumUnits->setSelStart(3);
    QTest::keyClicks(boxes.txtNumUnits, QStringLiteral("1"));
    EXPECT_EQ(boxes.txtNumUnits->text(), QStringLiteral("999"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Units must be < 1000"));
    EXPECT_EQ(tabShown, 1);
    QTest::keyClicks(boxes.txtNumUnits, QStringLiteral("x"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Must type in a number"));
    // The key is judged by the text it would leave: with 999 selected that is "5", not 9995.
    boxes.txtNumUnits->selectAllText();
    QTest::keyClicks(boxes.txtNumUnits, QStringLiteral("5"));
    EXPECT_EQ(boxes.txtNumUnits->text(), QStringLiteral("5"));

    // Spin up goes past the three typed digits and stops, with a beep, at the column's top.
    boxes.txtNumUnits->setText(QStringLiteral("999"));
    QTest::mouseClick(boxes.Spin1->upButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.txtNumUnits->text(), QStringLiteral("1000"));
    boxes.txtNumUnits->setText(QStringLiteral("32767"));
    const int beeps = shell.beeps();
    QTest::mouseClick(boxes.Spin1->upButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.txtNumUnits->text(), QStringLiteral("32767"));
    EXPECT_EQ(shell.beeps(), beeps + 1);
    // From an empty box down has nowhere to go and beeps, while up gives 1. The beep count is
    // still measured from before the click at 32767, hence + 2.
    boxes.txtNumUnits->setText(QString());
    QTest::mouseClick(boxes.Spin1->downButton(), Qt::LeftButton);
    EXPECT_EQ(shell.beeps(), beeps + 2);
    QTest::mouseClick(boxes.Spin1->upButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.txtNumUnits->text(), QStringLiteral("1"));
}

// The year's bound is the clock's: next year is accepted, the year after is not.
TEST_F(HeaderEntry, YearOnLeavingFollowsTheShellsClock) {
    shell.setNow(QDateTime(QDate(2031, 6, 1), QTime(12, 0)));
    type(boxes.txtYear, "2032");
    leave();
    EXPECT_TRUE(shell.boxes().isEmpty());
    // Gives the focus without a key; the selection below then lets 2033 replace 2032 instead of
    // being added to it.
    type(boxes.txtYear, "");
    boxes.txtYear->selectAllText();
    QTest::keyClicks(boxes.txtYear, QStringLiteral("2033"));
    // Stated before leave(), because the message box comes up during the focus change itself.
    shell.expectExact(QStringLiteral("Year Released must be between 1900 and 2032"));
    leave();
    EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
    EXPECT_EQ(shell.lastBox().icon, int(vbNoIcon));
    // The refused leave brings the focus back with the whole year selected, so the next digits
    // would replace it.
    EXPECT_EQ(QApplication::focusWidget(), boxes.txtYear);
    EXPECT_EQ(boxes.txtYear->selText(), QStringLiteral("2033"));
    QTest::keyClicks(boxes.txtYear, QStringLiteral("a"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Must type in a number"));
}

// Takes both boxes through their states in order: the zeros and masks of a new recording, keys and
// leaving under the mask, then stored texts shown plain that get their masks when the edit begins.
TEST_F(HeaderEntry, TimeAndAmountUnderTheirMasks) {
    entry->SetNewRecordingDefaults();
    EXPECT_EQ(boxes.txtTime->text(), QStringLiteral("000:00"));
    EXPECT_EQ(boxes.txtTime->mask(), QStringLiteral("###\\:##"));
    EXPECT_EQ(boxes.txtPaid->text(), QStringLiteral("0000.00"));
    EXPECT_EQ(boxes.txtNumUnits->text(), QStringLiteral("1"));
    EXPECT_EQ(boxes.cmbOwned->text(), QStringLiteral("Yes"));
    EXPECT_EQ(boxes.cmbReissue->text(), QStringLiteral("No"));

    // 12 minutes 75 seconds is refused on leaving, back in the box on the Recording tab.
    focus(boxes.txtTime);
    // From position 0 the five digits fill the places and step over the colon, so 01275 becomes
    // 012:75. The keys are all accepted, since the seconds are judged only on leaving.
    boxes.txtTime->setSelStart(0);
    QTest::keyClicks(boxes.txtTime, QStringLiteral("01275"));
    EXPECT_EQ(boxes.txtTime->text(), QStringLiteral("012:75"));
    leave();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Time is invalid"));
    EXPECT_EQ(QApplication::focusWidget(), boxes.txtTime);
    const int beeps = shell.beeps();
    QTest::keyClick(boxes.txtTime, Qt::Key_Delete);
    EXPECT_EQ(shell.beeps(), beeps + 1);

    // A letter in the amount box is no character of an amount.
    focus(boxes.txtPaid);
    QTest::keyClicks(boxes.txtPaid, QStringLiteral("a"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Invalid character"));
    EXPECT_EQ(boxes.txtPaid->text(), QStringLiteral("0000.00"));

    // A stored time and amount shown plain, then given their edit texts.
    entry->ShowPlainTimeAndAmount(QStringLiteral("1:15"), QStringLiteral("12.50"));
    // Plain text goes without a mask, as 1:15 would not fill the three minute places; beginning
    // the edit pads it to 001:15 first.
    EXPECT_EQ(boxes.txtTime->mask(), QString());
    entry->BeginTimeAndAmountEdit();
    EXPECT_EQ(boxes.txtTime->text(), QStringLiteral("001:15"));
    EXPECT_EQ(boxes.txtTime->mask(), QStringLiteral("###\\:##"));
    EXPECT_EQ(boxes.txtPaid->text(), QStringLiteral("0012.50"));
    EXPECT_EQ(boxes.txtPaid->mask(), QStringLiteral("####\\.##"));
    // Five digits before the colon or the point are more than the masks hold. The edit then keeps
    // the text whole and leaves the time box unmasked, since fitting it to the mask would lose
    // digits.
    entry->ShowPlainTimeAndAmount(QStringLiteral("10000:00"), QStringLiteral("12000.00"));
    entry->BeginTimeAndAmountEdit();
    EXPECT_EQ(boxes.txtTime->text(), QStringLiteral("10000:00"));
    EXPECT_EQ(boxes.txtTime->mask(), QString());
    EXPECT_EQ(boxes.txtPaid->text(), QStringLiteral("12000.00"));
}

// A "#" left in the text is a place not filled in, so ##12.50 is no amount although its digits
// read 12.50.
TEST_F(HeaderEntry, PartlyFilledAmountIsRefusedOnLeaving) {
    entry->SetNewRecordingDefaults();
    focus(boxes.txtPaid);
    boxes.txtPaid->setText(QStringLiteral("##12.50"));
    leave();
    EXPECT_EQ(shell.statusText(), QStringLiteral("Amount Paid has invalid characters"));
    EXPECT_EQ(QApplication::focusWidget(), boxes.txtPaid);
}

// Each box judges a paste whole by its own rules.
TEST_F(HeaderEntry, PastesAreJudgedWhole) {
    entry->SetNewRecordingDefaults();
    // One paste: the box, the clipboard text, whether paste() reports it as taken, and the status
    // text left behind, empty when it was accepted.
    struct Case {
        QWidget* box;
        const char* clip;
        bool taken;
        const char* status;
    };
    boxes.txtTitle->setMaxLength(0);
    // A pasted text has to be a full entry: "DD" is refused although typing it completes to "DDA",
    // and 1234 is not cut to three digits.
    const Case cases[] = {
        {boxes.txtTitle, "Mass in B minor", true, ""},
        {boxes.txtTitle, "Bach | Mass", false, "Invalid character"},
        {boxes.txtNumUnits, "12", true, ""},
        {boxes.txtNumUnits, "1a", false, "Must type in a number"},
        {boxes.txtNumUnits, "1234", false, "Units must be < 1000"},
        {boxes.txtYear, "19x0", false, "Must type in a number"},
        {boxes.cmbSPARS, "DDD", true, ""},
        {boxes.cmbSPARS, "DD", false, "Only valid SPARS codes allowed"},
        {boxes.cmbRatePerf, "Very", false, "Only valid Ratings allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // Only the cast that fits the box gives a pointer, so one of the two empties it. Box and
        // status are cleared for each case, or the text left by an earlier paste would join the
        // next one.
        if (auto* t = qobject_cast<ui::TextBox*>(c.box))
            t->setText(QString());
        if (auto* cb = qobject_cast<ui::ComboBox*>(c.box))
            cb->setText(QString());
        shell.setStatusText(QString());
        focus(c.box);
        QApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        // The static_cast in the other branch relies on the table holding nothing but TextBox and
        // ComboBox.
        const bool taken = qobject_cast<ui::TextBox*>(c.box)
                               ? static_cast<ui::TextBox*>(c.box)->paste()
                               : static_cast<ui::ComboBox*>(c.box)->paste();
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(shell.statusText(), QString::fromLatin1(c.status));
    }
    // Browsing refuses even a digit that the time mask could take.
    browse = true;
    QApplication::clipboard()->setText(QStringLiteral("5"));
    focus(boxes.txtTime);
    EXPECT_FALSE(boxes.txtTime->paste());
}

} // namespace
