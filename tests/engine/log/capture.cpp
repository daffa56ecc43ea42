// Capture sinks: what they keep, for how long, and from how many threads.
#include "engine/log/capture.hpp"

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/log.hpp"

namespace {

namespace log = engine::log;
using log::Level;
using log::Record;

// The sink takes part in logging from its construction, so it has to exist before the first
// message.
TEST(CaptureSink, KeepsLevelTargetAndTextInOrder) {
    const log::CaptureSink capture;
    log::info("spirewalk::floor", "one");
    log::warn("spirewalk::player::systems::movement", "two");
    log::trace("engine::ecs", "three");

    const std::vector<Record> want{{Level::Info, "spirewalk::floor", "one"},
                                   {Level::Warn, "spirewalk::player::systems::movement", "two"},
                                   {Level::Trace, "engine::ecs", "three"}};
    EXPECT_EQ(capture.records(), want);
    EXPECT_TRUE(capture.contains(Level::Warn, "spirewalk::player::systems::movement", "two"));
    // Each of level, target and text must match.
    EXPECT_FALSE(capture.contains(Level::Error, "spirewalk::player::systems::movement", "two"));
    // Target and text are compared whole: neither a parent target nor the start of a message is a
    // match.
    EXPECT_FALSE(capture.contains(Level::Warn, "spirewalk::player", "two"));
    EXPECT_FALSE(capture.contains(Level::Warn, "spirewalk::player::systems::movement", "tw"));
}

TEST(CaptureSink, CountsRepeatsAndLevels) {
    const log::CaptureSink capture;
    log::error("spirewalk::maze", "failed");
    log::error("spirewalk::maze", "failed");
    log::error("spirewalk::floor", "failed");
    // The three errors share their text but one has another target, so this narrower count gives 2
    // and the count by level alone gives 3.
    EXPECT_EQ(capture.count(Level::Error, "spirewalk::maze", "failed"), 2u);
    EXPECT_EQ(capture.count(Level::Error), 3u);
    EXPECT_EQ(capture.count(Level::Warn), 0u);
}

TEST(CaptureSink, SeesOnlyWhatIsLoggedWhileItLives) {
    log::info("test", "before");
    std::vector<Record> copy;
    {
        // The inner scope ends the sink's life before "after" is logged. Only the two messages
        // inside it are kept.
        const log::CaptureSink capture;
        log::info("test", "during");
        copy = capture.records();
        // A snapshot: later records do not appear in it.
        log::info("test", "after the copy");
        EXPECT_EQ(capture.records().size(), 2u);
    }
    log::info("test", "after");
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0].message, "during");

    // A new sink starts empty and does not inherit what was logged before it or kept by an earlier
    // one.
    const log::CaptureSink later;
    EXPECT_TRUE(later.records().empty());
}

TEST(CaptureSink, NestedSinksEachKeepTheirOwn) {
    log::CaptureSink outer;
    log::info("test", "first");
    {
        // The level is a lower bound for this sink alone. "second" is below Warn and is skipped
        // here, yet the outer sink still gets it.
        const log::CaptureSink inner(Level::Warn);
        log::info("test", "second");
        log::warn("test", "third");
        EXPECT_EQ(inner.records(), (std::vector<Record>{{Level::Warn, "test", "third"}}));
    }
    EXPECT_EQ(outer.records().size(), 3u);
    // Clearing drops the stored records but leaves the sink listening, as the next message shows.
    outer.clear();
    EXPECT_TRUE(outer.records().empty());
    log::info("test", "fourth");
    EXPECT_EQ(outer.records().size(), 1u);
}

TEST(CaptureSink, KeepsEveryRecordFromManyThreads) {
    constexpr int threads = 8;
    constexpr int per_thread = 2'000;
    const log::CaptureSink capture;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t] {
            const std::string target = "worker::" + std::to_string(t);
            for (int i = 0; i < per_thread; ++i) {
                log::debug(target, std::to_string(i));
            }
        });
    }
    // All workers must finish before the records are read, or the total of 8 * 2000 = 16000 could
    // fall short.
    for (std::thread& worker : workers) {
        worker.join();
    }

    const std::vector<Record> records = capture.records();
    ASSERT_EQ(records.size(), static_cast<std::size_t>(threads * per_thread));
    // Each thread's records arrive in the order it made them.
    std::vector<int> next(threads, 0);
    for (const Record& record : records) {
        // The prefix "worker::" is 8 characters long, so what remains is the thread number.
        const int t = std::stoi(record.target.substr(8));
        // Records of different threads may interleave, so each thread has its own expected
        // counter. A lost, repeated or reordered record breaks the match for that thread.
        ASSERT_EQ(record.message, std::to_string(next[t])) << record.target;
        ++next[t];
    }
}

TEST(CaptureSink, SinksComeAndGoWhileOtherThreadsLog) {
    std::atomic<bool> stop{false};
    std::thread logger([&] {
        while (!stop.load()) {
            log::trace("engine::worker", "tick");
        }
    });
    // Sinks are added and removed while the other thread logs without pause, which exercises
    // registration and delivery at the same time. The counts are not checked, since how many
    // records each sink catches depends on timing.
    for (int i = 0; i < 200; ++i) {
        const log::CaptureSink capture;
        (void)capture.count(Level::Trace);
    }
    const log::CaptureSink last;
    // Waits until the logger has reached this last sink. The stop flag may only be set afterwards,
    // or the logger could end first and leave this loop waiting for ever.
    while (last.count(Level::Trace) == 0u) {
        std::this_thread::yield();
    }
    stop.store(true);
    // The logger uses stop by reference, so it has to be joined before the test returns.
    logger.join();
    EXPECT_TRUE(last.contains(Level::Trace, "engine::worker", "tick"));
}

TEST(CaptureSink, RecordsPrintLikeTheOutput) {
    std::ostringstream out;
    out << Record{Level::Warn, "spirewalk::player", "text"};
    EXPECT_EQ(out.str(), "[warn spirewalk::player] text");
}

}  // namespace
