#pragma once

#include "engine/AllpassFilter.h"
#include "engine/CombFilter.h"

#include <array>
#include <cstddef>
#include <vector>

/**
    The plug-in's stereo reverb: a 0.1-second pre-delay on the mono sum of the input, then per channel eight damped
    feedback combs in parallel and four allpasses in series, a cross-feed between the two wet channels and a wet/dry
    balance. It works in place: the buffers it is given receive the result.

    The settings are plain members (each 0..1) written on the audio thread before process(). The reverb is prepared
    at 44.1 kHz on construction, so it may process before the host prepares it.
*/
class HealingReverb
{
public:
    static constexpr int numCombsPerChannel = 8;
    static constexpr int numAllpassesPerChannel = 4;

    /** Builds the lines for 44.1 kHz. Not on the audio thread (allocates). */
    HealingReverb();

    /** Sizes every line for the sample rate in Hz. The lines keep what they hold up to their new length and all
        positions restart at 0, so a ringing tail rings on. Allocates only when lines grow. Not on the audio thread. */
    void prepare (double newSampleRate);

    /** Reverberates numSamples of both buffers in place; nothing happens for a count below 1. Audio thread. */
    void process (float* left, float* right, int numSamples) noexcept;

    /** The rate the lines are sized for, in Hz. */
    double getSampleRate() const noexcept { return sampleRate; }

    /** The length in samples of comb 0..15 (0-7 left, 8-15 right). */
    int getCombSize (int index) const noexcept { return combs[(std::size_t) index].getSize(); }

    /** The length in samples of allpass 0..7 (0-3 left, 4-7 right). */
    int getAllpassSize (int index) const noexcept { return allpasses[(std::size_t) index].getSize(); }

    /** The pre-delay in samples. */
    int getPreDelaySize() const noexcept { return preDelaySize; }

    float decay = 0.7f;   // 0..1: comb feedback 0.5..0.99
    float damping = 0.3f; // 0..1: high-frequency loss in the comb feedback
    float width = 0.8f;   // 0..1: share of each wet channel added to the other
    float mix = 0.3f;     // 0..1: wet share of the output

private:
    // The longest stretch processed from one filling of the scratch buffers below.
    static constexpr int runSamples = 256;

    double sampleRate = 44100.0;                                     // Hz
    std::array<CombFilter, 2 * numCombsPerChannel> combs;            // left channel first, then right
    std::array<AllpassFilter, 2 * numAllpassesPerChannel> allpasses; // left channel first, then right
    std::vector<float> preDelay;                                     // ring of the mono input
    int preDelaySize = 4410;                                         // samples
    int preDelayWriteIndex = 0;                                      // read, then overwritten, on each sample

    std::array<float, (std::size_t) runSamples> combInput {}; // the delayed mono input, scaled, for each sample
    std::array<float, (std::size_t) runSamples> wetLeft {};   // comb sums, then the allpass chains' outputs
    std::array<float, (std::size_t) runSamples> wetRight {};
};
