#include "engine/NatureGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/FastSine.h"
#include "engine/ParameterIds.h"

namespace
{
constexpr int variantsPerFamily = 5;
constexpr int numFamilies = 5;
constexpr int firstSoundType = 1; // 0 is "None"
constexpr int lastSoundType = firstSoundType + numFamilies * variantsPerFamily - 1;
static_assert (velora::Choices::natureSounds.size() == (size_t) lastSoundType + 1,
               "one sound per nature-sound choice, in choice order, after \"None\"");

// The filters and oscillators work with these exact constants, so that a sound renders the same on every build.
constexpr float twoPiFloat = 6.2831855f;
constexpr double twoPiDouble = 6.283185307179586;
constexpr float piFloat = 3.1415927f;

//==============================================================================
// Rain: band-passed hiss with random drops under a slow swell, an optional low rumble and, in the storm, thunder.
struct RainRow
{
    float dropChance; // per sample and channel
    float level;
    float rumble; // 0: no rumble (and no thunder)
    float hissLowCutHz;
    float hissHighCutHz;
    float hiss;
    bool hasThunder;
};

constexpr std::array<RainRow, variantsPerFamily> rainRows { {
    { 0.0002f, 0.25f, 0.0f, 2000.0f, 6000.0f, 0.3f, false }, // Light Rain
    { 0.002f, 0.5f, 0.15f, 800.0f, 10000.0f, 0.8f, false },  // Heavy Rain
    { 0.003f, 0.6f, 0.4f, 400.0f, 12000.0f, 0.9f, true },    // Thunderstorm
    { 0.001f, 0.35f, 0.05f, 1500.0f, 4000.0f, 0.5f, false }, // Rain on Roof
    { 0.0005f, 0.3f, 0.1f, 1200.0f, 5000.0f, 0.4f, false },  // Rain in Forest
} };

constexpr float rainDropScale = 0.25f; // a drop adds up to a quarter of the variant's level
constexpr double rainSwellHz = 0.06;
constexpr float rainSwellBase = 0.7f;
constexpr float rainSwellDepth = 0.3f;
constexpr float rainRumbleCutHz = 150.0f;
constexpr double thunderMinSeconds = 3.0;
constexpr double thunderSpreadSeconds = 8.0; // thunder comes every 3 to 11 seconds
constexpr float thunderMaxAmplitude = 0.8f;
constexpr float thunderDecayPerSample = 0.9998f;
constexpr float thunderCutHz = 80.0f;

//==============================================================================
// Ocean: low-passed noise swelling with the waves, a faster ripple, and high-passed foam on the crests.
struct OceanRow
{
    float waveDepth;
    float bodyCutHz;
    float foam;
    float waveRateHz; // widened to double for the phase step
    bool isUnderwater;
};

constexpr std::array<OceanRow, variantsPerFamily> oceanRows { {
    { 0.6f, 600.0f, 0.1f, 0.08f, false },   // Calm Waves
    { 0.9f, 1200.0f, 0.35f, 0.18f, false }, // Rough Surf
    { 0.3f, 200.0f, 0.02f, 0.04f, true },   // Underwater
    { 0.7f, 800.0f, 0.2f, 0.12f, false },   // Seaside
    { 0.65f, 700.0f, 0.15f, 0.1f, false },  // Tropical Shore
} };

constexpr float waveSwellScale = 0.7f;
constexpr float waveSwellFloor = 0.3f; // the sea never falls fully silent between waves
constexpr double rippleHz = 0.7;
constexpr float rippleBase = 0.85f;
constexpr float rippleDepth = 0.15f;
constexpr float oceanRightCutRatio = 1.05f; // a slightly different right channel widens the image
constexpr float foamCutHz = 3000.0f;
constexpr float underwaterBodyScale = 0.3f;
constexpr float underwaterRumbleCutHz = 80.0f;
constexpr float underwaterRumbleScale = 0.4f;
constexpr float underwaterFoamScale = 0.05f;
constexpr float oceanOutputScale = 0.35f;

//==============================================================================
// Fire: a flickering low body, decaying crackles, occasional pops and a deep rumble.
struct FireRow
{
    float intensity;
    float bodyCutHz;
    float body;
    float pop;         // scales both the crackle and the pop amplitudes
    float crackleRate; // higher: crackles come closer together
};

constexpr std::array<FireRow, variantsPerFamily> fireRows { {
    { 0.5f, 250.0f, 0.3f, 0.4f, 0.15f },   // Campfire
    { 0.7f, 200.0f, 0.2f, 0.3f, 0.1f },    // Fireplace
    { 0.4f, 350.0f, 0.5f, 0.6f, 0.25f },   // Bonfire
    { 0.8f, 120.0f, 0.15f, 0.15f, 0.03f }, // Ember Glow
    { 0.3f, 300.0f, 0.35f, 0.5f, 0.2f },   // Torch
} };

constexpr float fireRightCutRatio = 1.1f;
constexpr double flickerBaseHz = 0.12;
constexpr double flickerHzPerIntensity = 0.05;
constexpr float flickerBase = 0.6f;
constexpr float flickerDepth = 0.4f;
constexpr float crackleMinSeconds = 0.01f;
constexpr float crackleSpreadSeconds = 0.02f; // divided by the crackle rate
constexpr float crackleDecayPerSecond = 3.0f;
constexpr float crackleCutHz = 800.0f;
constexpr double popMinSeconds = 0.5;
constexpr double popSpreadSeconds = 2.0; // pops come every 0.5 to 2.5 seconds
constexpr float popAmplitudeScale = 0.5f;
constexpr float popDecayPerSecond = 10.0f;
constexpr float fireRumbleCutHz = 60.0f;
constexpr float fireRumbleScale = 0.2f;
constexpr float fireRightCrackleScale = 0.8f;
constexpr float fireRightPopScale = 0.7f;
constexpr float fireOutputScale = 0.4f;

//==============================================================================
// Forest: a soft low ambience and rustling leaves, plus one extra sound per variant.
enum class ForestExtra
{
    none,
    birds,
    stream,
    crickets,
    owlsAndInsects
};

struct ForestRow
{
    float ambience;
    float bodyCutHz;
    ForestExtra extra;
};

constexpr std::array<ForestRow, variantsPerFamily> forestRows { {
    { 0.15f, 600.0f, ForestExtra::birds },          // Forest Day - Birds
    { 0.1f, 500.0f, ForestExtra::stream },          // Forest Day - Stream
    { 0.08f, 400.0f, ForestExtra::crickets },       // Forest Night - Crickets
    { 0.06f, 350.0f, ForestExtra::owlsAndInsects }, // Forest Night - Owls
    { 0.2f, 800.0f, ForestExtra::none },            // Forest - Wind Rustle
} };

constexpr double ambienceHz = 0.03;
constexpr float forestRightCutRatio = 1.05f;
constexpr float leavesLfoHz = 0.08f;    // widened to double for the phase step
constexpr float leavesThreshold = 0.3f; // the leaves rustle only while their LFO is above this
constexpr float leavesCutHz = 2000.0f;
constexpr float leavesGain = 2.0f;
constexpr float leavesLevel = 0.05f;

struct BirdVoice
{
    double toneHz;
    size_t tonePhase;
    double modulatingHarmonic;
    double gateHz;
    size_t gatePhase;
    float panLeft;
    float panRight;
};

constexpr std::array<BirdVoice, 3> birdVoices { {
    { 2200.0, 2, 3.0, 0.2, 5, 0.75f, 0.25f },
    { 3000.0, 3, 4.0, 0.35, 6, 0.35f, 0.65f },
    { 3800.0, 4, 5.0, 0.5, 7, 0.6f, 0.4f },
} };

constexpr float birdModulationDepth = 0.3f;
constexpr float birdGateThreshold = 0.85f; // a voice chirps only near the crest of its gate LFO
constexpr float birdGateScale = 7.0f;
constexpr float birdLevel = 0.06f;

constexpr double streamSwellHz = 0.15;
constexpr size_t streamSwellPhase = 2;
constexpr float streamSwellBase = 0.7f;
constexpr float streamSwellDepth = 0.3f;
constexpr float streamHighCutLeftHz = 4000.0f;
constexpr float streamHighCutRightHz = 4200.0f;
constexpr float streamLowCutHz = 400.0f;
constexpr float splashChance = 0.0003f; // per sample and channel
constexpr float splashScale = 0.1f;
constexpr float streamLevel = 0.2f;

struct CricketVoice
{
    double toneHz;
    size_t tonePhase;
    double pulseHz;
    size_t pulsePhase;
    float panLeft;
    float panRight;
};

constexpr std::array<CricketVoice, 2> cricketVoices { {
    { 4200.0, 2, 12.0, 3, 0.04f, 0.03f },
    { 3800.0, 5, 14.0, 4, 0.03f, 0.04f },
} };

constexpr double cricketSwellHz = 0.02;
constexpr size_t cricketSwellPhase = 6;
constexpr float cricketSwellBase = 0.6f;
constexpr float cricketSwellDepth = 0.4f;

constexpr double hootMinSeconds = 3.0;
constexpr double hootSpreadSeconds = 6.0; // a hoot every 3 to 9 seconds
constexpr float secondHootChance = 0.5f;
constexpr float hootFallPerSecond = 1.5f; // a hoot lasts two thirds of a second
constexpr double owlToneHz = 280.0;
constexpr size_t owlTonePhase = 2;
constexpr float hootPanSpread = 0.6f; // left and right gains jitter between 0.2 and 0.8
constexpr float hootPanCentre = 0.3f;
constexpr float hootLevel = 0.1f;
constexpr float secondHootStartBelow = 0.3f; // the answer comes in the last fifth of a second of the first hoot
constexpr float secondHootFallPerSecond = 2.0f;
constexpr float secondHootLevel = 0.08f;
constexpr double insectToneHz = 3500.0;
constexpr size_t insectTonePhase = 5;
constexpr double insectPulseHz = 11.0;
constexpr size_t insectPulsePhase = 6;
constexpr float insectLevelLeft = 0.015f;
constexpr float insectLevelRight = 0.012f;

//==============================================================================
// Wind: noise through a sweeping low-pass, a slow amplitude LFO, gusty high whistle and, in the cave, a low tone.
struct WindRow
{
    float level;
    float whistle;   // 0: no whistle
    float gust;      // the whistle blows while the gust LFO is above 1 - gust
    float lfoRateHz; // widened to double for the phase step
    float sweepHz;
    float baseCutHz;
    bool hasCaveTone;
};

constexpr std::array<WindRow, variantsPerFamily> windRows { {
    { 0.3f, 0.0f, 0.0f, 0.04f, 200.0f, 300.0f, false },  // Gentle Breeze
    { 0.7f, 0.4f, 0.3f, 0.08f, 400.0f, 500.0f, false },  // Strong Wind
    { 0.8f, 0.5f, 0.2f, 0.06f, 500.0f, 600.0f, false },  // Mountain Wind
    { 0.5f, 0.3f, 0.15f, 0.05f, 350.0f, 400.0f, false }, // Desert Wind
    { 0.4f, 0.15f, 0.05f, 0.02f, 100.0f, 200.0f, true }, // Cave Wind
} };

constexpr float windRightCutRatio = 1.08f;
constexpr double windAmplitudeRateRatio = 0.7;
constexpr float gustLfoHz = 0.12f; // widened to double for the phase step
constexpr float whistleScale = 3.0f;
constexpr float whistleCutHz = 600.0f;
constexpr double caveToneHz = 65.0;
constexpr double caveSwellHz = 0.01;
constexpr float caveLevel = 0.08f;
constexpr float windOutputScale = 0.4f;

constexpr size_t caveTonePhase = 3;
constexpr size_t caveSwellPhase = 4;

// Unipolar mapping of an LFO: base + depth x value, or 0.5 + 0.5 x value for 0..1.
constexpr float half = 0.5f;
} // namespace

