/*
 * Produces one stereo sample at a time for each of twenty-five nature sounds, five families of
 * five, by plain per-sample arithmetic. Each family reads a row of constants from a table. Its
 * filters, sine oscillators and event countdowns all keep their state in a NatureGenerator::Slots
 * value. The noise comes from a seeded juce::Random, so results are exact only when the random
 * draws happen in the same order. Callers build a Generator with a rate and seed, call addSample
 * once per sample, and can read the slots and the event counts afterwards.
 */
#pragma once

#include "engine/NatureGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

// All twenty-five nature sounds, one sample at a time, written out on their own as the plainest possible generator:
// each sound reads its family's row by name, every filter works out its coefficient on every sample, every oscillator
// takes the library's single-precision sine, and the noise comes from a juce::Random of its own, seeded as the
// generator is, drawn in the same order. Slow, but every step can be read against the sound it makes.
// Its state is kept in the generator's slot layout, so that the two pools can be compared slot by slot.
namespace referenceNature
{
//==============================================================================
// Rain: band-passed hiss with random drops, a slow swell, a low rumble and, in the storm, thunder.
struct RainRow
{
    const char* name;
    // dropChance is the chance per sample per channel of a drop, hiss is the level of the
    // band-passed noise between the two cut-offs, and rumble is the level of the 150 Hz noise,
    // where zero skips it.
    float dropChance, level, rumble, hissLowCutHz, hissHighCutHz, hiss;
};

inline constexpr std::array<RainRow, 5> rainRows { {
    { "Light Rain", 0.0002f, 0.25f, 0.0f, 2000.0f, 6000.0f, 0.3f },
    { "Heavy Rain", 0.002f, 0.5f, 0.15f, 800.0f, 10000.0f, 0.8f },
    { "Thunderstorm", 0.003f, 0.6f, 0.4f, 400.0f, 12000.0f, 0.9f },
    { "Rain on Roof", 0.001f, 0.35f, 0.05f, 1500.0f, 4000.0f, 0.5f },
    { "Rain in Forest", 0.0005f, 0.3f, 0.1f, 1200.0f, 5000.0f, 0.4f },
} };

// Ocean: low-passed noise under the waves and a ripple, high-passed foam.
struct OceanRow
{
    const char* name;
    // waveDepth scales how far the swell rises above its floor of 0.3, and waveRateHz is the rate
    // of that swell.
    float waveDepth, bodyCutHz, foam, waveRateHz;
};

inline constexpr std::array<OceanRow, 5> oceanRows { {
    { "Calm Waves", 0.6f, 600.0f, 0.1f, 0.08f },
    { "Rough Surf", 0.9f, 1200.0f, 0.35f, 0.18f },
    { "Underwater", 0.3f, 200.0f, 0.02f, 0.04f },
    { "Seaside", 0.7f, 800.0f, 0.2f, 0.12f },
    { "Tropical Shore", 0.65f, 700.0f, 0.15f, 0.1f },
} };

// Fire: a flickering low body, crackles, pops and a rumble.
struct FireRow
{
    const char* name;
    // pop scales both the crackle and pop envelopes, and crackleRate divides the crackle interval,
    // so larger values mean more frequent crackles.
    float intensity, bodyCutHz, body, pop, crackleRate;
};

inline constexpr std::array<FireRow, 5> fireRows { {
    { "Campfire", 0.5f, 250.0f, 0.3f, 0.4f, 0.15f },
    { "Fireplace", 0.7f, 200.0f, 0.2f, 0.3f, 0.1f },
    { "Bonfire", 0.4f, 350.0f, 0.5f, 0.6f, 0.25f },
    { "Ember Glow", 0.8f, 120.0f, 0.15f, 0.15f, 0.03f },
    { "Torch", 0.3f, 300.0f, 0.35f, 0.5f, 0.2f },
} };

// Forest: ambience and leaves, plus one extra sound.
enum class Extra
{
    birds,
    stream,
    crickets,
    owlsAndInsects,
    none
};

struct ForestRow
{
    const char* name;
    float ambience, bodyCutHz;
    // Selects which extra voice is added on top of the ambience and leaves.
    Extra extra;
};

inline constexpr std::array<ForestRow, 5> forestRows { {
    { "Forest Day - Birds", 0.15f, 600.0f, Extra::birds },
    { "Forest Day - Stream", 0.1f, 500.0f, Extra::stream },
    { "Forest Night - Crickets", 0.08f, 400.0f, Extra::crickets },
    { "Forest Night - Owls", 0.06f, 350.0f, Extra::owlsAndInsects },
    { "Forest - Wind Rustle", 0.2f, 800.0f, Extra::none },
} };

struct BirdVoice
{
    // tonePhase and gatePhase are indices into the slots' lfoPhase array; harmonic multiplies the
    // tone phase for the phase modulation.
    double toneHz;
    size_t tonePhase;
    double harmonic, gateHz;
    size_t gatePhase;
    float panLeft, panRight;
};

inline constexpr std::array<BirdVoice, 3> birdVoices { {
    { 2200.0, 2, 3.0, 0.2, 5, 0.75f, 0.25f },
    { 3000.0, 3, 4.0, 0.35, 6, 0.35f, 0.65f },
    { 3800.0, 4, 5.0, 0.5, 7, 0.6f, 0.4f },
} };

struct CricketVoice
{
    // tonePhase and pulsePhase index the slots' lfoPhase array, like the bird voices.
    double toneHz;
    size_t tonePhase;
    double pulseHz;
    size_t pulsePhase;
    float panLeft, panRight;
};

inline constexpr std::array<CricketVoice, 2> cricketVoices { {
    { 4200.0, 2, 12.0, 3, 0.04f, 0.03f },
    { 3800.0, 5, 14.0, 4, 0.03f, 0.04f },
} };

// Wind: noise through a sweeping low-pass under a slow amplitude LFO, a gusting whistle, and a tone in the cave.
struct WindRow
{
    const char* name;
    // The low-pass cut-off sweeps between baseCutHz and baseCutHz plus sweepHz; whistle zero skips
    // the whistle and its draws entirely.
    float level, whistle, gust, lfoRateHz, sweepHz, baseCutHz;
};

inline constexpr std::array<WindRow, 5> windRows { {
    { "Gentle Breeze", 0.3f, 0.0f, 0.0f, 0.04f, 200.0f, 300.0f },
    { "Strong Wind", 0.7f, 0.4f, 0.3f, 0.08f, 400.0f, 500.0f },
    { "Mountain Wind", 0.8f, 0.5f, 0.2f, 0.06f, 500.0f, 600.0f },
    { "Desert Wind", 0.5f, 0.3f, 0.15f, 0.05f, 350.0f, 400.0f },
    { "Cave Wind", 0.4f, 0.15f, 0.05f, 0.02f, 100.0f, 200.0f },
} };

/** The name of sound 1-25 (families of five in the order rain, ocean, fire, forest, wind), from the rows above. */
inline const char* nameOf (int type)
{
    // (type - 1) / 5 picks the family and the remainder the row: type 13 gives family 2 and row 2,
    // Bonfire. Every type past 25 falls to the wind rows.
    const auto variant = (size_t) (type - 1) % 5;
    switch ((type - 1) / 5)
    {
        case 0:
            return rainRows[variant].name;
        case 1:
            return oceanRows[variant].name;
        case 2:
            return fireRows[variant].name;
        case 3:
            return forestRows[variant].name;
        default:
            return windRows[variant].name;
    }
}

//==============================================================================
class Generator
{
public:
    Generator (double rate, juce::int64 seed)
        : sampleRate (rate)
    {
        random.setSeed (seed);
    }

