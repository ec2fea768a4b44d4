#include "EditorTestAccess.h"
#include "InstrumentTablesForTests.h"
#include "ProcessorTestRig.h"

#include "engine/HealingReverb.h"
#include "engine/NatureGenerator.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "../common/TestSignals.h"

using namespace velora::testing;

// What the processor mixes: each source's level at the output, what each source sends to the reverb, and how hard
// a strike from the editor or from MIDI hits the resonator. Levels are worked out here from the sources' own
// formulas (scales, amplitudes and envelopes), never read from the engine.

namespace
{
namespace Ids = velora::ParameterIds;

// Choice indices as the parameter lists them.
constexpr float tuningForkChoice = 4.0f;
constexpr float thetaChoice = 1.0f; // 6 Hz
constexpr float alphaChoice = 2.0f; // 10 Hz
constexpr float binauralChoice = 0.0f;
constexpr float isochronicChoice = 1.0f;

constexpr juce::int64 natureSeed = 0x5eed1e55;

// The Tuning Fork under infinite sustain: three plain sines that never decay, with no wobble, noise or sub-octave.
// Each partial starts at amplitude x velocity, and the engine scales the voices' sum by gain x 0.3.
double tuningForkRms (double resGain, double velocity)
{
    const auto& fork = instrumentTablesForTests::instruments[4];
    EXPECT_EQ (fork.type, InstrumentType::TuningFork);

    auto sumOfSquares = 0.0;
    for (int k = 0; k < fork.numPartials; ++k)
        sumOfSquares += (double) fork.partials[(size_t) k].amplitude * fork.partials[(size_t) k].amplitude;

    // A sine's mean square is half its amplitude squared.
    return 0.3 * resGain * velocity * std::sqrt (sumOfSquares / 2.0);
}

// The tone generator's sines at amplitudes 1 (main), 0.7 (second) and 0.5 (third), scaled by gain x 0.4.
double toneRms (double freqGain, std::initializer_list<double> amplitudes)
{
    const auto sumOfSquares =
        std::accumulate (amplitudes.begin(), amplitudes.end(), 0.0, [] (double sum, double a) { return sum + a * a; });
    return 0.4 * freqGain * std::sqrt (sumOfSquares / 2.0);
}

// A binaural beat: one sine of amplitude entGain in each ear.
double binauralRms (double entGain)
{
    return entGain / std::sqrt (2.0);
}

// An isochronic beat: a sine switched by an envelope that rises over the first 5 % of the pulse cycle, holds at 1
// until 60 %, falls over the next 5 % and is silent for the rest. A linear ramp's square averages 1/3, so the
// envelope's mean square is 0.55 + 2 x 0.05 / 3; with the carrier much faster than the pulse, the sine's 1/2 factors
// out.
double isochronicRms (double entGain)
{
    constexpr double ramp = 0.05, hold = 0.55;
    const auto envelopeMeanSquare = hold + 2.0 * ramp / 3.0;
    return entGain * std::sqrt (envelopeMeanSquare / 2.0);
}

juce::MidiBuffer noteOn (int velocity)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) velocity), 0);
    return midi;
}

//======================================================================================================================
// The mix: output = dry + reverbMix x return, with the reverb fed each source times its own send level.

struct MixCase
{
    const char* name;
    double sampleRate;
    bool resonator, tone, entrainment;
    float natureSound; // choice index; 0 none
    float resSend, toneSend, entSend;
    float reverbMix, reverbDecay, reverbDamp, reverbWidth;
};

// Each source alone at two send levels, then all three together, with the other sends always at other values.
constexpr std::array<MixCase, 8> mixCases { {
    { "resonator alone", 44100.0, true, false, false, 0.0f, 0.35f, 0.8f, 0.1f, 0.3f, 0.5f, 0.2f, 0.8f },
    { "resonator alone, high send", 44100.0, true, false, false, 0.0f, 0.9f, 0.15f, 0.6f, 0.55f, 0.85f, 0.6f, 0.3f },
    { "tone alone", 44100.0, false, true, false, 0.0f, 0.7f, 0.45f, 0.05f, 0.4f, 0.7f, 0.1f, 1.0f },
    { "tone alone, full send", 44100.0, false, true, false, 0.0f, 0.1f, 1.0f, 0.75f, 0.25f, 0.3f, 0.9f, 0.0f },
    { "entrainment alone", 44100.0, false, false, true, 0.0f, 0.25f, 0.65f, 0.4f, 0.35f, 0.6f, 0.4f, 0.5f },
    { "entrainment alone, high send", 44100.0, false, false, true, 0.0f, 0.8f, 0.3f, 0.95f, 0.6f, 0.9f, 0.0f, 0.7f },
    { "all three with rain", 44100.0, true, true, true, 1.0f, 0.4f, 0.7f, 0.2f, 0.45f, 0.75f, 0.3f, 0.6f },
    { "all three, stream, 48 kHz", 48000.0, true, true, true, 17.0f, 0.75f, 0.25f, 0.5f, 0.5f, 0.4f, 0.5f, 0.9f },
} };