//==============================================================================
void NatureGenerator::prepare (double newSampleRate) noexcept
{
    // A non-positive rate would turn every filter and phase step into inf or NaN: keep the last good one.
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;

    slots.lowpassL.fill (0.0f);
    slots.lowpassR.fill (0.0f);
    slots.highpassL.fill (0.0f);
    slots.highpassR.fill (0.0f);
}

void NatureGenerator::process (float* left, float* right, int numSamples) noexcept
{
    if (numSamples < 1 || type == 0)
        return;

    // The family is chosen once per call; the per-sample work is inlined into one loop per family.
    const auto render = [&] (auto&& generateSample) {
        for (int i = 0; i < numSamples; ++i)
        {
            float l = 0.0f;
            float r = 0.0f;
            generateSample (l, r);
            left[i] += l * gain;
            right[i] += r * gain;
        }
    };

    if (type < firstSoundType || type > lastSoundType)
    {
        render ([] (float&, float&) {});
        return;
    }

    const auto family = (type - firstSoundType) / variantsPerFamily;
    const auto variant = (type - firstSoundType) % variantsPerFamily;

    switch (family)
    {
        case 0:
            render ([this, variant] (float& l, float& r) { generateRainVariant (variant, l, r); });
            break;
        case 1:
            render ([this, variant] (float& l, float& r) { generateOceanVariant (variant, l, r); });
            break;
        case 2:
            render ([this, variant] (float& l, float& r) { generateFireVariant (variant, l, r); });
            break;
        case 3:
            // The forest sounds whose extra draws no random numbers render a run at a time; the others (their draws
            // interleave with the body's) sample by sample.
            if (forestRows[(size_t) variant].extra == ForestExtra::stream
                || forestRows[(size_t) variant].extra == ForestExtra::owlsAndInsects)
                render ([this, variant] (float& l, float& r) { generateForestVariant (variant, l, r); });
            else
                for (int start = 0; start < numSamples; start += maxRun)
                    renderForestRun (variant, left + start, right + start, std::min (maxRun, numSamples - start));
            break;
        default:
            render ([this, variant] (float& l, float& r) { generateWindVariant (variant, l, r); });
            break;
    }
}

