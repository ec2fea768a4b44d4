#include "engine/NatureGenerator.h"

#include "ReferenceNatureGenerator.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include "../common/TestSignals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace velora::testing;

namespace
{
constexpr double testRate = 48000.0;
constexpr juce::int64 testSeed = 20240611;

// Sound numbers, as in the nature-sound choice list.
constexpr int none = 0;
constexpr int lightRain = 1;
constexpr int heavyRain = 2;
constexpr int thunderstorm = 3;
constexpr int calmWaves = 6;
constexpr int roughSurf = 7;
constexpr int underwater = 8;
constexpr int campfire = 11;
constexpr int bonfire = 13;
constexpr int emberGlow = 14;
constexpr int birds = 16;
constexpr int stream = 17;
constexpr int crickets = 18;
constexpr int owls = 19;
constexpr int gentleBreeze = 21;
constexpr int strongWind = 22;
constexpr int mountainWind = 23;
constexpr int caveWind = 25;
constexpr int numSounds = 25;

const char* soundName (int type)
{
    return velora::Choices::natureSounds[(size_t) type];
}

NatureGenerator makeGenerator (int type, double sampleRate = testRate, juce::int64 seed = testSeed)
{
    NatureGenerator generator;
    generator.setSeed (seed);
    generator.prepare (sampleRate);
    generator.setType (type);
    generator.setGain (1.0f);
    return generator;
}

void renderSeconds (NatureGenerator& generator, int type, double seconds)
{
    generator.setType (type);
    renderStereo (generator, (int) (seconds * generator.getSampleRate()));
}

// Every slot of the shared pool by name, read as a double (floats and ints convert exactly).
struct SlotReader
{
    const char* name;
    std::function<double (const NatureGenerator::Slots&)> read;
};

const std::vector<SlotReader>& allSlots()
{
    static const std::vector<SlotReader> slots = [] {
        std::vector<SlotReader> list;
        const auto add = [&list] (const char* name, auto reader) { list.push_back ({ name, reader }); };
        add ("lpL0", [] (const NatureGenerator::Slots& s) { return (double) s.lowpassL[0]; });
        add ("lpL1", [] (const NatureGenerator::Slots& s) { return (double) s.lowpassL[1]; });
        add ("lpL2", [] (const NatureGenerator::Slots& s) { return (double) s.lowpassL[2]; });
        add ("lpR0", [] (const NatureGenerator::Slots& s) { return (double) s.lowpassR[0]; });
        add ("lpR1", [] (const NatureGenerator::Slots& s) { return (double) s.lowpassR[1]; });
        add ("hpL0", [] (const NatureGenerator::Slots& s) { return (double) s.highpassL[0]; });
        add ("hpL1", [] (const NatureGenerator::Slots& s) { return (double) s.highpassL[1]; });
        add ("hpR0", [] (const NatureGenerator::Slots& s) { return (double) s.highpassR[0]; });
        add ("hpR1", [] (const NatureGenerator::Slots& s) { return (double) s.highpassR[1]; });
        add ("lfo0", [] (const NatureGenerator::Slots& s) { return s.lfoPhase[0]; });
        add ("lfo1", [] (const NatureGenerator::Slots& s) { return s.lfoPhase[1]; });
        add ("lfo2", [] (const NatureGenerator::Slots& s) { return s.lfoPhase[2]; });
        add ("lfo3", [] (const NatureGenerator::Slots& s) { return s.lfoPhase[3]; });
        add ("lfo4", [] (const NatureGenerator::Slots& s) { return s.lfoPhase[4]; });
        add ("lfo5", [] (const NatureGenerator::Slots& s) { return s.lfoPhase[5]; });
        add ("lfo6", [] (const NatureGenerator::Slots& s) { return s.lfoPhase[6]; });
        add ("lfo7", [] (const NatureGenerator::Slots& s) { return s.lfoPhase[7]; });
        add ("cd0", [] (const NatureGenerator::Slots& s) { return (double) s.eventCountdown[0]; });
        add ("cd1", [] (const NatureGenerator::Slots& s) { return (double) s.eventCountdown[1]; });
        add ("env0", [] (const NatureGenerator::Slots& s) { return (double) s.eventEnvelope[0]; });
        add ("env1", [] (const NatureGenerator::Slots& s) { return (double) s.eventEnvelope[1]; });
        return list;
    }();
    return slots;
}

bool listContains (const std::string& spaceSeparated, const std::string& name)
{
    std::istringstream words (spaceSeparated);
    std::string word;
    while (words >> word)
        if (word == name)
            return true;
    return false;
}

// Leaves every slot of the pool away from its start value: each of these sounds uses slots the others leave alone.
void dirtyAllSlots (NatureGenerator& generator)
{
    for (const auto type : { thunderstorm, underwater, stream, birds, owls, campfire, caveWind })
        renderSeconds (generator, type, 0.25);
}

double firstDifferenceRatio (const std::vector<float>& signal)
{
    // Energy of x[n] - x[n-1] over the energy of x: 2 for white noise, about 2 x (2 pi fc / rate) for noise through a
    // one-pole low-pass at fc. A bright sound scores high, a dark one low.
    double energy = 0.0, differenceEnergy = 0.0;
    for (size_t i = 1; i < signal.size(); ++i)
    {
        energy += (double) signal[i] * signal[i];
        const auto difference = (double) signal[i] - signal[i - 1];
        differenceEnergy += difference * difference;
    }
    return differenceEnergy / energy;
}

} // namespace

