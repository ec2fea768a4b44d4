/*
 * Drives the processor block by block through ProcessorTestRig and checks what it renders: the
 * sample values, the published outputLevel, the resonator voices and the readouts for the session,
 * the sweep and the ear frequencies. Several tests render one patch twice. The second copy gets a
 * changed layout, extra empty blocks or added breath or session settings, and the two outputs are
 * compared. Commands such as startSweep, startSession and strikeResonator are called between
 * blocks and only show their effect after the next processBlock. That is why most checks run at
 * least one block before reading state.
 */
#include <gtest/gtest.h>

#include <thread>

#include "AllocationCounter.h"
#include "ProcessorTestRig.h"
#include "engine/FrequencyEngine.h"

#include "../common/TestSignals.h"

using namespace velora::testing;

namespace
{
// The tone generator as the processor sets it up for a lone main frequency.
struct ReferenceTone
{
    // Oscillators 1 and 2 are switched off so only index 0 sounds. The engine is then compared
    // sample for sample with the processor's channel 0.
    ReferenceTone (double sampleRate, float hz, float gain)
    {
        engine.prepare (sampleRate);
        engine.setEnabled (true);
        engine.setFrequency (hz);
        engine.gain = gain;
        engine.oscillators[1].active = false;
        engine.oscillators[2].active = false;
    }

    // Only the left buffer is returned; the tests check separately that channel 1 equals channel
    // 0.
    std::vector<float> next (int numSamples)
    {
        std::vector<float> left ((size_t) numSamples), right ((size_t) numSamples);
        engine.process (left.data(), right.data(), numSamples);
        return left;
    }

    FrequencyEngine engine;
};

// Messages land at sample positions 0, 1, 2 and so on, so their order in the buffer follows the
// initializer list.
juce::MidiBuffer events (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer midi;
    int position = 0;
    for (const auto& message : messages)
        midi.addEvent (message, position++);
    return midi;
}

// Counts the voices whose isActive() is true, from 0 to numVoices.
int activeVoices (const VeloraDozororizProcessor& processor)
{
    int count = 0;
    for (int i = 0; i < ResonatorEngine::numVoices; ++i)
        count += processor.resonatorEngine.getVoice (i).isActive() ? 1 : 0;
    return count;
}

} // namespace

// With no parameter changed, 20 blocks of 512 samples must be exactly zero on both channels and
// leave the published level at zero.
TEST (ProcessorAudio, SilentAtTheDefaults)
{
    ProcessorTestRig rig;
    for (int block = 0; block < 20; ++block)
    {
        const auto out = rig.run (512);
        EXPECT_FLOAT_EQ (out.getMagnitude (0, 0, 512), 0.0f);
        EXPECT_FLOAT_EQ (out.getMagnitude (1, 0, 512), 0.0f);
    }
    EXPECT_FLOAT_EQ (rig.processor.outputLevel.load(), 0.0f);
}

// Worked example: sample n of the ramp should be tone × n / 22050, so n = 11025 is at half level.
// The loop runs 2048 samples past the ramp so that later blocks check the exact full level.
TEST (ProcessorAudio, SourceFadesInLinearlyOverHalfASecondAgainAfterEachPrepare)
{
    constexpr int rampSamples = 22050; // half a second at 44.1 kHz
    ProcessorTestRig rig;
    rig.playToneOnly (528.0f);
    // The gain comes from the parameter's current value, so the reference tone and the processor
    // use the same number.
    ReferenceTone reference (44100.0, 528.0f, rig.get ("freqGain")); // the gain as it stands on its grid

    const auto checkRamp = [&] {
        for (int start = 0; start < rampSamples + 2048; start += 512)
        {
            const auto out = rig.run (512);
            const auto expected = reference.next (512);
            for (int i = 0; i < 512; ++i)
            {
                // n starts at 1, so the first sample is already 1/22050 of full level, and from n
                // = 22050 on exact equality is required.
                const auto n = start + i + 1; // samples into the ramp
                const auto tone = expected[(size_t) i];
                if (n < rampSamples)
                    ASSERT_NEAR (
                        out.getSample (0, i), tone * n / (double) rampSamples, 1.0e-3 * std::abs (tone) + 1.0e-7)
                        << "sample " << n;
                else
                    ASSERT_EQ (out.getSample (0, i), tone) << "sample " << n; // the ramp lands exactly on full level
                ASSERT_EQ (out.getSample (1, i), out.getSample (0, i));
            }
        }
    };

    checkRamp();

    // A host re-activating the plug-in prepares again: the tone goes on where it was, but fades in anew.
    rig.processor.prepareToPlay (44100.0, 512);
    // reference is not prepared again and keeps its phase. Equality therefore also shows that
    // prepareToPlay keeps the processor's tone phase while the fade restarts from zero.
    checkRamp();
}

