#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

/**
    One Schroeder allpass of the reverb: it smears the comb output in time without colouring its spectrum.

    setSize() runs off the audio thread (it may allocate); process() runs on the audio thread and never allocates.
    The line always holds at least one sample, so process() is safe from construction on.
*/
class AllpassFilter
{
public:
    /** Sets the line's length in samples (at least 1) and restarts its position at the start; the samples it holds
        stay in place up to the new length, added ones are 0. Allocates only when the line grows. Not on the audio
        thread. */
    void setSize (int newSizeSamples);

    /** The line's length in samples. Any thread that owns the allpass. */
    int getSize() const noexcept { return size; }

    /** Runs one sample: returns the line's oldest sample minus the input and writes input + half that sample. Audio
        thread. */
    float process (float input) noexcept
    {
        auto& slot = buffer[(std::size_t) index];
        const auto delayed = slot;
        slot = delayed * feedback + input;

        if (++index >= size)
            index = 0;

        return delayed - input;
    }

    /** Runs numSamples samples in place, as many calls of process() would. Audio thread. */
    void process (float* samples, int numSamples) noexcept
    {
        for (int done = 0; done < numSamples;)
        {
            const auto count = std::min (numSamples - done, size - index);
            auto* slots = buffer.data() + index;

            for (int i = 0; i < count; ++i)
            {
                const auto input = samples[done + i];
                const auto delayed = slots[i];
                slots[i] = delayed * feedback + input;
                samples[done + i] = delayed - input;
            }

            index += count;
            if (index >= size)
                index = 0;
            done += count;
        }
    }

private:
    static constexpr float feedback = 0.5f;

    std::vector<float> buffer = std::vector<float> (1, 0.0f); // the delay line; its size is always `size`
    int size = 1;                                             // samples
    int index = 0;                                            // read and write position, 0 to size - 1
};
