/*
 * Host-level tests that load the built bundle through the framework's VST 3 hosting and check what
 * a DAW would see: the scanned description, buses and tail, each parameter's name, default and
 * text, every choice item, a state saved by one instance and restored in another, damaged saved
 * text pulled back onto the grid, MIDI handed over in a call with no samples, and the bypass.
 * SetUp in the HostedPlugin fixture loads a fresh instance before each test. Its parameter()
 * helper finds a parameter by the id's position in ParameterIds::inHostOrder, so that list, the
 * table below and the host's order must agree. Plain values go in through host::setPlainValue, and
 * saved states are unwrapped with host::componentStateOf before their XML is edited.
 */
#include <gtest/gtest.h>

#include "../../source/engine/ParameterIds.h"
#include "PluginHost.h"

using namespace velora;

namespace
{
// One row per parameter, matched by position against getParameters(), so the rows must stay in the
// host's order.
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
// Keeps the table as long as the parameter list, so adding or removing a parameter fails the build
// until a row is added or removed here. It cannot catch a row in the wrong place.
static_assert (std::size (expectedParameters) == ParameterIds::numParameters);

// Each test starts with its own instance from SetUp. A test that needs another clean instance
// partway through, as ACallWithNoSamplesStillTakesItsMidi does, assigns a new one to plugin.
class HostedPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = host::loadPlugin (error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null plugin.
        ASSERT_NE (plugin, nullptr) << error;
    }

    juce::AudioProcessorParameter& parameter (const char* id)
    {
        // The id's position in inHostOrder is used as the index into the host's parameter list, so
        // the two must line up. The framework's bypass, which ends that list, has no id here.
        for (size_t i = 0; i < ParameterIds::inHostOrder.size(); ++i)
            if (juce::String (id) == ParameterIds::inHostOrder[i])
                return *plugin->getParameters()[(int) i];
        // Throws instead of asserting because a reference must be returned. GoogleTest reports the
        // exception as a failure of the running test.
        throw std::runtime_error (std::string ("unknown id ") + id);
    }

    /** Restores the state into a new instance and expects every parameter to show the text it shows here. */
    void expectASecondInstanceRestoresTheSameTexts (const juce::MemoryBlock& state)
    {
        juce::String error;
        auto second = host::loadPlugin (error);
        ASSERT_NE (second, nullptr) << error;
        // Only the given state reaches the second instance, so each text it shows comes from what
        // that state holds.
        second->setStateInformation (state.getData(), (int) state.getSize());

        // Displayed texts are compared instead of getValue(). A value that sits between grid steps
        // and one held on the step both show the step's text.
        for (int i = 0; i < ParameterIds::numParameters; ++i)
            EXPECT_EQ (second->getParameters()[i]->getCurrentValueAsText(),
                       plugin->getParameters()[i]->getCurrentValueAsText())
                << expectedParameters[i].name;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST (HostScan, BundleDescribesAStereoInstrument)
{
    // When the scan finds nothing, describePlugin returns an empty description, so each field
    // check below fails on its own.
    const auto description = host::describePlugin();
    EXPECT_EQ (description.name, "Velora DOZORORIZ");
    EXPECT_EQ (description.manufacturerName, "Velora");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument")) << description.category;
    EXPECT_TRUE (description.category.contains ("Synth")) << description.category;
    // Zero inputs and two outputs: an instrument with one stereo output and no audio input.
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

    // The tail is read after prepareToPlay at 48 kHz with 256-sample blocks, and must be 2 seconds
    // to within a millisecond.
    plugin->prepareToPlay (48000.0, 256);
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 2.0, 1.0e-3);
    plugin->releaseResources();
}

TEST_F (HostedPlugin, ParametersInLayoutOrderWithDefaultsAndTexts)
{
    const auto& parameters = plugin->getParameters();
    // The list has one more entry than our parameters because the framework appends its bypass.
    // The loop checks only the first numParameters.
    ASSERT_GE (parameters.size(), ParameterIds::numParameters + 1);

    for (int i = 0; i < ParameterIds::numParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.name);
        auto* p = parameters[i];
        EXPECT_EQ (p->getName (64), expected.name);
        EXPECT_TRUE (p->isAutomatable());
        // Straight after loading, each value must equal its default, and that default's text must
        // match the table, e.g. "Root Frequency" at "432.00".
        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue());
        EXPECT_EQ (p->getText (p->getValue(), 64), expected.defaultText);
    }

    // The framework's own bypass follows our parameters.
    EXPECT_EQ (parameters[ParameterIds::numParameters]->getName (64), "Bypass");
}

