/*
 * Raises SIGINT and then SIGTERM twice each while a QuitSignals watcher exists, and checks that
 * its callback runs later on the event loop, not inside the handler, and only once per signal.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>

#include "Platform/Core/QuitSignals.h"
#include "TestSupport.h"

namespace {

TEST(QuitSignals, AnInterruptOrATerminationReachesTheMainLoopOnce) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        int calls = 0;
        {
            QuitSignals quitSignals([&calls] { ++calls; });
            ASSERT_TRUE(quitSignals.isWatching());
            std::raise(signal);
            std::raise(signal);   // a second press before the loop runs
            EXPECT_EQ(calls, 0);  // nothing runs inside the handler
            ASSERT_TRUE(testing_support::waitUntil([&] { return calls > 0; }));
            testing_support::spin(20);
        }
        // Checked after the watcher is destroyed: two raises still gave a single call.
        EXPECT_EQ(calls, 1);
    }
}

}  // namespace
