/*
 * Checks that the processor's audio callback neither uses the heap nor takes a lock while it runs.
 * RealtimeGuard counts heap calls and lock acquisitions made while one exists. The first test
 * proves that counting on a known resize under a lock. The second wraps each block of a
 * StressScenario run in its own guard, issuing a random editor command just before the guard is
 * made. The command's own allocations therefore fall outside the counted window. Each run's report
 * of non-finite, subnormal and peak samples is checked for every pairing of block size and sample
 * rate.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "../common/StressScenario.h"
#include "RealtimeGuard.h"
#include "engine/VeloraDozororizProcessor.h"

using velora::testing::StressScenario;

TEST (RealtimeGuard, SeesAllocationsAndLocks)
{
    if (! RealtimeGuard::isAvailable())
        GTEST_SKIP() << "the sanitizers interpose the same functions";

    std::mutex mutex;
    std::vector<int> grown;
    std::size_t heapCalls = 0, locks = 0;
    {
        RealtimeGuard guard;
        {
            const std::lock_guard<std::mutex> lock (mutex);
            // A resize from empty to 100 ints makes exactly one heap request. The vector is
            // declared outside the guard's scope, so its release comes after the guard is gone and
            // is not counted.
            grown.resize (100); // one allocation, kept until the end of the test
        }
        // The counts are read here because the guard goes away at the closing brace.
        heapCalls = guard.getHeapCalls();
        locks = guard.getLocks();
    }
    EXPECT_EQ (heapCalls, 1u);
    EXPECT_EQ (locks, 1u);
}

TEST (ProcessorStress, AudioCallbackNeverAllocatesOrLocks)
{
    VeloraDozororizProcessor processor;
    StressScenario scenario (processor, 42);

    // Editor commands arrive between blocks, as they would from the message thread.
    juce::Random random (3);
    std::size_t heapCalls = 0, locks = 0;
    // A new guard is made for each block, so afterBlock adds only that block's own counts to the
    // totals.
    std::unique_ptr<RealtimeGuard> guard;
    scenario.beforeBlock = [&] {
        // Four of the 24 values send a command, about one block in six; the other twenty send
        // nothing.
        switch (random.nextInt (24))
        {
            case 0:
                processor.strikeResonator (random.nextFloat());
                break;
            case 1:
                processor.startSweep (random.nextFloat() * 12000.0f, random.nextFloat() * 12000.0f, 5.0f, true);
                break;
            case 2:
                processor.startSession();
                break;
            case 3:
                processor.stopAllSources();
                break;
            default:
                break;
        }
        guard = std::make_unique<RealtimeGuard>();
    };
    scenario.afterBlock = [&] {
        heapCalls += guard->getHeapCalls();
        locks += guard->getLocks();
        guard.reset();
    };

    for (const auto blockSize : { 1, 17, 512, 4096, StressScenario::randomBlockSize })
    {
        for (const auto sampleRate : { 22050.0, 48000.0, 192000.0 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, block size " << blockSize);
            const auto report = scenario.run (sampleRate, blockSize, 0.5);
            EXPECT_EQ (report.nonFinite, 0);
            EXPECT_EQ (report.subnormal, 0);
            EXPECT_LT (report.peak, 64.0f);
        }
    }

    EXPECT_EQ (heapCalls, 0u);
    EXPECT_EQ (locks, 0u);
}
