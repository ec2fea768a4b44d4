/*
 * Tests a fixed-size ring queue of commands, first on one thread (order, refusing pushes when
 * full, wrapping round the storage) and then with a producer thread pushing 200000 numbered
 * commands while this thread drains them. The threaded test checks that each command arrives
 * exactly once and in sequence.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/CommandQueue.h"

namespace
{
struct Numbered
{
    int sequence;
    float payload;
};
} // namespace

TEST (CommandQueue, DrainsInOrderAndRefusesWhenFull)
{
    CommandQueue<Numbered, 4> queue;
    // A queue declared with four slots reports three usable ones, so the fourth push below is
    // refused and command 99 never shows up in the drain.
    EXPECT_EQ (queue.usableCapacity(), 3);

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (queue.push ({ i, (float) i * 0.5f }));
    EXPECT_FALSE (queue.push ({ 99, 0.0f }));

    std::vector<int> seen;
    queue.drain ([&] (const Numbered& c) { seen.push_back (c.sequence); });
    EXPECT_EQ (seen, (std::vector<int> { 0, 1, 2 }));

    seen.clear();
    queue.drain ([&] (const Numbered& c) { seen.push_back (c.sequence); });
    EXPECT_TRUE (seen.empty());

    // The ring wraps: the next pushes land at the start of the storage again.
    EXPECT_TRUE (queue.push ({ 3, 0.0f }));
    EXPECT_TRUE (queue.push ({ 4, 0.0f }));
    queue.drain ([&] (const Numbered& c) { seen.push_back (c.sequence); });
    EXPECT_EQ (seen, (std::vector<int> { 3, 4 }));
}

TEST (CommandQueue, EveryCommandArrivesOnceAcrossThreads)
{
    constexpr int total = 200000;
    CommandQueue<Numbered, 64> queue;

    std::atomic<bool> consumerGaveUp { false };
    std::thread producer ([&] {
        // i advances only on a successful push, so a full queue makes the producer yield and retry
        // the same command rather than skip it.
        for (int i = 0; i < total && ! consumerGaveUp;)
            if (queue.push ({ i, (float) i }))
                ++i;
            else
                std::this_thread::yield();
    });

    // Bounded, so that a lost command fails the test instead of hanging it; the producer gives up at the same time.
    int expected = 0;
    bool inOrder = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (120);
    while (expected < total && std::chrono::steady_clock::now() < deadline)
    {
        queue.drain ([&] (const Numbered& c) {
            // Once a command arrives out of sequence or with a mismatched payload, inOrder stays
            // false for the rest of the run.
            inOrder = inOrder && c.sequence == expected && c.payload == (float) expected;
            ++expected;
        });
        std::this_thread::yield();
    }
    // This is set before the join so that a producer still retrying against a full queue stops.
    // Otherwise, after the consumer hits its deadline, join would wait forever.
    consumerGaveUp = expected < total;
    producer.join();

    EXPECT_TRUE (inOrder);
    EXPECT_EQ (expected, total);
}
