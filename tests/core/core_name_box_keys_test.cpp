#include <gtest/gtest.h>

#include <QStringList>
#include <string>

#include "core/ComboSearch.h"
#include "core/NameBoxKeys.h"

namespace {

const QStringList kLabels{"DG", "EMI", "harmonia mundi", "Hyperion"};

struct NameBoxKeyCase {
    const char* name;
    NameBoxRule rule;
    int key;
    const char* text;
    int selStart, selLength;
    NameBoxAction action;
    const char* status;    // Refuse
    const char* completed; // Complete: the text the completion puts in
    int tail;              // Complete: the selected tail's length
    bool noList = false;   // a one-line edit: no list to complete from
};

class NameBoxKeys : public ::testing::TestWithParam<NameBoxKeyCase> {};

// One judge for every name, title and list box: the order of the tests matters (a refused
// character is refused even at the size limit; Enter at the limit is refused like a letter)
// and a key typed over the same letter still answers its completion.
TEST_P(NameBoxKeys, AnswersTheActionStatusAndCompletion) {
    const NameBoxKeyCase& c = GetParam();
    const auto findPrefix = [](const QString& t) {
        return int(FindInSortedList(kLabels, t, SEARCH_PREFIX));
    };
    const NameBoxKey k =
        c.noList ? JudgeNameBoxKey(c.rule, c.key, QString::fromUtf8(c.text), c.selStart,
                                   c.selLength, {}, {})
                 : JudgeNameBoxKey(c.rule, c.key, QString::fromUtf8(c.text), c.selStart,
                                   c.selLength, findPrefix, [](int i) { return kLabels[i]; });
    EXPECT_EQ(k.action, c.action);
    EXPECT_EQ(k.status, QString::fromUtf8(c.status));
    if (c.action == NameBoxAction::Complete) {
        EXPECT_EQ(k.completion.text, QString::fromUtf8(c.completed));
        EXPECT_EQ(k.completion.selLength, c.tail);
    }
}

constexpr NameBoxRule kEdit{10, false, true};
constexpr NameBoxRule kBrowse{10, true, true};
constexpr NameBoxRule kNoSize{0, false, true};
constexpr NameBoxRule kLookup{0, true, true, false}; // finds listed entries only
// A title box whose window lets nothing be typed: only a refused character keeps its own
// status text, and even Esc and Backspace are refused.
constexpr NameBoxRule kNoComposer{10, true, true, true, QLatin1String("No composer")};
// An editing state's Esc judged after the size, as a full box refuses it.
constexpr NameBoxRule kEscLate{10, false, false, true, {}, true};
// A box with a character set of its own, refused without a status text.
constexpr NameBoxRule kBarOnly = [] {
    NameBoxRule r{10};
    r.ownCharacters = QLatin1String("|");
    r.characterStatus = false;
    return r;
}();
using A = NameBoxAction;

INSTANTIATE_TEST_SUITE_P(
    Cases, NameBoxKeys,
    ::testing::Values(
        NameBoxKeyCase{"EscRestores", kEdit, 27, "DG", 0, 0, A::Restore, "", "", 0},
        NameBoxKeyCase{"BackspacePasses", kBrowse, 8, "DG", 1, 1, A::Backspace, "", "", 0},
        NameBoxKeyCase{"BarRefused", kEdit, '|', "D", 1, 0, A::Refuse, "Invalid character", "", 0},
        NameBoxKeyCase{"QuoteRefusedAtTheLimit", kEdit, '"', "0123456789", 10, 0, A::Refuse,
                       "Invalid character", "", 0},
        NameBoxKeyCase{"PastTheSizeRefused", kEdit, 'x', "0123456789", 10, 0, A::Refuse, "", "", 0},
        NameBoxKeyCase{"OverASelectionAtTheLimit", kEdit, 'x', "0123456789", 9, 1, A::Complete, "",
                       "012345678x", 0},
        NameBoxKeyCase{"EnterAtTheLimitRefused", kEdit, 13, "0123456789", 10, 0, A::Refuse, "", "",
                       0},
        NameBoxKeyCase{"EnterIsTheWindows", kBrowse, 13, "DG", 2, 0, A::Enter, "", "", 0},
        NameBoxKeyCase{"NoSizeNoLimit", kNoSize, 'x', "0123456789", 10, 0, A::Complete, "",
                       "0123456789x", 0},
        NameBoxKeyCase{"CompletesToTheEntry", kBrowse, 'd', "", 0, 0, A::Complete, "", "DG", 1},
        NameBoxKeyCase{"SameLetterOverTheTail", kBrowse, 'G', "DG", 1, 1, A::Complete, "", "DG", 0},
        NameBoxKeyCase{"UnmatchedRefusedWhileBrowsing", kBrowse, 'x', "D", 1, 0, A::Refuse, "", "",
                       0},
        NameBoxKeyCase{"LookupLeavesABarToTheList", kLookup, '|', "", 0, 0, A::Refuse, "", "", 0},
        NameBoxKeyCase{"UnmatchedTypedWhileEditing", kEdit, 'z', "H", 1, 0, A::Complete, "", "Hz",
                       0},
        NameBoxKeyCase{"StateRefusesALetter", kNoComposer, 'd', "", 0, 0, A::Refuse, "No composer",
                       "", 0},
        NameBoxKeyCase{"StateRefusesEsc", kNoComposer, 27, "DG", 0, 0, A::Refuse, "No composer", "",
                       0},
        NameBoxKeyCase{"StateRefusesBackspace", kNoComposer, 8, "DG", 2, 0, A::Refuse,
                       "No composer", "", 0},
        NameBoxKeyCase{"StateLeavesTheCharacterItsText", kNoComposer, '|', "", 0, 0, A::Refuse,
                       "Invalid character", "", 0},
        NameBoxKeyCase{"LateEscRestoresBelowTheLimit", kEscLate, 27, "DG", 2, 0, A::Restore, "", "",
                       0},
        NameBoxKeyCase{"LateEscRefusedAtTheLimit", kEscLate, 27, "0123456789", 10, 0, A::Refuse, "",
                       "", 0},
        NameBoxKeyCase{"LateEscOverASelection", kEscLate, 27, "0123456789", 0, 10, A::Restore, "",
                       "", 0},
        NameBoxKeyCase{"EditPassesALetter", kEdit, 'd', "", 0, 0, A::Pass, "", "", 0, true},
        NameBoxKeyCase{"EditRefusesABackslash", kEdit, '\\', "D", 1, 0, A::Refuse,
                       "Invalid character", "", 0, true},
        NameBoxKeyCase{"EditRefusesPastTheSize", kEdit, 'd', "0123456789", 10, 0, A::Refuse, "", "",
                       0, true},
        NameBoxKeyCase{"EditEnter", kEdit, 13, "DG", 2, 0, A::Enter, "", "", 0, true},
        NameBoxKeyCase{"OwnSetRefusesItsCharacterQuietly", kBarOnly, '|', "D", 1, 0, A::Refuse, "",
                       "", 0, true},
        NameBoxKeyCase{"OwnSetTakesTheNamesOthers", kBarOnly, '"', "D", 1, 0, A::Pass, "", "", 0,
                       true}),
    [](const ::testing::TestParamInfo<NameBoxKeyCase>& i) { return std::string(i.param.name); });

struct NameBoxPasteCase {
    const char* name;
    NameBoxRule rule;
    const char* text;
    int selStart, selLength;
    const char* pasted;
    NameBoxAction action;
    const char* status;
};

class NameBoxPaste : public ::testing::TestWithParam<NameBoxPasteCase> {};

// A paste is judged whole: a refused character anywhere, a result past the size (counted
// after the selection it replaces), or while browsing a result no entry begins with.
TEST_P(NameBoxPaste, JudgesThePasteWhole) {
    const NameBoxPasteCase& c = GetParam();
    const NameBoxKey k = JudgeNameBoxPaste(
        c.rule, QString::fromUtf8(c.text), c.selStart, c.selLength, QString::fromUtf8(c.pasted),
        [](const QString& t) { return int(FindInSortedList(kLabels, t, SEARCH_PREFIX)); });
    EXPECT_EQ(k.action, c.action);
    EXPECT_EQ(k.status, QString::fromUtf8(c.status));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameBoxPaste,
    ::testing::Values(
        NameBoxPasteCase{"Fits", kEdit, "DG", 2, 0, " Music", A::Pass, ""},
        NameBoxPasteCase{"BarInside", kEdit, "", 0, 0, "a|b", A::Refuse, "Invalid character"},
        NameBoxPasteCase{"BarOverTheSize", kEdit, "", 0, 0, "0123456789|", A::Refuse,
                         "Invalid character"},
        NameBoxPasteCase{"PastTheSize", kEdit, "0123", 4, 0, "4567890", A::Refuse, ""},
        NameBoxPasteCase{"OverTheSelectionFits", kEdit, "0123456789", 0, 5, "abcde", A::Pass, ""},
        NameBoxPasteCase{"BrowsingListed", kBrowse, "", 0, 0, "harm", A::Pass, ""},
        NameBoxPasteCase{"BrowsingUnlisted", kBrowse, "", 0, 0, "Naxos", A::Refuse, ""},
        NameBoxPasteCase{"EditingUnlisted", kEdit, "", 0, 0, "Naxos", A::Pass, ""}),
    [](const ::testing::TestParamInfo<NameBoxPasteCase>& i) { return std::string(i.param.name); });

} // namespace
