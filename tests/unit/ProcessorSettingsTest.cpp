#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "ProcessorTestRig.h"
#include "engine/ParameterIds.h"

// Every one of the 34 settings reaches its own target and nothing else. One rich patch sounds every source at
// frequencies of its own, with the reverb on; one render of it gives a fingerprint (the level of each source's lines
// in each ear, the nature sound's level, the breath's swing, the session read-out, each source's share of the reverb
// return and the return's decay, brightness and spread). Each table row changes one setting and names the parts of
// the fingerprint that must move; every other part must hold.

namespace
{
namespace Ids = velora::ParameterIds;

constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr juce::int64 natureSeed = 20240611;

//======================================================================================================================
// The patch. No line of one source, nor a line a row moves it to, nor the soft square's odd harmonics up to the 9th,
// comes within 30 Hz of a line measured for another (a window of 8192 keeps everything 22 Hz away down by 90 dB),
// and the return lines lie 40 Hz clear (a window of 4096). The beat's carrier is alone in the low range, on a peak of
// the reverb's response, so its return rings on clearly after the switch-off; the nature sound is measured above
// every line, from 9 kHz.

constexpr float rootHz = 846.0f;       // Tuning Fork partials at 1, 2 and 6.27 times this
constexpr float toneHz = 948.0f;       // sub-harmonics at 0.5 and 0.75 times it, overtones at 2 to 5 times
constexpr float secondToneHz = 510.0f; // oscillator 1
constexpr float thirdToneHz = 600.0f;  // oscillator 2
constexpr float carrierHz = 276.0f;    // left ear; the right ear hears carrier + beat
constexpr float customBeatHz = 60.0f;

using Setting = ProcessorTestRig::Setting;

constexpr std::array<Setting, Ids::numParameters> basePatch { {
    { Ids::masterGain, 0.8f },
    { Ids::resEnabled, 1.0f },
    { Ids::resGain, 1.0f },
    { Ids::resRootFreq, rootHz },
    // Tuning Fork: three plain partials, no wobble, strike noise or sub-octave. They decay, so both sustain
    // settings show.
    { Ids::resInstrument, 4.0f },
    { Ids::resInfSustain, 0.0f },
    { Ids::resSustainTime, 0.0f },
    { Ids::freqEnabled, 1.0f },
    { Ids::freqGain, 0.5f },
    { Ids::freqHz, toneHz },
    { Ids::freqHz2, secondToneHz },
    { Ids::freqHz3, thirdToneHz },
    { Ids::freqWaveform, 0.0f }, // Sine
    { Ids::freqSub, 0.5f },
    { Ids::freqOvertone, 1.0f },
    { Ids::entEnabled, 1.0f },
    { Ids::entGain, 0.5f },
    { Ids::entCarrier, carrierHz },
    { Ids::entBeat, customBeatHz },
    { Ids::entBrainwave, 5.0f }, // Custom: the beat comes from entBeat
    { Ids::entMode, 0.0f },      // Binaural
    { Ids::entSwapEars, 0.0f },
    { Ids::entNature, 1.0f }, // Light Rain: its hiss is weak low down, where the lines are
    { Ids::entNatureGain, 0.1f },
    { Ids::breathPattern, 0.0f }, // Off: a breathing gain steps the level block by block
    { Ids::breathDepth, 0.7f },
    { Ids::sessionTime, 600.0f },
    { Ids::reverbDecay, 0.5f },
    { Ids::reverbDamp, 0.3f },
    { Ids::reverbMix, 0.5f },
    { Ids::reverbWidth, 0.5f },
    { Ids::resReverbSend, 0.3f },
    { Ids::freqReverbSend, 0.6f },
    { Ids::entReverbSend, 0.4f },
} };

//======================================================================================================================
// The render, in blocks of 512, in three phases:
// 1. Dry: every source on and the resonator struck; every send shut, so the reverb hears nothing. The fades are done
//    at 0.5 s; the last 8192 samples before the sends open measure the sources and the breath.
// 2. Wet: the sends open and the reverb fills.
// 3. Tail: every source switched off. For the pre-delay plus the shortest comb (5526 samples) the output is the
//    steady return alone; after that the combs ring on their own.

constexpr int dryWindowSamples = 8192;
constexpr int returnWindowSamples = 4096;
constexpr int dryBlocks = 61;  // 0.71 s
constexpr int wetBlocks = 39;  // 0.45 s
constexpr int tailBlocks = 28; // 0.33 s
constexpr int drySamples = dryBlocks * blockSize;
constexpr int dryStart = drySamples - dryWindowSamples;
constexpr int tailStart = (dryBlocks + wetBlocks) * blockSize;
constexpr int steadyStart = tailStart + 1024;
constexpr int freeStart = tailStart + 10240;
constexpr int totalSamples = (dryBlocks + wetBlocks + tailBlocks) * blockSize;
static_assert (dryStart > 22050, "the dry window starts once the half-second fades are done");
static_assert (steadyStart + returnWindowSamples <= tailStart + 4410 + 1116, "the steady return ends before the stop");
static_assert (freeStart + returnWindowSamples <= totalSamples, "the free tail window fits");

constexpr std::array<const char*, 3> sendIds { Ids::resReverbSend, Ids::freqReverbSend, Ids::entReverbSend };
constexpr std::array<const char*, 3> switchIds { Ids::resEnabled, Ids::freqEnabled, Ids::entEnabled };

struct Render
{
    std::vector<double> left, right;
    int sessionSecondsRemaining = 0;
};

Render render (const std::vector<Setting>& patch)
{
    ProcessorTestRig rig (sampleRate, blockSize);
    rig.processor.entrainmentEngine.nature.setSeed (natureSeed);

    rig.setAll (patch);

    std::array<float, sendIds.size()> sends {};
    for (size_t i = 0; i < sendIds.size(); ++i)
    {
        sends[i] = rig.get (sendIds[i]);
        rig.set (sendIds[i], 0.0f);
    }

    rig.processor.startSession();

    velora::testing::StereoSignal recorded;
    juce::MidiBuffer strike; // a note-on acts after the block's parameters, so the strike takes this patch's root
    strike.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    rig.record (recorded, drySamples, blockSize, strike);

    for (size_t i = 0; i < sendIds.size(); ++i)
        rig.set (sendIds[i], sends[i]);
    rig.record (recorded, wetBlocks * blockSize, blockSize);

    for (const auto* id : switchIds)
        rig.set (id, 0.0f);
    rig.record (recorded, tailBlocks * blockSize, blockSize);

    // The analysis works in double precision throughout.
    return { { recorded.left.begin(), recorded.left.end() },
             { recorded.right.begin(), recorded.right.end() },
             rig.processor.getSessionReadout().secondsRemaining };
}

//======================================================================================================================
// Spectral measurement through Nuttall's 4-term window: sidelobes below -93 dB that keep falling, 18 dB an octave.

double nuttall (int i, int n)
{
    const auto x = juce::MathConstants<double>::twoPi * i / n;
    return 0.355768 - 0.487396 * std::cos (x) + 0.144232 * std::cos (2.0 * x) - 0.012604 * std::cos (3.0 * x);
}

// Amplitude of the line at exactly hz in signal[start, start + n): a single-bin DFT scaled so that a steady sine of
// amplitude a reads a.
double lineAmplitude (const std::vector<double>& signal, int start, int n, double hz)
{
    std::complex<double> sum;
    std::complex<double> rotation { 1.0, 0.0 };
    const auto step = std::polar (1.0, -juce::MathConstants<double>::twoPi * hz / sampleRate);
    double windowSum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const auto w = nuttall (i, n);
        sum += w * signal[(size_t) (start + i)] * rotation;
        windowSum += w;
        rotation *= step;
    }
    return 2.0 * std::abs (sum) / windowSum;
}

