/*
 * Tests the FrequencyEngine tone generator. It checks which harmonic oscillators the engine sets
 * up from the main frequency and the sub and overtone levels, and how it weights and sums its
 * oscillators into one mono signal written equally to both channels. It also checks how phases
 * behave across frequency changes, disabling, pausing at 0 Hz and re-preparing. Helpers build an
 * engine with the second and third frequencies switched off and render it in 512-sample blocks
 * into silent buffers, so the output is the engine's contribution alone. A hand-written
 * ReferenceOscillator reproduces the whole mix sample by sample and is compared with the engine
 * over several block lengths, down to the bit in the final phases. Long high-frequency renders are
 * bounded, and processing and setters must not allocate.
 */
#include "engine/FrequencyEngine.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../common/TestSignals.h"

namespace
{
constexpr double pi = 3.14159265358979323846;
// Block length used by render. The sample-exact comparison at the end varies block lengths itself.
constexpr int blockSize = 512;

// Fractional part in [0, 1), the same wrap the oscillators apply. For example, 2.25 gives 0.25 and
// -0.25 gives 0.75.
double cyclePosition (double cycles)
{
    return cycles - std::floor (cycles);
}

// Renders numSamples in blocks into silent buffers, checks that the generator is mono and returns one side.
std::vector<float> render (FrequencyEngine& engine, int numSamples)
{
    // The engine writes the same value to both channels, so after checking equality one side is
    // enough.
    const auto out = velora::testing::renderStereo (engine, numSamples, blockSize);
    EXPECT_EQ (out.left, out.right);
    return out.left;
}

// Sets the second (1) or third (2) frequency as the processor does: active while above 0 Hz.
void setExtraFrequency (FrequencyEngine& engine, int oscillator, float hz)
{
    // Writes directly into the engine's public oscillator array. A frequency of 0 or below leaves
    // the oscillator inactive.
    engine.oscillators[(std::size_t) oscillator].frequency = hz;
    engine.oscillators[(std::size_t) oscillator].active = hz > 0.0f;
}

// Returns an engine prepared at sampleRate, with the main frequency and both harmonic levels set,
// so the harmonic oscillators are already configured. The second and third oscillators are
// switched off, so only the main frequency and its harmonics sound.
FrequencyEngine makeEngine (double sampleRate, float mainHz, float subLevel, float overtoneLevel)
{
    FrequencyEngine engine;
    engine.prepare (sampleRate);
    engine.setFrequency (mainHz);
    engine.setSubLevel (subLevel);
    engine.setOvertoneLevel (overtoneLevel);
    setExtraFrequency (engine, 1, 0.0f); // they sound at 432 Hz from construction on until set
    setExtraFrequency (engine, 2, 0.0f);
    return engine;
}
} // namespace