// Known, steady settings for every source (each sounds at a fixed level once its fade is up); the case chooses which
// sources are on and what the reverb gets.
struct MixSettings
{
    static constexpr float resGain = 0.7f, rootHz = 300.0f;
    static constexpr float freqGain = 0.55f, toneHz = 440.0f;
    static constexpr float entGain = 0.45f, carrierHz = 200.0f, natureGain = 1.0f;

    static void apply (ProcessorTestRig& rig, const MixCase& c, bool resonator, bool tone, bool entrainment)
    {
        rig.set (Ids::masterGain, 1.0f); // no breath and no session either: the block gain is 1

        rig.set (Ids::resEnabled, resonator ? 1.0f : 0.0f);
        rig.set (Ids::resGain, resGain);
        rig.set (Ids::resRootFreq, rootHz);
        rig.set (Ids::resInstrument, tuningForkChoice);
        rig.set (Ids::resInfSustain, 1.0f);

        rig.set (Ids::freqEnabled, tone ? 1.0f : 0.0f);
        rig.set (Ids::freqGain, freqGain);
        rig.set (Ids::freqHz, toneHz);

        rig.set (Ids::entEnabled, entrainment ? 1.0f : 0.0f);
        rig.set (Ids::entGain, entGain);
        rig.set (Ids::entCarrier, carrierHz);
        rig.set (Ids::entBrainwave, alphaChoice);
        rig.set (Ids::entMode, binauralChoice);
        rig.set (Ids::entNature, c.natureSound);
        rig.set (Ids::entNatureGain, natureGain);
        rig.processor.entrainmentEngine.nature.setSeed (natureSeed);

        rig.set (Ids::reverbDecay, c.reverbDecay);
        rig.set (Ids::reverbDamp, c.reverbDamp);
        rig.set (Ids::reverbWidth, c.reverbWidth);
        rig.set (Ids::reverbMix, c.reverbMix);
        rig.set (Ids::resReverbSend, c.resSend);
        rig.set (Ids::freqReverbSend, c.toneSend);
        rig.set (Ids::entReverbSend, c.entSend);
    }
};

struct MixTiming
{
    explicit MixTiming (double sampleRate)
        : blockSize ((int) sampleRate / 20),
          onSamples ((int) sampleRate),
          offSamples ((int) sampleRate / 2),
          steadyBegin ((size_t) (0.6 * sampleRate)),
          steadyEnd ((size_t) onSamples)
    {
    }

    int blockSize;      // 50 ms
    int onSamples;      // the sources sound for 1 s (their fades are up after 0.5 s) ...
    int offSamples;     // ... then are switched off while the reverb rings on for 0.5 s
    size_t steadyBegin; // a stretch of whole cycles of every tone: 0.6 s to 1 s
    size_t steadyEnd;
};

struct MixLevels
{
    float resSend, toneSend, entSend, reverbMix, decay, damping, width;
};

struct MixRun
{
    StereoSignal out;
    MixLevels levels; // as the parameters hold them, on their 0.01 grid
};

// Plays the sources of the case that are switched on here, then switches them off; returns the whole output.
MixRun playMixCase (const MixCase& c, bool resonator, bool tone, bool entrainment, bool withReverb)
{
    const MixTiming timing (c.sampleRate);
    ProcessorTestRig rig (c.sampleRate, timing.blockSize);
    MixSettings::apply (rig, c, resonator, tone, entrainment);
    if (! withReverb)
    {
        rig.set (Ids::reverbMix, 0.0f);
        for (const auto* send : { Ids::resReverbSend, Ids::freqReverbSend, Ids::entReverbSend })
            rig.set (send, 0.0f);
    }

    MixRun run { StereoSignal {},
                 { rig.get (Ids::resReverbSend),
                   rig.get (Ids::freqReverbSend),
                   rig.get (Ids::entReverbSend),
                   rig.get (Ids::reverbMix),
                   rig.get (Ids::reverbDecay),
                   rig.get (Ids::reverbDamp),
                   rig.get (Ids::reverbWidth) } };

    rig.record (run.out, timing.onSamples, timing.blockSize, resonator ? noteOn (127) : juce::MidiBuffer {});
    for (const auto* id : { Ids::resEnabled, Ids::freqEnabled, Ids::entEnabled })
        rig.set (id, 0.0f); // each source stops at once; its fade runs down over the silence
    rig.record (run.out, timing.offSamples, timing.blockSize);
    return run;
}

