#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <QWidget>
#include <vector>

#include "core/ComboSearch.h"
#include "core/SharedState.h"
#include "platform/db/Value.h"
#include "platform/ui/ComboBox.h"
#include "support/CaseNames.h"

namespace {

const QStringList kComposers{"Adams",     "Albinoni", "Bach",   "Barber",  "Bartok",
                             "Beethoven", "Berg",     "Brahms", "Britten", "Bruckner"};

struct TypeAheadCase {
    const char* text;
    int selStart;
    int selLength;
    char key;
    const char* expected;
    int expectedStart;
};

class TypeAhead : public ::testing::TestWithParam<TypeAheadCase> {};

TEST_P(TypeAhead, ReplacesTheSelectionWithTheKey) {
    const TypeAheadCase c = GetParam();
    int16_t length = int16_t(c.selLength);
    int16_t start = int16_t(c.selStart);
    EXPECT_EQ(TypeAheadText(int16_t(c.key), QString::fromUtf8(c.text), length, start),
              QString::fromUtf8(c.expected));
    EXPECT_EQ(start, c.expectedStart);
    EXPECT_EQ(length, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypeAhead,
    ::testing::Values(TypeAheadCase{"Mozart", 3, 3, 'a', "Moza", 4}, // tail selected
                      TypeAheadCase{"", 0, 0, 'b', "b", 1},          // empty box
                      TypeAheadCase{"Mozart", 0, 6, 'H', "H", 1},    // all selected
                      TypeAheadCase{"Moz", 3, 0, 'a', "Moza", 4},    // caret at end
                      TypeAheadCase{"ach", 0, 0, 'B', "Bach", 1},    // caret at start
                      TypeAheadCase{"Bxych", 1, 2, 'a', "Bach", 2},  // inner selection
                      TypeAheadCase{"Bach", 9, 4, 's', "Bachs", 5}), // stale start clamps
    [](const ::testing::TestParamInfo<TypeAheadCase>& i) {
        return testsupport::caseName(i.index,
                                     QString::fromUtf8(i.param.text) + u' ' + QChar(i.param.key));
    });

struct FindCase {
    QStringList list;
    const char* text;
    int16_t mode;
    int expected;
};

class SortedFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(SortedFind, AnswersTheExpectedIndex) {
    const FindCase& c = GetParam();
    EXPECT_EQ(FindInSortedList(c.list, QString::fromUtf8(c.text), c.mode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortedFind,
    ::testing::Values(
        // Bisection probes Bartok (4) first; prefix mode still answers the first "ba".
        FindCase{kComposers, "ba", SEARCH_PREFIX, 2}, FindCase{kComposers, "br", SEARCH_PREFIX, 7},
        FindCase{kComposers, "c", SEARCH_PREFIX, -1}, FindCase{kComposers, "", SEARCH_PREFIX, 0},
        FindCase{kComposers, "BRUCKNER", SEARCH_EXACT, 9},
        FindCase{kComposers, "Adams", SEARCH_EXACT, 0},
        FindCase{kComposers, "Bruck", SEARCH_EXACT, -1},
        FindCase{kComposers, "Zelenka", SEARCH_EXACT, -1},
        FindCase{kComposers, "Aaron", SEARCH_EXACT, -1},
        // Trailing blanks on an entry are ignored, on the text they are not.
        FindCase{QStringList{"Adams", "Bach   ", "Berg"}, "Bach", SEARCH_EXACT, 1},
        FindCase{QStringList{"Adams", "Bach", "Berg"}, "Bach ", SEARCH_EXACT, -1},
        // Empty lists.
        FindCase{QStringList{}, "", SEARCH_PREFIX, -1},
        FindCase{QStringList{}, "Bach", SEARCH_EXACT, -1},
        // At most five entries are scanned, so they need not be sorted.
        FindCase{QStringList{"Zelenka", "Bach", "Adams", "Bach"}, "bach", SEARCH_EXACT, 1},
        FindCase{QStringList{"Zelenka", "Bach", "Adams", "Bax"}, "ba", SEARCH_PREFIX, 1},
        // Accented names sit by their base letter; both modes ignore case and accents, so
        // typing "dvor" reaches Dvořák and "Dvorak" is his name (one key, as in the file).
        FindCase{QStringList{"Dufay", "Dukas", "Dvořák", "Dvorsky", "Elgar", "Fauré", "Field"},
                 "DVOŘÁK", SEARCH_EXACT, 2},
        FindCase{QStringList{"Dufay", "Dukas", "Dvořák", "Dvorsky", "Elgar", "Fauré", "Field"},
                 "fau", SEARCH_PREFIX, 5},
        FindCase{QStringList{"Dufay", "Dukas", "Dvořák", "Dvorsky", "Elgar", "Fauré", "Field"},
                 "dvor", SEARCH_PREFIX, 2},
        FindCase{QStringList{"Dufay", "Dukas", "Dvořák", "Dvorsky", "Elgar", "Fauré", "Field"},
                 "Dvorak", SEARCH_EXACT, 2},
        FindCase{QStringList{"Dufay", "Dukas", "Dvořák", "Dvorsky", "Elgar", "Fauré", "Field"},
                 "Dvorax", SEARCH_EXACT, -1}),
    [](const ::testing::TestParamInfo<FindCase>& i) {
        const char* mode = i.param.mode == SEARCH_EXACT ? "exact " : "prefix ";
        return testsupport::caseName(i.index, mode + QString::fromUtf8(i.param.text));
    });

TEST(FindInCombo, ScansFromTheFirstEntry) {
    const QStringList owned{"Y", "N", "W", "Yes"};
    EXPECT_EQ(FindInList(owned, "w", SEARCH_EXACT), 2);
    EXPECT_EQ(FindInList(owned, "y", SEARCH_PREFIX), 0);
    EXPECT_EQ(FindInList(owned, "ye", SEARCH_PREFIX), 3);
    EXPECT_EQ(FindInList(owned, "Q", SEARCH_PREFIX), -1);
    EXPECT_EQ(FindInList(QStringList{}, "", SEARCH_PREFIX), -1);
    EXPECT_EQ(FindInList(QStringList{"Live  "}, "live", SEARCH_EXACT), 0);
}

// Bisection must agree with a plain scan on every prefix of a long sorted list, or a
// typed name would complete to the wrong entry.
TEST(FindInSortedCombo, AgreesWithAPlainScanOnALongList) {
    QStringList names;
    for (const char* stem : {"Ba", "Bach", "Bachmann", "Bar", "Be", "Bé", "Bo", "Br", "Ca", "Ce"})
        for (int i = 0; i < 37; ++i)
            names.append(QString::fromUtf8(stem) + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')));
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return vdb::compareText(a, b) < 0; });
    for (const QString& name : names) {
        for (int len = 0; len <= name.size(); ++len) {
            const QString typed = name.left(len).toLower();
            ASSERT_EQ(FindInSortedList(names, typed, SEARCH_PREFIX),
                      FindInList(names, typed, SEARCH_PREFIX))
                << typed.toStdString();
        }
        ASSERT_TRUE(
            vdb::textEquals(names[FindInSortedList(names, name.toUpper(), SEARCH_EXACT)], name));
    }
    EXPECT_EQ(FindInSortedList(names, "Bd", SEARCH_PREFIX), -1);
    EXPECT_EQ(FindInSortedList(names, "D", SEARCH_PREFIX), -1);
}

} // namespace

namespace {

// A box's events wired to its type-ahead as a window wires them.
void wireTypeAhead(ui::ComboBox& box, ComboTypeAhead& ta) {
    QObject::connect(&box, &ui::ComboBox::keyDown, [&](int&, int) { ta.keyDown(box); });
    QObject::connect(&box, &ui::ComboBox::keyPress, [&](int& k) {
        if (k == 8)
            ta.skipNext();
        else
            ta.keyPress(box, k);
    });
    QObject::connect(&box, &ui::ComboBox::change, [&] { ta.change(box); });
}

// The one combo type-ahead the windows share, on a real box: the key works the entry out,
// the change it causes writes it with the untyped tail selected; Backspace completes
// nothing; Esc puts the text on entry back, all selected.
TEST(ComboTypeAhead, CompletesOnTheChangeAndBackspaceCompletesNothing) {
    QWidget form;
    ui::ComboBox box(&form, ui::ComboBox::DropDownCombo, true);
    for (const QString& n : kComposers)
        box.addItem(n);
    ComboTypeAhead ta;
    wireTypeAhead(box, ta);
    form.show();
    box.setFocus();

    QTest::keyClicks(&box, QStringLiteral("be"));
    EXPECT_EQ(box.text(), QStringLiteral("Beethoven"));
    EXPECT_EQ(box.selText(), QStringLiteral("ethoven"));
    EXPECT_EQ(g_sTypeAhead, QStringLiteral("Beethoven")); // where a window reads it
    QTest::keyClick(&box, Qt::Key_R);                     // "Ber" -> Berg
    EXPECT_EQ(box.text(), QStringLiteral("Berg"));
    EXPECT_EQ(box.selText(), QStringLiteral("g"));
    QTest::keyClick(&box, Qt::Key_Backspace); // removes the selected tail only
    EXPECT_EQ(box.text(), QStringLiteral("Ber"));
    QTest::keyClick(&box, Qt::Key_X); // no entry begins with "berx": left as typed
    EXPECT_EQ(box.text(), QStringLiteral("berx"));
    EXPECT_TRUE(box.selText().isEmpty());

    ta.restore(box, QStringLiteral("Bach"), [&](const QString& t) { box.setText(t); });
    EXPECT_EQ(box.text(), QStringLiteral("Bach"));
    EXPECT_EQ(box.selText(), QStringLiteral("Bach"));
    EXPECT_FALSE(ta.pending());
}

// What the shared type-ahead leaves in a real box after a few keys. A key that leaves the
// text as it was raises no change: its completion used to stay pending and replace the next
// change from any source (a Delete, a paste). Typing on past every entry used to keep the
// letters a completion had spelt as its entry, so a new name was kept in the entry's case.
struct KeyStep {
    enum Kind { Type, Key, Paste } kind;
    QString text;
    Qt::Key key = Qt::Key_unknown;
};
KeyStep typed(const char* t) {
    return {KeyStep::Type, QString::fromUtf8(t)};
}
KeyStep pressed(Qt::Key k) {
    return {KeyStep::Key, QString(), k};
}
KeyStep pasted(const char* t) {
    return {KeyStep::Paste, QString::fromUtf8(t)};
}

struct KeySequenceCase {
    const char* name;
    QStringList entries;
    std::vector<KeyStep> steps;
    const char* text;
    const char* selected;
};

class TypeAheadSequence : public ::testing::TestWithParam<KeySequenceCase> {};

TEST_P(TypeAheadSequence, LeavesTheTextTheKeysMake) {
    const KeySequenceCase& c = GetParam();
    QWidget form;
    ui::ComboBox box(&form, ui::ComboBox::DropDownCombo, true);
    box.addItems(c.entries);
    ComboTypeAhead ta;
    wireTypeAhead(box, ta);
    form.show();
    box.setFocus();
    for (const KeyStep& s : c.steps) {
        if (s.kind == KeyStep::Type)
            QTest::keyClicks(&box, s.text);
        else if (s.kind == KeyStep::Key)
            QTest::keyClick(&box, s.key);
        else
            box.pasteText(s.text);
    }
    EXPECT_EQ(box.text(), QString::fromUtf8(c.text));
    EXPECT_EQ(box.selText(), QString::fromUtf8(c.selected));
    EXPECT_FALSE(ta.pending());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypeAheadSequence,
    ::testing::Values(
        KeySequenceCase{"SameLetterThenDelete",
                        {"DG", "EMI"},
                        {typed("d"), typed("G"), pressed(Qt::Key_Home), pressed(Qt::Key_Delete)},
                        "G",
                        ""},
        KeySequenceCase{
            "SameLetterThenPaste", {"DG", "EMI"}, {typed("d"), typed("G"), pasted("X")}, "DGX", ""},
        KeySequenceCase{
            "TypedLettersKept", {"harmonia mundi"}, {typed("Hyperion")}, "Hyperion", ""},
        KeySequenceCase{"CompletionShowsTheEntry",
                        {"harmonia mundi", "Hyperion"},
                        {typed("HA")},
                        "harmonia mundi",
                        "rmonia mundi"},
        KeySequenceCase{"TypedLettersBackAfterBackspace",
                        {"harmonia mundi"},
                        {typed("H"), pressed(Qt::Key_Backspace), typed("y")},
                        "Hy",
                        ""},
        KeySequenceCase{"BackspaceOnAnEmptyBoxSkipsNothingLater",
                        {"Bach", "Berg"},
                        {pressed(Qt::Key_Backspace), typed("b")},
                        "Bach",
                        "ach"}),
    [](const ::testing::TestParamInfo<KeySequenceCase>& i) { return std::string(i.param.name); });

} // namespace
