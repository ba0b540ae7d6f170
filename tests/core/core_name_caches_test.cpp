#include <gtest/gtest.h>

#include "core/NameCaches.h"

namespace {

TEST(NameCaches, AnEmptyCacheGetsItsFirstEntryAtZero) {
    NameCache cache;
    AppendName("Bach", cache);
    ASSERT_EQ(cache.size(), 1);
    EXPECT_EQ(cache[0], "Bach");
    EXPECT_EQ(NamesForFill(cache), QStringList{"Bach"});
}

// A rename blanks the old entry in place and appends the new name, so indexes held
// elsewhere never move.
TEST(NameCaches, ARenameLeavesABlankWhereTheOldNameWas) {
    NameCache cache{"Adams", "Bach", "Berg"};
    RemoveName("bach", cache);
    AppendName("Bach, J.S.", cache);
    EXPECT_EQ(cache, (QStringList{"Adams", "", "Berg", "Bach, J.S."}));
    EXPECT_EQ(NamesForFill(cache), (QStringList{"Adams", "Berg", "Bach, J.S."}));
}

TEST(NameCaches, RemoveBlanksOnlyTheFirstEqualEntry) {
    NameCache cache{"Berg", "BACH", "Bach"};
    RemoveName("Bach", cache);
    EXPECT_EQ(cache, (QStringList{"Berg", "", "Bach"}));
    RemoveName("Mozart", cache);
    EXPECT_EQ(cache, (QStringList{"Berg", "", "Bach"}));
    RemoveName("Bach", cache);
    EXPECT_EQ(NamesForFill(cache), QStringList{"Berg"});
}

} // namespace
