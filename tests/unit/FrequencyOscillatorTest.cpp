/*
 * Checks FrequencyOscillator by setting its public fields directly and comparing what each
 * process() call returns with double-precision reference shapes, taken at the cycle position an
 * ideal oscillator would have reached. The helpers build an oscillator from a sample rate,
 * frequency and waveform, then step it one sample at a time to measure either its largest
 * deviation from a reference or its RMS. Both helpers use up samples, so each measurement needs
 * its own newly made oscillator. The tests cover the three shapes, the sine played for unknown
 * waveform numbers, the soft square's harmonic cut-off at each switch point, silence that leaves
 * the phase alone, and phase wrapping at frequencies above the sample rate.
 */
#include "engine/FrequencyOscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Where an ideal oscillator started at phase 0 stands after sampleIndex + 1 steps (the phase moves before each sample).
double idealCyclePosition (int sampleIndex, double hz, double sampleRate)
{
    // The index is offset by one because process() moves the phase before it outputs. At 441 Hz
    // and 44.1 kHz, index 0 gives 0.01 of a cycle, and index 99 gives 1.0, which the floor folds
    // back to 0.
    const auto cycles = (sampleIndex + 1) * hz / sampleRate;
    return cycles - std::floor (cycles);
}

double idealSine (double t)
{
    return std::sin (2.0 * pi * t);
}

double idealTriangle (double t)
{
    // Starts at +1 when t = 0, falls in a straight line to -1 at t = 0.5, and passes through 0 at
    // t = 0.25 and t = 0.75.
    return 4.0 * std::abs (t - 0.5) - 1.0;
}

// A square wave's Fourier series (odd harmonics at 1 / n) cut after numHarmonics terms, at 0.8 of full scale.
double idealSoftSquare (double t, int numHarmonics)
{
    auto sum = 0.0;

    for (int k = 0; k < numHarmonics; ++k)
    {
        const auto n = 2 * k + 1;
        sum += std::sin (2.0 * pi * n * t) / n;
    }

    return 0.8 * sum;
}

// Only rate, frequency and waveform are set. The active flag and the phase keep the class's
// defaults, and the shape tests expect those defaults to sound from the start of a cycle.
FrequencyOscillator makeOscillator (double sampleRate, float hz, int waveform)
{
    FrequencyOscillator oscillator;
    oscillator.sampleRate = sampleRate;
    oscillator.frequency = hz;
    oscillator.waveform = waveform;
    return oscillator;
}

// The largest difference between the oscillator's next numSamples samples and the reference.
template <typename Reference>
double maxDeviation (FrequencyOscillator& oscillator, int numSamples, Reference reference)
{
    auto worst = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        // Reading the frequency back from the oscillator gives the float value it actually runs
        // at. Because i counts from the first sample, call this only on an oscillator that has not
        // been processed yet.
        const auto t = idealCyclePosition (i, oscillator.frequency, oscillator.sampleRate);
        worst = std::max (worst, std::abs ((double) oscillator.process() - reference (t)));
    }

    return worst;
}

double rms (FrequencyOscillator& oscillator, int numSamples)
{
    auto sum = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto s = (double) oscillator.process();
        sum += s * s;
    }

    return std::sqrt (sum / numSamples);
}
} // namespace

TEST (FrequencyOscillator, WaveformsFollowTheirShapes)
{
    struct ShapeCase
    {
        const char* name;
        int waveform;
        double (*reference) (double);
        double expectedRms; // over whole cycles
    };

    // 441 Hz at 44.1 kHz: 100 samples per cycle, 20 whole cycles.
    const ShapeCase cases[] = {
        { "sine", FrequencyOscillator::sineWave, idealSine, 1.0 / std::sqrt (2.0) },
        { "triangle", FrequencyOscillator::triangleWave, idealTriangle, 1.0 / std::sqrt (3.0) },
        // all five odd harmonics: 0.8 x sqrt ((1 + 1/9 + 1/25 + 1/49 + 1/81) / 2)
        { "soft square",
          FrequencyOscillator::softSquareWave,
          [] (double t) { return idealSoftSquare (t, 5); },
          0.6155 },
        { "unknown number 3 plays a sine", 3, idealSine, 1.0 / std::sqrt (2.0) },
        { "unknown number -1 plays a sine", -1, idealSine, 1.0 / std::sqrt (2.0) },
    };

    for (const auto& shape : cases)
    {
        SCOPED_TRACE (shape.name);
        auto oscillator = makeOscillator (44100.0, 441.0f, shape.waveform);
        // 2000 samples at 100 samples per cycle is 20 whole cycles, so the RMS below compares
        // against values taken over whole cycles.
        EXPECT_LT (maxDeviation (oscillator, 2000, shape.reference), 2.0e-5);

        // This is a separate oscillator, because maxDeviation has already moved the first one on
        // by 2000 samples.
        auto fresh = makeOscillator (44100.0, 441.0f, shape.waveform);
        EXPECT_NEAR (rms (fresh, 2000), shape.expectedRms, 1.0e-3);
    }
}