//==============================================================================
TEST (NatureGenerator, EachSoundMovesOnlyTheSlotsOfItsRole)
{
    // Which slots of the shared pool each sound advances; all others must keep their values bit for bit. "Maybe" slots
    // depend on what the earlier sounds left (an owl hoot is taken up only if the envelope it inherits is positive).
    struct SlotCase
    {
        int type;
        const char* moves;
        const char* maybe;
    };
    constexpr auto rainBase = "lpL0 lpR0 hpL0 hpR0 lfo0";
    constexpr auto oceanBase = "lpL0 lpR0 hpL0 hpR0 lfo0 lfo1";
    constexpr auto fireAll = "lpL0 lpR0 hpL0 hpR0 lpL1 lpR1 lfo0 cd0 cd1 env0 env1";
    constexpr auto windWithWhistle = "lpL0 lpR0 lfo0 lfo1 lfo2 hpL0 hpR0";
    const std::vector<SlotCase> cases {
        { 1, rainBase, "" },
        { 2, "lpL0 lpR0 hpL0 hpR0 lfo0 lpL1", "" },
        { 3, "lpL0 lpR0 hpL0 hpR0 lfo0 lpL1 lpL2 cd0 env0", "" },
        { 4, "lpL0 lpR0 hpL0 hpR0 lfo0 lpL1", "" },
        { 5, "lpL0 lpR0 hpL0 hpR0 lfo0 lpL1", "" },
        { 6, oceanBase, "" },
        { 7, oceanBase, "" },
        { 8, "lpL0 lpR0 hpL0 hpR0 lfo0 lfo1 lpL1 lpR1", "" },
        { 9, oceanBase, "" },
        { 10, oceanBase, "" },
        { 11, fireAll, "" },
        { 12, fireAll, "" },
        { 13, fireAll, "" },
        { 14, fireAll, "" },
        { 15, fireAll, "" },
        { 16, "lpL0 lpR0 hpL0 hpR0 lfo0 lfo1 lfo2 lfo3 lfo4 lfo5 lfo6 lfo7", "" },
        { 17, "lpL0 lpR0 hpL0 hpR0 lfo0 lfo1 lfo2 lpL1 lpR1 hpL1 hpR1", "" },
        { 18, "lpL0 lpR0 hpL0 hpR0 lfo0 lfo1 lfo2 lfo3 lfo4 lfo5 lfo6", "" },
        { 19, "lpL0 lpR0 hpL0 hpR0 lfo0 lfo1 lfo5 lfo6 cd0", "lfo2 env0 env1" },
        { 20, "lpL0 lpR0 hpL0 hpR0 lfo0 lfo1", "" },
        { 21, "lpL0 lpR0 lfo0 lfo1", "" },
        { 22, windWithWhistle, "" },
        { 23, windWithWhistle, "" },
        { 24, windWithWhistle, "" },
        { 25, "lpL0 lpR0 lfo0 lfo1 lfo2 hpL0 hpR0 lfo3 lfo4", "" },
    };
    ASSERT_EQ ((int) cases.size(), numSounds);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (soundName (c.type));
        auto generator = makeGenerator (none);
        dirtyAllSlots (generator);
        const auto before = generator.getSlots();

        // A second plus a few samples, so that no tone returns to the phase it started from.
        generator.setType (c.type);
        renderStereo (generator, (int) testRate + 7);
        const auto after = generator.getSlots();

        for (const auto& slot : allSlots())
        {
            SCOPED_TRACE (slot.name);
            if (listContains (c.maybe, slot.name))
                continue;
            if (listContains (c.moves, slot.name))
            {
                EXPECT_NE (slot.read (before), slot.read (after));
            }
            else
            {
                EXPECT_EQ (slot.read (before), slot.read (after));
            }
        }
    }
}

