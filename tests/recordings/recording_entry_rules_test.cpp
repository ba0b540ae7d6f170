// The header boxes' rules without a window: completion in the fixed lists, the number,
// amount and time keys, the leave checks, the spin button and the edit texts and masks.
#include <gtest/gtest.h>

#include "core/SharedState.h"
#include "recordings/RecordingEntryRules.h"
#include "support/Separators.h"

namespace {

using Action = FixedListKey::Action;

// The order of these entries matters to the tests: capital D sorts before small a by character
// code, so CD stands ahead of Cassette. That is why a lone "c" is expected to give CD, and only
// "ca" reaches Cassette.
const QStringList kMedia{"CD", "Cassette", "DVD", "LP", "SACD"};

// The state of a box between two keys: what typeKey returns is fed back in as the next box, so a
// test can type a word key by key. After a completion the selection runs to the end of the text,
// as in DAA with selStart 1 and selLength 2, and the next key replaces that tail.
struct Typed {
    QString text;
    int16_t selStart, selLength;
};

// Types one key the way the box does after a completion: the entry in, its tail selected.
Typed typeKey(const FixedListRule& rule, const QStringList& entries, const Typed& box, char key) {
    const FixedListKey k =
        JudgeFixedListKey(rule, key, box.text, box.selStart, box.selLength, entries);
    // A non-fatal check is needed here because gtest's ASSERT macros can't be used in a function
    // that returns a value. After a failure the test therefore goes on with whatever completion
    // the refused key carried, and later expectations may fail as a consequence.
    EXPECT_EQ(k.action, Action::Complete) << key;
    return {k.completion.text, k.completion.selStart, k.completion.selLength};
}

// Each "d" narrows the SPARS completion by one place, and "?" finds the first code in
// list order that begins with it, not the first in sorted order.
TEST(RecordingFixedLists, SparsCompletesInListOrder) {
    // The 3 equals the length of a whole SPARS code, so DDD with nothing selected leaves no room
    // for another key.
    const FixedListRule rule =
        FixedListRuleOf(FixedListBox::SPARS, RecordingWindowKind::ControlCenter, 3);
    Typed box{QString(), 0, 0};
    // The small "d" finds a capital entry, and the box takes the entry's own spelling. One
    // character counts as typed, so the caret goes to 1 and the remaining "AA" is selected.
    box = typeKey(rule, SparsCodes(), box, 'd');
    EXPECT_EQ(box.text, QStringLiteral("DAA"));
    EXPECT_EQ(box.selStart, 1);
    EXPECT_EQ(box.selLength, 2);
    // The second "d" replaces the selected "AA", which makes the typed part "Dd". DAA no longer
    // begins with it, so the search moves on to DDA, with only its last letter selected.
    box = typeKey(rule, SparsCodes(), box, 'd');
    EXPECT_EQ(box.text, QStringLiteral("DDA"));
    EXPECT_EQ(box.selLength, 1);
    box = typeKey(rule, SparsCodes(), box, 'd');
    EXPECT_EQ(box.text, QStringLiteral("DDD"));
    // With the third "d" the typed part is the whole code: nothing is left to select and the caret
    // stands at the end, 3.
    EXPECT_EQ(box.selLength, 0);
    EXPECT_EQ(box.selStart, 3);

    const Typed question = typeKey(rule, SparsCodes(), {QString(), 0, 0}, '?');
    EXPECT_EQ(question.text, QStringLiteral("??A"));

    // A full code with nothing selected takes no further key, and says nothing.
    const FixedListKey full =
        JudgeFixedListKey(rule, 'A', QStringLiteral("DDD"), 3, 0, SparsCodes());
    EXPECT_EQ(full.action, Action::Refuse);
    EXPECT_TRUE(full.status.isEmpty());
}

// One refused key and the status text it should leave. The window kind is part of the case because
// the Owned box gives a message in the single window but none in the Control Center.
struct NoMatchCase {
    const char* name;
    FixedListBox box;
    RecordingWindowKind kind;
    QStringList entries;
    char key;
    const char* status; // "" for a bare beep
};

// Every case starts from an empty box, so the key alone is the beginning searched for. An empty
// media table refuses any key with the usual message, and "w" is refused for Reissue although the
// Owned list has Want.
TEST(RecordingFixedLists, AKeyNoEntryBeginsWithIsRefusedWithTheBoxsText) {
    const RecordingWindowKind cc = RecordingWindowKind::ControlCenter;
    const RecordingWindowKind sw = RecordingWindowKind::SingleRecording;
    const NoMatchCase cases[] = {
        {"media", FixedListBox::Media, cc, kMedia, 'x', "Only valid Media allowed"},
        {"empty_media_table", FixedListBox::Media, sw, {}, 'c', "Only valid Media allowed"},
        {"spars", FixedListBox::SPARS, cc, SparsCodes(), 'x', "Only valid SPARS codes allowed"},
        {"owned_control_center", FixedListBox::Owned, cc, OwnedTexts(), 'x', ""},
        {"owned_single", FixedListBox::Owned, sw, OwnedTexts(), 'x',
         "Only valid Owned? codes allowed"},
        {"reissue", FixedListBox::Reissue, cc, ReissueTexts(), 'w',
         "Only valid Reissue codes allowed"},
        {"rating", FixedListBox::RateSound, sw, RatingTexts(), 'x', "Only valid Ratings allowed"},
    };
    for (const NoMatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FixedListRule rule = FixedListRuleOf(c.box, c.kind, 1);
        // Text, caret and selection are all empty, so the length limit of 1 isn't reached and the
        // refusal comes from the list search.
        const FixedListKey k = JudgeFixedListKey(rule, c.key, QString(), 0, 0, c.entries);
        EXPECT_EQ(k.action, Action::Refuse);
        EXPECT_EQ(k.status, QString::fromLatin1(c.status));
    }
}

TEST(RecordingFixedLists, RatingsOwnedAndMediaComplete) {
    const FixedListRule rating =
        FixedListRuleOf(FixedListBox::RatePerf, RecordingWindowKind::ControlCenter, 0);
    // "Very Good" has nine characters; one is typed, so the selection starts at 1 and covers the
    // other eight.
    const Typed v = typeKey(rating, RatingTexts(), {QString(), 0, 0}, 'v');
    EXPECT_EQ(v.text, QStringLiteral("Very Good"));
    EXPECT_EQ(v.selStart, 1);
    EXPECT_EQ(v.selLength, 8); // "ery Good"

    const FixedListRule owned =
        FixedListRuleOf(FixedListBox::Owned, RecordingWindowKind::SingleRecording, 1);
    EXPECT_EQ(typeKey(owned, OwnedTexts(), {QString(), 0, 0}, 'w').text, QStringLiteral("Want"));

    // The media list is in index order, searched by bisection; typing over a selected tail
    // completes again.
    const FixedListRule media =
        FixedListRuleOf(FixedListBox::Media, RecordingWindowKind::ControlCenter, 0);
    Typed box = typeKey(media, kMedia, {QString(), 0, 0}, 'c');
    EXPECT_EQ(box.text, QStringLiteral("CD"));
    // The "a" replaces the selected "D" of CD, giving "Ca". Cassette has eight characters, two of
    // them typed, which leaves six selected.
    box = typeKey(media, kMedia, box, 'a');
    EXPECT_EQ(box.text, QStringLiteral("Cassette"));
    EXPECT_EQ(box.selLength, 6);
}

TEST(RecordingFixedLists, EscBackspaceEnterAndTheMediaLimit) {
    const FixedListRule ccOwned =
        FixedListRuleOf(FixedListBox::Owned, RecordingWindowKind::ControlCenter, 1);
    const FixedListRule swOwned =
        FixedListRuleOf(FixedListBox::Owned, RecordingWindowKind::SingleRecording, 1);
    // Control keys arrive as character codes in the same argument as letters: 27 is Esc, 8
    // Backspace and 13 Enter. They have to be told apart before the list search, since no entry
    // begins with them.
    EXPECT_EQ(JudgeFixedListKey(swOwned, 27, QStringLiteral("Yes"), 0, 3, OwnedTexts()).action,
              Action::Restore);
    EXPECT_EQ(JudgeFixedListKey(swOwned, 8, QStringLiteral("Yes"), 1, 2, OwnedTexts()).action,
              Action::Backspace);
    // The Control Center's Owned box takes the tail away on Enter; the single window's
    // does nothing with it. The Control Center's box is full at its column's size, with a
    // selection it takes the key.
    EXPECT_EQ(JudgeFixedListKey(ccOwned, 13, QStringLiteral("W"), 1, 0, OwnedTexts()).action,
              Action::Refuse);
    // The limit is compared with the text less its selection: 4 - 4 = 0 is below 1, so Enter gets
    // through and removes the tail. "W" with nothing selected counts 1 - 0 = 1 and is already
    // full.
    EXPECT_EQ(JudgeFixedListKey(ccOwned, 13, QStringLiteral("Want"), 0, 4, OwnedTexts()).action,
              Action::RemoveSelection);
    EXPECT_EQ(JudgeFixedListKey(swOwned, 13, QStringLiteral("Want"), 1, 3, OwnedTexts()).action,
              Action::Pass);

    // The medium box stops at eleven characters less the selection.
    const FixedListRule media =
        FixedListRuleOf(FixedListBox::Media, RecordingWindowKind::ControlCenter, 0);
    const QStringList longMedia{"Reel to reel tape"};
    EXPECT_EQ(JudgeFixedListKey(media, 't', QStringLiteral("Reel to ree"), 11, 0, longMedia).action,
              Action::Refuse);
    // Ten characters with nothing selected leave room for one more, and the resulting "Reel to
    // ree" still begins the only entry.
    EXPECT_EQ(JudgeFixedListKey(media, 'e', QStringLiteral("Reel to re"), 10, 0, longMedia).action,
              Action::Complete);
}

// A paste isn't completed as a typed key is: it has to equal an entry, letter case aside. "DD" and
// "Very" only begin one, so they are refused.
TEST(RecordingFixedLists, APasteMustMakeAWholeEntry) {
    EXPECT_TRUE(FixedListPasteAccepted(QStringLiteral("ddd"), SparsCodes()));
    EXPECT_FALSE(FixedListPasteAccepted(QStringLiteral("DD"), SparsCodes()));
    EXPECT_FALSE(FixedListPasteAccepted(QStringLiteral("Very"), RatingTexts()));
    EXPECT_TRUE(FixedListPasteAccepted(QStringLiteral("very good"), RatingTexts()));
}

// The key is judged from lengths alone, without the box's text: length is what the box holds
// before the key, and selLength is the part of it the key would replace.
struct DigitCase {
    const char* name;
    int key;
    int length, selLength, maxDigits;
    DigitKey expected;
};

// Units take three typed digits and years four; a selection makes room, and Enter counts
// as a key that must fit.
TEST(RecordingNumberBoxes, DigitKeys) {
    // The room is length less selLength, so three selected digits count as 3 - 3 = 0 and "5" fits.
    // Enter in a full units box is answered with TooLong, not NotANumber, although it is no digit.
    const DigitCase cases[] = {
        {"units_third_digit", '9', 2, 0, kUnitsDigits, DigitKey::Accept},
        {"units_fourth_digit", '9', 3, 0, kUnitsDigits, DigitKey::TooLong},
        {"units_over_selection", '5', 3, 3, kUnitsDigits, DigitKey::Accept},
        {"units_letter", 'a', 0, 0, kUnitsDigits, DigitKey::NotANumber},
        {"units_enter_full", 13, 3, 0, kUnitsDigits, DigitKey::TooLong},
        {"year_fourth_digit", '9', 3, 0, kYearDigits, DigitKey::Accept},
        {"year_fifth_digit", '1', 4, 0, kYearDigits, DigitKey::TooLong},
        {"year_minus", '-', 0, 0, kYearDigits, DigitKey::NotANumber},
    };
    for (const DigitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JudgeDigitKey(c.key, c.length, c.selLength, c.maxDigits), c.expected);
    }
    // The second text is what the box would hold after the paste, and the limit applies to that:
    // "112" has three digits and fits, while "9912" has four and doesn't, though the pasted "12"
    // is the same.
    EXPECT_EQ(JudgeDigitsPaste(QStringLiteral("12"), QStringLiteral("112"), kUnitsDigits),
              DigitKey::Accept);
    EXPECT_EQ(JudgeDigitsPaste(QStringLiteral("12"), QStringLiteral("9912"), kUnitsDigits),
              DigitKey::TooLong);
    // Three characters would fit a year, so it is the blank between the digits that refuses this
    // paste.
    EXPECT_EQ(JudgeDigitsPaste(QStringLiteral("1 2"), QStringLiteral("1 2"), kYearDigits),
              DigitKey::NotANumber);
    EXPECT_EQ(JudgeDigitsPaste(QStringLiteral("\u0663"), QStringLiteral("\u0663"), kYearDigits),
              DigitKey::NotANumber); // a digit of another script is no number here
}