TEST (FrequencyOscillator, TriangleStartsNearItsPeak)
{
    // 480 Hz at 48 kHz moves the phase 0.01 per sample. Since the phase moves before the first
    // output, the first sample is 0.96 rather than the peak of 1 at t = 0.
    auto oscillator = makeOscillator (48000.0, 480.0f, FrequencyOscillator::triangleWave);
    EXPECT_FLOAT_EQ (oscillator.process(), 0.96f); // 4 x |0.01 - 0.5| - 1
}

struct HarmonicCountCase
{
    double sampleRate;
    float hz;
    int expectedHarmonics; // how many of 1, 3, 5, 7, 9 sound
};

// Google Test calls this to show a row in a failing test's message.
void PrintTo (const HarmonicCountCase& row, std::ostream* os)
{
    *os << row.hz << " Hz at " << row.sampleRate << " Hz: " << row.expectedHarmonics << " harmonics";
}

class SoftSquareBandLimit : public ::testing::TestWithParam<HarmonicCountCase>
{};

// A harmonic n sounds while n x hz stays at or below 0.45 (single precision: 0.44999998807907) x the sample rate:
// 19844.99947 Hz at 44.1 kHz and 21599.99943 Hz at 48 kHz. So at 2205 Hz the ninth harmonic (19845 Hz) is out.
TEST_P (SoftSquareBandLimit, KeepsTheHarmonicsBelowTheBound)
{
    const auto [sampleRate, hz, expectedHarmonics] = GetParam();
    auto oscillator = makeOscillator (sampleRate, hz, FrequencyOscillator::softSquareWave);

    // A missing or extra harmonic would differ by at least 0.8 / 9.
    EXPECT_LT (
        maxDeviation (oscillator, 4000, [count = expectedHarmonics] (double t) { return idealSoftSquare (t, count); }),
        5.0e-5);
}

// Each pair of rows lies on either side of a point where n × hz reaches the bound. For example,
// 6614.9 × 3 = 19844.7 keeps the third harmonic at 44.1 kHz, but 6615 × 3 = 19845 drops it. At 48
// kHz the float 3085.71 gives 21599.97 × 7, which stays in, while 3085.72 gives 21600.04 and goes
// out.
INSTANTIATE_TEST_SUITE_P (SwitchPoints,
                          SoftSquareBandLimit,
                          ::testing::Values (HarmonicCountCase { 44100.0, 100.0f, 5 },
                                             HarmonicCountCase { 44100.0, 2204.9f, 5 },
                                             HarmonicCountCase { 44100.0, 2205.0f, 4 },
                                             HarmonicCountCase { 44100.0, 2834.9f, 4 },
                                             HarmonicCountCase { 44100.0, 2835.0f, 3 },
                                             HarmonicCountCase { 44100.0, 3968.9f, 3 },
                                             HarmonicCountCase { 44100.0, 3969.0f, 2 },
                                             HarmonicCountCase { 44100.0, 6614.9f, 2 },
                                             HarmonicCountCase { 44100.0, 6615.0f, 1 },
                                             HarmonicCountCase { 44100.0, 10000.0f, 1 },
                                             HarmonicCountCase { 44100.0, 19844.0f, 1 },
                                             HarmonicCountCase { 44100.0, 19845.0f, 0 },
                                             HarmonicCountCase { 44100.0, 20000.0f, 0 },
                                             HarmonicCountCase { 48000.0, 2399.9f, 5 },
                                             HarmonicCountCase { 48000.0, 2400.0f, 4 },
                                             HarmonicCountCase { 48000.0, 3085.71f, 4 },
                                             HarmonicCountCase { 48000.0, 3085.72f, 3 },
                                             HarmonicCountCase { 48000.0, 4319.9f, 3 },
                                             HarmonicCountCase { 48000.0, 4320.0f, 2 },
                                             HarmonicCountCase { 48000.0, 7199.9f, 2 },
                                             HarmonicCountCase { 48000.0, 7200.0f, 1 },
                                             HarmonicCountCase { 48000.0, 21599.0f, 1 },
                                             HarmonicCountCase { 48000.0, 21600.0f, 0 }),
                          [] (const auto& testInfo) {
                              // e.g. "at44100Hz_2204_90Hz": the frequency to a hundredth
                              const auto hundredths = std::lround (testInfo.param.hz * 100.0f);
                              // Adding 100 and dropping the first digit pads the hundredths to two
                              // digits: 2204.9 gives 220490, then 190, then "90", and 100.0 gives
                              // 10000, then 100, then "00". Underscores stand in for the decimal
                              // point, since test names allow only letters, digits and
                              // underscores.
                              const auto fraction = std::to_string (100 + hundredths % 100).substr (1);
                              return "at" + std::to_string ((int) testInfo.param.sampleRate) + "Hz_"
                                     + std::to_string (hundredths / 100) + "_" + fraction + "Hz";
                          });