// The tone, the beats and a voice struck at velocity 127 all sound for a second. Then the first
// block after switching all three off must be exact zeros with no voice left.
TEST (ProcessorAudio, SwitchingASourceOffSilencesItAtOnce)
{
    ProcessorTestRig rig;
    rig.playToneOnly();
    rig.set ("entEnabled", 1.0f);
    rig.set ("resEnabled", 1.0f);
    rig.run (512, events ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127) }));
    rig.runFor (1.0);
    ASSERT_GT (rig.processor.outputLevel.load(), 0.01f);

    rig.set ("freqEnabled", 0.0f);
    rig.set ("entEnabled", 0.0f);
    rig.set ("resEnabled", 0.0f);
    const auto out = rig.run (512);
    EXPECT_FLOAT_EQ (out.getMagnitude (0, 0, 512), 0.0f);
    EXPECT_FLOAT_EQ (out.getMagnitude (1, 0, 512), 0.0f);
    EXPECT_EQ (activeVoices (rig.processor), 0);
}

// The tone is switched off 441 samples into a 60 s sweep. Each entry of levels is the RMS of one
// 10 ms block after the switch, so entry 48 covers 480–490 ms and entry 51 covers 510–520 ms.
TEST (ProcessorAudio, ToneFadesOutOverHalfASecondWhenSwitchedOffDuringASweep)
{
    ProcessorTestRig rig;
    rig.playToneOnly();
    rig.runFor (1.0);
    rig.processor.startSweep (300.0f, 600.0f, 60.0f, false);
    rig.run (441);

    rig.set ("freqEnabled", 0.0f);
    std::vector<double> levels;
    for (int block = 0; block < 60; ++block)
        levels.push_back (rms (rig.run (441), 0)); // 10 ms blocks

    EXPECT_GT (levels[0], 0.1);
    EXPECT_LT (levels[25], levels[5]);
    EXPECT_GT (levels[48], 0.0); // still fading 0.49 s in
    EXPECT_DOUBLE_EQ (levels[51], 0.0);
}

// Each case uses a fresh rig with the root at 300 Hz. Any note-on with velocity above zero, on any
// channel or note, strikes a voice at 300 Hz with velocity v / 127. An all-notes-off stops only
// the notes that come before it in the block.
TEST (ProcessorAudio, MidiAtTheStartOfTheBlock)
{
    struct MidiCase
    {
        const char* what;
        std::vector<juce::MidiMessage> messages;
        int voicesSounding;
        float firstVelocity;
    };
    const std::vector<MidiCase> cases {
        { "note-on", { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }, 1, 100.0f / 127.0f },
        { "any note, any channel", { juce::MidiMessage::noteOn (16, 3, (juce::uint8) 64) }, 1, 64.0f / 127.0f },
        { "velocity 0", { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0) }, 0, 0.0f },
        { "note-off", { juce::MidiMessage::noteOff (1, 60) }, 0, 0.0f },
        { "two note-ons",
          { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 20), juce::MidiMessage::noteOn (1, 62, (juce::uint8) 127) },
          2,
          20.0f / 127.0f },
        { "note-on then all-notes-off",
          { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), juce::MidiMessage::allNotesOff (9) },
          0,
          0.0f },
        { "all-notes-off then note-on",
          { juce::MidiMessage::allNotesOff (1), juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
          1,
          100.0f / 127.0f },
        { "other events",
          { juce::MidiMessage::controllerEvent (1, 7, 100),
            juce::MidiMessage::pitchWheel (1, 9000),
            juce::MidiMessage::programChange (1, 5),
            juce::MidiMessage::allSoundOff (1) },
          0,
          0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorTestRig rig;
        rig.set ("resEnabled", 1.0f);
        rig.set ("resRootFreq", 300.0f);
        juce::MidiBuffer midi;
        int position = 0;
        for (const auto& message : c.messages)
            midi.addEvent (message, position += 100);

        rig.run (512, midi);
        EXPECT_EQ (activeVoices (rig.processor), c.voicesSounding);
        if (c.voicesSounding > 0)
        {
            // Voice 0 holds the first note-on: in the two-note case that is velocity 20 / 127, not
            // the later 127.
            EXPECT_FLOAT_EQ (rig.processor.resonatorEngine.getVoice (0).getVelocity(), c.firstVelocity);
            EXPECT_FLOAT_EQ (rig.processor.resonatorEngine.getVoice (0).getFrequency(), 300.0f);
        }
    }
}

