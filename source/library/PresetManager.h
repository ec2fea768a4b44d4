#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

// Parameter ID to value. std::map walks its keys in juce::String's order (code point by code point, so byte order for
// the ASCII IDs), which is the order in which a preset's values are applied and the host hears of them.
using PresetFloatValues = std::map<juce::String, float>; // plain values in the parameter's own unit
using PresetChoiceValues = std::map<juce::String, int>;  // 0-based item indices
using PresetSwitchValues = std::map<juce::String, bool>;

/** One preset: a named set of parameter values, by parameter ID. */
struct DozororizPreset
{
    juce::String name;
    juce::String description;
    juce::String category;
    PresetFloatValues floatParams;
    PresetChoiceValues choiceParams;
    PresetSwitchValues boolParams;
};

/** The factory presets by category, and the application of one of them to the plug-in's parameters. Filled by the
    constructor; afterwards only read, on the message thread, so it needs no lock. */
class PresetManager
{
public:
    /** Fills the category names and the 60 factory presets. Touches no parameter. */
    PresetManager();

    /** Appends a preset, unchecked: its category need not be listed nor its keys name parameters. Message thread
        only, never while an editor lists the presets; the factory table is built with it, tests add their own. */
    void addPreset (const juce::String& name,
                    const juce::String& description,
                    const juce::String& category,
                    PresetFloatValues floatParams,
                    PresetChoiceValues choiceParams,
                    PresetSwitchValues boolParams);

    /** The indices of the presets whose category is exactly `category` (case-sensitive), ascending; empty when none
        has it. Message thread. */
    juce::Array<int> getPresetsInCategory (const juce::String& category) const;

    /** Sets every parameter of `apvts` that the preset at `index` names, notifying the host of each: float values,
        then choice indices, then switches, each in key order. Unknown keys are skipped; an index out of range does
        nothing. Message thread. */
    void applyPreset (int index, juce::AudioProcessorValueTreeState& apvts) const;

    /** All presets in the order added; a preset's position is its index everywhere. */
    juce::Array<DozororizPreset> presets;

    /** The preset category names in display order. */
    const juce::StringArray categories;

private:
    void buildFactoryPresets();
};
