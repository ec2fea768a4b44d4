/*
 * Builds the frequency library from two compile-time tables: a category table giving each
 * category's name and entry count, and a flat entry table holding every entry grouped by category.
 * buildDatabase walks the categories in order and takes the next numEntries entry rows for each,
 * so an entry belongs to a category only by its position. A static_assert checks at compile time
 * that the counts add up to the number of entry rows. The constructor stores the result in the
 * const categories member, which is built once and never changed.
 */
#include "library/FrequencyDatabase.h"

#include <array>

namespace
{
// Pairs with entryRows by order alone: reordering one table without the other moves entries into
// another category.
struct CategoryRow
{
    const char* name;
    int numEntries; // the next numEntries rows of entryRows
};

// One library entry as compile-time data; buildDatabase turns each row into a FrequencyEntry with
// juce::String and juce::Colour members.
struct EntryRow
{
    float frequencyHz; // the single-precision value nearest to the listed decimal
    const char* name;
    const char* description;
    // Packed as 0xAARRGGBB and passed straight to juce::Colour's uint32 constructor. Every row
    // here has 0xff in the alpha byte, which keeps the header's promise that each colour is fully
    // opaque.
    juce::uint32 argb;
};

// The counts sum to 99: 13 + 7 + 11 + 8 + 3 + 5 + 5 + 14 + 14 + 10 + 9. For example, Chakra takes
// rows 13 to 19 of entryRows, because Solfeggio used rows 0 to 12 before it.
constexpr std::array<CategoryRow, 11> categoryRows { {
    { "Solfeggio", 13 },
    { "Chakra", 7 },
    { "Planetary", 11 },
    { "Angel", 8 },
    { "Tesla 3-6-9", 3 },
    { "Schumann", 5 },
    { "Quantum Healing", 5 },
    { "Rife", 14 },
    { "Body/Organ", 14 },
    { "Emotional", 10 },
    { "DNA/Cellular", 9 },
} };

// Rows follow the order of categoryRows, one group per category. Frequencies and some names repeat
// across groups (528 Hz appears in six of them), so an entry cannot be found by its frequency or
// name. The declared size 99 must match the sum of the category counts.
constexpr std::array<EntryRow, 99> entryRows { {
    // Solfeggio
    { 174.0f, "UT - Foundation", "Pain reduction, safety, grounding", 0xff8b0000 },
    { 285.0f, "Healing", "Wound & injury healing, rejuvenation", 0xffff4500 },
    { 396.0f, "UT - Liberating", "Release fear & guilt", 0xffff0000 },
    { 417.0f, "RE - Resonating", "Facilitate change, clear negativity", 0xffff8c00 },
    { 528.0f, "MI - Love/DNA", "Love frequency, DNA repair, healing", 0xffffd700 },
    { 639.0f, "FA - Connecting", "Relationships, harmony, communication", 0xff00ff00 },
    { 741.0f, "SOL - Awakening", "Intuition, spiritual growth, awareness", 0xff0000ff },
    { 852.0f, "LA - Intuition", "Clarity of thought, spiritual awareness", 0xff4b0082 },
    { 963.0f, "SI - Universe", "Pineal gland activation, divine connection", 0xff8b00ff },
    { 1074.0f, "Spiritual", "Higher consciousness communication", 0xffda70d6 },
    { 1152.0f, "Purification", "Spiritual purification, higher realms", 0xffe6e6fa },
    { 1174.0f, "Balance", "Energy center balance, mental clarity", 0xffffffff },
    { 2172.0f, "Enlightenment", "Transcendence, ascension", 0xfffffacd },
    // Chakra
    { 396.0f, "Root (Muladhara)", "Stability, safety, grounding", 0xffff0000 },
    { 417.0f, "Sacral (Svadhisthana)", "Creativity, sexuality, pleasure", 0xffff8c00 },
    { 528.0f, "Solar Plexus (Manipura)", "Personal power, confidence", 0xffffd700 },
    { 639.0f, "Heart (Anahata)", "Love, compassion, connection", 0xff00ff00 },
    { 741.0f, "Throat (Vishuddha)", "Communication, self-expression", 0xff00bfff },
    { 852.0f, "Third Eye (Ajna)", "Intuition, wisdom, inner vision", 0xff4b0082 },
    { 963.0f, "Crown (Sahasrara)", "Spirituality, divine connection", 0xff8b00ff },
    // Planetary
    { 136.1f, "Sun / Om", "Vitality, consciousness, life force", 0xffffd700 },
    { 126.22f, "Earth", "Grounding, stability, nature connection", 0xff228b22 },
    { 210.42f, "Moon", "Emotions, intuition, subconscious", 0xffc0c0c0 },
    { 141.27f, "Mercury", "Mental clarity, communication, focus", 0xffb0c4de },
    { 221.23f, "Venus", "Love, beauty, harmony", 0xffff69b4 },
    { 144.72f, "Mars", "Courage, motivation, energy", 0xffdc143c },
    { 183.58f, "Jupiter", "Growth, abundance, expansion", 0xffffa500 },
    { 147.85f, "Saturn", "Discipline, structure, focus", 0xff808080 },
    { 207.36f, "Uranus", "Innovation, change, awakening", 0xff00ced1 },
    { 211.44f, "Neptune", "Spirituality, dreams, imagination", 0xff191970 },
    { 140.25f, "Pluto", "Transformation, rebirth, power", 0xff800020 },
    // Angel
    { 111.0f, "111 - Awakening", "Spiritual awakening, new beginnings", 0xffffffe0 },
    { 222.0f, "222 - Balance", "Balance, harmony, peace", 0xffe0ffff },
    { 333.0f, "333 - Masters", "Ascended masters, guidance", 0xfffff0f5 },
    { 444.0f, "444 - Angels", "Angelic realm, divine guidance", 0xfff0fff0 },
    { 555.0f, "555 - Change", "Transformation, personal growth", 0xfff5f5dc },
    { 666.0f, "666 - Transform", "Transforming negative energies", 0xffdda0dd },
    { 777.0f, "777 - Divine", "Divine intervention, spiritual insight", 0xffe6e6fa },
    { 888.0f, "888 - Abundance", "Abundance, prosperity, success", 0xffffd700 },
    // Tesla 3-6-9
    { 333.0f, "3 - Healing", "Healing, balance, harmony", 0xff00d4ff },
    { 639.0f, "6 - Connection", "Relationships, communication", 0xff8b00ff },
    { 999.0f, "9 - Awakening", "Spiritual awakening, transformation", 0xffffd700 },
    // Schumann
    { 7.83f, "Earth's Heartbeat", "Fundamental Schumann dozororiz", 0xff228b22 },
    { 14.3f, "2nd Harmonic", "Second Schumann harmonic", 0xff32cd32 },
    { 20.8f, "3rd Harmonic", "Third Schumann harmonic", 0xff00ff7f },
    { 27.3f, "4th Harmonic", "Fourth Schumann harmonic", 0xff00fa9a },
    { 33.8f, "5th Harmonic", "Fifth Schumann harmonic", 0xff7fffd4 },
    // Quantum Healing
    { 432.0f, "432 Hz Calm", "Universal calm, relaxation, well-being", 0xff9370db },
    { 528.0f, "528 Hz Love", "DNA repair, transformation, love", 0xffffd700 },
    { 639.0f, "639 Hz Harmony", "Relationships, harmony, balance", 0xff00ff00 },
    { 741.0f, "741 Hz Clarity", "Purification, detox, mental clarity", 0xff0000ff },
    { 852.0f, "852 Hz Third Eye", "Consciousness expansion, insight", 0xff4b0082 },
    // Rife
    { 20.0f, "General Vitality", "Overall health and vitality", 0xff00ced1 },
    { 120.0f, "Pain Relief", "General pain management", 0xff20b2aa },
    { 250.0f, "Inflammation", "Anti-inflammatory support", 0xff48d1cc },
    { 304.0f, "Adrenals", "Adrenal gland support, stress relief", 0xff40e0d0 },
    { 465.0f, "Bone Healing", "Bone repair and strengthening", 0xff00ced1 },
    { 528.0f, "DNA Repair", "DNA/cellular repair frequency", 0xffffd700 },
    { 660.0f, "Tissue Healing", "General tissue repair", 0xff66cdaa },
    { 727.0f, "Bacteria", "Pathogen disruption frequency", 0xff3cb371 },
    { 787.0f, "General Health", "Universal Rife healing frequency", 0xff2e8b57 },
    { 880.0f, "Lymphatic", "Lymphatic system support", 0xff00fa9a },
    { 1550.0f, "Immune Boost", "Immune system enhancement", 0xff98fb98 },
    { 1862.0f, "Detox", "Cellular detoxification", 0xff90ee90 },
    { 5000.0f, "Nerve Repair", "Nerve regeneration support", 0xff7cfc00 },
    { 10000.0f, "Cell Regen", "Full spectrum cell regeneration", 0xffadff2f },
    // Body/Organ
    { 45.0f, "Bone", "Bone tissue dozororiz", 0xfff5f5dc },
    { 62.0f, "Human Body", "Average healthy body frequency", 0xffffe4c4 },
    { 70.0f, "Brain", "Healthy brain tissue", 0xffdda0dd },
    { 72.0f, "Heart", "Heart organ dozororiz", 0xffff6b6b },
    { 84.0f, "Thyroid", "Thyroid gland dozororiz", 0xff87ceeb },
    { 110.0f, "Stomach", "Digestive system support", 0xffdeb887 },
    { 160.0f, "Colon", "Colon/intestinal health", 0xffd2b48c },
    { 176.0f, "Liver", "Liver detox and support", 0xff8b4513 },
    { 210.0f, "Blood", "Blood purification/circulation", 0xffdc143c },
    { 281.0f, "Intestines", "Small intestine support", 0xfff4a460 },
    { 317.0f, "Kidneys", "Kidney function and healing", 0xffcd853f },
    { 319.88f, "Lungs", "Respiratory system support", 0xff87ceeb },
    { 492.0f, "Spleen", "Spleen and immune support", 0xffda70d6 },
    { 586.0f, "Muscles", "Muscle tissue recovery", 0xffff7f50 },
    // Emotional
    { 174.0f, "Safety", "Sense of security and grounding", 0xff8b0000 },
    { 285.0f, "Healing Trauma", "Emotional wound healing", 0xffff6347 },
    { 396.0f, "Release Guilt", "Letting go of guilt and fear", 0xffff4500 },
    { 417.0f, "Release Grief", "Processing and releasing grief", 0xffff8c00 },
    { 432.0f, "Inner Peace", "Deep calm and tranquility", 0xff9370db },
    { 528.0f, "Love", "Self-love and compassion", 0xffffd700 },
    { 639.0f, "Forgiveness", "Forgiveness and letting go", 0xff00ff00 },
    { 741.0f, "Self-Expression", "Authentic expression, creativity", 0xff1e90ff },
    { 852.0f, "Trust", "Trust in self and universe", 0xff4b0082 },
    { 963.0f, "Joy", "Pure joy and divine connection", 0xff8b00ff },
    // DNA/Cellular
    { 174.0f, "Cell Foundation", "Cellular foundation and stability", 0xff006400 },
    { 285.0f, "Cell Repair", "Cellular tissue repair", 0xff228b22 },
    { 528.0f, "DNA Repair", "DNA strand repair (Miracle tone)", 0xffffd700 },
    { 637.0f, "Cell Communication", "Intercellular communication", 0xff32cd32 },
    { 741.0f, "Cell Detox", "Toxin removal from cells", 0xff00ff7f },
    { 852.0f, "Cell Awakening", "Cellular spiritual activation", 0xff7fff00 },
    { 963.0f, "Pineal Activation", "Pineal gland/third eye activation", 0xffadff2f },
    { 1074.0f, "Higher DNA", "Activation of dormant DNA strands", 0xff9acd32 },
    { 2172.0f, "Ascension Code", "Full DNA activation/ascension", 0xffffff00 },
} };

// Declared constexpr so that the static_assert below can evaluate it while compiling. It adds up
// every category's numEntries.
constexpr int countListedEntries()
{
    int total = 0;
    for (const auto& category : categoryRows)
        total += category.numEntries;
    return total;
}

// If a count is changed without adding or removing the matching entry rows, the build fails here.
// Without this check, buildDatabase would read past the end of entryRows or leave trailing rows
// unused.
static_assert (countListedEntries() == (int) entryRows.size(), "the category counts must cover every entry once");
} // namespace

