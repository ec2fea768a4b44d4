#include "library/PresetManager.h"

#include "library/FactoryPresets.h"

#include <array>
#include <cmath>

namespace
{
constexpr std::array<const char*, 8> presetCategoryNames { "Meditation", "Sleep",      "Healing",   "Focus",
                                                           "Chakra",     "Relaxation", "Spiritual", "Therapeutic" };

// Puts a plain value on the parameter's grid and inside its range, normalises it with the parameter's skew and
// sets it. A NaN would pass the range's snapping and limiting unchanged and end up as the parameter's value, read
// by the audio thread, so it is skipped.
void setPlainValue (juce::RangedAudioParameter& parameter, float plainValue)
{
    if (std::isnan (plainValue))
        return;

    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}
} // namespace

PresetManager::PresetManager()
    : categories (presetCategoryNames.data(), (int) presetCategoryNames.size())
{
    buildFactoryPresets();
}

void PresetManager::addPreset (const juce::String& name,
                               const juce::String& description,
                               const juce::String& category,
                               PresetFloatValues floatParams,
                               PresetChoiceValues choiceParams,
                               PresetSwitchValues boolParams)
{
    presets.add (
        { name, description, category, std::move (floatParams), std::move (choiceParams), std::move (boolParams) });
}

juce::Array<int> PresetManager::getPresetsInCategory (const juce::String& category) const
{
    juce::Array<int> indices;

    for (int i = 0; i < presets.size(); ++i)
        if (presets.getReference (i).category == category)
            indices.add (i);

    return indices;
}

void PresetManager::applyPreset (int index, juce::AudioProcessorValueTreeState& apvts) const
{
    if (! juce::isPositiveAndBelow (index, presets.size()))
        return;

    const auto& preset = presets.getReference (index);

    for (const auto& [parameterId, plainValue] : preset.floatParams)
        if (auto* parameter = apvts.getParameter (parameterId))
            setPlainValue (*parameter, plainValue);

    // An index past either end of the list takes the nearest end item.
    for (const auto& [parameterId, itemIndex] : preset.choiceParams)
        if (auto* parameter = apvts.getParameter (parameterId))
            setPlainValue (*parameter, (float) itemIndex);

    // Normalised 1 or 0 without conversion: a switch key that names another kind of parameter sets its maximum or
    // its minimum.
    for (const auto& [parameterId, isOn] : preset.boolParams)
        if (auto* parameter = apvts.getParameter (parameterId))
            parameter->setValueNotifyingHost (isOn ? 1.0f : 0.0f);
}

void PresetManager::buildFactoryPresets()
{
    presets.ensureStorageAllocated ((int) factoryPresetRows.size());

    for (const auto& row : factoryPresetRows)
    {
        PresetFloatValues floatValues;
        PresetChoiceValues choiceValues;
        PresetSwitchValues switchValues;

        for (const auto& setting : row.floatSettings)
            if (setting.parameterId != nullptr)
                floatValues.emplace (juce::String::fromUTF8 (setting.parameterId), setting.value);

        for (const auto& setting : row.choiceSettings)
            if (setting.parameterId != nullptr)
                choiceValues.emplace (juce::String::fromUTF8 (setting.parameterId), setting.itemIndex);

        for (const auto& setting : row.switchSettings)
            if (setting.parameterId != nullptr)
                switchValues.emplace (juce::String::fromUTF8 (setting.parameterId), setting.isOn);

        addPreset (juce::String::fromUTF8 (row.name),
                   juce::String::fromUTF8 (row.description),
                   juce::String::fromUTF8 (row.category),
                   std::move (floatValues),
                   std::move (choiceValues),
                   std::move (switchValues));
    }
}
