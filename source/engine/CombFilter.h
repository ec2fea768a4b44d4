#pragma once

#include <algorithm>
#include <array>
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

    /** Runs a bank of combs (such as the eight of one reverb channel) over numSamples samples, as many calls of
        process() on each would: input holds x for each sample, fed to every comb, and each sample's outputs are added
        to outputSums in bank order. All combs of a sample at once, so the input and the sum are loaded and stored
        once for the bank. Audio thread. */
    template <std::size_t numCombs>
    static void processBank (CombFilter* bank,
                             const float* input,
                             float* outputSums,
                             int numSamples,
                             float feedback,
                             float damp1,
                             float damp2) noexcept
    {
        // In stretches that take no comb past the end of its line, so that the loop needs no wrap test.
        for (int done = 0; done < numSamples;)
        {
            auto count = numSamples - done;
            std::array<float*, numCombs> slots;
            std::array<float, numCombs> stores;

            for (std::size_t k = 0; k < numCombs; ++k)
            {
                count = std::min (count, bank[k].size - bank[k].index);
                slots[k] = bank[k].buffer.data() + bank[k].index;
                stores[k] = bank[k].filterStore;
            }

            for (int i = 0; i < count; ++i)
            {
                const auto x = input[done + i];
                auto sum = outputSums[done + i];

                for (std::size_t k = 0; k < numCombs; ++k)
                {
                    const auto output = slots[k][i];
                    stores[k] = output * damp2 + stores[k] * damp1;
                    slots[k][i] = stores[k] * feedback + x;
                    sum += output;
                }

                outputSums[done + i] = sum;
            }

            for (std::size_t k = 0; k < numCombs; ++k)
            {
                bank[k].filterStore = stores[k];
                bank[k].index += count;
                if (bank[k].index >= bank[k].size)
                    bank[k].index = 0;
            }

            done += count;
        }
    }

private:
    std::vector<float> buffer = std::vector<float> (1, 0.0f); // the delay line; its size is always `size`
    int size = 1;                                             // samples
    int index = 0;                                            // read and write position, 0 to size - 1
    float filterStore = 0.0f;                                 // the damping low-pass's state
};