TEST (FrequencyEngine, HarmonicOscillatorsFollowTheMainFrequencyAndLevels)
{
    // One row of expectations: the harmonic oscillators the engine should switch on, in slot
    // order, with their frequencies and gains. Array elements past expectedCount stay zero and are
    // never read.
    struct HarmonicCase
    {
        const char* name;
        float mainHz;
        float subLevel;
        float overtoneLevel;
        int expectedCount;
        // Slot 0 is oscillator firstHarmonicOscillator. When subs are on they fill the first two
        // slots and the overtones follow, as in the "both groups" rows.
        float expectedHz[6];   // oscillators 3, 4, ...
        float expectedGain[6]; // of those oscillators
    };

    // Sub-harmonics: 0.5 and 0.75 x the main frequency at 0.7 and 0.3 x the sub level, only above 20 Hz and above a
    // level of 0.01. Overtones: 2 to 5 x the main frequency at 1/2 to 1/5 of the overtone level, above 0.01, at any
    // main frequency. Subs take the first oscillators, overtones follow.
    const HarmonicCase cases[] = {
        { "both groups off", 100.0f, 0.0f, 0.0f, 0, {}, {} },
        { "sub at exactly 20 Hz stays off", 20.0f, 1.0f, 0.0f, 0, {}, {} },
        { "sub just above 20 Hz", 20.5f, 1.0f, 0.0f, 2, { 10.25f, 15.375f }, { 0.7f, 0.3f } },
        { "sub level exactly 0.01 stays off", 100.0f, 0.01f, 0.0f, 0, {}, {} },
        { "sub level just above 0.01", 100.0f, 0.0101f, 0.0f, 2, { 50.0f, 75.0f }, { 0.00707f, 0.00303f } },
        { "sub alone at 432 Hz", 432.0f, 0.5f, 0.0f, 2, { 216.0f, 324.0f }, { 0.35f, 0.15f } },
        { "overtone level exactly 0.01 stays off", 100.0f, 0.0f, 0.01f, 0, {}, {} },
        { "overtones alone", 100.0f, 0.0f, 0.6f, 4, { 200.0f, 300.0f, 400.0f, 500.0f }, { 0.3f, 0.2f, 0.15f, 0.12f } },
        { "overtones below 20 Hz, sub off there",
          10.0f,
          1.0f,
          0.6f,
          4,
          { 20.0f, 30.0f, 40.0f, 50.0f },
          { 0.3f, 0.2f, 0.15f, 0.12f } },
        { "both groups",
          100.0f,
          0.5f,
          0.6f,
          6,
          { 50.0f, 75.0f, 200.0f, 300.0f, 400.0f, 500.0f },
          { 0.35f, 0.15f, 0.3f, 0.2f, 0.15f, 0.12f } },
        { "both groups at full level",
          12000.0f,
          1.0f,
          1.0f,
          6,
          { 6000.0f, 9000.0f, 24000.0f, 36000.0f, 48000.0f, 60000.0f },
          { 0.7f, 0.3f, 0.5f, 1.0f / 3.0f, 0.25f, 0.2f } },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        // A fresh engine for each row, so no configuration carries over from the previous case.
        const auto engine = makeEngine (44100.0, row.mainHz, row.subLevel, row.overtoneLevel);
        // ASSERT, so that the slot loop never reads oscillators the engine did not configure.
        ASSERT_EQ (engine.getNumHarmonics(), row.expectedCount);

        for (int slot = 0; slot < row.expectedCount; ++slot)
        {
            SCOPED_TRACE ("harmonic oscillator " + std::to_string (FrequencyEngine::firstHarmonicOscillator + slot));
            const auto& oscillator =
                engine.oscillators[(std::size_t) (FrequencyEngine::firstHarmonicOscillator + slot)];
            // EXPECT_FLOAT_EQ allows four units in the last place. Products such as 0.0101 x 0.7
            // land near, but not exactly on, the float literal 0.00707f.
            EXPECT_FLOAT_EQ (oscillator.frequency, row.expectedHz[slot]);
            EXPECT_TRUE (oscillator.active);
            // Every harmonic oscillator must be set to a sine.
            EXPECT_EQ (oscillator.waveform, FrequencyOscillator::sineWave);
            // Gains are read by slot through getHarmonicGain, not from the oscillator. The 12 kHz
            // row's third overtone, for example, expects 1/3.
            EXPECT_FLOAT_EQ (engine.getHarmonicGain (slot), row.expectedGain[slot]);
        }
    }
}

TEST (FrequencyEngine, MixesItsFrequenciesWithTheirWeights)
{
    // Main 1000 Hz, second 1500 Hz at 0.7, third 2500 Hz at 0.5, all triangles; sub 0.5 (500 and 750 Hz sines at
    // 0.35 and 0.15) and overtones 0.6 (2000 to 5000 Hz sines at 0.3, 0.2, 0.15, 0.12); output x 0.4 x gain.
    constexpr double sampleRate = 48000.0;
    constexpr float gain = 0.5f;
    auto engine = makeEngine (sampleRate, 1000.0f, 0.5f, 0.6f);
    // Scales the whole mix. Together with the engine's 0.4, the final factor here is 0.2.
    engine.gain = gain;
    setExtraFrequency (engine, 1, 1500.0f);
    setExtraFrequency (engine, 2, 2500.0f);

    // Only the user oscillators become triangles. The harmonic oscillators stay sines, as the
    // partial table below assumes.
    for (int k = 0; k < FrequencyEngine::numUserOscillators; ++k)
        engine.oscillators[(std::size_t) k].waveform = FrequencyOscillator::triangleWave;

    struct Partial
    {
        double hz, weight;
        bool isTriangle;
    };

    // One entry for each sounding oscillator: the three user frequencies at weights 1, 0.7 and
    // 0.5, then the six harmonics at the gains their level rules give.
    constexpr Partial partials[] = { { 1000.0, 1.0, true },  { 1500.0, 0.7, true },   { 2500.0, 0.5, true },
                                     { 500.0, 0.35, false }, { 750.0, 0.15, false },  { 2000.0, 0.3, false },
                                     { 3000.0, 0.2, false }, { 4000.0, 0.15, false }, { 5000.0, 0.12, false } };

    const auto out = render (engine, 4800);
    auto worst = 0.0;

    for (int i = 0; i < (int) out.size(); ++i)
    {
        auto expected = 0.0;

        for (const auto& partial : partials)
        {
            // Sample i comes after i + 1 phase steps. The engine advances the phase before reading
            // it, so the first output is at 1/sampleRate of a cycle, not at 0.
            const auto t = cyclePosition ((i + 1) * partial.hz / sampleRate);
            // The triangle runs from +1 at t = 0 down to -1 at t = 0.5 and back up. The sines
            // start at 0.
            const auto shape = partial.isTriangle ? 4.0 * std::abs (t - 0.5) - 1.0 : std::sin (2.0 * pi * t);
            expected += partial.weight * shape;
        }

        // The expected value is computed in double. The 1e-5 tolerance covers the engine's
        // single-precision waveforms and summation.
        worst = std::max (worst, std::abs (out[(std::size_t) i] - 0.4 * gain * expected));
    }

    EXPECT_LT (worst, 1.0e-5);
}