// A note-off after a note-on leaves the voice ringing and the level above zero.
TEST (ProcessorAudio, NoteOffNeverStopsAVoice)
{
    ProcessorTestRig rig;
    rig.set ("resEnabled", 1.0f);
    rig.run (512, events ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }));
    rig.run (512, events ({ juce::MidiMessage::noteOff (1, 60) }));
    EXPECT_EQ (activeVoices (rig.processor), 1);
    EXPECT_GT (rig.processor.outputLevel.load(), 0.0f);
}

// reference always renders stereo, and tested renders numChannels channels. Both are first warmed
// up alike for 0.1 s in 441-sample blocks, so their states match before the comparison.
TEST (ProcessorAudio, ChannelLayoutsAndBlockSizes)
{
    // A repeatable stereo patch with different left and right sides: a tone and binaural beats, no nature sound.
    const auto makeRig = [] {
        auto rig = std::make_unique<ProcessorTestRig>();
        rig->playToneOnly();
        rig->set ("entEnabled", 1.0f);
        rig->set ("reverbMix", 0.5f);
        return rig;
    };

    for (const auto numChannels : { 0, 1, 2, 4 })
    {
        for (const auto blockSize : { 0, 1, 512 })
        {
            SCOPED_TRACE (testing::Message() << numChannels << " channels, blocks of " << blockSize);
            auto reference = makeRig();
            auto tested = makeRig();
            reference->runFor (0.1, 441);
            tested->runFor (0.1, 441);
            const auto levelBefore = tested->processor.outputLevel.load();

            for (int block = 0; block < 40; ++block)
            {
                const auto expected = reference->run (blockSize);
                const auto out = tested->run (blockSize, {}, numChannels);

                for (int i = 0; i < blockSize && numChannels > 0; ++i)
                {
                    const auto left = expected.getSample (0, i);
                    const auto right = expected.getSample (1, i);
                    if (numChannels == 1)
                        ASSERT_EQ (out.getSample (0, i), 0.5f * (left + right));
                    else
                    {
                        ASSERT_EQ (out.getSample (0, i), left);
                        ASSERT_EQ (out.getSample (1, i), right);
                    }
                    // Channels beyond the first two must stay at zero.
                    for (int channel = 2; channel < numChannels; ++channel)
                        ASSERT_EQ (out.getSample (channel, i), 0.0f);
                }
            }

            // No block to fill (no channels, or no samples) renders and advances nothing, and keeps the level.
            if (numChannels == 0 || blockSize == 0)
                EXPECT_EQ (tested->processor.outputLevel.load(), levelBefore);
            else
                EXPECT_NEAR (tested->processor.outputLevel.load(), reference->processor.outputLevel.load(), 1.0e-6f);
        }
    }
}

