/*
 * Checks that a default-constructed FrequencyDatabase holds exactly the expected table. The first
 * test compares the list of categories with a table of names and entry counts. The second walks
 * every entry, category by category, as one flat sequence and compares it with a 99-row table of
 * category, frequency, name, description and ARGB colour. The third checks properties of the whole
 * table rather than single rows: which categories are sorted by frequency, how often a frequency
 * or name repeats, the lowest and highest frequency, full opacity and printable ASCII text. Each
 * test builds its own const database and only reads its public categories array, so the tests
 * share no state and can run in any order.
 */
#include "library/FrequencyDatabase.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// One expected row: the category it belongs to, the frequency as a float literal, the entry's name
// and description, and the colour packed as 0xAARRGGBB so that it compares directly with
// juce::Colour::getARGB.
struct ExpectedEntry
{
    // Repeated on every row, so a row filed in the wrong place also fails the category name check
    // in the second test.
    const char* category;
    // Compared with operator==, not within a tolerance: 136.1f, 319.88f and the other fractional
    // values must round to the very float the database stores.
    float hz;
    const char* name;
    const char* description;
    // The top byte is alpha. Every row uses 0xff, and the third test checks the same on the
    // database side.
    juce::uint32 argb;
};

// The library's table, category by category, each category's entries in the order the editor lists them.
constexpr std::array<ExpectedEntry, 99> expectedEntries { {
    { "Solfeggio", 174.0f, "UT - Foundation", "Pain reduction, safety, grounding", 0xff8b0000 },
    { "Solfeggio", 285.0f, "Healing", "Wound & injury healing, rejuvenation", 0xffff4500 },
    { "Solfeggio", 396.0f, "UT - Liberating", "Release fear & guilt", 0xffff0000 },
    { "Solfeggio", 417.0f, "RE - Resonating", "Facilitate change, clear negativity", 0xffff8c00 },
    { "Solfeggio", 528.0f, "MI - Love/DNA", "Love frequency, DNA repair, healing", 0xffffd700 },
    { "Solfeggio", 639.0f, "FA - Connecting", "Relationships, harmony, communication", 0xff00ff00 },
    { "Solfeggio", 741.0f, "SOL - Awakening", "Intuition, spiritual growth, awareness", 0xff0000ff },
    { "Solfeggio", 852.0f, "LA - Intuition", "Clarity of thought, spiritual awareness", 0xff4b0082 },
    { "Solfeggio", 963.0f, "SI - Universe", "Pineal gland activation, divine connection", 0xff8b00ff },
    { "Solfeggio", 1074.0f, "Spiritual", "Higher consciousness communication", 0xffda70d6 },
    { "Solfeggio", 1152.0f, "Purification", "Spiritual purification, higher realms", 0xffe6e6fa },
    { "Solfeggio", 1174.0f, "Balance", "Energy center balance, mental clarity", 0xffffffff },
    { "Solfeggio", 2172.0f, "Enlightenment", "Transcendence, ascension", 0xfffffacd },
    { "Chakra", 396.0f, "Root (Muladhara)", "Stability, safety, grounding", 0xffff0000 },
    { "Chakra", 417.0f, "Sacral (Svadhisthana)", "Creativity, sexuality, pleasure", 0xffff8c00 },
    { "Chakra", 528.0f, "Solar Plexus (Manipura)", "Personal power, confidence", 0xffffd700 },
    { "Chakra", 639.0f, "Heart (Anahata)", "Love, compassion, connection", 0xff00ff00 },
    { "Chakra", 741.0f, "Throat (Vishuddha)", "Communication, self-expression", 0xff00bfff },
    { "Chakra", 852.0f, "Third Eye (Ajna)", "Intuition, wisdom, inner vision", 0xff4b0082 },
    { "Chakra", 963.0f, "Crown (Sahasrara)", "Spirituality, divine connection", 0xff8b00ff },
    { "Planetary", 136.1f, "Sun / Om", "Vitality, consciousness, life force", 0xffffd700 },
    { "Planetary", 126.22f, "Earth", "Grounding, stability, nature connection", 0xff228b22 },
    { "Planetary", 210.42f, "Moon", "Emotions, intuition, subconscious", 0xffc0c0c0 },
    { "Planetary", 141.27f, "Mercury", "Mental clarity, communication, focus", 0xffb0c4de },
    { "Planetary", 221.23f, "Venus", "Love, beauty, harmony", 0xffff69b4 },
    { "Planetary", 144.72f, "Mars", "Courage, motivation, energy", 0xffdc143c },
    { "Planetary", 183.58f, "Jupiter", "Growth, abundance, expansion", 0xffffa500 },
    { "Planetary", 147.85f, "Saturn", "Discipline, structure, focus", 0xff808080 },
    { "Planetary", 207.36f, "Uranus", "Innovation, change, awakening", 0xff00ced1 },
    { "Planetary", 211.44f, "Neptune", "Spirituality, dreams, imagination", 0xff191970 },
    { "Planetary", 140.25f, "Pluto", "Transformation, rebirth, power", 0xff800020 },
    { "Angel", 111.0f, "111 - Awakening", "Spiritual awakening, new beginnings", 0xffffffe0 },
    { "Angel", 222.0f, "222 - Balance", "Balance, harmony, peace", 0xffe0ffff },
    { "Angel", 333.0f, "333 - Masters", "Ascended masters, guidance", 0xfffff0f5 },
    { "Angel", 444.0f, "444 - Angels", "Angelic realm, divine guidance", 0xfff0fff0 },
    { "Angel", 555.0f, "555 - Change", "Transformation, personal growth", 0xfff5f5dc },
    { "Angel", 666.0f, "666 - Transform", "Transforming negative energies", 0xffdda0dd },
    { "Angel", 777.0f, "777 - Divine", "Divine intervention, spiritual insight", 0xffe6e6fa },
    { "Angel", 888.0f, "888 - Abundance", "Abundance, prosperity, success", 0xffffd700 },
    { "Tesla 3-6-9", 333.0f, "3 - Healing", "Healing, balance, harmony", 0xff00d4ff },
    { "Tesla 3-6-9", 639.0f, "6 - Connection", "Relationships, communication", 0xff8b00ff },
    { "Tesla 3-6-9", 999.0f, "9 - Awakening", "Spiritual awakening, transformation", 0xffffd700 },
    { "Schumann", 7.83f, "Earth's Heartbeat", "Fundamental Schumann dozororiz", 0xff228b22 },
    { "Schumann", 14.3f, "2nd Harmonic", "Second Schumann harmonic", 0xff32cd32 },
    { "Schumann", 20.8f, "3rd Harmonic", "Third Schumann harmonic", 0xff00ff7f },
    { "Schumann", 27.3f, "4th Harmonic", "Fourth Schumann harmonic", 0xff00fa9a },
    { "Schumann", 33.8f, "5th Harmonic", "Fifth Schumann harmonic", 0xff7fffd4 },
    { "Quantum Healing", 432.0f, "432 Hz Calm", "Universal calm, relaxation, well-being", 0xff9370db },
    { "Quantum Healing", 528.0f, "528 Hz Love", "DNA repair, transformation, love", 0xffffd700 },
    { "Quantum Healing", 639.0f, "639 Hz Harmony", "Relationships, harmony, balance", 0xff00ff00 },
    { "Quantum Healing", 741.0f, "741 Hz Clarity", "Purification, detox, mental clarity", 0xff0000ff },
    { "Quantum Healing", 852.0f, "852 Hz Third Eye", "Consciousness expansion, insight", 0xff4b0082 },
    { "Rife", 20.0f, "General Vitality", "Overall health and vitality", 0xff00ced1 },
    { "Rife", 120.0f, "Pain Relief", "General pain management", 0xff20b2aa },
    { "Rife", 250.0f, "Inflammation", "Anti-inflammatory support", 0xff48d1cc },
    { "Rife", 304.0f, "Adrenals", "Adrenal gland support, stress relief", 0xff40e0d0 },
    { "Rife", 465.0f, "Bone Healing", "Bone repair and strengthening", 0xff00ced1 },
    { "Rife", 528.0f, "DNA Repair", "DNA/cellular repair frequency", 0xffffd700 },
    { "Rife", 660.0f, "Tissue Healing", "General tissue repair", 0xff66cdaa },
    { "Rife", 727.0f, "Bacteria", "Pathogen disruption frequency", 0xff3cb371 },
    { "Rife", 787.0f, "General Health", "Universal Rife healing frequency", 0xff2e8b57 },
    { "Rife", 880.0f, "Lymphatic", "Lymphatic system support", 0xff00fa9a },
    { "Rife", 1550.0f, "Immune Boost", "Immune system enhancement", 0xff98fb98 },
    { "Rife", 1862.0f, "Detox", "Cellular detoxification", 0xff90ee90 },
    { "Rife", 5000.0f, "Nerve Repair", "Nerve regeneration support", 0xff7cfc00 },
    { "Rife", 10000.0f, "Cell Regen", "Full spectrum cell regeneration", 0xffadff2f },
    { "Body/Organ", 45.0f, "Bone", "Bone tissue dozororiz", 0xfff5f5dc },
    { "Body/Organ", 62.0f, "Human Body", "Average healthy body frequency", 0xffffe4c4 },
    { "Body/Organ", 70.0f, "Brain", "Healthy brain tissue", 0xffdda0dd },
    { "Body/Organ", 72.0f, "Heart", "Heart organ dozororiz", 0xffff6b6b },
    { "Body/Organ", 84.0f, "Thyroid", "Thyroid gland dozororiz", 0xff87ceeb },
    { "Body/Organ", 110.0f, "Stomach", "Digestive system support", 0xffdeb887 },
    { "Body/Organ", 160.0f, "Colon", "Colon/intestinal health", 0xffd2b48c },
    { "Body/Organ", 176.0f, "Liver", "Liver detox and support", 0xff8b4513 },
    { "Body/Organ", 210.0f, "Blood", "Blood purification/circulation", 0xffdc143c },
    { "Body/Organ", 281.0f, "Intestines", "Small intestine support", 0xfff4a460 },
    { "Body/Organ", 317.0f, "Kidneys", "Kidney function and healing", 0xffcd853f },
    { "Body/Organ", 319.88f, "Lungs", "Respiratory system support", 0xff87ceeb },
    { "Body/Organ", 492.0f, "Spleen", "Spleen and immune support", 0xffda70d6 },
    { "Body/Organ", 586.0f, "Muscles", "Muscle tissue recovery", 0xffff7f50 },
    { "Emotional", 174.0f, "Safety", "Sense of security and grounding", 0xff8b0000 },
    { "Emotional", 285.0f, "Healing Trauma", "Emotional wound healing", 0xffff6347 },
    { "Emotional", 396.0f, "Release Guilt", "Letting go of guilt and fear", 0xffff4500 },
    { "Emotional", 417.0f, "Release Grief", "Processing and releasing grief", 0xffff8c00 },
    { "Emotional", 432.0f, "Inner Peace", "Deep calm and tranquility", 0xff9370db },
    { "Emotional", 528.0f, "Love", "Self-love and compassion", 0xffffd700 },
    { "Emotional", 639.0f, "Forgiveness", "Forgiveness and letting go", 0xff00ff00 },
    { "Emotional", 741.0f, "Self-Expression", "Authentic expression, creativity", 0xff1e90ff },
    { "Emotional", 852.0f, "Trust", "Trust in self and universe", 0xff4b0082 },
    { "Emotional", 963.0f, "Joy", "Pure joy and divine connection", 0xff8b00ff },
    { "DNA/Cellular", 174.0f, "Cell Foundation", "Cellular foundation and stability", 0xff006400 },
    { "DNA/Cellular", 285.0f, "Cell Repair", "Cellular tissue repair", 0xff228b22 },
    { "DNA/Cellular", 528.0f, "DNA Repair", "DNA strand repair (Miracle tone)", 0xffffd700 },
    { "DNA/Cellular", 637.0f, "Cell Communication", "Intercellular communication", 0xff32cd32 },
    { "DNA/Cellular", 741.0f, "Cell Detox", "Toxin removal from cells", 0xff00ff7f },
    { "DNA/Cellular", 852.0f, "Cell Awakening", "Cellular spiritual activation", 0xff7fff00 },
    { "DNA/Cellular", 963.0f, "Pineal Activation", "Pineal gland/third eye activation", 0xffadff2f },
    { "DNA/Cellular", 1074.0f, "Higher DNA", "Activation of dormant DNA strands", 0xff9acd32 },
    { "DNA/Cellular", 2172.0f, "Ascension Code", "Full DNA activation/ascension", 0xffffff00 },
} };

