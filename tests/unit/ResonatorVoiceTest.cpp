#include "engine/ResonatorVoice.h"
#include "InstrumentTablesForTests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace expected = instrumentTablesForTests;

namespace
{
constexpr float floorLevel = 0.0001f; // partials below this are inaudible

const expected::Instrument& instrumentRow (InstrumentType type)
{
    return expected::instruments[(size_t) type];
}

std::vector<float> levelsOf (const ResonatorVoice& voice)
{
    const auto& model = voice.getModel();
    std::vector<float> levels;

    for (int i = 0; i < model.numPartials; ++i)
        levels.push_back (model.partials[(size_t) i].level);

    return levels;
}

void render (ResonatorVoice& voice, long numSamples)
{
    for (long i = 0; i < numSamples; ++i)
        voice.process();
}

// The 1-based sample in which a voice struck at velocity 1 with no sustain goes idle, worked out from the decay rules
// alone: every sample each partial still at or above the floor is audible and is multiplied by
// exp (-decay / (decayScale * rate)), all in single precision; the voice ends in the first sample with none audible.
long idleSampleByTheDecayRules (const expected::Instrument& instrument, double sampleRate)
{
    volatile float rate = (float) sampleRate; // keeps the exponentials at run time, as the voice computes them
    long longestAudible = 0;

    for (int i = 0; i < instrument.numPartials; ++i)
    {
        const auto& row = instrument.partials[(size_t) i];
        const float factor = std::exp (-row.decay / (instrument.tone.decayScale * rate));
        float level = row.amplitude * 1.0f;
        long audibleSamples = 0;

        for (; level >= floorLevel; ++audibleSamples)
            level *= factor;

        longestAudible = std::max (longestAudible, audibleSamples);
    }

    return longestAudible + 1;
}

struct EndCase
{
    InstrumentType type;
    double sampleRate;
};

class ResonatorVoiceEnd : public ::testing::TestWithParam<EndCase>
{};

std::string endCaseName (const ::testing::TestParamInfo<EndCase>& param)
{
    return std::string (param.param.type == InstrumentType::TibetanBowl ? "TibetanBowl" : "TempleBell") + "At"
           + std::to_string ((int) param.param.sampleRate);
}
} // namespace

TEST_P (ResonatorVoiceEnd, GoesIdleInTheSampleTheDecayRulesGive)
{
    const auto [type, sampleRate] = GetParam();
    const auto& instrument = instrumentRow (type);
    const long expectedIdleSample = idleSampleByTheDecayRules (instrument, sampleRate);

    // Cross-check of the count: the slowest partial (amplitude 1, the smallest decay) would last
    // ln (1 / floor) * decayScale / decay seconds with exact arithmetic; rounding the factor, so near 1, to single
    // precision stretches that by up to a few percent.
    const double slowestSeconds =
        std::log (1.0 / floorLevel) * instrument.tone.decayScale / instrument.partials[0].decay;
    EXPECT_NEAR ((double) expectedIdleSample / sampleRate, slowestSeconds, slowestSeconds * 0.03);

    ResonatorVoice voice;
    voice.setSampleRate (sampleRate);
    voice.strike (type, 432.0f, 1.0f);

    render (voice, expectedIdleSample - 1);
    ASSERT_TRUE (voice.isActive());

    voice.process();
    EXPECT_FALSE (voice.isActive());
}

INSTANTIATE_TEST_SUITE_P (StruckAtFullVelocity,
                          ResonatorVoiceEnd,
                          ::testing::Values (EndCase { InstrumentType::TibetanBowl, 44100.0 },
                                             EndCase { InstrumentType::TibetanBowl, 48000.0 },
                                             EndCase { InstrumentType::TempleBell, 44100.0 },
                                             EndCase { InstrumentType::TempleBell, 48000.0 }),
                          endCaseName);