// Two identical rigs, where tested gets an extra call of no samples before every block.
TEST (ProcessorAudio, ABlockOfNoSamplesTakesItsCommandsButMovesNoFadeAndNoClock)
{
    // Everything that moves with time at once: the tone fading in, a looping glide, the breath and a session.
    const auto makeRig = [] {
        auto rig = std::make_unique<ProcessorTestRig>();
        rig->playToneOnly();
        rig->set ("breathPattern", 3.0f); // Energizing (2-2): a short cycle
        rig->set ("sessionTime", 30.0f);
        rig->processor.startSweep (300.0f, 600.0f, 2.0f, true);
        rig->processor.startSession();
        return rig;
    };
    auto reference = makeRig();
    auto tested = makeRig();

    // The first call has no samples: it takes the queued commands and the switch, and no time passes.
    tested->run (0);
    // After the empty call, the fade's target is already 1 (the switch was taken) but its value is
    // still 0 (no time has passed).
    const auto& fade = tested->processor.getFrequencyFade();
    EXPECT_EQ (fade.getTargetValue(), 1.0f);
    EXPECT_EQ (fade.getCurrentValue(), 0.0f);
    EXPECT_EQ (tested->processor.getSessionReadout().secondsRemaining, 30); // started, and its clock has not moved
    EXPECT_EQ (tested->processor.outputLevel.load(), 0.0f);

    // With a call of no samples before every block, the sound is the same to the sample as without one: through the
    // fade-in, the glide, the breath and into the session's closing fade. Each empty call keeps the last level.
    constexpr int blockSize = 441;
    // 3100 blocks of 441 samples at 44.1 kHz are 31 s. That passes the 30 s session countdown, so
    // the comparison also covers the closing fade.
    for (int block = 0; block < 3100; ++block) // 31 s
    {
        const auto expected = reference->run (blockSize);
        const auto level = tested->processor.outputLevel.load();
        tested->run (0);
        ASSERT_EQ (tested->processor.outputLevel.load(), level) << "block " << block;

        const auto out = tested->run (blockSize);
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_TRUE (std::equal (out.getReadPointer (channel),
                                     out.getReadPointer (channel) + blockSize,
                                     expected.getReadPointer (channel)))
                << "block " << block << ", channel " << channel;
        // The countdown must match in every block, so empty calls never move the session clock.
        ASSERT_EQ (tested->processor.getSessionReadout().secondsRemaining,
                   reference->processor.getSessionReadout().secondsRemaining);
    }
    EXPECT_GT (rms (reference->run (blockSize), 0), 0.1) << "the patch is silent: the comparison shows nothing";
}

// setValueNotifyingHost takes a normalized value, so 1.0f switches the tone on. Without
// prepareToPlay, the block must still come out silent and publish no level.
TEST (ProcessorAudio, ProcessingBeforePrepareIsSilentAndSafe)
{
    VeloraDozororizProcessor processor;
    processor.apvts.getParameter ("freqEnabled")->setValueNotifyingHost (1.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getMagnitude (0, 0, 512), 0.0f);
    EXPECT_FLOAT_EQ (processor.outputLevel.load(), 0.0f);
}

TEST (ProcessorAudio, NoteOnsBeforePrepareStrikeNothing)
{
    // Without a sample rate the voices cannot be struck: whatever the block's length, its events are not taken.
    VeloraDozororizProcessor processor;
    setPlainValue (processor.apvts, "resEnabled", 1.0f);
    // The same processor gets a block of 0 samples and then one of 512 samples, each with a
    // note-on.
    for (const auto numSamples : { 0, 512 })
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        auto midi = events ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127) });
        processor.processBlock (buffer, midi);
        EXPECT_EQ (activeVoices (processor), 0) << numSamples << " samples";
    }
}

// The published level is the RMS over both channels together. For example, channel RMS values of
// 0.3 and 0.4 give sqrt((0.09 + 0.16) / 2) ≈ 0.354.
TEST (ProcessorAudio, PublishedLevelIsTheBlocksRms)
{
    ProcessorTestRig rig;
    rig.playToneOnly();
    rig.set ("entEnabled", 1.0f);
    rig.runFor (1.0);

    const auto out = rig.run (4410);
    const auto expected = std::sqrt ((rms (out, 0) * rms (out, 0) + rms (out, 1) * rms (out, 1)) / 2.0);
    EXPECT_NEAR (rig.processor.outputLevel.load(), expected, 1.0e-5);
    // The level must be clearly above zero, so that a silent patch cannot pass the check.
    EXPECT_GT (expected, 0.1);
}