// A step and its outcome; moved is false in exactly those cases where the text stays as it was.
struct SpinCase {
    const char* name;
    const char* text;
    bool up;
    const char* expected;
    bool moved;
};

// The spin button works within 0 to 32767, the largest 16-bit signed value, and isn't held to the
// three digits that can be typed: 999 goes up to 1000. An empty box counts as zero going up but
// stays empty going down. A value above the top drops straight to it, so 40000 gives 32767 and not
// 39999.
TEST(RecordingNumberBoxes, SpinUpAndDown) {
    const SpinCase cases[] = {
        {"up_from_999", "999", true, "1000", true},
        {"up_from_empty", "", true, "1", true},
        {"up_at_top", "32767", true, "32767", false},
        {"up_below_top", "32766", true, "32767", true},
        {"down_at_zero", "0", false, "0", false},
        {"down_from_empty", "", false, "", false},
        {"down_from_one", "1", false, "0", true},
        {"down_over_top", "40000", false, "32767", true},
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SpinStep step = SpinUnits(QString::fromLatin1(c.text), c.up);
        EXPECT_EQ(step.text, QString::fromLatin1(c.expected));
        EXPECT_EQ(step.moved, c.moved);
    }
}

TEST(RecordingAmountAndTime, AmountKeysAndLeaving) {
    // The numbers are the text's length and its selection. Eight characters is the limit, just
    // enough for "30000.00": a key is taken at 7, refused at 8, and taken again at 8 with one
    // selected, since 8 - 1 = 7.
    EXPECT_EQ(JudgeAmountKey('5', 7, 0), AmountKey::Accept);
    EXPECT_EQ(JudgeAmountKey('$', 0, 0), AmountKey::Accept);
    EXPECT_EQ(JudgeAmountKey('.', 0, 0), AmountKey::Accept);
    EXPECT_EQ(JudgeAmountKey('a', 0, 0), AmountKey::Invalid);
    EXPECT_EQ(JudgeAmountKey('5', 8, 0), AmountKey::TooLong);
    EXPECT_EQ(JudgeAmountKey('5', 8, 1), AmountKey::Accept);

    // Empty, blank and a wholly unfilled mask all count as no amount and may be left. Once digits
    // are present, a remaining "#" makes the text invalid, as in "##12.50".
    EXPECT_EQ(JudgeAmountOnLeaving(QString()), AmountLeave::Accepted);
    EXPECT_EQ(JudgeAmountOnLeaving(QStringLiteral("   ")), AmountLeave::Accepted);
    EXPECT_EQ(JudgeAmountOnLeaving(QStringLiteral("####.##")), AmountLeave::Accepted);
    EXPECT_EQ(JudgeAmountOnLeaving(QStringLiteral("0012.50")), AmountLeave::Accepted);
    // The upper bound is inclusive: 30000.00 passes and one cent more is out of range.
    EXPECT_EQ(JudgeAmountOnLeaving(QStringLiteral("30000.00")), AmountLeave::Accepted);
    EXPECT_EQ(JudgeAmountOnLeaving(QStringLiteral("##12.50")), AmountLeave::InvalidCharacters);
    EXPECT_EQ(JudgeAmountOnLeaving(QStringLiteral("30000.01")), AmountLeave::OutOfRange);
    EXPECT_EQ(AmountRangeText(), QStringLiteral("Amount paid must be between 0 and 30000.00"));
}