TEST (ResonatorVoice, SlowestPartialsNeverDecayInSinglePrecision)
{
    // Where decay / (decayScale * rate) is below 2^-25 the single-precision factor rounds to exactly 1.
    struct Case
    {
        InstrumentType type;
        double sampleRate;
        int firstFrozen, lastFrozen; // 0-based partial indices that keep their strike level
    };

    constexpr Case cases[] = {
        { InstrumentType::DronePad, 44100.0, 0, 3 },   { InstrumentType::DronePad, 48000.0, 0, 4 },
        { InstrumentType::DronePad, 88200.0, 0, 7 },   { InstrumentType::DronePad, 96000.0, 0, 7 },
        { InstrumentType::Didgeridoo, 96000.0, 1, 1 },
    };

    for (const auto& c : cases)
    {
        const auto& instrument = instrumentRow (c.type);
        SCOPED_TRACE (std::string (instrument.name) + " at " + std::to_string ((int) c.sampleRate));

        ResonatorVoice voice;
        voice.setSampleRate (c.sampleRate);
        voice.strike (c.type, 432.0f, 1.0f);
        render (voice, (long) c.sampleRate * 2);

        const auto levels = levelsOf (voice);
        ASSERT_EQ ((int) levels.size(), instrument.numPartials);
        EXPECT_TRUE (voice.isActive());

        for (int i = 0; i < instrument.numPartials; ++i)
        {
            SCOPED_TRACE ("partial " + std::to_string (i + 1));
            const float strikeLevel = instrument.partials[(size_t) i].amplitude;

            if (i >= c.firstFrozen && i <= c.lastFrozen)
                EXPECT_EQ (levels[(size_t) i], strikeLevel);
            else
                EXPECT_LT (levels[(size_t) i], strikeLevel);
        }
    }
}

TEST (ResonatorVoice, SustainTimeHoldsTheStrikeLevelsThenDecays)
{
    constexpr double sampleRate = 48000.0;
    constexpr float velocity = 0.8f;
    const auto& bowl = instrumentRow (InstrumentType::TibetanBowl);

    ResonatorVoice voice;
    voice.setSampleRate (sampleRate);
    voice.setSustainTime (0.5f);
    voice.strike (InstrumentType::TibetanBowl, 432.0f, velocity);

    render (voice, 23990); // just short of 0.5 s

    auto levels = levelsOf (voice);
    for (int i = 0; i < bowl.numPartials; ++i)
        EXPECT_EQ (levels[(size_t) i], bowl.partials[(size_t) i].amplitude * velocity) << "partial " << i + 1;

    render (voice, 20); // just past 0.5 s

    levels = levelsOf (voice);
    for (int i = 0; i < bowl.numPartials; ++i)
        EXPECT_LT (levels[(size_t) i], bowl.partials[(size_t) i].amplitude * velocity) << "partial " << i + 1;

    // With no sustain time the partials decay from the very first sample.
    voice.setSustainTime (0.0f);
    voice.strike (InstrumentType::TibetanBowl, 432.0f, velocity);
    voice.process();

    levels = levelsOf (voice);
    for (int i = 0; i < bowl.numPartials; ++i)
        EXPECT_LT (levels[(size_t) i], bowl.partials[(size_t) i].amplitude * velocity) << "partial " << i + 1;
}

TEST (ResonatorVoice, InfiniteSustainFreezesTheLevelsAndReleasesThem)
{
    ResonatorVoice voice;
    voice.setSampleRate (44100.0);
    voice.strike (InstrumentType::TempleBell, 300.0f, 1.0f);
    render (voice, 4410);

    voice.setInfiniteSustain (true);
    const auto frozen = levelsOf (voice);
    render (voice, 44100 * 3);

    EXPECT_EQ (levelsOf (voice), frozen);
    EXPECT_TRUE (voice.isActive());

    voice.setInfiniteSustain (false);
    voice.process();

    const auto released = levelsOf (voice);
    for (size_t i = 0; i < frozen.size(); ++i)
        EXPECT_LT (released[i], frozen[i]) << "partial " << i + 1;
}

TEST (ResonatorVoice, StrikeBelowTheFloorEndsAtOnceUnlessSustainedForever)
{
    constexpr float velocity = 0.00005f; // every amplitude times this is below the floor
    const auto& bowl = instrumentRow (InstrumentType::TibetanBowl);

    ResonatorVoice voice;
    voice.setSampleRate (48000.0);
    voice.strike (InstrumentType::TibetanBowl, 432.0f, velocity);
    voice.process();
    EXPECT_FALSE (voice.isActive());
    EXPECT_EQ (voice.process(), 0.0f);

    // Held forever, only the sub-octave sounds: 0.3 x velocity x subLevel at most, once the noise burst is over.
    voice.setInfiniteSustain (true);
    voice.strike (InstrumentType::TibetanBowl, 432.0f, velocity);
    render (voice, 4800);

    float peak = 0.0f;
    for (int i = 0; i < 48000; ++i)
        peak = std::max (peak, std::abs (voice.process()));

    EXPECT_TRUE (voice.isActive());
    EXPECT_GT (peak, 0.0f);
    EXPECT_LE (peak, 0.3f * velocity * bowl.tone.subLevel * 1.0001f);
}