// RMS of signal[start, start + n) between loHz and hiHz, through a windowed radix-2 FFT.
double bandLevel (const std::vector<double>& signal, int start, int n, double loHz, double hiHz)
{
    std::vector<std::complex<double>> x ((size_t) n);
    double windowPower = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const auto w = nuttall (i, n);
        x[(size_t) i] = w * signal[(size_t) (start + i)];
        windowPower += w * w;
    }

    for (int i = 1, j = 0; i < n; ++i) // into bit-reversed order
    {
        auto bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[(size_t) i], x[(size_t) j]);
    }
    for (int length = 2; length <= n; length <<= 1)
    {
        const auto unit = std::polar (1.0, -juce::MathConstants<double>::twoPi / length);
        for (int first = 0; first < n; first += length)
        {
            std::complex<double> w { 1.0, 0.0 };
            for (int k = 0; k < length / 2; ++k)
            {
                const auto a = x[(size_t) (first + k)];
                const auto b = x[(size_t) (first + k + length / 2)] * w;
                x[(size_t) (first + k)] = a + b;
                x[(size_t) (first + k + length / 2)] = a - b;
                w *= unit;
            }
        }
    }

    double energy = 0.0;
    for (int k = 1; k < n / 2; ++k)
        if (const auto hz = k * sampleRate / n; hz >= loHz && hz < hiHz)
            energy += 2.0 * std::norm (x[(size_t) k]);
    return std::sqrt (energy / (windowPower * n));
}

