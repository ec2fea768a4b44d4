#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

/** One named frequency of the library. */
struct FrequencyEntry
{
    float frequency = 0.0f; // Hz
    juce::String name;
    juce::String description;
    juce::Colour colour; // every entry is fully opaque
};

/** A named group of frequencies, its entries in table order. */
struct FrequencyCategory
{
    juce::String name;
    juce::Array<FrequencyEntry> entries;
};

/** The library of 99 named frequencies in 11 categories. Built completely by the constructor and never changed
    afterwards, so the editor may read it on the message thread without a lock. */
class FrequencyDatabase
{
public:
    /** Builds the whole table. Called once, while the processor is constructed. */
    FrequencyDatabase();

    /** The categories in table order. A category and an entry are identified by their position only: names and
        frequencies repeat across categories. */
    const juce::Array<FrequencyCategory> categories;

private:
    static juce::Array<FrequencyCategory> buildDatabase();
};