TEST (ResonatorVoice, PhasesStayWithinOneCycleAboveTheSampleRateAndBelowZeroHz)
{
    struct Case
    {
        const char* name;
        InstrumentType type;
        float rootHz;
        double sampleRate;
    };

    // A 12 kHz gong puts its top partials far above 22.05 kHz; a didgeridoo at 0 Hz has partials below 0 Hz (negative
    // detunes, and the pitch wobble swings the root either way).
    constexpr Case cases[] = {
        { "gong at 12 kHz", InstrumentType::Gong, 12000.0f, 22050.0 },
        { "didgeridoo at 0 Hz", InstrumentType::Didgeridoo, 0.0f, 44100.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResonatorVoice voice;
        voice.setSampleRate (c.sampleRate);
        voice.setInfiniteSustain (true);
        voice.strike (c.type, c.rootHz, 1.0f);

        for (int block = 0; block < 20; ++block)
        {
            render (voice, 4410);

            const auto& model = voice.getModel();
            for (int i = 0; i < model.numPartials; ++i)
            {
                const double phase = model.partials[(size_t) i].phase;
                ASSERT_GE (phase, 0.0) << "partial " << i + 1;
                ASSERT_LT (phase, 1.0) << "partial " << i + 1;
            }
        }
    }
}

namespace
{
// A straightforward voice, one sample at a time with the library's single-precision sine and exponential: each
// partial decaying by its own factor under the attack and the wobbles, plus the sub-octave, written out here on its
// own from the test's copy of the tables. It leaves out the strike noise (its
// random draws cannot be repeated), so it is compared after the burst; the start phases are read from the voice.
class ReferenceVoice
{
public:
    ReferenceVoice (const expected::Instrument& instrumentToPlay,
                    const InstrumentModel& struck,
                    double rate,
                    float pitchHz,
                    float strikeVelocity)
        : instrument (instrumentToPlay),
          sampleRate (rate),
          frequency (pitchHz),
          velocity (strikeVelocity)
    {
        for (int i = 0; i < instrument.numPartials; ++i)
        {
            phases[(size_t) i] = struck.partials[(size_t) i].phase;
            levels[(size_t) i] = instrument.partials[(size_t) i].amplitude * velocity;
        }
    }

    float process (float sustainSeconds, bool holdsForever)
    {
        if (! active)
            return 0.0f;

        const auto& tone = instrument.tone;
        const double dt = 1.0 / sampleRate;
        time += dt;

        const float attackSeconds = tone.attackMs / 1000.0f;
        const float attack = time < attackSeconds ? (float) (time / attackSeconds) : 1.0f;

        amPhase += tone.amRate * dt;
        vibPhase += tone.vibratoRate * dt;
        const float wobble = 1.0f + tone.amDepth * sine (amPhase);
        const float hz = frequency + tone.vibratoDepth * sine (vibPhase);

        const bool decays = ! (holdsForever || (sustainSeconds > 0.0f && time < sustainSeconds));
        volatile float rate = (float) sampleRate; // keeps the exponentials at run time, in single precision
        bool anyAudible = false;
        float sum = 0.0f;

        for (int i = 0; i < instrument.numPartials; ++i)
        {
            const auto& row = instrument.partials[(size_t) i];
            auto& level = levels[(size_t) i];
            auto& phase = phases[(size_t) i];

            if (! (level >= floorLevel))
                continue;

            anyAudible = true;

            if (decays)
                level *= std::exp (-row.decay / (tone.decayScale * rate));

            phase += (row.ratio * hz + row.detuneHz) / sampleRate;
            phase -= std::floor (phase);
            sum += level * sine (phase) * attack * wobble;
        }

        if (tone.subLevel > 0.0f)
        {
            subPhase += frequency * 0.5 / sampleRate;
            subPhase -= std::floor (subPhase);
            sum += 0.3f * velocity * tone.subLevel * attack * sine (subPhase);
        }

        if (! anyAudible && ! holdsForever)
            active = false;

        return sum;
    }

    bool isActive() const { return active; }
    float levelOf (int partial) const { return levels[(size_t) partial]; }

private:
    static float sine (double cycles) { return std::sin ((float) (6.283185307179586 * cycles)); }

    const expected::Instrument& instrument;
    double sampleRate;
    float frequency, velocity;
    std::array<double, 14> phases {};
    std::array<float, 14> levels {};
    double time = 0.0, amPhase = 0.0, vibPhase = 0.0, subPhase = 0.0;
    bool active = true;
};

struct ReferenceCase
{
    const char* name;
    InstrumentType type;
    float rootHz;
    double sampleRate;
    float velocity;
    float sustainSeconds;
    bool holdsForever;
    int blockSize; // 0: one process() call per sample
    double seconds;
};

constexpr ReferenceCase referenceCases[] = {
    { "TibetanBowl", InstrumentType::TibetanBowl, 432.0f, 48000.0, 1.0f, 0.0f, false, 512, 3.0 },
    { "CrystalBowl", InstrumentType::CrystalBowl, 432.0f, 48000.0, 1.0f, 0.0f, false, 512, 3.0 },
    { "Gong", InstrumentType::Gong, 432.0f, 48000.0, 1.0f, 0.0f, false, 512, 3.0 },
    { "TempleBell", InstrumentType::TempleBell, 432.0f, 48000.0, 1.0f, 0.0f, false, 512, 3.0 },
    { "TuningFork", InstrumentType::TuningFork, 432.0f, 48000.0, 1.0f, 0.0f, false, 512, 3.0 },
    { "DronePad", InstrumentType::DronePad, 432.0f, 48000.0, 1.0f, 0.0f, false, 512, 3.0 },
    { "Didgeridoo", InstrumentType::Didgeridoo, 432.0f, 48000.0, 1.0f, 0.0f, false, 512, 3.0 },
    { "GongHeldForever", InstrumentType::Gong, 220.0f, 44100.0, 0.8f, 0.0f, true, 37, 3.0 },
    { "BowlSustainedThenDecaying", InstrumentType::TibetanBowl, 300.0f, 44100.0, 0.7f, 0.5f, false, 100, 2.0 },
    { "BellSampleBySample", InstrumentType::TempleBell, 528.0f, 96000.0, 1.0f, 0.0f, false, 0, 1.0 },
    { "GongAboveTheSampleRate", InstrumentType::Gong, 12000.0f, 22050.0, 1.0f, 0.0f, false, 256, 1.0 },
    { "DidgeridooBelowZeroHz", InstrumentType::Didgeridoo, 0.0f, 44100.0, 1.0f, 0.0f, true, 512, 2.0 },
    { "QuietBellEnds", InstrumentType::TempleBell, 432.0f, 48000.0, 1.3e-4f, 0.0f, false, 333, 3.0 },
};
} // namespace

TEST (ResonatorVoice, FollowsTheStraightforwardVoiceSampleForSample)
{
    // Within 1e-5 of the reference on every sample after the noise burst (within the burst's peak before it), the
    // same levels to the bit, and the same last sample.
    constexpr double tolerance = 1.0e-5;

    for (const auto& c : referenceCases)
    {
        SCOPED_TRACE (c.name);
        const auto& instrument = instrumentRow (c.type);

        ResonatorVoice voice;
        voice.setSampleRate (c.sampleRate);
        voice.setSustainTime (c.sustainSeconds);
        voice.setInfiniteSustain (c.holdsForever);
        voice.strike (c.type, c.rootHz, c.velocity);
        ReferenceVoice reference (instrument, voice.getModel(), c.sampleRate, c.rootHz, c.velocity);

        const auto numSamples = (long) (c.seconds * c.sampleRate);
        const auto burstSeconds = (double) instrument.tone.transientMs / 1000.0;
        const auto burstPeak = instrument.tone.noiseLevel * c.velocity;
        std::vector<float> block ((size_t) std::max (c.blockSize, 1));
        double worstAfterBurst = 0.0;
        long lastSounding = -1, referenceEnd = -1;

        for (long start = 0; start < numSamples; start += (long) block.size())
        {
            const auto count = (int) std::min ((long) block.size(), numSamples - start);
            std::fill (block.begin(), block.end(), 0.0f);

            if (c.blockSize == 0)
                block[0] = voice.process();
            else
                voice.render (block.data(), count);

            for (int i = 0; i < count; ++i)
            {
                const auto sampleIndex = start + i;
                const auto expectedSample = reference.process (c.sustainSeconds, c.holdsForever);
                const auto difference = std::abs ((double) block[(size_t) i] - expectedSample);

                if ((double) (sampleIndex + 1) / c.sampleRate > burstSeconds)
                    worstAfterBurst = std::max (worstAfterBurst, difference);
                else
                    ASSERT_LE (difference, burstPeak + tolerance) << "sample " << sampleIndex;

                if (referenceEnd < 0 && ! reference.isActive())
                    referenceEnd = sampleIndex;

                if (block[(size_t) i] != 0.0f)
                    lastSounding = sampleIndex;
            }
        }

        EXPECT_LT (worstAfterBurst, tolerance);
        EXPECT_EQ (voice.isActive(), reference.isActive());

        // In its last sample an ending voice still sounds its sub-octave; after it, nothing.
        if (referenceEnd >= 0)
        {
            EXPECT_EQ (lastSounding, referenceEnd);
        }

        for (int i = 0; i < instrument.numPartials; ++i)
            EXPECT_EQ (voice.getModel().partials[(size_t) i].level, reference.levelOf (i)) << "partial " << i + 1;
    }
}
