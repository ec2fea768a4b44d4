#pragma once

#include "engine/FrequencyOscillator.h"

#include <array>
#include <cstddef>

/**
    The tone generator: up to three frequencies in the chosen waveform, plus sub-harmonics and overtones built on the
    main frequency, always as sines. Mono: both channels receive the same samples.

    Oscillators 0, 1 and 2 play the main, second and third frequency at weights 1, 0.7 and 0.5. Oscillators 3 to 10
    are the harmonic oscillators: the two sub-harmonics (when on) take the first slots, the four overtones (when on)
    the next ones, so at most six of them sound.

    Everything runs on the audio thread, prepare() included (it only writes the rate). The public members are plain
    settings the processor writes before each block: `gain`, and the `frequency`, `active` and `waveform` of
    oscillators 1 and 2 and the `waveform` of oscillator 0. The main frequency goes through setFrequency();
    `hasFrequency`, `enabled` and oscillator 0's `active` may also be written directly (a running sweep forces them
    on, stopping everything forces them off).
*/
class FrequencyEngine
{
public:
    static constexpr int numOscillators = 11;
    static constexpr int numUserOscillators = 3; // main, second and third frequency
    static constexpr int firstHarmonicOscillator = numUserOscillators;
    static constexpr int numHarmonicSlots = numOscillators - firstHarmonicOscillator;

    /** Writes the sample rate into every oscillator; the phases run on. Audio thread or before the first block. */
    void prepare (double sampleRate) noexcept;

    /** Adds the next numSamples of the tone to both buffers; nothing, and no oscillator advances, unless the
        generator is enabled and has a frequency. Audio thread. */
    void process (float* left, float* right, int numSamples) noexcept;

    /** Switches rendering on or off; switching off restarts every oscillator at phase 0. Audio thread. */
    void setEnabled (bool shouldBeEnabled) noexcept;

    /** Sets the main frequency in Hz and rebuilds the harmonics on it; 0 or below silences the whole generator. Audio
        thread. */
    void setFrequency (float hz) noexcept;

    /** Sets the sub-harmonic level, 0..1 (off at 0.01 and below, and for a main frequency of 20 Hz or below). Audio
        thread. */
    void setSubLevel (float level) noexcept;

    /** Sets the overtone level, 0..1 (off at 0.01 and below). Audio thread. */
    void setOvertoneLevel (float level) noexcept;

    /** The number of harmonic oscillators that sound: 0, 2, 4 or 6. Any thread that owns the generator. */
    int getNumHarmonics() const noexcept { return numHarmonics; }

    /** The gain of harmonic oscillator firstHarmonicOscillator + slot, 0 <= slot < numHarmonicSlots (meaningful
        below getNumHarmonics()). Any thread that owns the generator. */
    float getHarmonicGain (int slot) const noexcept { return harmonicGains[(std::size_t) slot]; }

    /** The frequency in Hz the harmonics are built on. Any thread that owns the generator. */
    float getBaseFrequency() const noexcept { return baseFrequency; }

    std::array<FrequencyOscillator, numOscillators> oscillators;
    float gain = 1.0f;        // output gain
    bool hasFrequency = true; // the main frequency is above 0; silent without it
    bool enabled = true;      // renders; switch it off with setEnabled (false) so the phases restart

private:
    // Rendering works on the oscillators that move in the block, packed into lanes (those playing a soft square
    // first) in whole SSE registers, so that each step is a plain loop the compiler vectorises: the phases, then the
    // sines of a run of samples at once, then the weighted sum.
    static constexpr int laneWidth = 4;
    static constexpr int maxLanes = (numOscillators + laneWidth - 1) / laneWidth * laneWidth;
    static constexpr int numOvertones = 4; // harmonics 3, 5, 7 and 9 of a soft square
    static constexpr int maxRun = 64;      // samples rendered from one filling of the scratch arrays

    struct Lanes
    {
        int count = 0;          // oscillators that move in this block
        int numSoftSquares = 0; // of them, the first ones, playing a soft square
        bool hasTriangle = false;
        bool stepsBelowOneCycle = true; // every step is in [0, 1): the phase wraps with one subtraction
        std::array<int, (std::size_t) maxLanes> oscillator {};
        alignas (16) std::array<double, (std::size_t) maxLanes> phases {};
        alignas (16) std::array<double, (std::size_t) maxLanes> steps {};                          // cycles per sample
        alignas (16) std::array<float, (std::size_t) maxLanes> sineWeights {};                     // of sin (2 pi p)
        alignas (16) std::array<float, (std::size_t) maxLanes> triangleWeights {};                 // of the triangle
        alignas (16) std::array<float, (std::size_t) (numOvertones* maxLanes)> overtoneWeights {}; // [n][lane]
    };

    void updateHarmonics() noexcept;
    void packLanes() noexcept;
    template <int numGroups>
    void renderRun (float* left, float* right, int numSamples) noexcept;

    Lanes lanes;
    alignas (16) std::array<float, (std::size_t) (maxRun* maxLanes)> cyclePositions {}; // [sample][lane]
    alignas (16) std::array<float, (std::size_t) (maxRun* maxLanes)> sines {};          // [sample][lane]
    alignas (16) std::array<float, (std::size_t) (maxRun* maxLanes)> overtoneSums {};   // [sample][lane]
    alignas (16) std::array<float, (std::size_t) (maxRun* laneWidth)> columnSums {};    // [sample][column]

    std::array<float, numHarmonicSlots> harmonicGains {}; // gain of oscillator firstHarmonicOscillator + slot
    int numHarmonics = 0;
    float baseFrequency = 432.0f; // Hz
    float subLevel = 0.0f;        // 0..1
    float overtoneLevel = 0.0f;   // 0..1
};