//======================================================================================================================
// The fingerprint.

enum Effect : int
{
    resRootLeft,
    resRootRight,
    resSecondLeft,
    resSecondRight,
    resThirdLeft,
    resThirdRight,
    toneMainLeft,
    toneMainRight,
    toneSecondLeft,
    toneSecondRight,
    toneThirdLeft,
    toneThirdRight,
    toneSubLeft,
    toneSubRight,
    toneOvertoneLeft,
    toneOvertoneRight,
    carrierLeft,
    carrierRight,
    shiftedLeft,
    shiftedRight,
    natureLeft,
    natureRight,
    breathSwing,
    sessionRemaining,
    resonatorReturn,
    toneReturn,
    beatReturn,
    returnDecay,
    returnBrightness,
    returnSpread,
    numEffects
};

struct EffectInfo
{
    const char* name;
    double floor;      // differences are taken relative to the larger value, or to this when both are smaller
    double holdWithin; // how far it may drift when the row does not reach it
};

// Drift comes from the resonator's random strike phases and the rain's hiss sharing a bin with a weak line, and, in
// the return, from the spread of other lines' tails.
constexpr double dryLineFloor = 0.004; // 40 dB below the beat lines
constexpr std::array<EffectInfo, numEffects> effects { {
    { "resonator root, left", dryLineFloor, 0.005 },
    { "resonator root, right", dryLineFloor, 0.005 },
    { "resonator 2nd partial, left", dryLineFloor, 0.02 },
    { "resonator 2nd partial, right", dryLineFloor, 0.02 },
    { "resonator 3rd partial, left", dryLineFloor, 0.02 },
    { "resonator 3rd partial, right", dryLineFloor, 0.02 },
    { "tone main frequency, left", dryLineFloor, 0.005 },
    { "tone main frequency, right", dryLineFloor, 0.005 },
    { "tone frequency 2, left", dryLineFloor, 0.005 },
    { "tone frequency 2, right", dryLineFloor, 0.005 },
    { "tone frequency 3, left", dryLineFloor, 0.005 },
    { "tone frequency 3, right", dryLineFloor, 0.005 },
    { "tone sub-harmonic, left", dryLineFloor, 0.005 },
    { "tone sub-harmonic, right", dryLineFloor, 0.005 },
    { "tone overtone, left", dryLineFloor, 0.005 },
    { "tone overtone, right", dryLineFloor, 0.005 },
    { "beat carrier, left", dryLineFloor, 0.005 },
    { "beat carrier, right", dryLineFloor, 0.005 },
    { "beat carrier + beat, left", dryLineFloor, 0.005 },
    { "beat carrier + beat, right", dryLineFloor, 0.005 },
    { "nature level, left", 1.0e-5, 0.005 },
    { "nature level, right", 1.0e-5, 0.005 },
    { "breath swing", 1.0, 0.005 },
    { "session seconds remaining", 1.0, 1.0e-9 },
    { "reverb return of the resonator", 1.0e-3, 0.015 },
    { "reverb return of the tone", 1.0e-3, 0.015 },
    { "reverb return of the beat", 1.0e-3, 0.015 },
    { "reverb return decay", 0.01, 0.015 },
    { "reverb return brightness", 0.1, 0.015 },
    { "reverb return L/R spread", 0.1, 0.01 },
} };

constexpr double leastChange = 0.05; // a setting's own effects move by more than this

using Fingerprint = std::array<double, numEffects>;

