#pragma once

#include <array>
#include <atomic>

#include "engine/BeatGenerator.h"
#include "engine/NatureGenerator.h"

/**
    The entrainment source: a beat at a brainwave rate (beats) over an optional nature sound (nature), both added to
    the source's stereo pair.

    Threads:
    - audio thread: process(), setEnabled(), and the setters of beats and nature (the processor pushes the parameters
      at the start of every block);
    - message thread: prepare() while no block runs, and the published read-out getters (the editor's timer).
    The read-outs are the only state shared between the two: the audio thread copies the beat generator's carrier,
    beat and ear swap into atomics on every process() call, and the editor loads them from there. Nothing else here
    may be touched from the message thread while blocks run.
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
        disabled, adds nothing and neither generator advances. Publishes the read-outs either way. Audio thread. */
    void process (float* left, float* right, int numSamples) noexcept;

    /** Switches the source on or off; off freezes both generators where they stand. Audio thread. */
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }

    /** Whether the source renders. Audio thread. */
    bool isEnabled() const noexcept { return enabled; }

    /** Copies the beat generator's carrier, beat and ear swap into the published read-outs. Audio thread; process()
        calls it, so the processor needs it only to publish without rendering. */
    void publishReadouts() noexcept;

    /** The carrier frequency in Hz as of the last published block. Message thread (any thread). */
    float getPublishedCarrier() const noexcept { return publishedCarrier.load (std::memory_order_relaxed); }

    /** The beat frequency in Hz as of the last published block. Message thread (any thread). */
    float getPublishedBeat() const noexcept { return publishedBeat.load (std::memory_order_relaxed); }

    /** Whether the ears were swapped as of the last published block. Message thread (any thread). */
    bool getPublishedSwapEars() const noexcept { return publishedSwapEars.load (std::memory_order_relaxed); }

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

    // Each is published on its own: a read-out tick may see one value from one block and another from the next,
    // which the editor's next tick (a thirtieth of a second later) puts right.
    std::atomic<float> publishedCarrier { beats.getCarrier() };
    std::atomic<float> publishedBeat { beats.getBeat() };
    std::atomic<bool> publishedSwapEars { beats.getSwapEars() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EntrainmentEngine)
};