// The dry signal under a recorded output, output = dry + reverbMix x return, where the return is a reverb's answer
// to the sends we expect: resSend x (dry - tone - entrainment) + toneSend x tone + entSend x entrainment, the tone
// and entrainment shares being known. The reverb answers at any sample only to input at least its 0.1 s pre-delay
// earlier, so in runs shorter than that a run's return depends only on the dry signal of earlier runs: a copy of the
// reference reverb fed silence gives it, then the run's sends go into the reference itself.
StereoSignal reconstructDry (const StereoSignal& out,
                             const StereoSignal& tone,
                             const StereoSignal& entrainment,
                             const MixLevels& levels,
                             double sampleRate)
{
    HealingReverb reverb;
    reverb.prepare (sampleRate);
    reverb.mix = 1.0f;
    reverb.decay = levels.decay;
    reverb.damping = levels.damping;
    reverb.width = levels.width;

    constexpr size_t runSamples = 1024; // below 0.1 s at every rate from 10.24 kHz up
    StereoSignal dry (out.size());
    std::array<float, runSamples> returnLeft {}, returnRight {}, sendLeft {}, sendRight {};

    for (size_t start = 0; start < out.size(); start += runSamples)
    {
        const auto count = std::min (runSamples, out.size() - start);

        auto probe = reverb;
        std::fill (returnLeft.begin(), returnLeft.end(), 0.0f);
        std::fill (returnRight.begin(), returnRight.end(), 0.0f);
        probe.process (returnLeft.data(), returnRight.data(), (int) count);

        for (size_t j = 0; j < count; ++j)
        {
            const auto i = start + j;
            dry.left[i] = out.left[i] - levels.reverbMix * returnLeft[j];
            dry.right[i] = out.right[i] - levels.reverbMix * returnRight[j];

            const auto resonatorLeft = dry.left[i] - tone.left[i] - entrainment.left[i];
            const auto resonatorRight = dry.right[i] - tone.right[i] - entrainment.right[i];
            sendLeft[j] =
                levels.resSend * resonatorLeft + levels.toneSend * tone.left[i] + levels.entSend * entrainment.left[i];
            sendRight[j] = levels.resSend * resonatorRight + levels.toneSend * tone.right[i]
                           + levels.entSend * entrainment.right[i];
        }
        reverb.process (sendLeft.data(), sendRight.data(), (int) count);
    }
    return dry;
}

// The mean square of the seeded nature sound alone, at gain 1, over [begin, end) of a render from the start.
std::array<double, 2> natureMeanSquare (double sampleRate, int type, size_t begin, size_t end)
{
    if (type == 0)
        return { 0.0, 0.0 };

    NatureGenerator nature;
    nature.prepare (sampleRate);
    nature.setSeed (natureSeed);
    nature.setType (type);
    nature.setGain (1.0f);
    const auto sound = renderStereo (nature, (int) end, (int) end);
    return { std::pow (rms (sound.left, begin, end), 2.0), std::pow (rms (sound.right, begin, end), 2.0) };
}
} // namespace

