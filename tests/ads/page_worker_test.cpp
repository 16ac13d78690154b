// The ad network's worker where a page has no threads: jobs wait as timers and run on the
// game thread when the clock passes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/sim/page_worker.h"

namespace dy {
namespace {

TEST(PageWorker, RunsJobsOnlyOnceDueEarliestFirstTiesInOrder) {
    PageWorker w;
    std::vector<std::string> ran;
    w.after(0.5, [&] { ran.push_back("b"); });
    w.after(0.2, [&] { ran.push_back("a"); });
    w.after(0.5, [&] { ran.push_back("c"); });
    w.after(-1, [&] { ran.push_back("now"); });  // a negative delay is no delay
    EXPECT_TRUE(ran.empty()) << "a job never runs inside the call that schedules it";
    w.advanceTo(0.1, true);
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
    w.advanceTo(0.49, true);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "a"}));
    w.advanceTo(0.5, true);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "a", "b", "c"}));
    w.advanceTo(0.3, true);  // the clock never goes back
    w.after(0.1, [&] { ran.push_back("d"); });
    w.advanceTo(0.55, true);
    EXPECT_EQ(ran.size(), 4u) << "0.1 s after 0.5 is 0.6";
    w.advanceTo(0.6, true);
    EXPECT_EQ(ran.back(), "d");
}

TEST(PageWorker, JobsScheduledByJobsRunInTheSameAdvanceWhenAlreadyDue) {
    PageWorker w;
    std::vector<std::string> ran;
    w.after(1, [&] {
        ran.push_back("answer");
        w.after(0, [&] { ran.push_back("follow-up"); });
        w.after(2, [&] { ran.push_back("later"); });
    });
    w.advanceTo(1, true);
    EXPECT_EQ(ran, (std::vector<std::string>{"answer", "follow-up"}));
    w.advanceTo(3, true);
    EXPECT_EQ(ran.back(), "later");
}

TEST(PageWorker, AJobThatMovesTheClockDoesNotRunTheQueueTwice) {
    PageWorker w;
    int first = 0, second = 0;
    w.after(1, [&] {
        ++first;
        w.advanceTo(5, true);
    });
    w.after(4, [&] { ++second; });
    w.advanceTo(1, true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "the clock it moved to 5 lets the outer run take the second job, once";
}

TEST(PageWorker, StopDropsWhatWaitsAndRefusesMore) {
    PageWorker w;
    int ran = 0;
    w.after(1, [&] { ++ran; });
    w.stop();
    w.after(0, [&] { ++ran; });
    w.advanceTo(10, true);
    EXPECT_EQ(ran, 0);
}

TEST(PageWorker, AJobThatStopsTheWorkerEndsTheRun) {
    PageWorker w;
    std::vector<int> ran;
    w.after(1, [&] {
        ran.push_back(1);
        w.stop();
    });
    w.after(1, [&] { ran.push_back(2); });
    w.advanceTo(2, true);
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

}  // namespace
}  // namespace dy
