#pragma once

#include "engine/InstrumentModel.h"

#include <juce_core/juce_core.h>

/** One strike of an instrument model: a bank of decaying sine partials under a linear attack, an amplitude wobble
    and a pitch wobble, with a noise burst at the strike and a tone an octave below.

    The voice ends by itself in the first sample in which every partial has fallen below the audibility floor
    (never while infinite sustain holds it). Everything here runs on the audio thread and never allocates.
*/
class ResonatorVoice
{
public:
    ResonatorVoice() = default;

    /** The model of an instrument; the result depends on type alone. Any thread; never allocates. */
    static InstrumentModel createModel (InstrumentType type) noexcept;

    /** Sets the sample rate in Hz; a sounding voice goes on at the new rate. Audio thread, or before playback. */
    void setSampleRate (double newSampleRate) noexcept;

    /** An idle voice takes the model of type now (unless it holds it already); a sounding one keeps its model until
        its next strike. Audio thread. */
    void setInstrument (InstrumentType type) noexcept;

    /** Restarts the voice: the model of instrument (rebuilt only if it differs), pitch in Hz, velocity 0..1, new
        random start phases below a tenth of a cycle. Audio thread. */
    void strike (InstrumentType instrument, float frequencyHz, float strikeVelocity) noexcept;

    /** Silences the voice at once; its model and phases stay. Audio thread. */
    void stop() noexcept;

    /** Seconds after a strike during which the partials hold their level; 0 decays from the first sample. Acts from
        the next sample on, also on a sounding voice. Audio thread. */
    void setSustainTime (float seconds) noexcept { sustainTime = seconds; }

    /** While on, the partials hold their level and the voice never ends by itself. Audio thread. */
    void setInfiniteSustain (bool shouldSustain) noexcept { infiniteSustain = shouldSustain; }

    /** Returns the next sample and advances the voice by one sample; 0 while idle. Audio thread. */
    float process() noexcept;

    /** Adds the next numSamples samples to output, the same samples process() would return one by one; adds nothing
        while idle, and stops advancing in the sample in which the voice ends. Audio thread. */
    void render (float* output, int numSamples) noexcept;

    /** True while the voice sounds. */
    bool isActive() const noexcept { return active; }

    /** True once the voice holds an instrument's model (after its first strike or instrument change). */
    bool hasModel() const noexcept { return modelReady; }

    /** The instrument whose model the voice holds. */
    InstrumentType getModelInstrument() const noexcept { return modelInstrument; }

    /** The model with the partials' current phases and levels. */
    const InstrumentModel& getModel() const noexcept { return model; }

    /** Pitch in Hz of the current strike. */
    float getFrequency() const noexcept { return frequency; }

    /** Velocity 0..1 of the current strike. */
    float getVelocity() const noexcept { return velocity; }

private:
    // The partials are rendered as a bank of lanes, four SSE registers of four floats, so that each sample's work on
    // all of them is one loop the compiler vectorises. Lanes past the model's partials stay silent.
    static constexpr int numLanes = 16;
    static_assert (InstrumentModel::maxPartials <= (size_t) numLanes, "a lane for every partial");

    // The longest run of samples rendered from one set of per-sample scratch values (on the stack).
    static constexpr int maxRun = 64;

    using LaneFloats = std::array<float, (size_t) numLanes>;

    int renderRun (float* output, int numSamples) noexcept;
    template <bool isDecaying, bool isEveryPartialAudible>
    int renderPartials (const float* wobbledHz, float* partialColumns, int begin, int end) noexcept;
    int renderPartialsOf (bool isDecaying,
                          bool isEveryPartialAudible,
                          const float* wobbledHz,
                          float* partialColumns,
                          int begin,
                          int end) noexcept;
    void takeModel (InstrumentType type) noexcept;
    void updateDecayFactors() noexcept;
    void loadLanes() noexcept;
    void storeLanes() noexcept;

    double sampleRate = 44100.0;
    InstrumentType modelInstrument = InstrumentType::TibetanBowl;
    InstrumentModel model;
    bool modelReady = false;
    float frequency = 432.0f; // Hz
    float velocity = 1.0f;
    double time = 0.0;        // seconds since the strike
    double amPhase = 0.0;     // cycles of the amplitude wobble, restarted by each strike
    double vibPhase = 0.0;    // cycles of the pitch wobble, running on across strikes
    double subPhase = 0.0;    // cycles of the sub-octave, running on across strikes; kept centred, in [-1/2, 1/2]
    juce::Random random;      // the strike noise
    float sustainTime = 0.0f; // seconds
    bool infiniteSustain = false;
    bool active = false;

    // Per-sample level factor of each partial, exp (-decay / (decayScale * sampleRate)) in single precision. Cached
    // because it only changes with the model or the sample rate; the value is the very one the per-sample
    // expression gives, which matters: the slowest partials of a model get exactly 1 here and never decay.
    alignas (16) std::array<float, (size_t) numLanes> decayFactors {};

    // The smallest share of its level a partial keeps over one run: min (1, factor^maxRun).
    std::array<double, (size_t) numLanes> leastRunDecays {};

    // The partials' running state and constants, lane k holding partial k. The phases and levels here are the
    // voice's own; render() copies them back into the model's partials for getModel(). The phases are kept centred
    // on 0 (the same position in the cycle, less a whole cycle from half a cycle on), which wraps them and reduces
    // them for the sine in one step.
    alignas (16) std::array<double, (size_t) numLanes> lanePhases {}; // cycles, in [-1/2, 1/2]
    alignas (16) std::array<float, (size_t) numLanes> laneLevels {};
    alignas (16) std::array<float, (size_t) numLanes> laneRatios {};
    alignas (16) std::array<float, (size_t) numLanes> laneDetunesHz {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResonatorVoice)
};