TEST (FrequencyEngine, InactiveSecondAndThirdFrequenciesAreLeftOut)
{
    auto engine = makeEngine (44100.0, 441.0f, 0.0f, 0.0f);
    engine.oscillators[1].frequency = 882.0f; // a frequency, but switched off
    engine.oscillators[1].active = false;
    engine.oscillators[2].frequency = 1323.0f;
    engine.oscillators[2].active = false;

    const auto out = render (engine, 1000);

    // Only the 441 Hz main sine remains, scaled by 0.4 with the gain left as constructed. At 44100
    // Hz that tone repeats every 100 samples.
    for (int i = 0; i < (int) out.size(); ++i)
        ASSERT_NEAR (
            out[(std::size_t) i], 0.4 * std::sin (2.0 * pi * cyclePosition ((i + 1) * 441.0 / 44100.0)), 1.0e-5);
}

TEST (FrequencyEngine, NoMainFrequencySilencesEverything)
{
    // Zero and a negative value must both count as having no frequency.
    for (const auto mainHz : { 0.0f, -5.0f })
    {
        SCOPED_TRACE (mainHz);
        auto engine = makeEngine (44100.0, mainHz, 1.0f, 1.0f);
        setExtraFrequency (engine, 1, 528.0f);
        setExtraFrequency (engine, 2, 639.0f);
        EXPECT_FALSE (engine.hasFrequency);

        // Buffers are prefilled with non-zero values. process adds into them, so unchanged values
        // show that nothing was written.
        std::vector<float> left (512, 0.25f);
        std::vector<float> right (512, -0.25f);
        engine.process (left.data(), right.data(), 512);

        EXPECT_EQ (left, std::vector<float> (512, 0.25f));
        EXPECT_EQ (right, std::vector<float> (512, -0.25f));
        // Oscillator 1 is active at 528 Hz yet still holds phase 0. The oscillators did not run
        // while the output was held back; they did not run at all.
        EXPECT_EQ (engine.oscillators[1].phase, 0.0); // nothing advanced either
    }
}

TEST (FrequencyEngine, SwitchingOffAndOnRestartsEveryPhase)
{
    auto running = makeEngine (44100.0, 432.0f, 0.8f, 0.8f);
    setExtraFrequency (running, 1, 528.0f);
    setExtraFrequency (running, 2, 639.0f);
    // A copy taken before any rendering: the same settings with every phase at 0, which is the
    // state a restart must reproduce.
    auto fresh = running;

    render (running, 1234);
    // Disabling must zero every oscillator's phase, harmonic oscillators included.
    running.setEnabled (false);

    for (const auto& oscillator : running.oscillators)
        EXPECT_EQ (oscillator.phase, 0.0);

    EXPECT_EQ (render (running, 512), std::vector<float> (512, 0.0f)); // off: nothing added

    running.setEnabled (true);
    // Exact equality: once re-enabled, the engine must match a never-run engine sample for sample.
    EXPECT_EQ (render (running, 2000), render (fresh, 2000));
}

