#pragma once

#include <cstddef>

/**
    Counts heap calls (malloc, calloc, realloc, free and their aligned forms) and mutex locks made on the calling
    thread while it is watching: the test binary interposes those C functions, so whatever allocates or locks, our
    code, the framework or the standard library, is seen.

    Not available under the sanitizers, which interpose the same functions themselves: isAvailable() then says so
    and the counts stay 0.
*/
class RealtimeGuard
{
public:
    /** Starts watching the calling thread. */
    RealtimeGuard() noexcept;
    /** Stops watching. */
    ~RealtimeGuard();

    std::size_t getHeapCalls() const noexcept;
    std::size_t getLocks() const noexcept;

    static bool isAvailable() noexcept;
};