// States 0–4 add beats of 2.5, 6, 10, 20 and 40 Hz above 200 Hz. State 5 uses entBeat, so 200 + 33
// = 233. With swapEars the higher frequency moves to the left ear.
TEST (ProcessorAudio, BrainwaveStateChoosesTheBeat)
{
    struct BeatCase
    {
        float brainwave, customBeat, leftHz, rightHz;
        bool swapEars;
    };
    constexpr BeatCase cases[] {
        { 0, 33, 200, 202.5f, false }, { 1, 33, 200, 206, false }, { 2, 33, 200, 210, false },
        { 3, 33, 200, 220, false },    { 4, 33, 200, 240, false }, { 5, 33, 200, 233, false },
        { 2, 33, 210, 200, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.brainwave);
        ProcessorTestRig rig;
        rig.set ("entBrainwave", c.brainwave);
        rig.set ("entBeat", c.customBeat);
        rig.set ("entSwapEars", c.swapEars ? 1.0f : 0.0f);
        // One block is needed so that the parameters are read before getEarFrequencies.
        rig.run (64);
        const auto ears = rig.processor.getEarFrequencies();
        EXPECT_FLOAT_EQ (ears.leftHz, c.leftHz);
        EXPECT_FLOAT_EQ (ears.rightHz, c.rightHz);
    }
}

// Both rigs play the same tone, and only one breathes. Only the last 10 ms block of each is kept
// for the RMS ratio.
TEST (ProcessorAudio, BreathGainShapesTheWholeBlock)
{
    ProcessorTestRig plain, breathing;
    for (auto* rig : { &plain, &breathing })
        rig->playToneOnly();
    breathing.set ("breathPattern", 1.0f); // Relaxed (4-4)
    breathing.set ("breathDepth", 0.7f);

    juce::AudioBuffer<float> steady, shaped;
    for (int block = 0; block < 200; ++block) // 2 s in 10 ms blocks: halfway up the inhale
    {
        steady = plain.run (441);
        shaped = breathing.run (441);
    }
    // The expected 0.65 equals 1 − 0.7 / 2, with breathDepth at 0.7.
    EXPECT_NEAR (rms (shaped, 0) / rms (steady, 0), 0.65, 1.0e-3);
}

TEST (ProcessorAudio, SessionFadesMutesAndRestarts)
{
    ProcessorTestRig timed, untimed;
    for (auto* rig : { &timed, &untimed })
        rig->playToneOnly();
    timed.set ("sessionTime", 30.0f);
    timed.processor.startSession();

    // Runs both rigs for seconds × 100 blocks of 10 ms and returns the RMS ratio of the last
    // block. The times add up across calls: 10 s, then 45 s, then 60.5 s, then 65.5 s.
    const auto ratioAfter = [&] (double seconds) {
        juce::AudioBuffer<float> a, b;
        for (auto blocks = (int) std::lround (seconds * 100); blocks > 0; --blocks)
        {
            a = timed.run (441);
            b = untimed.run (441);
        }
        return rms (a, 0) / rms (b, 0);
    };

    EXPECT_NEAR (ratioAfter (10.0), 1.0, 1.0e-6);
    EXPECT_EQ (timed.processor.getSessionReadout().secondsRemaining, 20);
    EXPECT_NEAR (ratioAfter (35.0), 0.5, 1.0e-3); // 45 s: halfway down the closing fade
    EXPECT_NEAR (ratioAfter (15.5), 0.0, 1.0e-9); // past 60 s: the end
    EXPECT_TRUE (timed.processor.getSessionReadout().isFinished);
    // A finished session reports -1 seconds remaining, like one that was never started.
    EXPECT_EQ (timed.processor.getSessionReadout().secondsRemaining, -1);
    EXPECT_NEAR (ratioAfter (5.0), 0.0, 1.0e-9); // stays muted

    // Starting again after the end brings back full level within one second.
    timed.processor.startSession();
    EXPECT_NEAR (ratioAfter (1.0), 1.0, 1.0e-6);
    EXPECT_FALSE (timed.processor.getSessionReadout().isFinished);

    // The stop is a queued command, so one block runs before the readout is checked.
    timed.processor.stopSession();
    timed.run (441);
    EXPECT_EQ (timed.processor.getSessionReadout().secondsRemaining, -1);

    timed.set ("sessionTime", 0.0f); // "Off": START does nothing
    timed.processor.startSession();
    timed.run (441);
    EXPECT_EQ (timed.processor.getSessionReadout().secondsRemaining, -1);
}