Fingerprint measure (const Render& render, float width)
{
    const auto& left = render.left;
    const auto& right = render.right;
    Fingerprint f {};

    const auto bothEars = [&] (Effect leftEffect, double hz) {
        f[(size_t) leftEffect] = lineAmplitude (left, dryStart, dryWindowSamples, hz);
        f[(size_t) leftEffect + 1] = lineAmplitude (right, dryStart, dryWindowSamples, hz);
    };
    bothEars (resRootLeft, rootHz);
    bothEars (resSecondLeft, 2.0 * rootHz);
    bothEars (resThirdLeft, 6.27 * rootHz);
    bothEars (toneMainLeft, toneHz);
    bothEars (toneSecondLeft, secondToneHz);
    bothEars (toneThirdLeft, thirdToneHz);
    bothEars (toneSubLeft, 0.5 * toneHz);
    bothEars (toneOvertoneLeft, 2.0 * toneHz);
    bothEars (carrierLeft, carrierHz);
    bothEars (shiftedLeft, carrierHz + customBeatHz);

    // Above every line (the soft square's 9th harmonic of 948 Hz is the highest, at 8532 Hz): the rain alone.
    f[natureLeft] = bandLevel (left, dryStart, dryWindowSamples, 9000.0, 15000.0);
    f[natureRight] = bandLevel (right, dryStart, dryWindowSamples, 9000.0, 15000.0);

    // Only the breath moves a steady line across the window, and it moves every line alike: summed over lines from
    // each source, the ratio holds whichever sources a row turns down.
    const auto half = dryWindowSamples / 2;
    const auto steadyLines = [&] (int start) {
        return lineAmplitude (left, start, half, rootHz) + lineAmplitude (left, start, half, toneHz)
               + lineAmplitude (left, start, half, carrierHz)
               + lineAmplitude (right, start, half, carrierHz + customBeatHz);
    };
    f[breathSwing] = steadyLines (dryStart + half) / steadyLines (dryStart);

    f[sessionRemaining] = render.sessionSecondsRemaining;

    // The return: left = wetL + width x wetR and right = wetR + width x wetL. So (L + R) / 2 is (1 + width) times
    // the mean of the reverb's own two channels and (L - R) / 2 is (1 - width) times their half difference. From
    // both comes the power of the reverb's own channels at a line, which width does not touch and which does not
    // vanish where the two channels cancel in the mid.
    std::vector<double> mid (left.size()), side (left.size());
    for (size_t i = 0; i < left.size(); ++i)
    {
        mid[i] = 0.5 * (left[i] + right[i]);
        side[i] = 0.5 * (left[i] - right[i]);
    }
    const auto channelLevel = [&] (int start, double hz) {
        const auto m = lineAmplitude (mid, start, returnWindowSamples, hz) / (1.0 + width);
        const auto d = lineAmplitude (side, start, returnWindowSamples, hz) / (1.0 - width);
        return std::sqrt (m * m + d * d);
    };
    f[resonatorReturn] = channelLevel (steadyStart, rootHz);
    f[toneReturn] = channelLevel (steadyStart, toneHz);
    f[beatReturn] = channelLevel (steadyStart, carrierHz);

    // Decay: how far the beat's carrier falls from its steady return once the combs ring on their own. Brightness:
    // the reverb's gain at the tone's 5th overtone against its gain at the 2nd, each return read against its own dry
    // line, so that no level, send or waveform enters. Spread: side against mid at the carrier.
    f[returnDecay] = channelLevel (freeStart, carrierHz) / channelLevel (steadyStart, carrierHz);
    const auto reverbGain = [&] (double hz) {
        return channelLevel (steadyStart, hz) / lineAmplitude (left, dryStart, dryWindowSamples, hz);
    };
    f[returnBrightness] = reverbGain (5.0 * toneHz) / reverbGain (2.0 * toneHz);
    f[returnSpread] = lineAmplitude (side, steadyStart, returnWindowSamples, carrierHz)
                      / lineAmplitude (mid, steadyStart, returnWindowSamples, carrierHz);
    return f;
}

std::vector<Setting> patchWith (std::initializer_list<Setting> changes)
{
    std::vector<Setting> patch (basePatch.begin(), basePatch.end());
    for (const auto& change : changes)
        for (auto& setting : patch)
            if (juce::String (setting.id) == change.id)
                setting.value = change.value;
    return patch;
}