TEST (FrequencyEngine, PhasesRunOnThroughFrequencyChanges)
{
    constexpr double sampleRate = 44100.0;
    auto engine = makeEngine (sampleRate, 440.0f, 0.0f, 0.0f);
    // 1000 samples at 440 Hz leave the phase at 1000 x 440 / 44100 = 9.977 cycles, which is 0.977
    // after wrapping.
    render (engine, 1000);

    engine.setFrequency (660.0f);
    const auto changed = render (engine, 500);

    for (int i = 0; i < (int) changed.size(); ++i)
    {
        // The phase carries on from where 440 Hz left it and now steps by 660 / 44100 per sample,
        // with no reset at the change.
        const auto t = cyclePosition (1000 * 440.0 / sampleRate + (i + 1) * 660.0 / sampleRate);
        ASSERT_NEAR (changed[(std::size_t) i], 0.4 * std::sin (2.0 * pi * t), 1.0e-5);
    }

    // A main frequency of 0 pauses the generator without resetting it: it goes on where it stopped.
    auto paused = makeEngine (sampleRate, 440.0f, 0.0f, 0.0f);
    // Copied before any rendering, so both engines start from identical state.
    auto uninterrupted = paused;
    render (paused, 1000);
    paused.setFrequency (0.0f);
    // 700 samples at 0 Hz must neither produce output nor advance any phase.
    render (paused, 700);
    paused.setFrequency (440.0f);

    const auto continuous = render (uninterrupted, 1500);
    const auto resumed = render (paused, 500);
    // The resumed output equals samples 1000 to 1499 of an uninterrupted run, bit for bit, so the
    // paused stretch left no trace in the phase.
    EXPECT_EQ (resumed, std::vector<float> (continuous.begin() + 1000, continuous.end()));
}

TEST (FrequencyEngine, PrepareWritesTheRateAndKeepsThePhases)
{
    auto engine = makeEngine (44100.0, 440.0f, 1.0f, 1.0f);
    render (engine, 100);
    const auto phaseBefore = engine.oscillators[0].phase;

    // Re-prepared at a new rate in the middle of a run.
    engine.prepare (96000.0);

    // Exact comparison: prepare must not touch the phase.
    EXPECT_EQ (engine.oscillators[0].phase, phaseBefore);

    // Every oscillator gets the new rate, including the inactive and harmonic ones.
    for (const auto& oscillator : engine.oscillators)
        EXPECT_EQ (oscillator.sampleRate, 96000.0);
}

// 12 kHz soft squares with both harmonic groups at full level: the overtones reach 60 kHz, above every sample rate,
// and must neither blow up nor lose their phase.
TEST (FrequencyEngine, LongHighRenderStaysFiniteAndBounded)
{
    // Peak bound by hand: 0.4 x (0.75 x (1 + 0.7 + 0.5) + 0.7 + 0.3 + 1/2 + 1/3 + 1/4 + 1/5) = 1.57; the soft square
    // peaks at 0.743.
    constexpr float peakBound = 1.6f;

    // At 22050 Hz the 12 kHz main frequency is already above Nyquist (11025 Hz), so every
    // oscillator there runs beyond it.
    for (const auto sampleRate : { 22050.0, 44100.0, 192000.0 })
    {
        SCOPED_TRACE (sampleRate);
        auto engine = makeEngine (sampleRate, 12000.0f, 1.0f, 1.0f);
        setExtraFrequency (engine, 1, 12000.0f * 1.5f);
        setExtraFrequency (engine, 2, 12000.0f * 1.25f);

        for (int k = 0; k < FrequencyEngine::numUserOscillators; ++k)
            engine.oscillators[(std::size_t) k].waveform = FrequencyOscillator::softSquareWave;

        // Ten seconds at each rate, 1.92 million samples at 192 kHz, long enough for any phase
        // drift to accumulate.
        const auto out = render (engine, (int) (sampleRate * 10.0));

        for (const auto s : out)
        {
            ASSERT_TRUE (std::isfinite (s));
            // Subnormal samples fail the test, as do infinities and NaNs, which the check above
            // already catches.
            ASSERT_NE (std::fpclassify (s), FP_SUBNORMAL);
            ASSERT_LE (std::abs (s), peakBound);
        }

        // After ten seconds, every phase must still lie in [0, 1).
        for (const auto& oscillator : engine.oscillators)
        {
            EXPECT_GE (oscillator.phase, 0.0);
            EXPECT_LT (oscillator.phase, 1.0);
        }
    }
}

