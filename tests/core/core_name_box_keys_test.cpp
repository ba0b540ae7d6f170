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
};

class NameBoxKeys : public ::testing::TestWithParam<NameBoxKeyCase> {};

// One judge for every name, title and list box: the order of the tests matters (a refused
// character is refused even at the size limit; Enter at the limit is refused like a letter)
// and a key typed over the same letter still answers its completion.
TEST_P(NameBoxKeys, AnswersTheActionStatusAndCompletion) {
    const NameBoxKeyCase& c = GetParam();
    const NameBoxKey k = JudgeNameBoxKey(
        c.rule, c.key, QString::fromUtf8(c.text), c.selStart, c.selLength,
        [](const QString& t) { return int(FindInSortedList(kLabels, t, SEARCH_PREFIX)); },
        [](int i) { return kLabels[i]; });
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
                       0}),
    [](const ::testing::TestParamInfo<NameBoxKeyCase>& i) { return std::string(i.param.name); });

} // namespace
