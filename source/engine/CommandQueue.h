#pragma once

#include <array>
#include <type_traits>

#include <juce_core/juce_core.h>

/**
    A fixed-capacity, lock-free queue from one producer thread to one consumer thread.

    The editor (message thread) pushes commands; the audio thread drains them at the start of each block, so the audio
    thread stays the only writer of the running state it owns. Nothing here allocates or locks after construction.
*/
template <typename Command, int capacity>
class CommandQueue
{
    static_assert (std::is_trivially_copyable_v<Command>, "copied across threads: no String, no std::function");
    static_assert (capacity >= 2, "one slot of the ring always stays empty");

public:
    /** Producer thread only. Returns false, and drops the command, when the queue is full. */
    bool push (const Command& command) noexcept
    {
        const auto scope = fifo.write (1);
        scope.forEach ([&] (int index) { slots[(size_t) index] = command; });
        return scope.blockSize1 + scope.blockSize2 == 1;
    }

    /** Consumer thread only. Hands every waiting command to the handler, oldest first. */
    template <typename Handler>
    void drain (Handler&& handle) noexcept
    {
        const auto scope = fifo.read (fifo.getNumReady());
        scope.forEach ([&] (int index) { handle (slots[(size_t) index]); });
    }

    /** The number of commands that fit at once: one less than the ring's size. */
    static constexpr int usableCapacity() noexcept { return capacity - 1; }

private:
    juce::AbstractFifo fifo { capacity };
    std::array<Command, (size_t) capacity> slots {};
};