// The base patch, with a row's context setting when it has one.
std::vector<Setting> patchFor (const Setting& context)
{
    return context.id == nullptr ? patchWith ({}) : patchWith ({ context });
}

float valueIn (const std::vector<Setting>& patch, const char* id)
{
    for (const auto& setting : patch)
        if (juce::String (setting.id) == id)
            return setting.value;
    return std::numeric_limits<float>::quiet_NaN();
}

Fingerprint fingerprintOf (const std::vector<Setting>& patch)
{
    return measure (render (patch), valueIn (patch, Ids::reverbWidth));
}

double relativeDifference (double a, double b, double floor)
{
    return std::abs (a - b) / std::max ({ std::abs (a), std::abs (b), floor });
}

//======================================================================================================================
// Groups of effects.

using Effects = std::uint64_t;

constexpr Effects only (Effect e)
{
    return Effects { 1 } << e;
}

constexpr Effects bothEars (Effect left)
{
    return only (left) | only ((Effect) (left + 1));
}

constexpr bool contains (Effects set, int e)
{
    return (set & (Effects { 1 } << e)) != 0;
}

constexpr Effects resonatorDry = bothEars (resRootLeft) | bothEars (resSecondLeft) | bothEars (resThirdLeft);
constexpr Effects toneDry = bothEars (toneMainLeft) | bothEars (toneSecondLeft) | bothEars (toneThirdLeft)
                            | bothEars (toneSubLeft) | bothEars (toneOvertoneLeft);
constexpr Effects beatDry = bothEars (carrierLeft) | bothEars (shiftedLeft);
constexpr Effects beatHeard = only (carrierLeft) | only (shiftedRight); // binaural: one tone in each ear
constexpr Effects natureDry = bothEars (natureLeft);
constexpr Effects returnLevels = only (resonatorReturn) | only (toneReturn) | only (beatReturn);
constexpr Effects levels = resonatorDry | toneDry | beatDry | natureDry | returnLevels;
constexpr Effects carrierShape = only (returnDecay) | only (returnSpread); // read at the beat's carrier

//======================================================================================================================
// The table.

struct Row
{
    const char* id;
    float base, changed;
    Effects changes;        // each of these must move
    Effects unchecked = 0;  // these follow through the sound itself (see the row); everything else must hold
    Setting context {};     // set in both renders where the base patch would hide this setting
    bool scalesLevels = {}; // every level must scale by changed / base
};