//==============================================================================
// The random draws of every sound are taken in a fixed order (noted per family), so that a seeded generator renders
// the same samples on every platform.

// Draws: nL, nR, drop left, [drop size left], drop right, [drop size right],
//        [rumble n, [thunder interval, thunder amplitude], thunder n, thunder filter draw].
void NatureGenerator::generateRainVariant (int variant, float& left, float& right) noexcept
{
    const auto& row = rainRows[(size_t) variant];

    const auto noiseL = noise();
    const auto noiseR = noise();
    auto bandL =
        highpass (slots.highpassL[0], lowpass (slots.lowpassL[0], noiseL, row.hissHighCutHz), row.hissLowCutHz);
    auto bandR =
        highpass (slots.highpassR[0], lowpass (slots.lowpassR[0], noiseR, row.hissHighCutHz), row.hissLowCutHz);

    if (draw() < row.dropChance)
        bandL += draw() * rainDropScale * row.level;
    if (draw() < row.dropChance)
        bandR += draw() * rainDropScale * row.level;

    const auto swell = rainSwellBase + rainSwellDepth * oscillator (slots.lfoPhase[0], rainSwellHz);

    auto rumble = 0.0f;
    if (row.rumble > 0.0f)
    {
        rumble = row.rumble * lowpass (slots.lowpassL[1], noise(), rainRumbleCutHz); // one signal, both sides

        if (row.hasThunder)
        {
            auto& countdown = slots.eventCountdown[0];
            auto& amplitude = slots.eventEnvelope[0];
            if (eventStarts (countdown))
            {
                countdown =
                    (int) ((double) draw() * sampleRate * thunderSpreadSeconds + sampleRate * thunderMinSeconds);
                amplitude = draw() * thunderMaxAmplitude;
            }
            amplitude *= thunderDecayPerSample;

            const auto thunderNoise = noise();
            // The filter smooths a 0..1 draw into a slowly wandering, always positive roll.
            rumble += lowpass (slots.lowpassL[2], draw(), thunderCutHz) * thunderNoise * amplitude;
        }
    }

    left = (bandL * row.hiss * swell + rumble) * row.level;
    right = (bandR * row.hiss * swell + rumble) * row.level;
}

