/*
 * Checks the plug-in's published parameter set against a hand-written table, row by row in host
 * order: ID, name, version hint, range, skew, default and JUCE parameter class. Further tests
 * check the choice item lists, where a normalised 0.5 lands on each skewed range, how written
 * plain values are clamped and snapped to each range's interval, and where a switch flips. Each
 * test builds its own processor and reads values back through the tree's raw plain-unit atomics.
 */
#include <gtest/gtest.h>

#include "engine/ParameterIds.h"
#include "engine/VeloraDozororizProcessor.h"

#include "../common/TestSignals.h"

namespace
{
// Decides which JUCE class a row must be: level and floating rows must both be
// AudioParameterFloat, toggle rows AudioParameterBool, choice rows AudioParameterChoice; in the
// table every level row is 0 to 1 in 0.01 steps.
enum class Kind
{
    level,
    floating,
    toggle,
    choice
};

// One row of the expected layout; minimum, maximum, interval and skew are compared with the
// parameter's NormalisableRange, and numItems is only compared for choice rows.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    Kind kind;
    float minimum, maximum, interval, skew;
    float defaultValue; // plain units; the index for a choice, 0 or 1 for a switch
    int numItems;
};

// The published parameter set, written out by hand: hosts and saved sessions depend on every column.
constexpr ExpectedParameter expectedLayout[] {
    { "masterGain", "Master", Kind::level, 0, 1, 0.01f, 1, 0.7f, 0 },
    { "resEnabled", "Resonator On", Kind::toggle, 0, 1, 1, 1, 0, 2 },
    { "resGain", "Resonator Volume", Kind::level, 0, 1, 0.01f, 1, 0.8f, 0 },
    { "resRootFreq", "Root Frequency", Kind::floating, 0, 12000, 0.01f, 0.25f, 432, 0 },
    { "resInstrument", "Instrument", Kind::choice, 0, 6, 1, 1, 0, 7 },
    { "resInfSustain", "Infinite Sustain", Kind::toggle, 0, 1, 1, 1, 0, 2 },
    { "resSustainTime", "Sustain Time", Kind::floating, 0, 1800, 1, 0.3f, 0, 0 },
    { "freqEnabled", "Frequency On", Kind::toggle, 0, 1, 1, 1, 0, 2 },
    { "freqGain", "Frequency Volume", Kind::level, 0, 1, 0.01f, 1, 0.6f, 0 },
    { "freqHz", "Frequency Hz", Kind::floating, 0, 12000, 0.01f, 0.25f, 528, 0 },
    { "freqHz2", "Frequency 2 Hz", Kind::floating, 0, 12000, 0.01f, 0.25f, 0, 0 },
    { "freqHz3", "Frequency 3 Hz", Kind::floating, 0, 12000, 0.01f, 0.25f, 0, 0 },
    { "freqWaveform", "Waveform", Kind::choice, 0, 2, 1, 1, 0, 3 },
    { "freqSub", "Sub-Harmonics", Kind::level, 0, 1, 0.01f, 1, 0, 0 },
    { "freqOvertone", "Overtones", Kind::level, 0, 1, 0.01f, 1, 0, 0 },
    { "entEnabled", "Entrainment On", Kind::toggle, 0, 1, 1, 1, 0, 2 },
    { "entGain", "Entrainment Volume", Kind::level, 0, 1, 0.01f, 1, 0.5f, 0 },
    { "entCarrier", "Carrier Frequency", Kind::floating, 0, 12000, 0.1f, 0.25f, 200, 0 },
    { "entBeat", "Beat Frequency", Kind::floating, 0, 100, 0.1f, 0.4f, 10, 0 },
    { "entBrainwave", "Brainwave State", Kind::choice, 0, 5, 1, 1, 2, 6 },
    { "entMode", "Entrainment Mode", Kind::choice, 0, 2, 1, 1, 0, 3 },
    { "entSwapEars", "Swap Ears", Kind::toggle, 0, 1, 1, 1, 0, 2 },
    { "entNature", "Nature Sound", Kind::choice, 0, 25, 1, 1, 0, 26 },
    { "entNatureGain", "Nature Volume", Kind::level, 0, 1, 0.01f, 1, 0.4f, 0 },
    { "breathPattern", "Breath Pattern", Kind::choice, 0, 5, 1, 1, 0, 6 },
    { "breathDepth", "Breath Depth", Kind::level, 0, 1, 0.01f, 1, 0.7f, 0 },
    { "sessionTime", "Session Timer", Kind::floating, 0, 3600, 30, 1, 0, 0 },
    { "reverbDecay", "Reverb Decay", Kind::level, 0, 1, 0.01f, 1, 0.6f, 0 },
    { "reverbDamp", "Reverb Damping", Kind::level, 0, 1, 0.01f, 1, 0.3f, 0 },
    { "reverbMix", "Reverb Mix", Kind::level, 0, 1, 0.01f, 1, 0.25f, 0 },
    { "reverbWidth", "Reverb Width", Kind::level, 0, 1, 0.01f, 1, 0.8f, 0 },
    { "resReverbSend", "Res Reverb", Kind::level, 0, 1, 0.01f, 1, 0.5f, 0 },
    { "freqReverbSend", "Freq Reverb", Kind::level, 0, 1, 0.01f, 1, 0.3f, 0 },
    { "entReverbSend", "Ent Reverb", Kind::level, 0, 1, 0.01f, 1, 0.2f, 0 },
};