// Both renders of a row share everything but the setting, so the row's own effects and no others may differ.
const Row rows[] {
    { Ids::masterGain, 0.8f, 0.4f, 0, 0, {}, true },

    { Ids::resEnabled, 1.0f, 0.0f, resonatorDry | only (resonatorReturn) },
    { Ids::resGain, 1.0f, 0.5f, resonatorDry | only (resonatorReturn) },
    { Ids::resRootFreq, rootHz, 806.0f, resonatorDry | only (resonatorReturn) },
    // Crystal Bowl: a strong 2nd partial and none at 6.27. Its root is as loud as the fork's but wobbles.
    { Ids::resInstrument,
      4.0f,
      1.0f,
      bothEars (resSecondLeft) | bothEars (resThirdLeft),
      bothEars (resRootLeft) | only (resonatorReturn) },
    // Held partials: the fast-decaying 3rd shows it; root and 2nd fall too little in 0.7 s to tell.
    { Ids::resInfSustain,
      0.0f,
      1.0f,
      bothEars (resThirdLeft),
      bothEars (resRootLeft) | bothEars (resSecondLeft) | only (resonatorReturn) },
    { Ids::resSustainTime,
      0.0f,
      10.0f,
      bothEars (resThirdLeft),
      bothEars (resRootLeft) | bothEars (resSecondLeft) | only (resonatorReturn) },

    // Off, or moved away: the brightness has no lines left to read.
    { Ids::freqEnabled, 1.0f, 0.0f, toneDry | only (toneReturn), only (returnBrightness) },
    { Ids::freqGain, 0.5f, 0.25f, toneDry | only (toneReturn) },
    { Ids::freqHz,
      toneHz,
      898.0f,
      bothEars (toneMainLeft) | bothEars (toneSubLeft) | bothEars (toneOvertoneLeft) | only (toneReturn),
      only (returnBrightness) },
    { Ids::freqHz2, secondToneHz, 560.0f, bothEars (toneSecondLeft) },
    { Ids::freqHz3, thirdToneHz, 550.0f, bothEars (toneThirdLeft) },
    // Soft Square: 0.8 of the sine at the fundamental; the sub-harmonics and overtones stay sines.
    { Ids::freqWaveform,
      0.0f,
      2.0f,
      bothEars (toneMainLeft) | bothEars (toneSecondLeft) | bothEars (toneThirdLeft) | only (toneReturn) },
    { Ids::freqSub, 0.5f, 1.0f, bothEars (toneSubLeft) },
    { Ids::freqOvertone, 1.0f, 0.5f, bothEars (toneOvertoneLeft) },

    // Off, or moved away: decay and spread have no carrier left to read.
    { Ids::entEnabled, 1.0f, 0.0f, beatHeard | natureDry | only (beatReturn), carrierShape },
    { Ids::entGain, 0.5f, 0.25f, beatHeard | only (beatReturn) },
    { Ids::entCarrier, carrierHz, 176.0f, beatHeard | only (beatReturn), carrierShape },
    { Ids::entBeat, customBeatHz, 90.0f, only (shiftedRight) },
    { Ids::entBeat, customBeatHz, 90.0f, 0, 0, { Ids::entBrainwave, 2.0f } }, // Alpha: the beat is 10 Hz whatever
    { Ids::entBrainwave, 5.0f, 4.0f, only (shiftedRight) },                   // Gamma: 40 Hz
    // Monaural: both tones at half level in both ears. The reverb hears the mono sum, the same in every mode.
    { Ids::entMode, 0.0f, 2.0f, beatDry },
    { Ids::entSwapEars, 0.0f, 1.0f, beatDry },
    { Ids::entNature, 1.0f, 0.0f, natureDry },
    { Ids::entNatureGain, 0.1f, 0.2f, natureDry },

    // Energizing (2-2) scales the whole output by a gain that rises through the render: every level moves, and the
    // decay is read across windows that the breath scales differently.
    { Ids::breathPattern, 0.0f, 3.0f, only (breathSwing), levels | only (returnDecay) },
    { Ids::breathDepth, 0.7f, 0.1f, only (breathSwing), levels | only (returnDecay), { Ids::breathPattern, 3.0f } },
    { Ids::breathDepth, 0.7f, 0.1f, 0 }, // Off: no breath whatever the depth
    { Ids::sessionTime, 600.0f, 1200.0f, only (sessionRemaining) },

    // Decay and damping reshape the whole return.
    { Ids::reverbDecay, 0.5f, 0.8f, only (returnDecay), returnLevels | only (returnBrightness) | only (returnSpread) },
    { Ids::reverbDamp, 0.3f, 1.0f, only (returnBrightness), returnLevels | only (returnDecay) | only (returnSpread) },
    { Ids::reverbMix, 0.5f, 0.25f, returnLevels },
    { Ids::reverbWidth, 0.5f, 0.8f, only (returnSpread) },
    { Ids::resReverbSend, 0.3f, 0.15f, only (resonatorReturn) },
    { Ids::freqReverbSend, 0.6f, 0.3f, only (toneReturn) },
    { Ids::entReverbSend, 0.4f, 0.2f, only (beatReturn) },
};

// The fingerprint of the base patch with a row's context, rendered once per context.
const Fingerprint& baseFingerprint (const Setting& context)
{
    static std::map<juce::String, Fingerprint> cache;
    const auto key =
        context.id == nullptr ? juce::String() : context.id + juce::String ("=") + juce::String (context.value);
    auto found = cache.find (key);
    if (found == cache.end())
        found = cache.emplace (key, fingerprintOf (patchFor (context))).first;
    return found->second;
}
} // namespace

