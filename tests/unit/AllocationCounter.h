#pragma once

#include <cstddef>

/** Counts the heap allocations (any form of global operator new) made on the calling thread while it lives.

    The test binary replaces the global operator new and delete (AllocationCounter.cpp), so every allocation made
    through them is seen, from our code, JUCE or the standard library. Counting is per thread, so work that other
    threads do meanwhile (the message thread, JUCE's timers) never shows up in a test's count.

    @code
    AllocationCounter allocations;
    engine.process (left, right, 512);
    EXPECT_EQ (allocations.getCount(), 0u);
    @endcode
*/
class AllocationCounter
{
public:
    /** Starts counting from now on the calling thread. */
    AllocationCounter() noexcept;

    /** The number of allocations the calling thread made since construction. Call it on the constructing thread. */
    std::size_t getCount() const noexcept;

private:
    std::size_t countAtStart;
};
