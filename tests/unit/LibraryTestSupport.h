/*
 * Describes 34 parameters as TestParameter rows and turns them into a JUCE parameter layout. That
 * layout is hosted in ParameterTreeProcessor, an AudioProcessor whose audio, program and state
 * callbacks do nothing. choiceItems supplies the item lists for the choice rows. findTestParameter
 * and readBackTolerance let tests look up a row and judge values read back from the tree.
 * ParameterChangeRecorder attaches to every parameter of a processor and logs value changes and
 * gesture events. A processor must outlive any recorder attached to it, because the recorder's
 * destructor walks that processor's parameters.
 */
#pragma once

#include "engine/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

// A bare processor holding the plug-in's 34 parameters (same IDs, kinds, ranges and defaults) in a parameter tree,
// so the library can be tested without the sound engine.
namespace velora::test
{
// Selects which JUCE class createTestLayout builds: AudioParameterFloat, AudioParameterChoice or
// AudioParameterBool.
enum class ParameterKind
{
    floating,
    choice,
    toggle
};

struct TestParameter
{
    const char* id;
    const char* name;
    ParameterKind kind;
    // For a choice row, maximum is the last item index, so the list must hold maximum + 1 items.
    // Only floating rows use minimum, interval and skew to build a range.
    float minimum;
    float maximum;
    float interval;
    float skew;
    float defaultValue; // plain: a choice's item index, a switch's 0 or 1
};

// Layout order; ranges, steps and skews as the plug-in declares them.
inline constexpr std::array<TestParameter, 34> testParameters { {
    { ParameterIds::masterGain, "Master", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.7f },
    { ParameterIds::resEnabled, "Resonator On", ParameterKind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { ParameterIds::resGain, "Resonator Volume", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.8f },
    { ParameterIds::resRootFreq, "Root Frequency", ParameterKind::floating, 0.0f, 12000.0f, 0.01f, 0.25f, 432.0f },
    { ParameterIds::resInstrument, "Instrument", ParameterKind::choice, 0.0f, 6.0f, 1.0f, 1.0f, 0.0f },
    { ParameterIds::resInfSustain, "Infinite Sustain", ParameterKind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { ParameterIds::resSustainTime, "Sustain Time", ParameterKind::floating, 0.0f, 1800.0f, 1.0f, 0.3f, 0.0f },
    { ParameterIds::freqEnabled, "Frequency On", ParameterKind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { ParameterIds::freqGain, "Frequency Volume", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.6f },
    { ParameterIds::freqHz, "Frequency Hz", ParameterKind::floating, 0.0f, 12000.0f, 0.01f, 0.25f, 528.0f },
    { ParameterIds::freqHz2, "Frequency 2 Hz", ParameterKind::floating, 0.0f, 12000.0f, 0.01f, 0.25f, 0.0f },
    { ParameterIds::freqHz3, "Frequency 3 Hz", ParameterKind::floating, 0.0f, 12000.0f, 0.01f, 0.25f, 0.0f },
    { ParameterIds::freqWaveform, "Waveform", ParameterKind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f },
    { ParameterIds::freqSub, "Sub-Harmonics", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f },
    { ParameterIds::freqOvertone, "Overtones", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f },
    { ParameterIds::entEnabled, "Entrainment On", ParameterKind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { ParameterIds::entGain, "Entrainment Volume", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f },
    { ParameterIds::entCarrier, "Carrier Frequency", ParameterKind::floating, 0.0f, 12000.0f, 0.1f, 0.25f, 200.0f },
    { ParameterIds::entBeat, "Beat Frequency", ParameterKind::floating, 0.0f, 100.0f, 0.1f, 0.4f, 10.0f },
    { ParameterIds::entBrainwave, "Brainwave State", ParameterKind::choice, 0.0f, 5.0f, 1.0f, 1.0f, 2.0f },
    { ParameterIds::entMode, "Entrainment Mode", ParameterKind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f },
    { ParameterIds::entSwapEars, "Swap Ears", ParameterKind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { ParameterIds::entNature, "Nature Sound", ParameterKind::choice, 0.0f, 25.0f, 1.0f, 1.0f, 0.0f },
    { ParameterIds::entNatureGain, "Nature Volume", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.4f },
    { ParameterIds::breathPattern, "Breath Pattern", ParameterKind::choice, 0.0f, 5.0f, 1.0f, 1.0f, 0.0f },
    { ParameterIds::breathDepth, "Breath Depth", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.7f },
    { ParameterIds::sessionTime, "Session Timer", ParameterKind::floating, 0.0f, 3600.0f, 30.0f, 1.0f, 0.0f },
    { ParameterIds::reverbDecay, "Reverb Decay", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.6f },
    { ParameterIds::reverbDamp, "Reverb Damping", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.3f },
    { ParameterIds::reverbMix, "Reverb Mix", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.25f },
    { ParameterIds::reverbWidth, "Reverb Width", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.8f },
    { ParameterIds::resReverbSend, "Res Reverb", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f },
    { ParameterIds::freqReverbSend, "Freq Reverb", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.3f },
    { ParameterIds::entReverbSend, "Ent Reverb", ParameterKind::floating, 0.0f, 1.0f, 0.01f, 1.0f, 0.2f },
} };

/** The items of a choice parameter, in index order. */
inline juce::StringArray choiceItems (const juce::String& id)
{
    // Builds a StringArray from any container with data() and size(), such as an array of C
    // strings.
    const auto toStringArray = [] (const auto& items) { return juce::StringArray (items.data(), (int) items.size()); };

    if (id == ParameterIds::resInstrument)
        return toStringArray (Choices::instruments);
    if (id == ParameterIds::freqWaveform)
        return toStringArray (Choices::waveforms);
    if (id == ParameterIds::entBrainwave)
        return toStringArray (Choices::brainwaves);
    if (id == ParameterIds::entMode)
        return toStringArray (Choices::entrainmentModes);
    if (id == ParameterIds::entNature)
        return toStringArray (Choices::natureSounds);
    if (id == ParameterIds::breathPattern)
        return toStringArray (Choices::breathPatterns);
    // Any ID without a list here gets an empty array. For a choice row, that makes the item-count
    // jassert in createTestLayout fail.
    return {};
}

/** The entry for a parameter ID, or null when the plug-in has no such parameter. */
inline const TestParameter* findTestParameter (const juce::String& id)
{
    // Linear scan over the 34 rows that returns the first row whose ID matches.
    for (const auto& parameter : testParameters)
        if (id == parameter.id)
            return &parameter;
    return nullptr;
}

/** How far a value read back may lie from the value written: the parameter snaps to its grid in single precision, so
    0.6 reads 0.59999996. A quarter step is far above that rounding and far below a one-step error. */
inline float readBackTolerance (const TestParameter& parameter)
{
    // Worked examples: Master's step of 0.01 allows 0.0025, Session Timer's step of 30 allows 7.5,
    // and any toggle or choice, with a step of 1, allows 0.25.
    return parameter.interval * 0.25f;
}

inline juce::AudioProcessorValueTreeState::ParameterLayout createTestLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;

    for (const auto& p : testParameters)
    {
        // Every parameter gets version hint 1.
        const juce::ParameterID id { p.id, 1 };

        switch (p.kind)
        {
            case ParameterKind::floating:
                parameters.push_back (std::make_unique<juce::AudioParameterFloat> (
                    id,
                    p.name,
                    juce::NormalisableRange<float> (p.minimum, p.maximum, p.interval, p.skew),
                    p.defaultValue));
                break;
            case ParameterKind::choice:
                // Debug check that there is one item per index from 0 to maximum: Nature Sound's
                // maximum of 25 needs 26 items.
                jassert (choiceItems (p.id).size() == (int) p.maximum + 1);
                parameters.push_back (std::make_unique<juce::AudioParameterChoice> (
                    id, p.name, choiceItems (p.id), (int) p.defaultValue));
                break;
            case ParameterKind::toggle:
                // A default above 0.5 means on. Every toggle row here defaults to 0, so all
                // toggles start off.
                parameters.push_back (std::make_unique<juce::AudioParameterBool> (id, p.name, p.defaultValue > 0.5f));
                break;
        }
    }

    // Builds the layout from the vector's iterator range, keeping row order.
    return { parameters.begin(), parameters.end() };
}

/** A processor that does nothing but hold the parameter tree. */
class ParameterTreeProcessor final : public juce::AudioProcessor
{
public:
    // One stereo output bus, enabled by default, and no input bus.
    ParameterTreeProcessor()
        : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return "Parameter tree"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using AudioProcessor::processBlock;
    // Leaves buffers untouched. The using-declaration above keeps the base's other processBlock
    // overloads visible next to this override.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    // Neither state callback saves or restores anything, so parameter state is reached only
    // through apvts.
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    /** The plain value a parameter holds, as the audio thread reads it. */
    float plainValue (const juce::String& id) const
    {
        // Returns the atomic value the tree keeps for this ID. An unknown ID trips the jassert in
        // debug builds and reads as 0 otherwise.
        auto* value = apvts.getRawParameterValue (id);
        jassert (value != nullptr);
        return value != nullptr ? value->load() : 0.0f;
    }

    /** Puts every parameter at the same normalised position, e.g. 0 for all minima or 1 for all maxima. */
    void setEveryParameter (float normalisedValue)
    {
        // Each call notifies listeners, so an attached recorder logs one change per parameter. For
        // example, 1 puts Root Frequency at 12000 and Instrument at item 6.
        for (auto* parameter : getParameters())
            parameter->setValueNotifyingHost (normalisedValue);
    }

    // No undo manager is passed. The member is initialised after the AudioProcessor base, which is
    // the object it attaches its parameters to.
    juce::AudioProcessorValueTreeState apvts { *this, nullptr, "Parameters", createTestLayout() };
};

/** Records, as a host would hear them, the value changes and gestures of every parameter of a processor. */
class ParameterChangeRecorder final : private juce::AudioProcessorParameter::Listener
{
public:
    struct Change
    {
        juce::String parameterId;
        float normalisedValue;
    };

    // Registers only on the parameters present at construction.
    explicit ParameterChangeRecorder (juce::AudioProcessor& processorToWatch)
        : processor (processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    // Unregisters so that no parameter calls this listener after it is gone. This walk needs the
    // processor to still exist.
    ~ParameterChangeRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    // IDs in order of arrival, with repeats kept.
    std::vector<juce::String> changedIds() const
    {
        std::vector<juce::String> ids;
        for (const auto& change : changes)
            ids.push_back (change.parameterId);
        return ids;
    }

    // Resets the change log and the gesture count together.
    void clear()
    {
        changes.clear();
        numGestureEvents = 0;
    }

    std::vector<Change> changes;
    // Each begin and each end of a gesture adds one.
    int numGestureEvents = 0;

private:
    void parameterValueChanged (int parameterIndex, float newValue) override
    {
        // parameterIndex indexes getParameters(). A parameter without an ID is logged with an
        // empty string.
        const auto* parameter =
            dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[parameterIndex]);
        changes.push_back ({ parameter != nullptr ? parameter->paramID : juce::String(), newValue });
    }

    // Counts the event without recording which parameter sent it or whether the gesture started or
    // ended.
    void parameterGestureChanged (int, bool) override { ++numGestureEvents; }

    juce::AudioProcessor& processor;

    // Copying is disabled because the recorder holds a processor reference and is registered with
    // each parameter by its address.
    JUCE_DECLARE_NON_COPYABLE (ParameterChangeRecorder)
};
} // namespace velora::test