// Draws: body nL, body nR, foam nL, foam nR, [underwater nL, nR].
void NatureGenerator::generateOceanVariant (int variant, float& left, float& right) noexcept
{
    const auto& row = oceanRows[(size_t) variant];

    const auto wave = half + half * oscillator (slots.lfoPhase[0], (double) row.waveRateHz);
    const auto swell = wave * wave * waveSwellScale * row.waveDepth + waveSwellFloor;
    const auto ripple = rippleBase + rippleDepth * oscillator (slots.lfoPhase[1], rippleHz);

    const auto noiseL = noise();
    const auto noiseR = noise();
    auto bodyL = lowpass (slots.lowpassL[0], noiseL, row.bodyCutHz) * swell * ripple;
    auto bodyR = lowpass (slots.lowpassR[0], noiseR, row.bodyCutHz * oceanRightCutRatio) * swell * ripple;

    auto foamL = highpass (slots.highpassL[0], noise(), foamCutHz) * swell * row.foam;
    auto foamR = highpass (slots.highpassR[0], noise(), foamCutHz) * swell * row.foam;

    if (row.isUnderwater)
    {
        bodyL = bodyL * underwaterBodyScale
                + lowpass (slots.lowpassL[1], noise(), underwaterRumbleCutHz) * underwaterRumbleScale;
        bodyR = bodyR * underwaterBodyScale
                + lowpass (slots.lowpassR[1], noise(), underwaterRumbleCutHz) * underwaterRumbleScale;
        foamL *= underwaterFoamScale;
        foamR *= underwaterFoamScale;
    }

    left = (bodyL + foamL) * oceanOutputScale;
    right = (bodyR + foamR) * oceanOutputScale;
}