TEST (NatureGenerator, EventsStartAtOnceThenRecurEveryDrawnInterval)
{
    // Intervals in seconds, from the sounds' tables: thunder 3 to 11 s, crackles 10 ms plus up to 20 ms divided by
    // the crackle rate (0.15 for "Campfire", 0.03 for "Ember Glow"), pops 0.5 to 2.5 s, hoots 3 to 9 s.
    struct EventCase
    {
        int type;
        size_t countdown;
        double minSeconds, maxSeconds;
        double renderSeconds;
    };
    constexpr EventCase cases[] {
        { thunderstorm, 0, 3.0, 11.0, 40.0 },
        { campfire, 0, 0.01, 0.01 + 0.02 / 0.15, 3.0 },
        { emberGlow, 0, 0.01, 0.01 + 0.02 / 0.03, 6.0 },
        { campfire, 1, 0.5, 2.5, 12.0 },
        { owls, 0, 3.0, 9.0, 35.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (soundName (c.type)) + ", countdown " + std::to_string (c.countdown));
        auto generator = makeGenerator (c.type);
        const auto totalSamples = (int) (c.renderSeconds * testRate);

        // An event is seen as the countdown jumping up to its new interval.
        std::vector<int> eventSamples, intervals;
        float left = 0.0f, right = 0.0f;
        for (int i = 0; i < totalSamples; ++i)
        {
            const auto countdownBefore = generator.getSlots().eventCountdown[c.countdown];
            generator.process (&left, &right, 1);
            const auto countdownAfter = generator.getSlots().eventCountdown[c.countdown];
            if (countdownAfter > countdownBefore)
            {
                eventSamples.push_back (i);
                intervals.push_back (countdownAfter);
            }
        }

        ASSERT_GE (eventSamples.size(), 3u);
        EXPECT_EQ (eventSamples.front(), 0); // a fresh countdown of 0 fires on the very first sample

        for (size_t k = 0; k < intervals.size(); ++k)
        {
            EXPECT_GE (intervals[k], (int) (c.minSeconds * testRate) - 1);
            EXPECT_LE (intervals[k], (int) (c.maxSeconds * testRate) + 1);
            if (k + 1 < eventSamples.size())
            {
                EXPECT_EQ (eventSamples[k + 1] - eventSamples[k], intervals[k]);
            }
        }
    }
}