TEST_F (HostedPlugin, ChoiceTextsAndPlainValuesAsAHostShowsThem)
{
    // Index 25 of the 26 nature items: setPlainValue sends 25 / 25 = 1.0, the last item.
    host::setPlainValue (parameter (ParameterIds::entNature), 25);
    EXPECT_EQ (parameter (ParameterIds::entNature).getCurrentValueAsText(), "Cave Wind");
    host::setPlainValue (parameter (ParameterIds::resRootFreq), 136.1);
    EXPECT_EQ (parameter (ParameterIds::resRootFreq).getCurrentValueAsText(), "136.10");
    // 100 is sent, yet "90" is expected, so the parameter must hold a step of its own grid rather
    // than the value as sent.
    host::setPlainValue (parameter (ParameterIds::sessionTime), 100);
    EXPECT_EQ (parameter (ParameterIds::sessionTime).getCurrentValueAsText(), "90");
}

TEST_F (HostedPlugin, StateRoundTripBetweenTwoInstances)
{
    // A fixed seed gives the same normalized values on every run, so a failure can be replayed
    // exactly.
    juce::Random random (20261213);
    for (int i = 0; i < ParameterIds::numParameters; ++i)
        plugin->getParameters()[i]->setValueNotifyingHost (random.nextFloat());

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    // The host keeps the value it last sent; the plug-in holds it on its grid. Both show the same text.
    expectASecondInstanceRestoresTheSameTexts (state);
}

TEST_F (HostedPlugin, EveryChoiceItemAsAHostShowsIt)
{
    // Every item, in index order, written out here: a misspelt or misplaced item changes what users see in their
    // automation lanes and which sound a saved index plays.
    struct ChoiceList
    {
        const char* id;
        std::vector<const char*> items;
    };
    const ChoiceList lists[] {
        { ParameterIds::resInstrument,
          { "Tibetan Bowl", "Crystal Bowl", "Gong", "Temple Bell", "Tuning Fork", "Drone/Pad", "Didgeridoo" } },
        { ParameterIds::freqWaveform, { "Sine", "Triangle", "Soft Square" } },
        { ParameterIds::entBrainwave, { "Delta", "Theta", "Alpha", "Beta", "Gamma", "Custom" } },
        { ParameterIds::entMode, { "Binaural", "Isochronic", "Monaural" } },
        { ParameterIds::entNature,
          { "None",
            "Light Rain",
            "Heavy Rain",
            "Thunderstorm",
            "Rain on Roof",
            "Rain in Forest",
            "Calm Waves",
            "Rough Surf",
            "Underwater",
            "Seaside",
            "Tropical Shore",
            "Campfire",
            "Fireplace",
            "Bonfire",
            "Ember Glow",
            "Torch",
            "Forest Day - Birds",
            "Forest Day - Stream",
            "Forest Night - Crickets",
            "Forest Night - Owls",
            "Forest - Wind Rustle",
            "Gentle Breeze",
            "Strong Wind",
            "Mountain Wind",
            "Desert Wind",
            "Cave Wind" } },
        { ParameterIds::breathPattern,
          { "Off", "Relaxed (4-4)", "Deep (4-7-8)", "Energizing (2-2)", "Box (4-4-4-4)", "Custom" } },
    };

    for (const auto& list : lists)
    {
        auto& choice = parameter (list.id);
        // The step count must equal the item count. setPlainValue relies on it to send index i as
        // i / (count - 1).
        EXPECT_EQ (choice.getNumSteps(), (int) list.items.size()) << list.id;
        for (size_t index = 0; index < list.items.size(); ++index)
        {
            // E.g. for the three waveforms, index 1 is sent as 1 / 2 = 0.5 and must read
            // "Triangle".
            host::setPlainValue (choice, (double) index);
            EXPECT_EQ (choice.getCurrentValueAsText(), juce::String (list.items[index]))
                << list.id << " item " << index;
        }
    }
}