// Draws: body nL, body nR, [crackle interval, crackle amplitude], crackle nL, crackle nR,
//        [pop interval, pop amplitude], pop n, rumble nL, rumble nR.
void NatureGenerator::generateFireVariant (int variant, float& left, float& right) noexcept
{
    const auto& row = fireRows[(size_t) variant];
    const auto rateFloat = (float) sampleRate;

    const auto noiseL = noise();
    const auto noiseR = noise();
    const auto bodyL = lowpass (slots.lowpassL[0], noiseL, row.bodyCutHz);
    const auto bodyR = lowpass (slots.lowpassR[0], noiseR, row.bodyCutHz * fireRightCutRatio);

    const auto flickerHz = flickerBaseHz + (double) row.intensity * flickerHzPerIntensity;
    const auto flicker = flickerBase + flickerDepth * oscillator (slots.lfoPhase[0], flickerHz);

    auto& crackleCountdown = slots.eventCountdown[0];
    auto& crackleAmplitude = slots.eventEnvelope[0];
    if (eventStarts (crackleCountdown))
    {
        crackleCountdown =
            (int) (draw() / row.crackleRate * rateFloat * crackleSpreadSeconds + rateFloat * crackleMinSeconds);
        crackleAmplitude = draw() * row.pop;
    }
    crackleAmplitude *= 1.0f - crackleDecayPerSecond / rateFloat;
    const auto crackleL = crackleAmplitude * highpass (slots.highpassL[0], noise(), crackleCutHz);
    const auto crackleR = crackleAmplitude * highpass (slots.highpassR[0], noise(), crackleCutHz);

    auto& popCountdown = slots.eventCountdown[1];
    auto& popAmplitude = slots.eventEnvelope[1];
    if (eventStarts (popCountdown))
    {
        popCountdown = (int) (popSpreadSeconds * (double) draw() * sampleRate + popMinSeconds * sampleRate);
        popAmplitude = row.pop * draw() * popAmplitudeScale;
    }
    popAmplitude *= 1.0f - popDecayPerSecond / rateFloat;
    const auto pop = noise() * popAmplitude; // one value for both sides

    const auto rumbleL = lowpass (slots.lowpassL[1], noise(), fireRumbleCutHz) * row.intensity * fireRumbleScale;
    const auto rumbleR = lowpass (slots.lowpassR[1], noise(), fireRumbleCutHz) * row.intensity * fireRumbleScale;

    left = (bodyL * row.body * flicker + crackleL + pop + rumbleL) * fireOutputScale;
    right = (bodyR * row.body * flicker + crackleR * fireRightCrackleScale + pop * fireRightPopScale + rumbleR)
            * fireOutputScale;
}

// The forest sounds whose extra draws random numbers (the stream, the owls), one sample at a time, since those draws
// interleave with the body's; the others render a run at a time in renderForestRun.
// Draws: body nL, body nR, leaves nL, leaves nR, then those of the extra sound.
void NatureGenerator::generateForestVariant (int variant, float& left, float& right) noexcept
{
    const auto& row = forestRows[(size_t) variant];

    const auto swell = half + half * oscillator (slots.lfoPhase[0], ambienceHz);
    const auto noiseL = noise();
    const auto noiseR = noise();
    const auto bodyL = lowpass (slots.lowpassL[0], noiseL, row.bodyCutHz);
    const auto bodyR = lowpass (slots.lowpassR[0], noiseR, row.bodyCutHz * forestRightCutRatio);

    const auto rustle = std::max (0.0f, oscillator (slots.lfoPhase[1], (double) leavesLfoHz) - leavesThreshold);
    const auto leavesL = highpass (slots.highpassL[0], noise(), leavesCutHz);
    const auto leavesR = highpass (slots.highpassR[0], noise(), leavesCutHz);

    auto extraL = 0.0f;
    auto extraR = 0.0f;
    switch (row.extra)
    {
        case ForestExtra::stream:
            addStream (extraL, extraR);
            break;
        case ForestExtra::owlsAndInsects:
            addOwlsAndInsects (extraL, extraR);
            break;
        case ForestExtra::birds:
        case ForestExtra::crickets:
        case ForestExtra::none:
            break; // rendered by renderForestRun, never here
    }

    left = bodyL * row.ambience * swell + leavesL * leavesGain * rustle * leavesLevel + extraL;
    right = bodyR * row.ambience * swell + leavesR * leavesGain * rustle * leavesLevel + extraR;
}