TEST (NatureGenerator, NewSoundWaitsOutTheCountdownAndAmplitudeItInherits)
{
    // "Campfire" chosen during a thunder takes the thunder's countdown and amplitude slots as they stand.
    auto generator = makeGenerator (thunderstorm);
    renderStereo (generator, (int) testRate);
    const auto countdownLeft = generator.getSlots().eventCountdown[0];
    const auto thunderAmplitude = generator.getSlots().eventEnvelope[0];
    ASSERT_GT (countdownLeft, 2);
    ASSERT_GT (thunderAmplitude, 0.0f);

    generator.setType (campfire);
    float left = 0.0f, right = 0.0f;
    generator.process (&left, &right, 1);
    const auto crackleDecayPerSample = 1.0f - 3.0f / (float) testRate;
    EXPECT_FLOAT_EQ (generator.getSlots().eventEnvelope[0], thunderAmplitude * crackleDecayPerSample);

    int firstCrackle = -1;
    for (int i = 1; i < countdownLeft + 10 && firstCrackle < 0; ++i)
    {
        const auto before = generator.getSlots().eventCountdown[0];
        generator.process (&left, &right, 1);
        if (generator.getSlots().eventCountdown[0] > before)
            firstCrackle = i;
    }
    // The countdown drops by one per sample and fires once it stands at 1.
    EXPECT_EQ (firstCrackle, countdownLeft - 1);
}

TEST (NatureGenerator, OwlHootSoundsAtOnceAndItsAnswerOnlyInItsLastFifth)
{
    // Find a seed whose first hoot brings a second one (half of them do).
    juce::int64 seed = 1;
    for (;; ++seed)
    {
        auto probe = makeGenerator (owls, testRate, seed);
        float l = 0.0f, r = 0.0f;
        probe.process (&l, &r, 1);
        if (probe.getSlots().eventEnvelope[1] == 1.0f)
            break;
    }

    auto generator = makeGenerator (owls, testRate, seed);
    float left = 0.0f, right = 0.0f;
    generator.process (&left, &right, 1);
    EXPECT_FLOAT_EQ (generator.getSlots().eventEnvelope[0], 1.0f - 1.5f / (float) testRate); // lowered at once
    EXPECT_DOUBLE_EQ (generator.getSlots().lfoPhase[2], 280.0 / testRate); // the hoot's tone ran on its first sample

    int answerStart = -1, answerEnd = -1;
    for (int i = 1; i < (int) testRate; ++i)
    {
        const auto before = generator.getSlots();
        generator.process (&left, &right, 1);
        const auto& after = generator.getSlots();
        if (after.eventEnvelope[1] != before.eventEnvelope[1])
        {
            if (answerStart < 0)
                answerStart = i;
            answerEnd = i;
            EXPECT_LT (after.eventEnvelope[0], 0.3f);
        }
        if (before.eventEnvelope[0] <= 0.0f)
        {
            EXPECT_EQ (after.lfoPhase[2], before.lfoPhase[2]); // the owl's tone rests between hoots
        }
    }

    // The hoot falls at 1.5 per second: it passes 0.3 after 0.4667 s and ends after 0.6667 s (within the rounding
    // that 32000 single-precision steps gather).
    EXPECT_NEAR (answerStart / testRate, 0.7 / 1.5, 0.005);
    EXPECT_NEAR (answerEnd / testRate, 1.0 / 1.5, 0.005);
}

TEST (NatureGenerator, NoSoundOrNoSamplesChangesNothing)
{
    struct IdleCase
    {
        int type;
        int numSamples;
    };
    constexpr IdleCase cases[] { { none, 512 }, { 26, 512 }, { -1, 512 }, { 1000, 512 }, { thunderstorm, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + std::to_string (c.type) + ", " + std::to_string (c.numSamples) + " samples");
        auto generator = makeGenerator (none);
        dirtyAllSlots (generator);
        const auto before = generator.getSlots();

        generator.setType (c.type);
        std::vector<float> left (512, 0.25f), right (512, -0.5f);
        generator.process (left.data(), right.data(), c.numSamples);

        EXPECT_EQ (left, std::vector<float> (512, 0.25f));
        EXPECT_EQ (right, std::vector<float> (512, -0.5f));
        for (const auto& slot : allSlots())
            EXPECT_EQ (slot.read (before), slot.read (generator.getSlots())) << slot.name;
    }
}

