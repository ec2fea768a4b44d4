#pragma once

#include <array>
#include <cstddef>

/** A float parameter's value, plain (not normalised), in the parameter's own unit: Hz or a 0..1 level. */
struct FactoryFloatSetting
{
    const char* parameterId = nullptr; // null marks an unused slot
    float value = 0.0f;
};

/** A choice parameter's 0-based item index. */
struct FactoryChoiceSetting
{
    const char* parameterId = nullptr; // null marks an unused slot
    int itemIndex = 0;
};

/** A switch parameter's state. */
struct FactorySwitchSetting
{
    const char* parameterId = nullptr; // null marks an unused slot
    bool isOn = false;
};

/** One factory preset as compiled-in data. The lists are sized for the largest preset; a preset names only the
    parameters it sets, and the rest of each list is unused slots. */
struct FactoryPresetRow
{
    static constexpr std::size_t maxFloatSettings = 14;
    static constexpr std::size_t maxChoiceSettings = 5;
    static constexpr std::size_t maxSwitchSettings = 3;

    const char* name;
    const char* description; // UTF-8
    const char* category;
    std::array<FactoryFloatSetting, maxFloatSettings> floatSettings;
    std::array<FactoryChoiceSetting, maxChoiceSettings> choiceSettings;
    std::array<FactorySwitchSetting, maxSwitchSettings> switchSettings;
};

inline constexpr std::size_t numFactoryPresets = 60;

/** The factory presets in build order: a preset's position here is its index in the preset manager. */
extern const std::array<FactoryPresetRow, numFactoryPresets> factoryPresetRows;