TEST (FrequencyOscillator, SilentOscillatorHoldsItsPhase)
{
    struct SilentCase
    {
        const char* name;
        bool active;
        float hz;
    };

    constexpr SilentCase cases[] = {
        { "inactive", false, 440.0f },
        { "zero hertz", true, 0.0f },
        { "negative hertz", true, -100.0f },
    };

    for (const auto& silent : cases)
    {
        SCOPED_TRACE (silent.name);
        auto oscillator = makeOscillator (44100.0, silent.hz, FrequencyOscillator::sineWave);
        oscillator.active = silent.active;
        // A quarter cycle is where the sine peaks at 1. A sounding oscillator would therefore show
        // at once, and a phase that was held can be told apart from one reset to 0.
        oscillator.phase = 0.25;

        for (int i = 0; i < 100; ++i)
            EXPECT_EQ (oscillator.process(), 0.0f);

        // This compares for exact equality: even a zero step must leave the stored phase
        // bit-for-bit unchanged.
        EXPECT_EQ (oscillator.phase, 0.25);
    }
}

// Overtones of a high main frequency step by more than a whole cycle per sample; the phase must still wrap into
// [0, 1), or after a while single precision can no longer resolve the position in the cycle.
TEST (FrequencyOscillator, PhaseWrapsIntoOneCycleAboveTheSampleRate)
{
    struct FastCase
    {
        double sampleRate;
        float hz;
    };

    // Steps range from 1.36 cycles per sample up to 2.27 and 2.72 cycles, so each wrap sometimes
    // has to remove more than one whole cycle.
    constexpr FastCase cases[] = { { 44100.0, 60000.0f }, { 44100.0, 100000.0f }, { 22050.0, 60000.0f } };

    for (const auto& fast : cases)
    {
        SCOPED_TRACE (std::to_string (fast.hz) + " Hz at " + std::to_string (fast.sampleRate));
        auto oscillator = makeOscillator (fast.sampleRate, fast.hz, FrequencyOscillator::sineWave);
        constexpr int numSamples = 1000000;
        auto worst = 0.0;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto s = (double) oscillator.process();
            // ASSERT stops at the first sample that fails instead of reporting up to a million
            // failures.
            ASSERT_GE (oscillator.phase, 0.0);
            ASSERT_LT (oscillator.phase, 1.0);

            // Only the last thousand samples are compared. By then, a phase that had never been
            // wrapped would have grown past a million cycles, too large for single precision to
            // place within a cycle.
            if (i >= numSamples - 1000)
                worst = std::max (worst, std::abs (s - idealSine (idealCyclePosition (i, fast.hz, fast.sampleRate))));
        }

        EXPECT_LT (worst, 2.0e-5);
    }
}
