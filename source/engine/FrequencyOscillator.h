#pragma once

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