TEST (FrequencyEngine, NeitherRenderingNorSettersAllocate)
{
    auto engine = makeEngine (48000.0, 432.0f, 0.5f, 0.5f);
    setExtraFrequency (engine, 1, 528.0f);
    setExtraFrequency (engine, 2, 639.0f);
    std::vector<float> left (blockSize, 0.0f);
    std::vector<float> right (blockSize, 0.0f);

    // Created after the buffers exist, so the vector allocations above fall outside what it
    // counts.
    AllocationCounter allocations;

    for (int block = 0; block < 20; ++block)
    {
        engine.setEnabled (true);
        // A different main frequency in each block, 432 to 451 Hz, so every setFrequency call is a
        // real change and not a repeat.
        engine.setFrequency (432.0f + (float) block);
        engine.setSubLevel (0.5f);
        engine.setOvertoneLevel (0.5f);
        engine.process (left.data(), right.data(), blockSize);
    }

    // Disabling, which resets every phase, also falls inside the counted span.
    engine.setEnabled (false);
    EXPECT_EQ (allocations.getCount(), 0u);
}

namespace
{
// A straightforward tone generator, one sample at a time with the library's single-precision sine, written here on
// its own: the three user oscillators summed at weights 1, 0.7 and 0.5, plus the sub-harmonics (0.5 and 0.75 times
// the main frequency) and the overtones (2 to 5 times) at their level-dependent gains.
struct ReferenceOscillator
{
    // Advanced in double and wrapped to [0, 1) each sample, so the final phases can be compared
    // exactly with the engine's.
    double phase = 0.0;
    float frequency = 0.0f;
    int waveform = 0;
    bool active = false;

    // Returns one sample. An inactive oscillator, or one at 0 Hz or below, returns 0 and leaves
    // its phase unchanged, matching the engine's pause behaviour.
    float process (double sampleRate)
    {
        if (! active || frequency <= 0.0f)
            return 0.0f;

        phase += (double) frequency / sampleRate;
        phase -= std::floor (phase);
        // The waveforms are evaluated in single precision from the float phase.
        const auto p = (float) phase;
        constexpr float twoPi = 6.2831855f;

        // 1 is the triangle and 2 the soft square. Every other value, 0 or the 7 in one case,
        // plays a sine.
        if (waveform == 1)
            return 4.0f * std::abs (p - 0.5f) - 1.0f;

        if (waveform != 2)
            return std::sin (twoPi * p);

        auto sum = 0.0f;
        // Soft square: odd harmonics 1 to 9 at amplitude 1/n, stopping at the first one above 0.45
        // x sampleRate.
        for (const auto n : { 1.0f, 3.0f, 5.0f, 7.0f, 9.0f })
        {
            // 0.45f widened to double is 0.449999988..., so at 44100 Hz the limit is 19844.9995
            // and 9 x 2205 = 19845 is cut. At 22050 Hz the limit is 9922.4997, which cuts even a
            // 12 kHz fundamental and leaves that soft square silent while its phase still
            // advances.
            if ((double) (n * frequency) > sampleRate * (double) 0.45f)
                break;
            sum += std::sin ((p * n) * twoPi) / n;
        }
        return 0.8f * sum;
    }
};

// One reference scenario. A frequency of 0 in hz leaves that user oscillator inactive.
struct ToneCase
{
    const char* name;
    double sampleRate;
    std::array<float, 3> hz; // main, second, third
    // Applied to all three user oscillators. The harmonics stay sines.
    int waveform;
    float subLevel, overtoneLevel;
};

// Covers each waveform, the soft-square band limit, frequencies above Nyquist, an unknown waveform
// value and the main frequency alone.
constexpr ToneCase toneCases[] = {
    { "SoftSquaresWithEverything", 48000.0, { 220.0f, 330.0f, 440.0f }, 2, 1.0f, 1.0f },
    { "SoftSquaresCutByTheBandLimit", 44100.0, { 2205.0f, 3000.0f, 7000.0f }, 2, 0.5f, 0.8f },
    { "SinesWithOvertones", 96000.0, { 528.0f, 0.0f, 639.0f }, 0, 0.0f, 0.6f },
    { "TrianglesWithSubs", 44100.0, { 110.0f, 165.0f, 0.0f }, 1, 0.7f, 0.0f },
    { "UnknownWaveformPlaysSines", 48000.0, { 300.0f, 450.0f, 600.0f }, 7, 0.3f, 0.3f },
    { "AboveTheSampleRate", 22050.0, { 12000.0f, 18000.0f, 15000.0f }, 2, 1.0f, 1.0f },
    { "MainAlone", 48000.0, { 432.0f, 0.0f, 0.0f }, 0, 0.0f, 0.0f },
};
} // namespace

