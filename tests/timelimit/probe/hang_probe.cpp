// A case that never ends when VARNETH_HANG_PROBE is set, as a deadlocked window test would.
// In the ordinary run it is skipped; the time-limit check sets the variable and runs it.
#include <QtGlobal>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

TEST(HangProbe, BlocksForeverWhenAsked) {
    if (qEnvironmentVariableIsEmpty("VARNETH_HANG_PROBE"))
        GTEST_SKIP() << "only the time-limit check runs this case";
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