TEST (ProcessorMix, EachSourceReachesTheDrySumAndTheReverbAtItsOwnSendLevel)
{
    for (const auto& c : mixCases)
    {
        SCOPED_TRACE (c.name);
        const MixTiming timing (c.sampleRate);

        // The tone and the entrainment are repeatable (the nature sound is seeded), so each is rendered alone, dry,
        // in a fresh processor with the same settings and blocks; what else the dry sum holds is the resonator's.
        const auto [out, levels] = playMixCase (c, c.resonator, c.tone, c.entrainment, true);
        const auto tone = playMixCase (c, false, c.tone, false, false).out;
        const auto entrainment = playMixCase (c, false, false, c.entrainment, false).out;
        const auto dry = reconstructDry (out, tone, entrainment, levels, c.sampleRate);

        const auto steadyBegin = timing.steadyBegin, off = timing.steadyEnd, end = out.size();
        const auto nature = natureMeanSquare (c.sampleRate, (int) c.natureSound, steadyBegin, off);

        for (int channel = 0; channel < 2; ++channel)
        {
            SCOPED_TRACE (channel == 0 ? "left" : "right");
            std::vector<float> resonator (end);
            for (size_t i = 0; i < end; ++i)
                resonator[i] = dry.side (channel)[i] - tone.side (channel)[i] - entrainment.side (channel)[i];

            // While the sources sound, each carries its own level.
            if (c.resonator)
                EXPECT_NEAR (rms (resonator, steadyBegin, off), tuningForkRms (MixSettings::resGain, 1.0), 1.0e-3)
                    << "the resonator's share of the dry sum is not its level at full strength";
            else
                EXPECT_LT (peak (resonator, 0, off), 1.0e-5)
                    << "the output less the expected reverb return is not the sum of the sources that are on: a "
                       "source is missing from the dry sum, or a send feeds the reverb at another level";

            const auto toneExpected = c.tone ? toneRms (MixSettings::freqGain, { 1.0 }) : 0.0;
            EXPECT_NEAR (rms (tone.side (channel), steadyBegin, off), toneExpected, 1.0e-3)
                << "the tone alone, dry, is not at its level";

            const auto beatMeanSquare = std::pow (binauralRms (MixSettings::entGain), 2.0);
            const auto natureGainSquared = std::pow ((double) MixSettings::natureGain, 2.0);
            const auto entrainmentExpected =
                c.entrainment ? std::sqrt (beatMeanSquare + natureGainSquared * nature[(size_t) channel]) : 0.0;
            EXPECT_NEAR (rms (entrainment.side (channel), steadyBegin, off), entrainmentExpected, 3.0e-3)
                << "the entrainment alone, dry, is not at its level";

            // Once the sources have stopped, only the reverb's tail sounds: if it was fed exactly each source times
            // its own send, the dry signal left over is silence.
            const auto tailPeak = peak (out.side (channel), off, end);
            EXPECT_GT (tailPeak, 1.0e-3) << "no reverb tail after the sources stopped: nothing reached the reverb";
            EXPECT_LT (peak (dry.side (channel), off, end), 1.0e-5)
                << "the tail after the sources stopped is not the reverb of each source times its own send, scaled "
                   "by the reverb mix (tail peak "
                << tailPeak << ")";
        }
    }
}

//======================================================================================================================
// Absolute levels.

namespace
{
using Setting = ProcessorTestRig::Setting;

// The level measurements: a source's fade is up after 0.5 s; then one second, whole cycles of every tone, is measured.
constexpr double levelRate = 44100.0;
constexpr int levelBlock = 4410;
constexpr int fadeUpSamples = 22050;
constexpr int levelSamples = 66150;

// Different gains for every source in every case, so that a level read from another source's parameter shows.
constexpr float resGain = 0.9f, freqGain = 0.6f, entGain = 0.7f, natureGain = 0.25f;

void setLevelsAndSettings (ProcessorTestRig& rig, float masterGain, const std::vector<Setting>& settings)
{
    rig.set (Ids::masterGain, masterGain);
    rig.set (Ids::reverbMix, 0.0f); // the dry sum alone reaches the output
    rig.set (Ids::resGain, resGain);
    rig.set (Ids::freqGain, freqGain);
    rig.set (Ids::entGain, entGain);
    rig.set (Ids::entNatureGain, natureGain);
    rig.setAll (settings);
}
} // namespace