// The forest sounds with birdsong, crickets or no extra, a run at a time: the slow oscillators and the extra's tones
// (which draw no random numbers) as vectorised loops over the run, the noise and its filters sample by sample, drawn
// in the order of generateForestVariant (body nL, body nR, leaves nL, leaves nR).
void NatureGenerator::renderForestRun (int variant, float* left, float* right, int numSamples) noexcept
{
    const auto& row = forestRows[(size_t) variant];
    const auto n = (size_t) numSamples;

    // Each oscillator slot's step per sample; a slot this sound leaves alone steps by 0 and so stays where it is.
    alignas (16) std::array<double, numLfoSlots> steps {};
    const auto setRate = [this, &steps] (size_t slot, double rateHz) { steps[slot] = rateHz / sampleRate; };

    setRate (0, ambienceHz);
    setRate (1, (double) leavesLfoHz);

    if (row.extra == ForestExtra::birds)
    {
        for (const auto& voice : birdVoices)
        {
            setRate (voice.tonePhase, voice.toneHz);
            setRate (voice.gatePhase, voice.gateHz);
        }
    }
    else if (row.extra == ForestExtra::crickets)
    {
        for (const auto& voice : cricketVoices)
        {
            setRate (voice.tonePhase, voice.toneHz);
            setRate (voice.pulsePhase, voice.pulseHz);
        }

        setRate (cricketSwellPhase, cricketSwellHz);
    }

    // The phases, as advancePhase moves them (a phase above 1 wraps on the step that takes it there), and the sine
    // of each, taken in cycles from the phase (within a few 1e-7 of the library sine of oscillator()'s argument).
    // The slots up to the last one this sound moves; a count known only at run time also keeps the compiler from
    // unrolling the loop into scalar code instead of vectorising it.
    auto& phases = slots.lfoPhase;
    size_t slotsInUse = 0;

    for (size_t slot = 0; slot < numLfoSlots; ++slot)
        if (steps[slot] != 0.0)
            slotsInUse = slot + 1;

    for (size_t i = 0; i < n; ++i)
    {
        for (size_t slot = 0; slot < slotsInUse; ++slot)
        {
            const auto advanced = phases[slot] + steps[slot];
            phases[slot] = advanced + (advanced > 1.0 ? -1.0 : 0.0);
            lfoPhases[i * numLfoSlots + slot] = phases[slot];
        }
    }

    for (size_t j = 0; j < n * numLfoSlots; ++j)
        lfoSines[j] = FastSine::ofCycles ((float) lfoPhases[j]);

    const auto sineOf = [this] (size_t i, size_t slot) { return lfoSines[i * numLfoSlots + slot]; };

    // The extra sound, before the body: it depends on nothing the body draws.
    std::fill_n (extrasLeft.begin(), n, 0.0f);
    std::fill_n (extrasRight.begin(), n, 0.0f);

    if (row.extra == ForestExtra::birds)
    {
        for (const auto& voice : birdVoices)
        {
            // A closed gate adds nothing: a run in which this voice's gate stays shut is skipped.
            auto isOpen = false;

            for (size_t i = 0; i < n; ++i)
            {
                gates[i] = birdGateScale * std::max (0.0f, sineOf (i, voice.gatePhase) - birdGateThreshold);
                isOpen = isOpen || gates[i] > 0.0f;
            }

            if (! isOpen)
                continue;

            // The tone's phases gathered first, so that the loop over them vectorises.
            for (size_t i = 0; i < n; ++i)
                tonePhases[i] = lfoPhases[i * numLfoSlots + voice.tonePhase];

            for (size_t i = 0; i < n; ++i)
            {
                const auto radians = tonePhases[i] * twoPiDouble;
                const auto modulation = FastSine::ofRadians ((float) (voice.modulatingHarmonic * radians));
                const auto tone = FastSine::ofRadians ((float) radians + birdModulationDepth * modulation);
                const auto chirp = tone * gates[i] * birdLevel;
                extrasLeft[i] += chirp * voice.panLeft;
                extrasRight[i] += chirp * voice.panRight;
            }
        }
    }
    else if (row.extra == ForestExtra::crickets)
    {
        for (size_t i = 0; i < n; ++i)
        {
            auto sumL = 0.0f;
            auto sumR = 0.0f;

            for (const auto& voice : cricketVoices)
            {
                // On exactly while the library sine of oscillator()'s argument is above 0: a switch must not
                // follow the polynomial sine's rounding across the zero.
                const auto pulseRadians = (float) (lfoPhases[i * numLfoSlots + voice.pulsePhase] * twoPiDouble);
                const auto isChirping = FastSine::isSinePositive (pulseRadians);
                const auto chirp = sineOf (i, voice.tonePhase) * (isChirping ? 1.0f : 0.0f);
                sumL += chirp * voice.panLeft;
                sumR += chirp * voice.panRight;
            }

            const auto swell = cricketSwellBase + cricketSwellDepth * sineOf (i, cricketSwellPhase);
            extrasLeft[i] = swell * sumL;
            extrasRight[i] = swell * sumR;
        }
    }

    // The body and the rustling leaves: four draws a sample, each through its one-pole filter at a fixed cut-off.
    const auto bodyLeft = lowpassCoefficient (row.bodyCutHz);
    const auto bodyRight = lowpassCoefficient (row.bodyCutHz * forestRightCutRatio);
    const auto leaves = lowpassCoefficient (leavesCutHz);
    auto generator = inlineRandom();
    const auto ambience = row.ambience;
    const auto outputGain = gain;

    // The filter states in locals for the loop (the output buffers could otherwise alias them), stored back after.
    auto bodyStateL = slots.lowpassL[0];
    auto bodyStateR = slots.lowpassR[0];
    auto leavesStateL = slots.highpassL[0];
    auto leavesStateR = slots.highpassR[0];

    for (size_t i = 0; i < n; ++i)
    {
        const auto swell = half + half * sineOf (i, 0);
        const auto noiseL = generator.noise();
        const auto noiseR = generator.noise();
        const auto bodyL = onePole (bodyStateL, noiseL, bodyLeft);
        const auto bodyR = onePole (bodyStateR, noiseR, bodyRight);

        const auto rustle = std::max (0.0f, sineOf (i, 1) - leavesThreshold);
        const auto leavesInL = generator.noise();
        const auto leavesL = leavesInL - onePole (leavesStateL, leavesInL, leaves);
        const auto leavesInR = generator.noise();
        const auto leavesR = leavesInR - onePole (leavesStateR, leavesInR, leaves);

        const auto l = bodyL * ambience * swell + leavesL * leavesGain * rustle * leavesLevel + extrasLeft[i];
        const auto r = bodyR * ambience * swell + leavesR * leavesGain * rustle * leavesLevel + extrasRight[i];
        left[i] += l * outputGain;
        right[i] += r * outputGain;
    }

    slots.lowpassL[0] = bodyStateL;
    slots.lowpassR[0] = bodyStateR;
    slots.highpassL[0] = leavesStateL;
    slots.highpassR[0] = leavesStateR;
    random.setSeed (generator.seed);
}

