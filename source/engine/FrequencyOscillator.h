#pragma once

#include <array>

/**
    One oscillator of the tone generator: a sine, a triangle or a band-limited soft square at one frequency.

    The members are plain settings: the tone generator and the processor write them between samples on the audio
    thread (the sample rate in prepare, before the first block). process() never allocates and is safe to call with
    any settings: a frequency of 0 or below, or an inactive oscillator, gives silence and holds the phase.
*/
class FrequencyOscillator
{
public:
    /** The waveform numbers, as the waveform choice list orders them. Any other number plays a sine. */
    static constexpr int sineWave = 0;
    static constexpr int triangleWave = 1;
    static constexpr int softSquareWave = 2;

    /** Every sine of the oscillator takes a single-precision argument built with this value of 2 pi. */
    static constexpr float twoPi = 6.2831855f;

    /** The soft square is the series of a square wave cut after its ninth harmonic: odd harmonics n at 1 / n. */
    static constexpr std::array<int, 5> softSquareHarmonics { 1, 3, 5, 7, 9 };

    /** A harmonic sounds only up to 45 % of the sample rate, so that none lands near or beyond the Nyquist frequency
        and folds back as an inharmonic alias. Kept in single precision: the bound at 44.1 kHz is 19844.9995 Hz, just
        under 19845 Hz, so the ninth harmonic of 2205 Hz is already left out. */
    static constexpr float softSquareBandLimit = 0.45f;

    /** Brings the truncated series (peak about 0.93 with its ripple) to a peak of about 0.74. */
    static constexpr float softSquareLevel = 0.8f;

    /** Whether harmonic n of a soft square at frequencyHz sounds at sampleRateHz: the bound test of process(). */
    static bool isBelowBandLimit (int harmonic, float frequencyHz, double sampleRateHz) noexcept
    {
        return ! ((double) ((float) harmonic * frequencyHz) > sampleRateHz * (double) softSquareBandLimit);
    }

    /** Returns the next sample and advances the phase; audio thread. Sine and triangle span -1..1, the soft square
        about -0.75..0.75. */
    float process() noexcept;

    double sampleRate = 44100.0; // Hz
    double phase = 0.0;          // position in the cycle, in [0, 1)
    float frequency = 432.0f;    // Hz; 0 or below is silent
    int waveform = sineWave;     // sineWave, triangleWave or softSquareWave
    bool active = true;          // false: silent, and the phase holds

private:
    float softSquare (float cyclePosition) const noexcept;
};
