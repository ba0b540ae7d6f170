// The total time handed to the selections dialog and shown again after it saved: as many
// digits as the box showed, under the mask of that length.
#include <cstring>
#include <gtest/gtest.h>

#include "core/Conversions.h"
#include "recordings/RecordingEntryRules.h"
#include "recordings/SelectionsDialogTime.h"

namespace {

TEST(SelectionsDialogTime, TheTotalHandedBackKeepsTheBoxsDigits) {
    g_sTimeSep = QStringLiteral(":");
    g_sSecondsMask = QStringLiteral("\\:##");
    struct Case {
        const char* before;
        int32_t seconds;
        const char* text;
        const char* mask;
    };
    const Case cases[] = {
        {"063:20", 4000, "066:40", "###\\:##"},
        {"63:20", 4000, "66:40", "##\\:##"},
        {"0063:20", 4000, "0066:40", "####\\:##"},
        {"", 4000, "66:40", "##\\:##"},        // a box without a mask gets the fitting one
        {"###:##", 125, "002:05", "###\\:##"}, // the empty mask's length counts
        {"063:20", 600000, "10000:00", ""},    // longer than any mask: shown without one
        {"063:20", 0, "", "###\\:##"},         // no total: the empty box keeps its mask
    };
    for (const Case& c : cases) {
        const TimeBoxShown shown =
            TimeBoxAfterSelections(int(strlen(c.before)), c.seconds, ThreeDigitTimeMask());
        EXPECT_EQ(shown.text, QLatin1String(c.text)) << c.before << " " << c.seconds;
        EXPECT_EQ(shown.mask, QLatin1String(c.mask)) << c.before << " " << c.seconds;
    }
    EXPECT_EQ(TimeBoxAfterSelections(6, 0, QString()).mask, QString());

    EXPECT_EQ(SecondsOfTimeBox(QStringLiteral("063:20")), 3800);
    EXPECT_EQ(SecondsOfTimeBox(QStringLiteral("63:20")), 3800);
    EXPECT_EQ(SecondsOfTimeBox(QStringLiteral("###:##")), 0);
    EXPECT_EQ(SecondsOfTimeBox(QStringLiteral("##:##")), 0);
    EXPECT_EQ(SecondsOfTimeBox(QString()), 0);
}

} // namespace
