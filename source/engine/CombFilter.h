#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

/**
    One damped feedback comb of the reverb: a delay line whose output passes a one-pole low-pass and is fed back,
    scaled, together with the input.

    setSize() runs off the audio thread (it may allocate); process() runs on the audio thread and never allocates.
    The line always holds at least one sample, so process() is safe from construction on.
*/
class CombFilter
{
public:
    /** Sets the line's length in samples (at least 1) and restarts its position at the start. The samples it holds
        stay in place up to the new length, added ones are 0, and the damping state is kept, so a ringing tail rings
        on. Allocates only when the line grows. Not on the audio thread. */
    void setSize (int newSizeSamples);

    /** The line's length in samples. Any thread that owns the comb. */
    int getSize() const noexcept { return size; }

    /** Runs one sample: returns the sample written one line length earlier and writes input + the damped line
        output x feedback. damp1 is the low-pass's memory (0 leaves the feedback undamped), damp2 = 1 - damp1. Audio
        thread. */
    float process (float input, float feedback, float damp1, float damp2) noexcept
    {
        auto& slot = buffer[(std::size_t) index];
        const auto output = slot;
        filterStore = output * damp2 + filterStore * damp1;
        slot = filterStore * feedback + input;

        if (++index >= size)
            index = 0;

        return output;
    }

    /** Runs numSamples samples, as many calls of process() would: input holds x for each sample, and each output is
        added to outputSums (so the combs of a channel sum into one buffer in the order they run). Audio thread. */
    void
    process (const float* input, float* outputSums, int numSamples, float feedback, float damp1, float damp2) noexcept
    {
        auto store = filterStore;

        // In stretches that do not reach the end of the line, so that the loop needs no wrap test.
        for (int done = 0; done < numSamples;)
        {
            const auto count = std::min (numSamples - done, size - index);
            auto* slots = buffer.data() + index;

            for (int i = 0; i < count; ++i)
            {
                const auto output = slots[i];
                store = output * damp2 + store * damp1;
                slots[i] = store * feedback + input[done + i];
                outputSums[done + i] += output;
            }

            index += count;
            if (index >= size)
                index = 0;
            done += count;
        }

        filterStore = store;
    }

private:
    std::vector<float> buffer = std::vector<float> (1, 0.0f); // the delay line; its size is always `size`
    int size = 1;                                             // samples
    int index = 0;                                            // read and write position, 0 to size - 1
    float filterStore = 0.0f;                                 // the damping low-pass's state
};