// The sweep is linear in Hz over time: 432 + (528 − 432) × 0.5 = 480 at the halfway point.
TEST (ProcessorAudio, SweepGlidesThenReturnsToTheFrequencyParameter)
{
    ProcessorTestRig rig;
    rig.playToneOnly (300.0f);
    const auto& tone = rig.processor.frequencyEngine;

    rig.processor.startSweep (432.0f, 528.0f, 1.0f, false);
    rig.runFor (0.5); // 50 blocks of 10 ms
    EXPECT_NEAR (tone.getBaseFrequency(), 480.0f, 0.01f);
    rig.runFor (0.5);
    EXPECT_FLOAT_EQ (tone.getBaseFrequency(), 528.0f); // the glide's end, applied for the next block
    rig.run (441);
    // The block after the glide's end plays the 300 Hz parameter again.
    EXPECT_FLOAT_EQ (tone.getBaseFrequency(), 300.0f); // ended: the parameter again

    // The downward looping glide passes 480 halfway and reaches its start again after one full
    // second.
    rig.processor.startSweep (528.0f, 432.0f, 1.0f, true); // downward, looping
    rig.runFor (0.5);
    EXPECT_NEAR (tone.getBaseFrequency(), 480.0f, 0.01f);
    rig.runFor (0.5);
    EXPECT_NEAR (tone.getBaseFrequency(), 528.0f, 0.01f); // back at the start

    rig.processor.stopSweep();
    rig.run (441);
    EXPECT_FLOAT_EQ (tone.getBaseFrequency(), 300.0f);
}

// A session, a sweep, the beats and a struck voice all run before stopAllSources.
TEST (ProcessorAudio, StopAllSwitchesOffAndClearsTheRunningState)
{
    ProcessorTestRig rig;
    rig.playToneOnly();
    rig.set ("resEnabled", 1.0f);
    rig.set ("entEnabled", 1.0f);
    rig.set ("sessionTime", 60.0f);
    rig.processor.startSession();
    rig.processor.startSweep (200.0f, 400.0f, 10.0f, false);
    rig.processor.strikeResonator (1.0f);
    rig.runFor (1.0);
    ASSERT_EQ (activeVoices (rig.processor), 1);

    rig.processor.stopAllSources();
    for (const auto* id : { "resEnabled", "freqEnabled", "entEnabled" })
        EXPECT_FLOAT_EQ (rig.get (id), 0.0f) << id; // the switches change at once, through the parameters

    // The rest of stopAllSources is carried out in the next block. The voices stop, the session
    // clears to -1 and every oscillator phase returns to 0.
    rig.run (441);
    EXPECT_EQ (activeVoices (rig.processor), 0);
    EXPECT_EQ (rig.processor.getSessionReadout().secondsRemaining, -1);
    for (const auto& oscillator : rig.processor.frequencyEngine.oscillators)
        EXPECT_DOUBLE_EQ (oscillator.phase, 0.0);

    rig.set ("freqEnabled", 1.0f); // the sweep is gone: the tone plays its parameter again
    rig.run (441);
    // 441 lies outside the cleared sweep's 200–400 Hz range, so it can only come from the
    // frequency parameter.
    EXPECT_FLOAT_EQ (rig.processor.frequencyEngine.getBaseFrequency(), 441.0f);
}

// reverbMix is 0, so only the voice could make sound. Struck while the resonator is switched off,
// the voice goes active but stays silent until the switch turns on.
TEST (ProcessorAudio, StrikeWhileSwitchedOffSoundsOnceSwitchedOn)
{
    ProcessorTestRig rig;
    rig.set ("reverbMix", 0.0f);
    rig.run (512);
    rig.processor.strikeResonator (1.0f);
    const auto silent = rig.run (512);
    EXPECT_EQ (activeVoices (rig.processor), 1);
    EXPECT_FLOAT_EQ (silent.getMagnitude (0, 0, 512), 0.0f);

    rig.set ("resEnabled", 1.0f);
    rig.runFor (0.2);
    EXPECT_GT (rig.processor.outputLevel.load(), 0.001f);
}