TEST (NatureGenerator, ZeroGainAddsNothingButTheSoundRunsOn)
{
    auto generator = makeGenerator (campfire);
    generator.setGain (0.0f);
    std::vector<float> left (4800, 0.125f), right (4800, 0.125f);
    generator.process (left.data(), right.data(), 4800);

    EXPECT_EQ (left, std::vector<float> (4800, 0.125f));
    EXPECT_EQ (right, std::vector<float> (4800, 0.125f));
    EXPECT_NE (generator.getSlots().lowpassL[0], 0.0f);
    EXPECT_NEAR (generator.getSlots().lfoPhase[0], 4800 * (0.12 + 0.5 * 0.05) / testRate, 1e-9); // the flicker LFO
}

TEST (NatureGenerator, OutputIsAddedAndScaledByTheGain)
{
    auto reference = makeGenerator (heavyRain);
    const auto unity = renderStereo (reference, 2048);

    auto scaled = makeGenerator (heavyRain);
    scaled.setGain (0.5f);
    std::vector<float> left (2048, 1.0f), right (2048, -1.0f);
    scaled.process (left.data(), right.data(), 2048);

    for (size_t i = 0; i < left.size(); ++i)
    {
        EXPECT_FLOAT_EQ (left[i], 1.0f + 0.5f * unity.left[i]);
        EXPECT_FLOAT_EQ (right[i], -1.0f + 0.5f * unity.right[i]);
    }
}

TEST (NatureGenerator, PrepareClearsTheFiltersAndKeepsEverythingElse)
{
    auto generator = makeGenerator (none);
    dirtyAllSlots (generator);
    generator.setType (birds);
    generator.setGain (0.3f);
    const auto before = generator.getSlots();

    for (int preparation = 0; preparation < 2; ++preparation)
    {
        generator.prepare (96000.0);
        const auto& after = generator.getSlots();
        for (const auto& slot : allSlots())
        {
            const auto isFilter = (slot.name[0] == 'l' && slot.name[1] == 'p') || slot.name[0] == 'h';
            if (isFilter)
            {
                EXPECT_EQ (slot.read (after), 0.0) << slot.name;
            }
            else
            {
                EXPECT_EQ (slot.read (after), slot.read (before)) << slot.name;
            }
        }
    }
    EXPECT_EQ (generator.getSampleRate(), 96000.0);
    EXPECT_EQ (generator.getType(), birds);
    EXPECT_EQ (generator.getGain(), 0.3f);
}

TEST (NatureGenerator, PhaseLandingOnOneWrapsOnlyOnTheNextStep)
{
    // At 48 kHz the second bird's 3000 Hz tone steps exactly 1/16 of a cycle: after 16 samples it stands on 1.0.
    auto generator = makeGenerator (birds);
    renderStereo (generator, 16);
    EXPECT_EQ (generator.getSlots().lfoPhase[3], 1.0);
    renderStereo (generator, 1);
    EXPECT_EQ (generator.getSlots().lfoPhase[3], 0.0625);
}