    /** Adds one sample of sound 1-25, times gain, to left and right. */
    void addSample (int type, float gain, float& left, float& right)
    {
        // A type outside 1 to 25 matches no branch and adds silence.
        float l = 0.0f, r = 0.0f;
        const auto variant = (size_t) (type - 1) % 5;

        if (type >= 1 && type <= 5)
            rain (rainRows[variant], l, r);
        else if (type >= 6 && type <= 10)
            ocean (oceanRows[variant], l, r);
        else if (type >= 11 && type <= 15)
            fire (fireRows[variant], l, r);
        else if (type >= 16 && type <= 20)
            forest (forestRows[variant], l, r);
        else if (type >= 21 && type <= 25)
            wind (windRows[variant], l, r);

        left += l * gain;
        right += r * gain;
    }

    const NatureGenerator::Slots& getSlots() const { return s; }

    /** How many events have started on each countdown slot so far. */
    const std::array<int, 2>& getEventsStarted() const { return eventsStarted; }

private:
    static constexpr float twoPiFloat = 6.2831855f;
    static constexpr double twoPi = 6.283185307179586;
    static constexpr float pi = 3.1415927f;

    // Compares text, so the special cases below depend on the row names exactly as written.
    static bool is (const char* name, const char* wanted) { return std::string_view (name) == wanted; }