TEST (FrequencyEngine, FollowsTheStraightforwardGeneratorSampleForSample)
{
    // Within 1e-5 of the reference on every sample over three seconds, blocks of several lengths, and every phase
    // the same to the bit.
    for (const auto& c : toneCases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine (c.sampleRate, c.hz[0], c.subLevel, c.overtoneLevel);
        // A gain other than 1, so the 0.9 factor in the expected value is actually exercised.
        engine.gain = 0.9f;

        // Slots 0 to 2 mirror the user oscillators; the harmonics follow in the engine's slot
        // order. Only slots below slot are summed or compared.
        std::array<ReferenceOscillator, 11> reference {};
        std::array<float, 11> weights {};

        for (size_t k = 0; k < 3; ++k)
        {
            // k = 0 sets the main oscillator this way too, which is why setFrequency is called
            // again below.
            setExtraFrequency (engine, (int) k, c.hz[k]);
            engine.oscillators[k].waveform = c.waveform;
            // Same activity rule as the engine: active only above 0 Hz.
            reference[k] = { 0.0, c.hz[k], c.waveform, c.hz[k] > 0.0f };
        }

        weights[0] = 1.0f;
        weights[1] = 0.7f;
        weights[2] = 0.5f;
        engine.setFrequency (c.hz[0]); // after setExtraFrequency switched oscillator 0 as an extra one

        // Harmonics: sub-harmonics at 0.5 and 0.75 x, then overtones 2 to 5 x the main frequency.
        size_t slot = 3;
        // Appends an active sine at hz, weighted by gain, in the next free slot.
        const auto addHarmonic = [&] (float hz, float gain) {
            reference[slot] = { 0.0, hz, 0, true };
            weights[slot++] = gain;
        };

        // The same thresholds as the harmonic table test: strictly above 20 Hz, and strictly above
        // a level of 0.01.
        if (c.hz[0] > 20.0f && c.subLevel > 0.01f)
        {
            addHarmonic (0.5f * c.hz[0], 0.7f * c.subLevel);
            addHarmonic (0.75f * c.hz[0], 0.3f * c.subLevel);
        }

        if (c.overtoneLevel > 0.01f)
        {
            addHarmonic (2.0f * c.hz[0], c.overtoneLevel * 0.5f);
            addHarmonic (3.0f * c.hz[0], c.overtoneLevel / 3.0f);
            addHarmonic (4.0f * c.hz[0], c.overtoneLevel * 0.25f);
            addHarmonic (5.0f * c.hz[0], c.overtoneLevel / 5.0f);
        }

        // Stops on a mismatched harmonic count before the sample comparison would misreport it as
        // a level error.
        ASSERT_EQ ((int) slot - 3, engine.getNumHarmonics());

        // Three seconds of samples, for example 144000 at 48 kHz.
        const auto numSamples = (int) (3.0 * c.sampleRate);
        // Cycled in this order. Single samples and lengths around 64 put block boundaries at many
        // different positions.
        constexpr int blockSizes[] = { 512, 1, 63, 64, 65, 1000 };
        double worst = 0.0;

        for (int start = 0, block = 0; start < numSamples; ++block)
        {
            // The last block is clipped to what remains, so exactly numSamples are rendered.
            const auto count = std::min (blockSizes[block % 6], numSamples - start);
            // Zero-filled, because process adds into the buffers.
            std::vector<float> left ((size_t) count), right ((size_t) count);
            engine.process (left.data(), right.data(), count);

            for (int i = 0; i < count; ++i)
            {
                auto sum = 0.0f;
                // Each reference oscillator advances once per sample and is added with its weight,
                // in float.
                for (size_t k = 0; k < slot; ++k)
                    sum += weights[k] * reference[k].process (c.sampleRate);

                // The engine's gain of 0.9 times its fixed 0.4 output factor.
                const auto expected = 0.9f * 0.4f * sum;
                worst = std::max (worst, (double) std::abs (left[(size_t) i] - expected));
                // Left and right must be identical to the bit at every sample.
                ASSERT_EQ (left[(size_t) i], right[(size_t) i]);
            }

            start += count;
        }

        EXPECT_LT (worst, 1.0e-5);

        // Exact phase equality after three seconds. The engine must repeat the double-precision
        // step and floor wrap exactly, not merely stay close.
        for (size_t k = 0; k < slot; ++k)
            EXPECT_EQ (engine.oscillators[k].phase, reference[k].phase) << "oscillator " << k;
    }
}