TEST (NatureGenerator, SameSeedRepeatsTheSameSound)
{
    auto first = makeGenerator (thunderstorm);
    auto second = makeGenerator (thunderstorm);
    const auto a = renderStereo (first, 9000);
    const auto b = renderStereo (second, 9000, 7);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

TEST (NatureGenerator, EverySoundIsFiniteBoundedAudibleAndShapedLikeItsFamily)
{
    // Bright sounds are made of hiss (rain: band-passed noise) or crackle and pops (fire: high-passed and raw noise);
    // dark ones of low-passed noise below a few hundred hertz (under water, the cave). White noise scores 2 on the
    // first-difference ratio, noise through a 1 kHz one-pole about 0.25, through 200 Hz about 0.05.
    const auto isBright = [] (int type) { return type <= 5 || (type >= 11 && type <= 15); };
    const auto isDark = [] (int type) { return type == underwater || type == caveWind; };

    for (const auto sampleRate : { 22050.0, 48000.0, 192000.0 })
    {
        for (int type = 1; type <= numSounds; ++type)
        {
            SCOPED_TRACE (std::string (soundName (type)) + " at " + std::to_string ((int) sampleRate));
            auto generator = makeGenerator (type, sampleRate);
            const auto out = renderStereo (generator, (int) (sampleRate * (sampleRate == testRate ? 8.0 : 3.0)));

            for (const auto* side : { &out.left, &out.right })
            {
                const auto badSample = std::find_if (side->begin(), side->end(), [] (float s) {
                    return ! std::isfinite (s) || std::fpclassify (s) == FP_SUBNORMAL || std::abs (s) >= 1.0f;
                });
                EXPECT_TRUE (badSample == side->end()) << "sample " << *badSample;

                // Quieter than full scale by a wide margin, yet clearly audible at unity gain.
                const auto level = rms (*side);
                EXPECT_GT (level, 0.001);
                EXPECT_LT (level, 0.3);
            }

            if (sampleRate == testRate && isBright (type))
            {
                EXPECT_GT (firstDifferenceRatio (out.left), 0.5);
            }
            if (sampleRate == testRate && isDark (type))
            {
                EXPECT_LT (firstDifferenceRatio (out.left), 0.15);
            }
        }
    }
}

TEST (NatureGenerator, LevelsFollowTheVariantTables)
{
    // Pairs of one family where the tables make the first clearly louder: higher level, depth or intensity.
    struct LouderCase
    {
        int louder, quieter;
    };
    constexpr LouderCase cases[] {
        { heavyRain, lightRain }, { thunderstorm, lightRain },  { roughSurf, calmWaves },   { calmWaves, underwater },
        { bonfire, emberGlow },   { strongWind, gentleBreeze }, { mountainWind, caveWind },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (soundName (c.louder)) + " over " + soundName (c.quieter));
        auto louder = makeGenerator (c.louder);
        auto quieter = makeGenerator (c.quieter);
        EXPECT_GT (rms (renderStereo (louder, (int) testRate * 10).left),
                   1.5 * rms (renderStereo (quieter, (int) testRate * 10).left));
    }
}