    void rain (const RainRow& row, float& left, float& right)
    {
        const auto nL = noise();
        const auto nR = noise();
        auto bandL = highpass (s.highpassL[0], lowpass (s.lowpassL[0], nL, row.hissHighCutHz), row.hissLowCutHz);
        auto bandR = highpass (s.highpassR[0], lowpass (s.lowpassR[0], nR, row.hissHighCutHz), row.hissLowCutHz);

        // The condition draws even when no drop follows, so every sample takes one draw per
        // channel here plus one more for each drop.
        if (draw() < row.dropChance)
            bandL += draw() * 0.25f * row.level;
        if (draw() < row.dropChance)
            bandR += draw() * 0.25f * row.level;

        const auto m = 0.7f + 0.3f * lfo (s.lfoPhase[0], 0.06);

        auto rumble = 0.0f;
        if (row.rumble > 0.0f)
        {
            // Only rows with a rumble run this filter and draw this noise, which keeps the draw
            // order tied to the row.
            rumble = row.rumble * lowpass (s.lowpassL[1], noise(), 150.0f);

            if (is (row.name, "Thunderstorm"))
            {
                if (eventStarts (0))
                {
                    // The next thunder comes 3 to 11 seconds later.
                    s.eventCountdown[0] = (int) ((double) draw() * sampleRate * 8.0 + sampleRate * 3.0);
                    s.eventEnvelope[0] = draw() * 0.8f;
                }
                // Decays every sample, whether or not a new strike has just started.
                s.eventEnvelope[0] *= 0.9998f;

                const auto n = noise();
                // The 80 Hz low-passed uniform draw gives the thunder a slowly varying,
                // non-negative shape that scales the noise.
                rumble += lowpass (s.lowpassL[2], draw(), 80.0f) * n * s.eventEnvelope[0];
            }
        }

        left = (bandL * row.hiss * m + rumble) * row.level;
        right = (bandR * row.hiss * m + rumble) * row.level;
    }

    void ocean (const OceanRow& row, float& left, float& right)
    {
        const auto wave = 0.5f + 0.5f * lfo (s.lfoPhase[0], (double) row.waveRateHz);
        // The swell squares a 0-to-1 wave, so it runs from 0.3 up to 0.3 plus 0.7 times waveDepth.
        const auto swell = wave * wave * 0.7f * row.waveDepth + 0.3f;
        const auto ripple = 0.85f + 0.15f * lfo (s.lfoPhase[1], 0.7);

        const auto nL = noise();
        const auto nR = noise();
        auto bodyL = lowpass (s.lowpassL[0], nL, row.bodyCutHz) * swell * ripple;
        // The right channel's cut-off is 5% higher, so the two sides differ.
        auto bodyR = lowpass (s.lowpassR[0], nR, row.bodyCutHz * 1.05f) * swell * ripple;

        auto foamL = highpass (s.highpassL[0], noise(), 3000.0f) * swell * row.foam;
        auto foamR = highpass (s.highpassR[0], noise(), 3000.0f) * swell * row.foam;

        if (is (row.name, "Underwater"))
        {
            // Underwater keeps 30% of the body and adds 80 Hz noise on each side's second low-pass
            // slot.
            bodyL = bodyL * 0.3f + lowpass (s.lowpassL[1], noise(), 80.0f) * 0.4f;
            bodyR = bodyR * 0.3f + lowpass (s.lowpassR[1], noise(), 80.0f) * 0.4f;
            foamL *= 0.05f;
            foamR *= 0.05f;
        }

        left = (bodyL + foamL) * 0.35f;
        right = (bodyR + foamR) * 0.35f;
    }