// Throws std::runtime_error naming the ID when the tree has no such parameter, so a wrong ID fails
// the test with a message instead of a null dereference.
juce::RangedAudioParameter& parameter (VeloraDozororizProcessor& processor, const char* id)
{
    auto* p = processor.apvts.getParameter (id);
    if (p == nullptr)
        throw std::runtime_error (std::string ("no parameter ") + id);
    return *p;
}

// Reads the plain value the tree keeps for the ID, so a choice reads as its item index and a
// switch as 0 or 1, matching the table's defaultValue column.
float raw (VeloraDozororizProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}
} // namespace

TEST (ParameterLayout, EveryRowInHostOrderWithItsRangeAndDefault)
{
    VeloraDozororizProcessor processor;
    const auto& parameters = processor.getParameters();
    // Both the processor's list and ParameterIds::numParameters must equal the table length, so a
    // new parameter needs a new row here too.
    ASSERT_EQ (parameters.size(), (int) std::size (expectedLayout));
    ASSERT_EQ (velora::ParameterIds::numParameters, (int) std::size (expectedLayout));

    // Row i of the table is compared with parameters[i], so the table order is also the order the
    // host sees.
    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& expected = expectedLayout[index];
        SCOPED_TRACE (expected.id);

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        // ASSERT_NE returns from the whole test, so one parameter of the wrong base class stops
        // the remaining rows from being checked.
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), expected.id);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        // Asks for a name of up to 100 characters, long enough that none of the expected names is
        // shortened.
        EXPECT_EQ (ranged->getName (100), expected.name);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_TRUE (ranged->getLabel().isEmpty());

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.minimum);
        EXPECT_FLOAT_EQ (range.end, expected.maximum);
        EXPECT_FLOAT_EQ (range.interval, expected.interval);
        EXPECT_FLOAT_EQ (range.skew, expected.skew);
        // A non-symmetric skew is applied from the range start, which is what the midpoint values
        // below assume.
        EXPECT_FALSE (range.symmetricSkew);

        // The default is read from a freshly constructed processor; the 1e-4 tolerance absorbs
        // float rounding of values such as 0.7.
        EXPECT_NEAR (raw (processor, expected.id), expected.defaultValue, 1.0e-4f);

        switch (expected.kind)
        {
            case Kind::level:
            case Kind::floating:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr);
                break;
            case Kind::toggle:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr);
                break;
            case Kind::choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged);
                ASSERT_NE (choice, nullptr);
                EXPECT_EQ (choice->choices.size(), expected.numItems);
                break;
            }
        }
    }
}