TEST(RecordingAmountAndTime, TimeOnLeaving) {
    const QString invalid = QStringLiteral("Time has invalid characters");
    EXPECT_EQ(TimeLeaveRefusal(QStringLiteral("###:##")), QString()); // no time
    EXPECT_EQ(TimeLeaveRefusal(QStringLiteral("012:34")), QString());
    // All places are filled here, so the refusal is about the value, 75 seconds being more than a
    // minute holds, and it has its own message.
    EXPECT_EQ(TimeLeaveRefusal(QStringLiteral("012:75")), QStringLiteral("Time is invalid"));
    EXPECT_EQ(TimeLeaveRefusal(QStringLiteral("0#2:34")), invalid);
    EXPECT_EQ(TimeLeaveRefusal(QStringLiteral("####:##")), invalid);    // four-digit, unfilled
    EXPECT_EQ(TimeLeaveRefusal(QStringLiteral("10000:00")), QString()); // unmasked, long
    // Without a separator the minutes and seconds can't be told apart, so the same digits that
    // pass as "10000:00" are refused.
    EXPECT_EQ(TimeLeaveRefusal(QStringLiteral("10000")), invalid);
}

// The function pointer lets one table drive both the time and the amount conversion, which share a
// signature.
struct EditTextCase {
    const char* name;
    const char* shown;
    const char* text;
    const char* mask; // "" for none
    MaskedText (*edit)(const QString&);
};

