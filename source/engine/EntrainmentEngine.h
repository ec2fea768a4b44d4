#pragma once

#include <array>

#include "engine/BeatGenerator.h"
#include "engine/NatureGenerator.h"

/**
    The entrainment source: a beat at a brainwave rate (beats) over an optional nature sound (nature), both added to
    the source's stereo pair.

    Threads: the audio thread calls process(), setEnabled() and the setters of beats and nature (the processor
    pushes the parameters at the start of every block); prepare() runs on the message thread while no block runs.
    The editor's ear read-out is published by the processor, never read from here while blocks run.
*/
class EntrainmentEngine
{
public:
    /** Both generators at their defaults (44100 Hz until prepared), the source on. Message thread. */
    EntrainmentEngine() = default;

    /** Writes the sample rate into both generators and clears the nature sound's filters; every phase, event, random
        state, sound and gain carries on. Message thread, while no block runs. */
    void prepare (double sampleRate) noexcept;

    /** While enabled, adds the beat and the nature sound for the next numSamples samples to both buffers; while
        disabled, adds nothing and neither generator advances. Audio thread. */
    void process (float* left, float* right, int numSamples) noexcept;

    /** Switches the source on or off; off freezes both generators where they stand. Audio thread. */
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }

    /** Whether the source renders. Audio thread. */
    bool isEnabled() const noexcept { return enabled; }

    BeatGenerator beats;
    NatureGenerator nature;

private:
    // The generators render into these fixed buffers a chunk at a time, so a block of any length needs no
    // allocation; the output does not depend on the block or chunk length.
    static constexpr int chunkSamples = 256;
    using Chunk = std::array<float, (size_t) chunkSamples>;

    bool enabled = true;
    Chunk beatLeft {};
    Chunk beatRight {};
    Chunk natureLeft {};
    Chunk natureRight {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EntrainmentEngine)
};