TEST (ProcessorLevels, ToneAndBeatsAtKnownSettingsGiveTheirKnownLevels)
{
    struct LevelCase
    {
        const char* name;
        float masterGain;
        std::vector<Setting> settings;
        double rmsBeforeMaster; // on each side
    };

    // Every frequency makes whole cycles in the one-second measurement, and so does the 6 Hz pulse.
    const std::vector<LevelCase> cases {
        { "sine", 0.8f, { { Ids::freqEnabled, 1.0f }, { Ids::freqHz, 441.0f } }, toneRms (freqGain, { 1.0 }) },
        { "three frequencies",
          0.5f,
          { { Ids::freqEnabled, 1.0f }, { Ids::freqHz, 300.0f }, { Ids::freqHz2, 500.0f }, { Ids::freqHz3, 700.0f } },
          toneRms (freqGain, { 1.0, 0.7, 0.5 }) },
        { "binaural beat",
          0.9f,
          { { Ids::entEnabled, 1.0f },
            { Ids::entMode, binauralChoice },
            { Ids::entCarrier, 200.0f },
            { Ids::entBrainwave, alphaChoice } },
          binauralRms (entGain) },
        { "isochronic beat",
          1.0f,
          { { Ids::entEnabled, 1.0f },
            { Ids::entMode, isochronicChoice },
            { Ids::entCarrier, 420.0f },
            { Ids::entBrainwave, thetaChoice } },
          isochronicRms (entGain) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorTestRig rig (levelRate, levelBlock);
        setLevelsAndSettings (rig, c.masterGain, c.settings);

        StereoSignal out;
        rig.record (out, levelSamples, levelBlock);
        const auto expected = c.rmsBeforeMaster * rig.get (Ids::masterGain);
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR (rms (out.side (channel), fadeUpSamples, out.size()), expected, 2.0e-3 * expected)
                << "channel " << channel;
    }
}

TEST (ProcessorLevels, NatureSoundIsTheSeededGeneratorTimesItsGain)
{
    struct NatureCase
    {
        const char* name;
        float type, gain, masterGain;
    };
    constexpr std::array<NatureCase, 3> cases { {
        { "Light Rain", 1.0f, 0.35f, 0.8f },
        { "Forest Day - Stream", 17.0f, 0.9f, 0.5f },
        { "Strong Wind", 22.0f, 0.15f, 1.0f },
    } };

    constexpr int numSamples = levelSamples;
    constexpr auto begin = (size_t) fadeUpSamples;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorTestRig rig (levelRate, levelBlock);
        setLevelsAndSettings (rig,
                              c.masterGain,
                              { { Ids::entEnabled, 1.0f },
                                { Ids::entGain, 0.0f }, // the beat adds nothing
                                { Ids::entNature, c.type },
                                { Ids::entNatureGain, c.gain } });
        rig.processor.entrainmentEngine.nature.setSeed (natureSeed);
        StereoSignal out;
        rig.record (out, numSamples, levelBlock);

        NatureGenerator alone;
        alone.prepare (levelRate);
        alone.setSeed (natureSeed);
        alone.setType ((int) c.type);
        alone.setGain (1.0f);
        const auto sound = renderStereo (alone, numSamples, numSamples);

        const auto scale = rig.get (Ids::entNatureGain) * rig.get (Ids::masterGain);
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto& expected = sound.side (channel);
            ASSERT_GT (peak (expected, begin, expected.size()), 0.01);
            auto worst = 0.0;
            for (auto i = begin; i < expected.size(); ++i)
                worst = std::max (worst, std::abs ((double) out.side (channel)[i] - expected[i] * scale));
            EXPECT_LT (worst, 1.0e-6) << "channel " << channel
                                      << " is not the generator's sound x nature gain x master";
        }
    }
}

//======================================================================================================================
// Strike strength: the STRIKE button hits at full strength, a note-on at its velocity / 127.

TEST (ProcessorStrike, StrikeButtonAtFullStrengthAndNoteOnsAtTheirVelocity)
{
    struct StrikeCase
    {
        const char* name;
        int noteVelocity; // 0: the editor's STRIKE button
        float gain, masterGain;
        double velocity; // the strength the strike must have
    };
    constexpr std::array<StrikeCase, 5> cases { {
        { "STRIKE button", 0, 0.9f, 0.7f, 1.0 },
        { "note-on at 127", 127, 0.9f, 0.7f, 1.0 },
        { "note-on at 96", 96, 0.9f, 0.7f, 96.0 / 127.0 },
        { "note-on at 40, other gains", 40, 0.5f, 1.0f, 40.0 / 127.0 },
        { "note-on at 9", 9, 0.9f, 0.7f, 9.0 / 127.0 },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorTestRig rig (levelRate, levelBlock);
        setLevelsAndSettings (rig,
                              c.masterGain,
                              { { Ids::resEnabled, 1.0f },
                                { Ids::resGain, c.gain },
                                { Ids::resRootFreq, 441.0f },
                                { Ids::resInstrument, tuningForkChoice },
                                { Ids::resInfSustain, 1.0f } });
        // One block first: the engine takes the instrument, so a strike from then on plays the fork.
        StereoSignal out;
        rig.record (out, levelBlock, levelBlock);

        if (c.noteVelocity == 0)
        {
            VeloraDozororizEditor editor (rig.processor);
            click (EditorTestAccess::button (editor, "tabButtons[0]"));
            click (EditorTestAccess::button (editor, "strikeButton"));
            rig.record (out, levelSamples - levelBlock, levelBlock);
        }
        else
        {
            rig.record (out, levelSamples - levelBlock, levelBlock, noteOn (c.noteVelocity));
        }

        const auto expected = tuningForkRms (rig.get (Ids::resGain), c.velocity) * rig.get (Ids::masterGain);
        EXPECT_NEAR (rms (out.left, fadeUpSamples, out.size()), expected, 2.0e-3 * expected)
            << "the resonator does not sound at strength " << c.velocity;
        EXPECT_EQ (out.left, out.right) << "the resonator is mono";
    }
}