// Draws: nL, nR, splash left, [splash size left], splash right, [splash size right].
void NatureGenerator::addStream (float& extraLeft, float& extraRight) noexcept
{
    const auto swell =
        streamSwellBase + streamSwellDepth * oscillator (slots.lfoPhase[streamSwellPhase], streamSwellHz);

    auto bandL =
        highpass (slots.highpassL[1], lowpass (slots.lowpassL[1], noise(), streamHighCutLeftHz), streamLowCutHz);
    auto bandR =
        highpass (slots.highpassR[1], lowpass (slots.lowpassR[1], noise(), streamHighCutRightHz), streamLowCutHz);

    if (draw() < splashChance)
        bandL += draw() * splashScale;
    if (draw() < splashChance)
        bandR += draw() * splashScale;

    extraLeft = bandL * swell * streamLevel;
    extraRight = bandR * swell * streamLevel;
}

// Draws: [hoot interval, second-hoot draw], [pan draw while the first hoot sounds].
void NatureGenerator::addOwlsAndInsects (float& extraLeft, float& extraRight) noexcept
{
    const auto rateFloat = (float) sampleRate;
    auto& countdown = slots.eventCountdown[0];
    auto& firstHoot = slots.eventEnvelope[0]; // falls linearly from 1 to 0
    auto& secondHoot = slots.eventEnvelope[1];

    if (eventStarts (countdown))
    {
        countdown = (int) ((double) draw() * sampleRate * hootSpreadSeconds + sampleRate * hootMinSeconds);
        firstHoot = 1.0f;
        secondHoot = draw() > secondHootChance ? 1.0f : 0.0f;
    }

    // An envelope left positive by another sound's event is taken up as a hoot already under way.
    if (firstHoot > 0.0f)
    {
        firstHoot -= hootFallPerSecond / rateFloat;
        const auto tone = oscillator (slots.lfoPhase[owlTonePhase], owlToneHz);
        const auto pan = draw() * hootPanSpread - hootPanCentre; // jitters the hoot between the two sides

        const auto hoot = std::sin (piFloat * firstHoot) * tone * hootLevel;
        extraLeft += hoot * (half - pan);
        extraRight += hoot * (half + pan);

        if (secondHoot > 0.0f && firstHoot < secondHootStartBelow)
        {
            secondHoot -= secondHootFallPerSecond / rateFloat;
            const auto answer = tone * std::sin (piFloat * secondHoot) * secondHootLevel;
            extraLeft += answer * (half - pan);
            extraRight += answer * (half + pan);
        }
    }

    const auto insectTone = oscillator (slots.lfoPhase[insectTonePhase], insectToneHz);
    const auto isChirping = oscillator (slots.lfoPhase[insectPulsePhase], insectPulseHz) > 0.0f;
    const auto insect = insectTone * (isChirping ? 1.0f : 0.0f);
    extraLeft += insect * insectLevelLeft;
    extraRight += insect * insectLevelRight;
}