namespace
{
// A stretch of one sound, and a render of stretches in a row by the generator and by the plain reference generator
// (same seed, so the same draws), compared on every sample and, at the end of each stretch, on every slot.
struct Stretch
{
    int type;
    double seconds;
};

constexpr float comparisonGain = 0.7f;

// Some forest sounds take a polynomial sine, within 3e-7 of the library's; every other step is the same arithmetic.
constexpr double sampleTolerance = 1.0e-5;
constexpr double slotTolerance = 1.0e-6;

// Block lengths in turn: single samples, lengths around the 64-sample runs of the forest sounds, and long blocks.
constexpr int blockLengths[] { 1, 37, 64, 65, 500, 3000, 63, 129 };
constexpr int longestBlock = 3000;

// Reports at most one sample mismatch and one slot mismatch per stretch; returns how many events the reference
// started on each countdown.
std::array<int, 2> expectGeneratorFollowsReference (double sampleRate, std::initializer_list<Stretch> stretches)
{
    auto generator = makeGenerator (none, sampleRate);
    generator.setGain (comparisonGain);
    referenceNature::Generator reference (sampleRate, testSeed);

    std::vector<float> left ((size_t) longestBlock), right ((size_t) longestBlock);
    size_t block = 0;
    std::string story;

    for (const auto& stretch : stretches)
    {
        story += (story.empty() ? "\"" : "\" then \"") + std::string (soundName (stretch.type));
        const auto label = story + "\" at " + std::to_string ((int) sampleRate) + " Hz";
        generator.setType (stretch.type);

        const auto numSamples = (int) (stretch.seconds * sampleRate);
        std::ostringstream firstDifference;
        auto isDifferent = false;
        auto worst = 0.0;
        auto worstSample = -1;

        for (int start = 0; start < numSamples; ++block)
        {
            const auto count = std::min (blockLengths[block % std::size (blockLengths)], numSamples - start);
            std::fill_n (left.begin(), count, 0.0f);
            std::fill_n (right.begin(), count, 0.0f);
            generator.process (left.data(), right.data(), count);

            for (size_t i = 0; i < (size_t) count; ++i)
            {
                auto expectedL = 0.0f, expectedR = 0.0f;
                reference.addSample (stretch.type, comparisonGain, expectedL, expectedR);
                const auto difference =
                    std::max (std::abs ((double) left[i] - expectedL), std::abs ((double) right[i] - expectedR));

                if (difference > sampleTolerance && ! isDifferent)
                {
                    isDifferent = true;
                    firstDifference << "first differing sample " << start + (int) i << " (left " << left[i]
                                    << ", right " << right[i] << "; reference " << expectedL << ", " << expectedR
                                    << ")";
                }

                if (difference > worst)
                {
                    worst = difference;
                    worstSample = start + (int) i;
                }
            }

            start += count;
        }

        if (isDifferent)
            ADD_FAILURE() << label << ": " << firstDifference.str() << ", worst difference " << worst << " at sample "
                          << worstSample << " of " << numSamples;

        std::ostringstream slotDifferences;
        for (const auto& slot : allSlots())
        {
            const auto actual = slot.read (generator.getSlots());
            const auto expected = slot.read (reference.getSlots());
            if (std::abs (actual - expected) > slotTolerance)
                slotDifferences << " " << slot.name << " " << actual << " (reference " << expected << ")";
        }

        if (! slotDifferences.str().empty())
            ADD_FAILURE() << label << ": slots end elsewhere than the reference's:" << slotDifferences.str();
    }

    return reference.getEventsStarted();
}
} // namespace

TEST (NatureGenerator, EverySoundFollowsThePlainReferenceSampleForSample)
{
    // Two seconds open every bird's gate and move the slow LFOs well away from their start. Events start on the first
    // sample; a second thunder comes within 11 s, a second hoot within 9 s and a second pop within 2.5 s.
    const auto secondsFor = [] (int type) {
        if (type == thunderstorm)
            return 11.5;
        if (type == owls)
            return 9.5;
        if (type >= campfire && type < birds)
            return 3.0;
        return 2.0;
    };

    for (const auto sampleRate : { 44100.0, 48000.0 })
    {
        for (int type = 1; type <= numSounds; ++type)
        {
            ASSERT_STREQ (referenceNature::nameOf (type), soundName (type)); // the reference's rows in choice order

            const auto eventsStarted = expectGeneratorFollowsReference (sampleRate, { { type, secondsFor (type) } });

            // An event sound rendered past its second event, so that the drawn interval is compared as well.
            for (const auto count : eventsStarted)
                EXPECT_NE (count, 1) << soundName (type) << ": render longer, to reach a second event";
        }
    }
}

TEST (NatureGenerator, NextSoundTakesUpTheSharedSlotsAsTheReferenceDoes)
{
    // Each pair hands slots over in another role: the thunder's countdown and amplitude become the crackles' (the
    // first crackle waits out up to 11 s); crackle and pop amplitudes become a hoot under way and its answer; the
    // birds' tone and gate phases become the crickets' tones, pulses and swell; the underwater rumble becomes the
    // stream's high cut.
    struct Sequence
    {
        Stretch first, then;
    };
    constexpr Sequence sequences[] {
        { { thunderstorm, 1.0 }, { campfire, 11.0 } },
        { { campfire, 0.3 }, { owls, 1.0 } },
        { { birds, 1.0 }, { crickets, 1.0 } },
        { { underwater, 0.5 }, { stream, 0.5 } },
    };

    for (const auto& sequence : sequences)
        expectGeneratorFollowsReference (testRate, { sequence.first, sequence.then });
}
