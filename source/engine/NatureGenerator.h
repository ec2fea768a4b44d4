#pragma once

#include <array>
#include <limits>

#include <juce_core/juce_core.h>

/**
    Synthesises the twenty-five nature sounds of the entrainment source from white noise, one-pole filters, slow sine
    LFOs and randomly timed events: five families (rain, ocean, fire, forest, wind) of five variants each, numbered 1-25
    in the order of the nature-sound choice list; 0 is silence.

    All sounds share one small pool of state slots (filter states, LFO phases, event countdowns and envelopes) and one
    random generator. Choosing another sound resets nothing: the new sound starts from whatever its predecessors left
    in the slots it uses (an event countdown, say, is waited out before the new sound's first event). Saved sessions
    and presets sound the way they do because of this, so it is kept on purpose.

    Threads: process() on the audio thread; prepare() on the message thread while no block runs; the setters on the
    audio thread (the processor pushes the parameters at the start of every block). Nothing allocates or locks.
*/
class NatureGenerator
{
public:
    /** The shared state pool. Each family gives a slot its own role; a sound moves only the slots it uses. */
    struct Slots
    {
        std::array<float, 3> lowpassL {}; // one-pole low-pass states, left (rain uses [1] for both channels)
        std::array<float, 2> lowpassR {};
        std::array<float, 2> highpassL {}; // the low-pass state inside each high-pass, left
        std::array<float, 2> highpassR {};
        using LfoPhases = std::array<double, 8>;
        LfoPhases lfoPhase {};                 // cycles, 0..1 (a phase may rest on exactly 1.0 for one sample)
        std::array<int, 2> eventCountdown {};  // samples until the next random event
        std::array<float, 2> eventEnvelope {}; // amplitude or envelope of the event under way
    };

    /** Sets the sample rate (Hz, positive) and clears the filter states; phases, events, random, sound and gain stay.
        Message thread, while no block runs. */
    void prepare (double newSampleRate) noexcept;

    /** Adds the next numSamples samples of the current sound, times the gain, to both buffers. Audio thread. */
    void process (float* left, float* right, int numSamples) noexcept;

    /** Chooses the sound: 0 none, 1-25 the nature-sound choices; any other value renders zeros and moves nothing.
        Audio thread. */
    void setType (int newType) noexcept { type = newType; }

    /** Linear gain applied to the generated stereo signal. Audio thread. */
    void setGain (float newGain) noexcept { gain = newGain; }

    /** Reseeds the noise source, so a render can be repeated exactly (tests and benchmarks). By default the
        generator is seeded in the framework's non-repeatable way. Audio thread, or before processing starts. */
    void setSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    /** The current sound number. Audio thread. */
    int getType() const noexcept { return type; }

    /** The current gain. Audio thread. */
    float getGain() const noexcept { return gain; }

    /** The sample rate in force, Hz. */
    double getSampleRate() const noexcept { return sampleRate; }

    /** The shared state pool as it stands, for inspection. Audio thread (or any thread while none renders). */
    const Slots& getSlots() const noexcept { return slots; }

private:
    void generateRainVariant (int variant, float& left, float& right) noexcept;
    void generateOceanVariant (int variant, float& left, float& right) noexcept;
    void generateFireVariant (int variant, float& left, float& right) noexcept;
    void generateForestVariant (int variant, float& left, float& right) noexcept;
    void generateWindVariant (int variant, float& left, float& right) noexcept;

    void addStream (float& extraLeft, float& extraRight) noexcept;
    void addOwlsAndInsects (float& extraLeft, float& extraRight) noexcept;

    void renderForestRun (int variant, float* left, float* right, int numSamples) noexcept;

    // juce::Random's generator (JUCE 7's 48-bit linear congruential one), stepped inline from a copy of its seed:
    // the very draws the member would give, without a library call for each. Copy the seed back when done.
    struct InlineRandom
    {
        juce::int64 seed;

        float nextFloat() noexcept
        {
            seed = (juce::int64) ((((juce::uint64) seed) * 0x5deece66dULL + 11) & 0xffffffffffffULL);
            const auto result = (float) (juce::uint32) (int) (seed >> 16) / ((float) 0xffffffffu + 1.0f);
            return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
        }

        float noise() noexcept { return 2.0f * nextFloat() - 1.0f; }
    };

    // Building blocks shared by every family.
    InlineRandom inlineRandom() const noexcept;
    float lowpassCoefficient (float cutoffHz) const noexcept;
    static float onePole (float& state, float input, float coefficient) noexcept;
    float noise() noexcept;
    float draw() noexcept;
    float lowpass (float& state, float input, float cutoffHz) const noexcept;
    float highpass (float& state, float input, float cutoffHz) const noexcept;
    double advancePhase (double& phase, double rateHz) const noexcept;
    float oscillator (double& phase, double rateHz) const noexcept;
    static bool eventStarts (int& countdown) noexcept;

    static constexpr size_t numLfoSlots = std::tuple_size<Slots::LfoPhases>::value;
    static constexpr int maxRun = 64; // samples rendered from one filling of the scratch arrays below

    double sampleRate = 44100.0;
    int type = 0;
    float gain = 0.5f;
    Slots slots;
    juce::Random random;

    // Scratch for renderForestRun: per sample, each oscillator slot's phase and sine, a gate and the extra sound.
    alignas (16) std::array<double, numLfoSlots * maxRun> lfoPhases {};
    alignas (16) std::array<float, numLfoSlots * maxRun> lfoSines {};
    alignas (16) std::array<double, maxRun> tonePhases {};
    alignas (16) std::array<float, maxRun> gates {};
    alignas (16) std::array<float, maxRun> extrasLeft {};
    alignas (16) std::array<float, maxRun> extrasRight {};

    JUCE_LEAK_DETECTOR (NatureGenerator)
};
