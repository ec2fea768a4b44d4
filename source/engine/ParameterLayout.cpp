/*
 * Builds the processor's host parameter list from three kinds of row: ranged floats, choices and
 * on/off switches. Small helpers fill rows for common shapes, and overloads of makeParameter turn
 * each row into the matching framework parameter. Every parameter ID carries the same version
 * number. createParameterLayout adds the rows in one fixed order and checks the total against
 * Ids::numParameters.
 */
#include "engine/ParameterIds.h"
#include "engine/VeloraDozororizProcessor.h"

namespace
{
namespace Ids = velora::ParameterIds;
namespace Choices = velora::Choices;

// Stamped into every ParameterID built below, so all parameters share one version.
constexpr int parameterVersion = 1;

struct FloatRow
{
    const char* id;
    const char* name;
    // Skew 1 is linear; below 1 it gives the lower values more of the control's travel.
    float minimum, maximum, interval, skew, defaultValue;
};

struct ChoiceRow
{
    const char* id;
    const char* name;
    // Borrowed from the array passed to choice(); makeParameter copies the strings into its own
    // list.
    const char* const* items;
    int numItems;
    int defaultIndex;
};

struct SwitchRow
{
    const char* id;
    const char* name;
    bool defaultOn;
};

// The item count is taken from the array's type, so numItems always matches the array it points
// into.
template <size_t size>
ChoiceRow choice (const char* id, const char* name, const std::array<const char*, size>& items, int defaultIndex)
{
    return { id, name, items.data(), (int) size, defaultIndex };
}

// Levels and mixes: 0..1 in steps of 0.01.
FloatRow level (const char* id, const char* name, float defaultValue)
{
    return { id, name, 0.0f, 1.0f, 0.01f, 1.0f, defaultValue };
}

// Audible frequencies, skewed so that the low and middle range gets most of the knob's travel.
FloatRow frequency (const char* id, const char* name, float interval, float defaultValue)
{
    // With skew 0.25, a position p maps to 12000 x p^4 Hz, so halfway along the knob gives 12000 x
    // 0.0625 = 750 Hz.
    return { id, name, 0.0f, 12000.0f, interval, 0.25f, defaultValue };
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const FloatRow& row)
{
    // For the 0..1 rows this is the same range as the framework's short constructor gives: (0, 1, 0.01, skew 1).
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { row.id, parameterVersion },
        row.name,
        juce::NormalisableRange<float> { row.minimum, row.maximum, row.interval, row.skew },
        row.defaultValue);
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ChoiceRow& row)
{
    // The framework's choice parameter takes its items as a StringArray, so the borrowed strings
    // are copied here.
    juce::StringArray items;
    for (int i = 0; i < row.numItems; ++i)
        items.add (row.items[i]);

    return std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { row.id, parameterVersion }, row.name, items, row.defaultIndex);
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const SwitchRow& row)
{
    return std::make_unique<juce::AudioParameterBool> (
        juce::ParameterID { row.id, parameterVersion }, row.name, row.defaultOn);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout VeloraDozororizProcessor::createParameterLayout()
{
    // Host order: hosts list and automate the parameters in this order, so it never changes.
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    // The generic lambda picks the makeParameter overload from the row's type, so float, choice
    // and switch rows go through one call.
    const auto add = [&parameters] (const auto& row) { parameters.push_back (makeParameter (row)); };

    add (level (Ids::masterGain, "Master", 0.7f));

    add (SwitchRow { Ids::resEnabled, "Resonator On", false });
    add (level (Ids::resGain, "Resonator Volume", 0.8f));
    add (frequency (Ids::resRootFreq, "Root Frequency", 0.01f, 432.0f));
    add (choice (Ids::resInstrument, "Instrument", Choices::instruments, 0));
    add (SwitchRow { Ids::resInfSustain, "Infinite Sustain", false });
    // Up to 1800 s in whole-second steps, skewed 0.3 toward short times.
    add (FloatRow { Ids::resSustainTime, "Sustain Time", 0.0f, 1800.0f, 1.0f, 0.3f, 0.0f });

    add (SwitchRow { Ids::freqEnabled, "Frequency On", false });
    add (level (Ids::freqGain, "Frequency Volume", 0.6f));
    add (frequency (Ids::freqHz, "Frequency Hz", 0.01f, 528.0f));
    add (frequency (Ids::freqHz2, "Frequency 2 Hz", 0.01f, 0.0f));
    add (frequency (Ids::freqHz3, "Frequency 3 Hz", 0.01f, 0.0f));
    add (choice (Ids::freqWaveform, "Waveform", Choices::waveforms, 0));
    add (level (Ids::freqSub, "Sub-Harmonics", 0.0f));
    add (level (Ids::freqOvertone, "Overtones", 0.0f));

    add (SwitchRow { Ids::entEnabled, "Entrainment On", false });
    add (level (Ids::entGain, "Entrainment Volume", 0.5f));
    add (frequency (Ids::entCarrier, "Carrier Frequency", 0.1f, 200.0f));
    // 0..100 Hz in 0.1 Hz steps, skewed 0.4 toward low rates.
    add (FloatRow { Ids::entBeat, "Beat Frequency", 0.0f, 100.0f, 0.1f, 0.4f, 10.0f });
    add (choice (Ids::entBrainwave, "Brainwave State", Choices::brainwaves, 2));
    add (choice (Ids::entMode, "Entrainment Mode", Choices::entrainmentModes, 0));
    add (SwitchRow { Ids::entSwapEars, "Swap Ears", false });
    add (choice (Ids::entNature, "Nature Sound", Choices::natureSounds, 0));
    add (level (Ids::entNatureGain, "Nature Volume", 0.4f));

    add (choice (Ids::breathPattern, "Breath Pattern", Choices::breathPatterns, 0));
    add (level (Ids::breathDepth, "Breath Depth", 0.7f));
    // Up to an hour in 30-second steps, with linear travel.
    add (FloatRow { Ids::sessionTime, "Session Timer", 0.0f, 3600.0f, 30.0f, 1.0f, 0.0f });

    add (level (Ids::reverbDecay, "Reverb Decay", 0.6f));
    add (level (Ids::reverbDamp, "Reverb Damping", 0.3f));
    add (level (Ids::reverbMix, "Reverb Mix", 0.25f));
    add (level (Ids::reverbWidth, "Reverb Width", 0.8f));
    add (level (Ids::resReverbSend, "Res Reverb", 0.5f));
    add (level (Ids::freqReverbSend, "Freq Reverb", 0.3f));
    add (level (Ids::entReverbSend, "Ent Reverb", 0.2f));

    // Checked in debug builds only; it catches a row added or removed without updating
    // numParameters.
    jassert (parameters.size() == (size_t) Ids::numParameters);
    // The unique_ptrs cannot be copied, so the layout takes them over from the vector.
    return { parameters.begin(), parameters.end() };
}