// Draws: body nL, body nR, [whistle nL, whistle nR].
void NatureGenerator::generateWindVariant (int variant, float& left, float& right) noexcept
{
    const auto& row = windRows[(size_t) variant];

    const auto sweep = half + half * oscillator (slots.lfoPhase[0], (double) row.lfoRateHz);
    const auto cutHz = sweep * row.sweepHz + row.baseCutHz;

    const auto noiseL = noise();
    const auto noiseR = noise();
    auto bodyL = lowpass (slots.lowpassL[0], noiseL, cutHz);
    auto bodyR = lowpass (slots.lowpassR[0], noiseR, cutHz * windRightCutRatio);

    const auto amplitude =
        half + half * oscillator (slots.lfoPhase[1], (double) row.lfoRateHz * windAmplitudeRateRatio);

    auto whistleL = 0.0f;
    auto whistleR = 0.0f;
    if (row.whistle > 0.0f)
    {
        const auto gust = std::max (0.0f, oscillator (slots.lfoPhase[2], (double) gustLfoHz) - (1.0f - row.gust))
                          * row.whistle * whistleScale;
        whistleL = highpass (slots.highpassL[0], noise(), whistleCutHz) * gust;
        whistleR = highpass (slots.highpassR[0], noise(), whistleCutHz) * gust;
    }

    if (row.hasCaveTone)
    {
        const auto cave = oscillator (slots.lfoPhase[caveTonePhase], caveToneHz)
                          * oscillator (slots.lfoPhase[caveSwellPhase], caveSwellHz) * caveLevel;
        bodyL += cave;
        bodyR += cave;
    }

    left = (bodyL * amplitude + whistleL) * row.level * windOutputScale;
    right = (bodyR * amplitude + whistleR) * row.level * windOutputScale;
}

//==============================================================================
float NatureGenerator::noise() noexcept
{
    return 2.0f * random.nextFloat() - 1.0f;
}

float NatureGenerator::draw() noexcept
{
    return random.nextFloat();
}

float NatureGenerator::lowpass (float& state, float input, float cutoffHz) const noexcept
{
    // Worked out afresh each sample from the cut-off in force, since several sounds sweep it.
    return onePole (state, input, lowpassCoefficient (cutoffHz));
}

float NatureGenerator::lowpassCoefficient (float cutoffHz) const noexcept
{
    const auto dt = 1.0f / (float) sampleRate;
    const auto rc = 1.0f / (twoPiFloat * cutoffHz);
    return dt / (rc + dt);
}

float NatureGenerator::onePole (float& state, float input, float coefficient) noexcept
{
    state = state + (input - state) * coefficient;
    return state;
}

NatureGenerator::InlineRandom NatureGenerator::inlineRandom() const noexcept
{
    return { random.getSeed() };
}

float NatureGenerator::highpass (float& state, float input, float cutoffHz) const noexcept
{
    return input - lowpass (state, input, cutoffHz);
}

double NatureGenerator::advancePhase (double& phase, double rateHz) const noexcept
{
    phase += rateHz / sampleRate;
    if (phase > 1.0) // strictly: a phase landing on exactly 1.0 wraps on the next step
        phase -= 1.0;
    return phase;
}

float NatureGenerator::oscillator (double& phase, double rateHz) const noexcept
{
    return std::sin ((float) (advancePhase (phase, rateHz) * twoPiDouble));
}

bool NatureGenerator::eventStarts (int& countdown) noexcept
{
    // The countdown drops by one per sample; at 1 or below the next event is due (the caller then sets a new
    // interval), so consecutive events lie exactly one interval apart and a countdown of 0 fires at once.
    if (countdown < 2)
        return true;

    --countdown;
    return false;
}