// What beginning an edit makes of the shown time and amount: three-digit minutes under
// their mask, four digits before the separator, and no mask for what no mask holds.
TEST(RecordingAmountAndTime, EditTextsAndMasks) {
    // Short values are padded with zeros to the mask's width: "1:15" becomes "001:15" and ".50"
    // becomes "0000.50". Times widen to a four-digit mask from 1000 minutes, and five digits
    // before the separator leave the text unmasked. An amount that is still an unfilled mask is
    // passed through without padding.
    const EditTextCase cases[] = {
        {"time_empty", "", "000:00", "###\\:##", TimeEditText},
        {"time_seventy_five_seconds", "1:15", "001:15", "###\\:##", TimeEditText},
        {"time_twelve_minutes", "12:34", "012:34", "###\\:##", TimeEditText},
        {"time_hundreds", "123:45", "123:45", "###\\:##", TimeEditText},
        {"time_thousand", "1000:00", "1000:00", "####\\:##", TimeEditText},
        {"time_ten_thousand", "10000:00", "10000:00", "", TimeEditText},
        {"amount_empty", "", "0000.00", "####\\.##", AmountEditText},
        {"amount_twelve_fifty", "12.50", "0012.50", "####\\.##", AmountEditText},
        {"amount_cents_only", ".50", "0000.50", "####\\.##", AmountEditText},
        {"amount_thousands", "1234.50", "1234.50", "####\\.##", AmountEditText},
        {"amount_unfilled_mask_kept", "##.##", "##.##", "####\\.##", AmountEditText},
        {"amount_ten_thousand", "12000.00", "12000.00", "", AmountEditText},
    };
    for (const EditTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MaskedText t = c.edit(QString::fromLatin1(c.shown));
        // Text and mask are checked together because they must agree in width; the mask also
        // carries a backslash before its separator, which the text doesn't.
        EXPECT_EQ(t.text, QString::fromLatin1(c.text));
        EXPECT_EQ(t.mask, QString::fromLatin1(c.mask));
    }
}