    void fire (const FireRow& row, float& left, float& right)
    {
        const auto rate = (float) sampleRate;

        const auto nL = noise();
        const auto nR = noise();
        const auto bodyL = lowpass (s.lowpassL[0], nL, row.bodyCutHz);
        const auto bodyR = lowpass (s.lowpassR[0], nR, row.bodyCutHz * 1.1f);

        const auto flicker = 0.6f + 0.4f * lfo (s.lfoPhase[0], 0.12 + (double) row.intensity * 0.05);

        if (eventStarts (0))
        {
            // Worked example: for Campfire at 44100 Hz, crackleRate 0.15 spaces crackles from 441
            // up to about 6321 samples apart.
            s.eventCountdown[0] = (int) (draw() / row.crackleRate * rate * 0.02f + rate * 0.01f);
            s.eventEnvelope[0] = draw() * row.pop;
        }
        // Shrinks the crackle envelope by 3 divided by the rate on every sample.
        s.eventEnvelope[0] *= 1.0f - 3.0f / rate;
        const auto crackleL = s.eventEnvelope[0] * highpass (s.highpassL[0], noise(), 800.0f);
        const auto crackleR = s.eventEnvelope[0] * highpass (s.highpassR[0], noise(), 800.0f);

        if (eventStarts (1))
        {
            // Pops come 0.5 to 2.5 seconds apart and decay faster than crackles, by 10 over the
            // rate per sample.
            s.eventCountdown[1] = (int) (2.0 * (double) draw() * sampleRate + 0.5 * sampleRate);
            s.eventEnvelope[1] = row.pop * draw() * 0.5f;
        }
        s.eventEnvelope[1] *= 1.0f - 10.0f / rate;
        const auto pop = noise() * s.eventEnvelope[1];

        const auto rumbleL = lowpass (s.lowpassL[1], noise(), 60.0f) * row.intensity * 0.2f;
        const auto rumbleR = lowpass (s.lowpassR[1], noise(), 60.0f) * row.intensity * 0.2f;

        left = (bodyL * row.body * flicker + crackleL + pop + rumbleL) * 0.4f;
        // The right side uses less crackle and pop than the left, so events sit off centre.
        right = (bodyR * row.body * flicker + crackleR * 0.8f + pop * 0.7f + rumbleR) * 0.4f;
    }

    void forest (const ForestRow& row, float& left, float& right)
    {
        const auto swell = 0.5f + 0.5f * lfo (s.lfoPhase[0], 0.03);
        const auto nL = noise();
        const auto nR = noise();
        const auto bodyL = lowpass (s.lowpassL[0], nL, row.bodyCutHz);
        const auto bodyR = lowpass (s.lowpassR[0], nR, row.bodyCutHz * 1.05f);

        // The rate goes through float first, so its double value is that of 0.08f; the leaves
        // sound only while the sine is above 0.3.
        const auto rustle = std::max (0.0f, lfo (s.lfoPhase[1], (double) 0.08f) - 0.3f);
        const auto leavesL = highpass (s.highpassL[0], noise(), 2000.0f);
        const auto leavesR = highpass (s.highpassR[0], noise(), 2000.0f);

        auto extraL = 0.0f, extraR = 0.0f;
        switch (row.extra)
        {
            case Extra::birds:
                birds (extraL, extraR);
                break;
            case Extra::stream:
                stream (extraL, extraR);
                break;
            case Extra::crickets:
                crickets (extraL, extraR);
                break;
            case Extra::owlsAndInsects:
                owlsAndInsects (extraL, extraR);
                break;
            case Extra::none:
                break;
        }

        left = bodyL * row.ambience * swell + leavesL * 2.0f * rustle * 0.05f + extraL;
        right = bodyR * row.ambience * swell + leavesR * 2.0f * rustle * 0.05f + extraR;
    }