// Because categories is const, it can only be filled here in the initializer list, from
// buildDatabase's return value.
FrequencyDatabase::FrequencyDatabase()
    : categories (buildDatabase())
{
}

// Static and stateless: it reads only the two tables, so every call returns the same 11 categories
// in table order.
juce::Array<FrequencyCategory> FrequencyDatabase::buildDatabase()
{
    juce::Array<FrequencyCategory> result;
    // Reserves room for all 11 categories up front, so adding them never reallocates.
    result.ensureStorageAllocated ((int) categoryRows.size());

    // A single cursor into entryRows that carries over from one category to the next. After the
    // first category it stands at 13, the first Chakra row.
    size_t nextRow = 0;

    for (const auto& categoryRow : categoryRows)
    {
        // The entries array starts empty and is reserved to the category's exact count, so the
        // adds below do not reallocate.
        FrequencyCategory category { juce::String::fromUTF8 (categoryRow.name), {} };
        category.entries.ensureStorageAllocated (categoryRow.numEntries);

        // Each step advances both i and nextRow. The static_assert guarantees that nextRow
        // finishes at exactly 99 and never indexes past the table.
        for (int i = 0; i < categoryRow.numEntries; ++i, ++nextRow)
        {
            const auto& row = entryRows[nextRow];
            // The braced values follow FrequencyEntry's field order: frequency, name, description,
            // colour. The table's narrow strings are read as UTF-8.
            category.entries.add ({ row.frequencyHz,
                                    juce::String::fromUTF8 (row.name),
                                    juce::String::fromUTF8 (row.description),
                                    juce::Colour (row.argb) });
        }

        // Moves the category into the result, so its entry array is not copied.
        result.add (std::move (category));
    }

    return result;
}
