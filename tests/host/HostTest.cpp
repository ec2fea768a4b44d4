#include <gtest/gtest.h>

#include "../../source/engine/ParameterIds.h"
#include "PluginHost.h"

using namespace velora;

namespace
{
struct HostedParameter
{
    const char* name;
    const char* defaultText; // what a host shows for the default value
};

// What a DAW lists, in order: our 34 parameters by name with the texts of their defaults.
constexpr HostedParameter expectedParameters[] {
    { "Master", "0.70" },           { "Resonator On", "Off" },        { "Resonator Volume", "0.80" },
    { "Root Frequency", "432.00" }, { "Instrument", "Tibetan Bowl" }, { "Infinite Sustain", "Off" },
    { "Sustain Time", "0" },        { "Frequency On", "Off" },        { "Frequency Volume", "0.60" },
    { "Frequency Hz", "528.00" },   { "Frequency 2 Hz", "0.00" },     { "Frequency 3 Hz", "0.00" },
    { "Waveform", "Sine" },         { "Sub-Harmonics", "0.00" },      { "Overtones", "0.00" },
    { "Entrainment On", "Off" },    { "Entrainment Volume", "0.50" }, { "Carrier Frequency", "200.0" },
    { "Beat Frequency", "10.0" },   { "Brainwave State", "Alpha" },   { "Entrainment Mode", "Binaural" },
    { "Swap Ears", "Off" },         { "Nature Sound", "None" },       { "Nature Volume", "0.40" },
    { "Breath Pattern", "Off" },    { "Breath Depth", "0.70" },       { "Session Timer", "0" },
    { "Reverb Decay", "0.60" },     { "Reverb Damping", "0.30" },     { "Reverb Mix", "0.25" },
    { "Reverb Width", "0.80" },     { "Res Reverb", "0.50" },         { "Freq Reverb", "0.30" },
    { "Ent Reverb", "0.20" },
};
static_assert (std::size (expectedParameters) == ParameterIds::numParameters);

class HostedPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = host::loadPlugin (error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    juce::AudioProcessorParameter& parameter (const char* id)
    {
        for (size_t i = 0; i < ParameterIds::inHostOrder.size(); ++i)
            if (juce::String (id) == ParameterIds::inHostOrder[i])
                return *plugin->getParameters()[(int) i];
        throw std::runtime_error (std::string ("unknown id ") + id);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST (HostScan, BundleDescribesAStereoInstrument)
{
    const auto description = host::describePlugin();
    EXPECT_EQ (description.name, "Velora DOZORORIZ");
    EXPECT_EQ (description.manufacturerName, "Velora");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument")) << description.category;
    EXPECT_TRUE (description.category.contains ("Synth")) << description.category;
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (HostedPlugin, BusesMidiAndTail)
{
    EXPECT_EQ (plugin->getName(), "Velora DOZORORIZ");
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (plugin->getBusCount (true), 0);
    EXPECT_EQ (plugin->getBusCount (false), 1);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());

    plugin->prepareToPlay (48000.0, 256);
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 2.0, 1.0e-3);
    plugin->releaseResources();
}

TEST_F (HostedPlugin, ParametersInLayoutOrderWithDefaultsAndTexts)
{
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), ParameterIds::numParameters + 1);

    for (int i = 0; i < ParameterIds::numParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.name);
        auto* p = parameters[i];
        EXPECT_EQ (p->getName (64), expected.name);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue());
        EXPECT_EQ (p->getText (p->getValue(), 64), expected.defaultText);
    }

    // The framework's own bypass follows our parameters.
    EXPECT_EQ (parameters[ParameterIds::numParameters]->getName (64), "Bypass");
}

TEST_F (HostedPlugin, ChoiceTextsAndPlainValuesAsAHostShowsThem)
{
    host::setPlainValue (parameter (ParameterIds::entNature), 25);
    EXPECT_EQ (parameter (ParameterIds::entNature).getCurrentValueAsText(), "Cave Wind");
    host::setPlainValue (parameter (ParameterIds::resRootFreq), 136.1);
    EXPECT_EQ (parameter (ParameterIds::resRootFreq).getCurrentValueAsText(), "136.10");
    host::setPlainValue (parameter (ParameterIds::sessionTime), 100);
    EXPECT_EQ (parameter (ParameterIds::sessionTime).getCurrentValueAsText(), "90");
}

TEST_F (HostedPlugin, StateRoundTripBetweenTwoInstances)
{
    juce::Random random (20261213);
    for (int i = 0; i < ParameterIds::numParameters; ++i)
        plugin->getParameters()[i]->setValueNotifyingHost (random.nextFloat());

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    juce::String error;
    auto second = host::loadPlugin (error);
    ASSERT_NE (second, nullptr) << error;
    second->setStateInformation (state.getData(), (int) state.getSize());

    // The host keeps the value it last sent; the plug-in holds it on its grid. Both show the same text.
    for (int i = 0; i < ParameterIds::numParameters; ++i)
        EXPECT_EQ (second->getParameters()[i]->getCurrentValueAsText(),
                   plugin->getParameters()[i]->getCurrentValueAsText())
            << expectedParameters[i].name;
}

TEST_F (HostedPlugin, BypassSilencesTheOutput)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    plugin->prepareToPlay (44100.0, 512);
    bypass->setValueNotifyingHost (1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, 512);
        plugin->processBlock (buffer, midi);
        EXPECT_FLOAT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    }
    plugin->releaseResources();
}