    void birds (float& extraL, float& extraR)
    {
        for (const auto& voice : birdVoices)
        {
            // The phase is turned into radians in double, then cast to float for the
            // single-precision sine.
            const auto w = advance (s.lfoPhase[voice.tonePhase], voice.toneHz) * twoPi;
            const auto gateValue = lfo (s.lfoPhase[voice.gatePhase], voice.gateHz);
            const auto tone = std::sin ((float) w + 0.3f * std::sin ((float) (voice.harmonic * w)));
            // Only the top of the gate sine, above 0.85, opens the chirp, which reaches at most
            // 1.05.
            const auto gate = 7.0f * std::max (0.0f, gateValue - 0.85f);
            const auto chirp = tone * gate * 0.06f;
            extraL += chirp * voice.panLeft;
            extraR += chirp * voice.panRight;
        }
    }

    void stream (float& extraL, float& extraR)
    {
        const auto m = 0.7f + 0.3f * lfo (s.lfoPhase[2], 0.15);
        // The stream uses the second filter slots, so it never shares state with the forest body
        // and leaves on slot 0.
        auto bandL = highpass (s.highpassL[1], lowpass (s.lowpassL[1], noise(), 4000.0f), 400.0f);
        auto bandR = highpass (s.highpassR[1], lowpass (s.lowpassR[1], noise(), 4200.0f), 400.0f);

        if (draw() < 0.0003f)
            bandL += draw() * 0.1f;
        if (draw() < 0.0003f)
            bandR += draw() * 0.1f;

        extraL = bandL * m * 0.2f;
        extraR = bandR * m * 0.2f;
    }

    void crickets (float& extraL, float& extraR)
    {
        std::array<float, 2> chirps {};
        for (size_t c = 0; c < cricketVoices.size(); ++c)
        {
            const auto& voice = cricketVoices[c];
            const auto tone = lfo (s.lfoPhase[voice.tonePhase], voice.toneHz);
            // The pulse sine switches the tone fully on or off, on for its positive half.
            chirps[c] = tone * (lfo (s.lfoPhase[voice.pulsePhase], voice.pulseHz) > 0.0f ? 1.0f : 0.0f);
        }

        // A shared 0.02 Hz swell on slot 6 scales both crickets.
        const auto swell = 0.6f + 0.4f * lfo (s.lfoPhase[6], 0.02);
        extraL = swell * (chirps[0] * cricketVoices[0].panLeft + chirps[1] * cricketVoices[1].panLeft);
        extraR = swell * (chirps[0] * cricketVoices[0].panRight + chirps[1] * cricketVoices[1].panRight);
    }

    void owlsAndInsects (float& extraL, float& extraR)
    {
        const auto rate = (float) sampleRate;
        auto& first = s.eventEnvelope[0];
        auto& second = s.eventEnvelope[1];

        if (eventStarts (0))
        {
            // A new owl call starts 3 to 9 seconds after the last, and half the time it brings a
            // second hoot.
            s.eventCountdown[0] = (int) ((double) draw() * sampleRate * 6.0 + sampleRate * 3.0);
            first = 1.0f;
            second = draw() > 0.5f ? 1.0f : 0.0f;
        }

        if (first > 0.0f)
        {
            // The first hoot falls from 1 by 1.5 over the rate per sample, lasting about two
            // thirds of a second, and sin(pi * first) shapes it.
            first -= 1.5f / rate;
            const auto t = lfo (s.lfoPhase[2], 280.0);
            // The pan offset is drawn again on every sample while a hoot sounds, between -0.3 and
            // 0.3.
            const auto x = draw() * 0.6f - 0.3f;
            const auto hoot = std::sin (pi * first) * t * 0.1f;
            extraL += hoot * (0.5f - x);
            extraR += hoot * (0.5f + x);

            // The second hoot starts only once the first has fallen below 0.3 and falls faster, by
            // 2 over the rate.
            if (second > 0.0f && first < 0.3f)
            {
                second -= 2.0f / rate;
                const auto hoot2 = t * std::sin (pi * second) * 0.08f;
                extraL += hoot2 * (0.5f - x);
                extraR += hoot2 * (0.5f + x);
            }
        }

        const auto insectTone = lfo (s.lfoPhase[5], 3500.0);
        // The insect shares lfoPhase slot 6 with the cricket swell; only one of the two ever runs
        // in a given row.
        const auto insect = insectTone * (lfo (s.lfoPhase[6], 11.0) > 0.0f ? 1.0f : 0.0f);
        extraL += insect * 0.015f;
        extraR += insect * 0.012f;
    }

