/*
 * Checks that applying each preset notifies a processor-level listener of exactly the parameters
 * the preset names, in order: its float, then choice, then bool entries. The test then checks that
 * the tone generator follows. HostListener logs each notification's index and value, and
 * hostIndexOf turns a preset's ids into the matching host indices for comparison. The log is
 * cleared before each preset, and the listener is removed at the end.
 */
#include <gtest/gtest.h>

#include "ProcessorTestRig.h"
#include "engine/ParameterIds.h"

namespace
{
// What a host's controller hears: the processor-level listener the VST 3 wrapper itself uses.
struct HostListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        changes.emplace_back (index, newValue);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> changes;
};

// A linear search that returns -1 when the id is not in the host order.
int hostIndexOf (const juce::String& id)
{
    const auto& ids = velora::ParameterIds::inHostOrder;
    for (size_t i = 0; i < ids.size(); ++i)
        if (id == ids[i])
            return (int) i;
    return -1;
}
} // namespace

TEST (ProcessorPresets, HostHearsEveryParameterAPresetNamesAndTheSourcesFollow)
{
    ProcessorTestRig rig;
    auto& processor = rig.processor;
    HostListener host;
    processor.addListener (&host);

    for (int index = 0; index < processor.presetManager.presets.size(); ++index)
    {
        const auto& preset = processor.presetManager.presets.getReference (index);
        SCOPED_TRACE (preset.name);

        std::vector<int> expectedOrder;
        for (const auto& [id, value] : preset.floatParams)
            expectedOrder.push_back (hostIndexOf (id));
        for (const auto& [id, value] : preset.choiceParams)
            expectedOrder.push_back (hostIndexOf (id));
        for (const auto& [id, value] : preset.boolParams)
            expectedOrder.push_back (hostIndexOf (id));

        // Without this, notifications from earlier presets would be compared too.
        host.changes.clear();
        processor.presetManager.applyPreset (index, processor.apvts);

        std::vector<int> heard;
        for (const auto& change : host.changes)
            heard.push_back (change.first);
        EXPECT_EQ (heard, expectedOrder);

        // From the next block on the tone generator plays what the preset set.
        rig.run (64);
        // Skipped when the preset leaves the tone off or at zero Hz.
        if (rig.get ("freqEnabled") > 0.5f && rig.get ("freqHz") > 0.0f)
        {
            EXPECT_FLOAT_EQ (processor.frequencyEngine.getBaseFrequency(), rig.get ("freqHz"));
        }
    }

    processor.removeListener (&host);
}