TEST(RecordingAmountAndTime, MasksFollowTheSystemSeparators) {
    // The first separator is the decimal sign used in amounts and the second the one between
    // minutes and seconds. They are set before any text is built, so that new values, edit texts,
    // leave checks and the range message all have to pick them up.
    vtest::Separators separators(QStringLiteral(","), QStringLiteral("."));
    EXPECT_EQ(NewRecordingTime().text, QStringLiteral("000.00"));
    EXPECT_EQ(NewRecordingTime().mask, QStringLiteral("###\\.##"));
    EXPECT_EQ(NewRecordingAmount().text, QStringLiteral("0000,00"));
    EXPECT_EQ(NewRecordingAmount().mask, QStringLiteral("####\\,##"));
    EXPECT_EQ(AmountEditText(QStringLiteral("12,50")).text, QStringLiteral("0012,50"));
    EXPECT_EQ(JudgeAmountOnLeaving(QStringLiteral("0012,50")), AmountLeave::Accepted);
    EXPECT_EQ(AmountRangeText(), QStringLiteral("Amount paid must be between 0 and 30000,00"));
    // The unfilled time mask is recognised as no time with the changed separator too, so the check
    // can't rely on a fixed colon.
    EXPECT_EQ(TimeLeaveRefusal(QStringLiteral("###.##")), QString());
}

} // namespace