// Prepared for 512-sample blocks at 48 kHz, with every source and modulator on. The first block
// runs before counting starts.
TEST (ProcessorAudio, NothingAllocatesInTheCallbackWithEverySourceOn)
{
    ProcessorTestRig rig (48000.0, 512);
    rig.set ("resEnabled", 1.0f);
    rig.set ("resInstrument", 2.0f); // Gong
    rig.set ("resInfSustain", 1.0f);
    rig.set ("freqEnabled", 1.0f);
    rig.set ("freqHz2", 300.0f);
    rig.set ("freqHz3", 700.0f);
    rig.set ("freqWaveform", 2.0f);
    rig.set ("freqSub", 1.0f);
    rig.set ("freqOvertone", 1.0f);
    rig.set ("entEnabled", 1.0f);
    rig.set ("entMode", 1.0f);
    rig.set ("entNature", 16.0f);
    rig.set ("reverbDecay", 1.0f);
    rig.set ("breathPattern", 2.0f);
    rig.set ("sessionTime", 30.0f);
    rig.run (512); // first block after a parameter change may set up instrument tables; none may allocate anyway

    // The 4096-sample buffer is allocated before counting starts. setSize with avoidReallocating
    // then only changes the length and never allocates.
    juce::AudioBuffer<float> buffer (2, 4096);
    // The same buffer is passed to every block, so each block gets a note-on followed by an
    // all-notes-off.
    auto midi = events ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), juce::MidiMessage::allNotesOff (1) });
    // These commands are queued before counting, so the first counted block takes them.
    rig.processor.startSession();
    rig.processor.startSweep (100.0f, 900.0f, 1.0f, true);
    rig.processor.strikeResonator (0.5f);

    AllocationCounter allocations;
    for (int block = 0; block < 50; ++block)
    {
        // Lengths go 1, 398, 795 and so on, wrapping modulo 4096. For example, block 11 gives 1 +
        // 4367 % 4096 = 272. Most blocks are longer than the prepared 512.
        buffer.setSize (2, 1 + (block * 397) % 4096, false, false, true);
        rig.processor.processBlock (buffer, midi);
    }
    EXPECT_EQ (allocations.getCount(), 0u);
}

TEST (ProcessorAudio, CommandsFromAnotherThreadWhileBlocksRender)
{
    // Run under ThreadSanitizer in CI: the editor's commands cross to the audio thread only through the queue.
    ProcessorTestRig rig;
    rig.playToneOnly();
    rig.set ("resEnabled", 1.0f);
    rig.set ("sessionTime", 60.0f);
    std::atomic<bool> done { false };

    // Cycles through seven commands by i % 7, while also reading the session readout and the ear
    // frequencies. Bit 3 of i switches the sweep's looping flag.
    std::thread editor ([&] {
        for (int i = 0; i < 2000; ++i)
        {
            switch (i % 7)
            {
                case 0:
                    rig.processor.strikeResonator (0.8f);
                    break;
                case 1:
                    rig.processor.startSweep (200.0f, 300.0f, 1.0f, (i & 8) != 0);
                    break;
                case 2:
                    rig.processor.startSession();
                    break;
                case 3:
                    rig.processor.stopResonator();
                    break;
                case 4:
                    rig.processor.stopSweep();
                    break;
                case 5:
                    rig.processor.stopSession();
                    break;
                default:
                    rig.processor.stopAllSources();
                    break;
            }
            juce::ignoreUnused (rig.processor.getSessionReadout(), rig.processor.getEarFrequencies());
            // The yield every 64 commands gives the rendering thread room to run on a single core.
            if (i % 64 == 0)
                std::this_thread::yield();
        }
        done = true;
    });

    // Renders until the other thread has sent everything, however the two are scheduled; a failure is counted, not
    // asserted, so that the other thread is always joined.
    int blocks = 0, nonFiniteBlocks = 0;
    // At least 10 blocks are rendered even if the other thread finishes first.
    while (! done || blocks < 10)
    {
        const auto out = rig.run (128);
        // Only the last sample of channel 0 in each block is checked for a non-finite value.
        nonFiniteBlocks += std::isfinite (out.getSample (0, 127)) ? 0 : 1;
        ++blocks;
    }
    editor.join();
    // One more block after the join takes any commands still queued.
    rig.run (128);
    EXPECT_EQ (nonFiniteBlocks, 0);
}