TEST (ProcessorSettings, TheRichPatchSoundsAsSet)
{
    // With the fades done, no breath and the session running, each line is its source's level times the master.
    const auto patch = patchWith ({});
    const auto setting = [&] (const char* id) { return (double) valueIn (patch, id); };
    const auto master = setting (Ids::masterGain);
    const auto tone = 0.4 * setting (Ids::freqGain) * master; // the tone generator plays at 0.4 x its volume
    const auto beat = setting (Ids::entGain) * master;
    const auto secondsSinceStrike = (dryStart + 0.5 * dryWindowSamples) / sampleRate;
    const auto root = 0.3 * setting (Ids::resGain) * master          // the resonator plays at 0.3 x its volume
                      * std::exp (-0.3 / 20.0 * secondsSinceStrike); // the fork's root decays at 0.3 on a 20 s scale

    struct Expected
    {
        Effect effect;
        double value;
    };
    const Expected expected[] {
        // The tone generator is mono. Oscillators 1 and 2 play at 0.7 and 0.5 of the main level, the lower
        // sub-harmonic at 0.7 x its level, the 2nd overtone at half its level.
        { toneMainLeft, tone },
        { toneMainRight, tone },
        { toneSecondLeft, 0.7 * tone },
        { toneSecondRight, 0.7 * tone },
        { toneThirdLeft, 0.5 * tone },
        { toneThirdRight, 0.5 * tone },
        { toneSubLeft, 0.7 * setting (Ids::freqSub) * tone },
        { toneSubRight, 0.7 * setting (Ids::freqSub) * tone },
        { toneOvertoneLeft, 0.5 * setting (Ids::freqOvertone) * tone },
        { toneOvertoneRight, 0.5 * setting (Ids::freqOvertone) * tone },
        // Binaural: the carrier in the left ear only, carrier + beat in the right ear only.
        { carrierLeft, beat },
        { carrierRight, 0.0 },
        { shiftedLeft, 0.0 },
        { shiftedRight, beat },
        // The resonator is mono.
        { resRootLeft, root },
        { resRootRight, root },
    };
    const auto& f = baseFingerprint ({});
    for (const auto& e : expected)
        EXPECT_NEAR (f[(size_t) e.effect], e.value, 0.005 * e.value + 1.0e-4) << effects[(size_t) e.effect].name;
}

TEST (ProcessorSettings, EachSettingMovesItsOwnEffectsAndNothingElse)
{
    std::array<bool, Ids::numParameters> covered {};

    for (const auto& row : rows)
    {
        const auto patch = patchFor (row.context);
        ASSERT_EQ (valueIn (patch, row.id), row.base) << row.id << ": the row's base value is not the patch's";

        auto changedPatch = patch;
        for (auto& setting : changedPatch)
            if (juce::String (setting.id) == row.id)
                setting.value = row.changed;

        const auto& before = baseFingerprint (row.context);
        const auto after = fingerprintOf (changedPatch);

        const auto where = juce::String (row.id) + " " + juce::String (row.base) + " -> " + juce::String (row.changed)
                           + (row.context.id != nullptr ? " (with " + juce::String (row.context.id) + " "
                                                              + juce::String (row.context.value) + ")"
                                                        : juce::String());

        for (int e = 0; e < numEffects; ++e)
        {
            const auto& info = effects[(size_t) e];
            const auto a = before[(size_t) e];
            const auto b = after[(size_t) e];

            if (row.scalesLevels && contains (levels, e))
            {
                const auto scaled = a * row.changed / row.base;
                if (relativeDifference (scaled, b, info.floor) > info.holdWithin)
                    ADD_FAILURE() << where << ": " << info.name << " should scale from " << a << " to " << scaled
                                  << " but went to " << b;
            }
            else if (contains (row.changes, e))
            {
                if (! (relativeDifference (a, b, info.floor) > leastChange))
                    ADD_FAILURE() << where << ": " << info.name << " should change but went only from " << a << " to "
                                  << b;
            }
            else if (! contains (row.unchecked, e))
            {
                if (relativeDifference (a, b, info.floor) > info.holdWithin)
                    ADD_FAILURE() << where << ": " << info.name << " should hold but moved from " << a << " to " << b;
            }
        }

        for (size_t i = 0; i < Ids::inHostOrder.size(); ++i)
            if (juce::String (Ids::inHostOrder[i]) == row.id)
                covered[i] = true;
    }

    for (size_t i = 0; i < covered.size(); ++i)
        EXPECT_TRUE (covered[i]) << Ids::inHostOrder[i] << " has no row";
}