TEST_F (HostedPlugin, DamagedStateRestoresOntoTheGridAndTheNextSaveAgrees)
{
    // The switch is on and the brainwave state at its first item already: the values the damaged text snaps to.
    host::setPlainValue (parameter (ParameterIds::resEnabled), 1);
    host::setPlainValue (parameter (ParameterIds::entBrainwave), 0);
    // 600 differs from the 90 that the damaged "100" must give. A restore that ignored the damaged
    // value would therefore still show 600 and be caught.
    host::setPlainValue (parameter (ParameterIds::sessionTime), 600);

    // A saved session whose text was damaged by hand: values no parameter can hold.
    struct Damage
    {
        const char* id;
        const char* storedText;
        double savedAfterwards;
        const char* hostText;
    };
    // Each row holds the text written into the saved XML, the value the next save must hold and
    // the text the host must show. "0.6" lies between a switch's two states, "-3" below a choice's
    // first item, "136.104" between frequency steps, and "7" is saved back as 1.0.
    constexpr Damage damages[] {
        { ParameterIds::resEnabled, "0.6", 1.0, "On" },
        { ParameterIds::entBrainwave, "-3", 0.0, "Delta" },
        { ParameterIds::resRootFreq, "136.104", 136.1, "136.10" },
        { ParameterIds::sessionTime, "100", 90.0, "90" },
        { ParameterIds::masterGain, "7", 1.0, "1.00" },
    };

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    // The hosted state wraps the plug-in's own block, and only that inner block holds the
    // parameter XML. It is unwrapped here, edited, and wrapped again below with
    // hostedStateWithComponentState.
    const auto component = host::componentStateOf (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    ASSERT_NE (xml, nullptr) << "the saved component state holds no parameter block";
    for (const auto& damage : damages)
        xml->getChildByAttribute ("id", damage.id)->setAttribute ("value", damage.storedText);
    juce::MemoryBlock damaged;
    juce::AudioProcessor::copyXmlToBinary (*xml, damaged);

    const auto hostedDamaged = host::hostedStateWithComponentState (damaged);
    // The damaged block reaches the plug-in the way a host restoring a saved session would hand it
    // over.
    plugin->setStateInformation (hostedDamaged.getData(), (int) hostedDamaged.getSize());

    juce::MemoryBlock resaved;
    plugin->getStateInformation (resaved);
    const auto resavedComponent = host::componentStateOf (resaved);
    const auto resavedXml =
        juce::AudioProcessor::getXmlFromBinary (resavedComponent.getData(), (int) resavedComponent.getSize());
    ASSERT_NE (resavedXml, nullptr);

    for (const auto& damage : damages)
    {
        SCOPED_TRACE (juce::String (damage.id) + " stored as " + damage.storedText);
        EXPECT_EQ (parameter (damage.id).getCurrentValueAsText(), damage.hostText);
        // The resaved value must be the snapped one to within 1e-4, e.g. 136.104 must come back as
        // 136.1, not as the damaged text.
        EXPECT_NEAR (resavedXml->getChildByAttribute ("id", damage.id)->getDoubleAttribute ("value"),
                     damage.savedAfterwards,
                     1.0e-4);
    }

    // And the next save restores as it reads.
    expectASecondInstanceRestoresTheSameTexts (resaved);
}

TEST_F (HostedPlugin, ACallWithNoSamplesStillTakesItsMidi)
{
    // A host may call the processor with no samples but with its output bus, and the events it hands over in that
    // call are never sent again.
    struct EventCase
    {
        const char* name;
        juce::MidiMessage event;
        bool ringingBefore; // a bowl struck at the start, or silence
        bool soundsAfter;   // from the next block on
    };
    // Each case runs at both settings below, four runs in all, each on its own fresh instance.
    const EventCase cases[] {
        { "note-on strikes the bowl", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), false, true },
        { "all notes off stops a ringing bowl", juce::MidiMessage::allNotesOff (1), true, false },
    };
    struct Setting
    {
        double sampleRate;
        int blockSize;
    };
    constexpr Setting settings[] { { 48000.0, 479 }, { 44100.0, 333 } };

    // One case on a fresh instance; a failed check ends that case only.
    const auto check = [this] (const EventCase& c, const Setting& setting) {
        // Loading here replaces the fixture's instance, so each run starts from defaults instead
        // of the previous run's ringing or silence. That is why the lambda captures this.
        juce::String error;
        plugin = host::loadPlugin (error);
        ASSERT_NE (plugin, nullptr) << error;

        // The dry Tibetan bowl alone, with no reverb return: silence is exactly zero.
        host::setPlainValue (parameter (ParameterIds::resEnabled), 1);
        host::setPlainValue (parameter (ParameterIds::reverbMix), 0);
        plugin->prepareToPlay (setting.sampleRate, setting.blockSize);

        juce::AudioBuffer<float> buffer (2, setting.blockSize);
        const auto peakOfNextBlock = [&] (juce::MidiBuffer events) {
            plugin->processBlock (buffer, events);
            // The peak of the louder of the two channels over the whole block.
            return std::max (buffer.getMagnitude (0, 0, setting.blockSize),
                             buffer.getMagnitude (1, 0, setting.blockSize));
        };
        const auto blocksIn = [&] (double seconds) {
            return (int) std::ceil (seconds * setting.sampleRate / setting.blockSize);
        };
        constexpr auto soundingPeak = 1.0e-3f;

        // Past the resonator's fade-in, so the bowl is at full level when it is struck.
        juce::MidiBuffer firstEvents;
        // In the ringing case the bowl is struck at sample 0 of the first block and then left to
        // sound through the fade-in.
        if (c.ringingBefore)
            firstEvents.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        auto peak = peakOfNextBlock (firstEvents);
        // 0.6 s is 28800 samples at 48 kHz, and 28800 / 479 = 60.1 rounds up to 61 blocks. At 44.1
        // kHz with 333-sample blocks it is 26460 / 333 = 79.5, so 80 blocks. Only the last block's
        // peak is kept for the check below.
        for (int block = blocksIn (0.6); block > 0; --block)
            peak = peakOfNextBlock ({});
        if (c.ringingBefore)
            ASSERT_GT (peak, soundingPeak) << "the bowl is not ringing before the call";
        else
            ASSERT_EQ (peak, 0.0f) << "not silent before the call";

        // Two channels and zero samples: the call under test, carrying its one event at sample 0.
        juce::AudioBuffer<float> noSamples (2, 0);
        juce::MidiBuffer events;
        events.addEvent (c.event, 0);
        plugin->processBlock (noSamples, events);

        // Every block of the next half second is checked, e.g. 24000 / 479 rounded up gives 51
        // blocks at 48 kHz. A bowl that starts late and a stop that comes late both fail in some
        // block.
        for (int block = 0; block < blocksIn (0.5); ++block)
        {
            peak = peakOfNextBlock ({});
            if (c.soundsAfter)
                ASSERT_GT (peak, soundingPeak) << "silent in block " << block << " after the call";
            else
                ASSERT_EQ (peak, 0.0f) << "still sounding in block " << block << " after the call";
        }
        plugin->releaseResources();
    };

    for (const auto& c : cases)
        for (const auto& setting : settings)
        {
            SCOPED_TRACE (::testing::Message()
                          << c.name << " at " << setting.sampleRate << " Hz, blocks of " << setting.blockSize);
            check (c, setting);
        }
}

TEST_F (HostedPlugin, BypassSilencesASoundingPatchAndReleasesItAgain)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    // The tone generator on: a steady tone straight away, with the reverb's return behind it.
    host::setPlainValue (parameter (ParameterIds::freqEnabled), 1);
    plugin->prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    const auto loudestOfBlocks = [&] (int numBlocks) {
        auto peak = 0.0f;
        for (int block = 0; block < numBlocks; ++block)
        {
            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, 512);
            plugin->processBlock (buffer, midi);
            // Only channel 0 is measured.
            peak = std::max (peak, buffer.getMagnitude (0, 512));
        }
        return peak;
    };

    EXPECT_GT (loudestOfBlocks (64), 0.1f) << "the patch does not sound: the bypass would be tested on silence";

    bypass->setValueNotifyingHost (1.0f);
    // 16 blocks of 512 samples, about 0.19 s at 44.1 kHz, and the peak over all of them must be
    // exactly zero.
    EXPECT_EQ (loudestOfBlocks (16), 0.0f) << "the bypassed plug-in still sounds";

    bypass->setValueNotifyingHost (0.0f);
    EXPECT_GT (loudestOfBlocks (64), 0.1f) << "the plug-in stays silent after the bypass is released";
    plugin->releaseResources();
}