    void wind (const WindRow& row, float& left, float& right)
    {
        // The cut-off sweeps from baseCutHz up to baseCutHz plus sweepHz: for Strong Wind, 500 to
        // 900 Hz.
        const auto cut = (0.5f + 0.5f * lfo (s.lfoPhase[0], (double) row.lfoRateHz)) * row.sweepHz + row.baseCutHz;
        const auto nL = noise();
        const auto nR = noise();
        auto bodyL = lowpass (s.lowpassL[0], nL, cut);
        auto bodyR = lowpass (s.lowpassR[0], nR, cut * 1.08f);

        // The amplitude swell runs at 0.7 times the sweep rate, so the two drift against each
        // other.
        const auto a = 0.5f + 0.5f * lfo (s.lfoPhase[1], (double) row.lfoRateHz * 0.7);

        auto whistleL = 0.0f, whistleR = 0.0f;
        if (row.whistle > 0.0f)
        {
            const auto g =
                std::max (0.0f, lfo (s.lfoPhase[2], (double) 0.12f) - (1.0f - row.gust)) * row.whistle * 3.0f;
            whistleL = highpass (s.highpassL[0], noise(), 600.0f) * g;
            whistleR = highpass (s.highpassR[0], noise(), 600.0f) * g;
        }

        if (is (row.name, "Cave Wind"))
        {
            // A 65 Hz tone under a 0.01 Hz swell, added equally to both sides.
            const auto cave = lfo (s.lfoPhase[3], 65.0) * lfo (s.lfoPhase[4], 0.01) * 0.08f;
            bodyL += cave;
            bodyR += cave;
        }

        left = (bodyL * a + whistleL) * row.level * 0.4f;
        right = (bodyR * a + whistleR) * row.level * 0.4f;
    }

    //==========================================================================
    float noise() { return 2.0f * random.nextFloat() - 1.0f; }
    // A uniform draw in 0 to 1; noise maps the same draw onto -1 to 1.
    float draw() { return random.nextFloat(); }

    float lowpass (float& state, float input, float cutoffHz) const
    {
        const auto dt = 1.0f / (float) sampleRate;
        const auto rc = 1.0f / (twoPiFloat * cutoffHz);
        // One-pole smoothing coefficient: at 44100 Hz and a 1000 Hz cut-off, a is about 0.125. It
        // is recomputed on every call from the cut-off passed in.
        const auto a = dt / (rc + dt);
        state = state + (input - state) * a;
        return state;
    }

    float highpass (float& state, float input, float cutoffHz) const
    {
        // The input minus its low-passed copy, with the state shared in the same slot.
        return input - lowpass (state, input, cutoffHz);
    }

    double advance (double& phase, double hz) const
    {
        phase = phase + hz / sampleRate;
        // Wraps once when the phase passes 1, so it stays in the range 0 to 1 for any rate below
        // the sample rate.
        if (phase > 1.0)
            phase = phase - 1.0;
        return phase;
    }

    float lfo (double& phase, double hz) const { return std::sin ((float) (advance (phase, hz) * twoPi)); }

    // The countdown drops by one on every sample; if it stood below 2, an event starts and the caller draws the
    // next interval into it.
    bool eventStarts (size_t slot)
    {
        // Worked example: a countdown just set to 5 is due again on the fifth call after, when it
        // reads 1.
        const auto isDue = s.eventCountdown[slot] < 2;
        // Decrements even when the event is due; the caller then overwrites the slot with the next
        // interval.
        s.eventCountdown[slot] = s.eventCountdown[slot] - 1;
        if (isDue)
            ++eventsStarted[slot];
        return isDue;
    }

    double sampleRate;
    // Seeded in the constructor; every draw and noise call advances it, so any change in the order
    // of calls changes all later samples.
    juce::Random random;
    // Laid out as the engine generator's slots, so the two can be compared field by field after
    // the same samples.
    NatureGenerator::Slots s;
    // Counts only calls to eventStarts that found an event due, per countdown slot.
    std::array<int, 2> eventsStarted {};
};
} // namespace referenceNature