// Expected name and number of entries for one category. The counts add up to 99, the size of
// expectedEntries, so the two tables must be changed together.
struct ExpectedCategory
{
    const char* name;
    // For example, Solfeggio's 13 matches the 13 Solfeggio rows at the head of expectedEntries.
    int numEntries;
};

// Index c of this array is compared with database.categories[c], so the order of the categories is
// tested, not only the set of them.
constexpr std::array<ExpectedCategory, 11> expectedCategories { {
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

// True when every character lies in printable ASCII, from 0x20 (space) to 0x7e (tilde). An empty
// string passes. A tab or newline, an accented letter or a typographic quote fails.
bool isPlainAscii (const juce::String& text)
{
    // Iterating a juce::String yields whole code points, so a multi-byte character counts as one
    // value above 0x7e rather than as several bytes.
    for (auto c : text)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}
} // namespace

TEST (FrequencyDatabase, HoldsElevenCategoriesInTableOrderWithTheirEntryCounts)
{
    const FrequencyDatabase database;

    // ASSERT rather than EXPECT, because the loop below indexes expectedCategories with the
    // database's count. A longer database would otherwise read past the end of the expected array.
    ASSERT_EQ (database.categories.size(), (int) expectedCategories.size());

    int total = 0;
    for (int c = 0; c < database.categories.size(); ++c)
    {
        const auto& category = database.categories.getReference (c);
        // Labels any failure in this iteration with the expected category name, so the report
        // shows which position went wrong.
        SCOPED_TRACE (expectedCategories[(size_t) c].name);
        EXPECT_EQ (category.name, expectedCategories[(size_t) c].name);
        EXPECT_EQ (category.entries.size(), expectedCategories[(size_t) c].numEntries);
        // Summed from the database's own counts, so the check below ties the database to the 99
        // rows the next test walks.
        total += category.entries.size();
    }

    EXPECT_EQ (total, 99);
}

// Walks categories in order, and each category's entries in order, as one flat sequence. Each
// entry is compared with the row at the same position in expectedEntries.
TEST (FrequencyDatabase, EveryEntryHoldsItsTableRowInOrder)
{
    const FrequencyDatabase database;

    // A single row counter across all categories. It advances in the inner loop header together
    // with i and never resets between categories.
    size_t row = 0;
    for (const auto& category : database.categories)
    {
        for (int i = 0; i < category.entries.size(); ++i, ++row)
        {
            // Stops the test before expectedEntries[row] is read past its end, which happens if
            // the database holds more than 99 entries.
            ASSERT_LT (row, expectedEntries.size());
            const auto& expected = expectedEntries[row];
            const auto& entry = category.entries.getReference (i);
            // Failure messages then name the row, for example "Schumann / Earth's Heartbeat".
            SCOPED_TRACE (juce::String (expected.category) + " / " + expected.name);

            // Catches an entry filed under the wrong category even when all its values are right.
            EXPECT_EQ (category.name, expected.category);
            EXPECT_EQ (entry.frequency, expected.hz); // the nearest float to the listed decimal, stored as is
            EXPECT_EQ (entry.name, expected.name);
            EXPECT_EQ (entry.description, expected.description);
            // getARGB packs alpha, red, green and blue into one 32-bit value, the same layout as
            // the argb literals.
            EXPECT_EQ (entry.colour.getARGB(), expected.argb);
        }
    }

    // Catches a database with fewer than 99 entries, which the per-row checks alone would not
    // notice.
    EXPECT_EQ (row, expectedEntries.size());
}

// Checks properties of the whole table that no single row shows, visiting every entry once.
TEST (FrequencyDatabase, KeepsTheTableOrderAndItsDuplicates)
{
    const FrequencyDatabase database;

    int entriesAt528Hz = 0;
    int entriesNamedDnaRepair = 0;
    // Pointers into the database's own entry arrays. They stay valid because the database is const
    // and lives until the end of the test.
    const FrequencyEntry* lowest = nullptr;
    const FrequencyEntry* highest = nullptr;
    // Name of the category that holds the current extreme, copied each time the extreme changes.
    juce::String lowestCategory, highestCategory;

    for (const auto& category : database.categories)
    {
        SCOPED_TRACE (category.name);

        // Reset for each category. It turns false at the first entry lower than the one before it,
        // so equal neighbours still count as ascending.
        bool isAscending = true;
        for (int i = 0; i < category.entries.size(); ++i)
        {
            const auto& entry = category.entries.getReference (i);

            // The i > 0 test keeps the read of entry i - 1 inside the category.
            if (i > 0 && entry.frequency < category.entries.getReference (i - 1).frequency)
                isAscending = false;

            // An exact float comparison. 528 Hz appears in six of the eleven categories, and each
            // occurrence must be kept.
            entriesAt528Hz += entry.frequency == 528.0f ? 1 : 0;
            // Two entries in different categories share this name, with different descriptions,
            // and both must survive.
            entriesNamedDnaRepair += entry.name == "DNA Repair" ? 1 : 0;

            // Strict comparisons, so on a tie the first entry met stays the extreme. The results
            // expected below are 7.83 Hz for the lowest and 10000 Hz for the highest.
            if (lowest == nullptr || entry.frequency < lowest->frequency)
            {
                lowest = &entry;
                lowestCategory = category.name;
            }
            if (highest == nullptr || entry.frequency > highest->frequency)
            {
                highest = &entry;
                highestCategory = category.name;
            }

            // Every colour must be fully opaque. The streamed name identifies the failing entry.
            EXPECT_EQ (entry.colour.getAlpha(), 0xff) << entry.name;
            // Both the name and the description must be printable ASCII, which rules out
            // typographic quotes and other non-ASCII punctuation.
            EXPECT_TRUE (isPlainAscii (entry.name) && isPlainAscii (entry.description)) << entry.name;
        }

        // Only the planets are listed in their own order rather than by frequency.
        EXPECT_EQ (isAscending, category.name != "Planetary");
    }

    // Six entries at 528 Hz and two named "DNA Repair" show that entries repeating a frequency or
    // a name are kept, not merged.
    EXPECT_EQ (entriesAt528Hz, 6);
    EXPECT_EQ (entriesNamedDnaRepair, 2);

    // ASSERT before dereferencing. Both pointers stay null only if the database has no entries at
    // all.
    ASSERT_NE (lowest, nullptr);
    ASSERT_NE (highest, nullptr);
    // Written as 7.83f so that the literal is the same float the database stores.
    EXPECT_EQ (lowest->frequency, 7.83f);
    EXPECT_EQ (lowest->name, "Earth's Heartbeat");
    EXPECT_EQ (lowestCategory, "Schumann");
    EXPECT_EQ (highest->frequency, 10000.0f);
    EXPECT_EQ (highest->name, "Cell Regen");
    EXPECT_EQ (highestCategory, "Rife");
}
