#pragma once

#include "engine/ResonatorVoice.h"

#include <array>

/** The struck resonator source: four voices of the chosen instrument, mono, added equally to both channels.

    Every method runs on the audio thread (or before playback starts); the engine has no cross-thread hand-over of
    its own, so strikes and stops from the editor must reach it through the processor's command queue.
*/
class ResonatorEngine
{
public:
    static constexpr int numVoices = 4;

    ResonatorEngine() = default;

    /** Writes the sample rate in Hz into every voice; sounding voices go on at the new rate. */
    void prepare (double sampleRate) noexcept;

    /** Chooses the instrument of later strikes; idle voices take its model now, sounding ones at their next strike.
        Cheap when the instrument is unchanged, so it may be called every block. A value outside 0..6 is silent. */
    void setInstrument (InstrumentType type) noexcept;

    /** Starts the first idle voice (voice 0 when all sound) at the root frequency and the given velocity 0..1. */
    void strike (float velocity) noexcept;

    /** Silences every voice at once. */
    void stopAll() noexcept;

    /** Adds the next numSamples samples to both buffers (which must be distinct); adds nothing and advances nothing
        while disabled. */
    void process (float* left, float* right, int numSamples) noexcept;

    /** Switches rendering on or off; voices keep their state while off. */
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }

    /** True while the engine renders. */
    bool isEnabled() const noexcept { return enabled; }

    /** Pitch in Hz of later strikes; sounding voices keep theirs. */
    void setRootFrequency (float hz) noexcept { rootFrequency = hz; }

    /** Output gain, 0..1 from the parameter. */
    void setGain (float newGain) noexcept { gain = newGain; }

    /** Sustain time in seconds for every voice, sounding ones included. */
    void setSustainTime (float seconds) noexcept;

    /** Infinite sustain for every voice, sounding ones included. */
    void setInfiniteSustain (bool shouldSustain) noexcept;

    /** The instrument of later strikes. */
    InstrumentType getInstrument() const noexcept { return currentInstrument; }

    /** Voice 0..3, for read-outs and tests. */
    const ResonatorVoice& getVoice (int index) const noexcept
    {
        jassert (juce::isPositiveAndBelow (index, numVoices));
        return voices[(size_t) index];
    }

private:
    // The voices render into this fixed run a stretch at a time, so a block of any length needs no allocation.
    static constexpr int runSamples = 256;

    std::array<ResonatorVoice, numVoices> voices;
    std::array<float, (size_t) runSamples> mix {};
    InstrumentType currentInstrument = InstrumentType::TibetanBowl;
    float rootFrequency = 432.0f; // Hz
    float gain = 1.0f;
    bool enabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResonatorEngine)
};