TEST (ParameterLayout, ChoiceItemsAreTheSharedLists)
{
    VeloraDozororizProcessor processor;
    const auto items = [&] (const char* id) {
        return dynamic_cast<juce::AudioParameterChoice&> (parameter (processor, id)).choices;
    };

    EXPECT_EQ (items ("resInstrument").joinIntoString ("|"),
               "Tibetan Bowl|Crystal Bowl|Gong|Temple Bell|Tuning Fork|Drone/Pad|Didgeridoo");
    EXPECT_EQ (items ("freqWaveform").joinIntoString ("|"), "Sine|Triangle|Soft Square");
    EXPECT_EQ (items ("entBrainwave").joinIntoString ("|"), "Delta|Theta|Alpha|Beta|Gamma|Custom");
    EXPECT_EQ (items ("entMode").joinIntoString ("|"), "Binaural|Isochronic|Monaural");
    EXPECT_EQ (items ("breathPattern").joinIntoString ("|"),
               "Off|Relaxed (4-4)|Deep (4-7-8)|Energizing (2-2)|Box (4-4-4-4)|Custom");

    const auto nature = items ("entNature");
    ASSERT_EQ (nature.size(), 26);
    EXPECT_EQ (nature[0], "None");
    EXPECT_EQ (nature[1], "Light Rain");
    EXPECT_EQ (nature[16], "Forest Day - Birds");
    EXPECT_EQ (nature[25], "Cave Wind");
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter (processor, "entBrainwave")).getCurrentChoiceName(),
               "Alpha");
}

TEST (ParameterLayout, MiddleOfTheNormalisedRange)
{
    struct MidPoint
    {
        const char* id;
        float plainValue;
        // Zero where the range's interval snaps the midpoint to a whole number, so the read-back
        // is exact.
        float tolerance;
    };
    // p^(1/skew) of the range, worked out by hand and put on the grid.
    constexpr MidPoint midPoints[] {
        { "resRootFreq", 750.0f, 0.006f }, { "freqHz", 750.0f, 0.006f },     { "freqHz2", 750.0f, 0.006f },
        { "freqHz3", 750.0f, 0.006f },     { "entCarrier", 750.0f, 0.06f },  { "resSustainTime", 179.0f, 0.0f },
        { "entBeat", 17.7f, 0.001f },      { "sessionTime", 1800.0f, 0.0f },
    };

    VeloraDozororizProcessor processor;
    for (const auto& mid : midPoints)
    {
        SCOPED_TRACE (mid.id);
        // setValueNotifyingHost takes a normalised 0 to 1 value, not a plain one.
        parameter (processor, mid.id).setValueNotifyingHost (0.5f);
        // For skew 0.25, 0.5^4 = 0.0625 of 12000 gives 750; resSustainTime with skew 0.3 gives
        // 1800 × 0.0992 ≈ 178.6, snapped by its 1 s interval to 179; entBeat with skew 0.4 gives
        // 100 × 0.177 ≈ 17.68, snapped to 17.7.
        EXPECT_NEAR (raw (processor, mid.id), mid.plainValue, mid.tolerance);
    }
}

TEST (ParameterLayout, ValuesSnapToTheGridAndRange)
{
    struct Snap
    {
        const char* id;
        float written, read;
    };
    // Written in plain units: sessionTime 100 lies 3.33 steps into its 30 s grid and reads 90;
    // freqHz 20000 and -5 clamp to 12000 and 0; resSustainTime 90.6 rounds to 91 on its 1 s grid.
    constexpr Snap snaps[] {
        { "masterGain", 0.333f, 0.33f }, { "sessionTime", 100.0f, 90.0f }, { "freqHz", 20000.0f, 12000.0f },
        { "freqHz", -5.0f, 0.0f },       { "entBeat", 7.04f, 7.0f },       { "resSustainTime", 90.6f, 91.0f },
    };

    VeloraDozororizProcessor processor;
    for (const auto& snap : snaps)
    {
        SCOPED_TRACE (snap.id);
        // The shared helper writes a plain-unit value, so the read-back shows the range's own
        // clamping and snapping.
        velora::testing::setPlainValue (processor.apvts, snap.id, snap.written);
        EXPECT_NEAR (raw (processor, snap.id), snap.read, 1.0e-4f);
    }
}

TEST (ParameterLayout, SwitchesReadOnAboveHalfway)
{
    VeloraDozororizProcessor processor;
    auto& toggle = parameter (processor, "entSwapEars");

    // Normalised 0.3 must read off and 0.7 on, pinning the switch's flip point between them.
    toggle.setValueNotifyingHost (0.3f);
    EXPECT_FLOAT_EQ (raw (processor, "entSwapEars"), 0.0f);
    toggle.setValueNotifyingHost (0.7f);
    EXPECT_FLOAT_EQ (raw (processor, "entSwapEars"), 1.0f);
}
