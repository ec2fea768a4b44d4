/*
 * Keeps the voicing of the seven instruments as constexpr tables and copies one into an
 * InstrumentModel on request. Each table pairs a partial array with a ToneRow. makeTable checks at
 * compile time that no array outgrows the model's partial bank, and the static_asserts pin both
 * the row total and the largest table. fromTable turns an InstrumentType into an index into
 * instrumentTables and copies the rows as Partial values, along with the nine tone fields. For a
 * type outside the range it returns the default model.
 */
#include "engine/InstrumentModel.h"

namespace
{
// One partial as it is written in a table: its ratio to the pitch, its relative amplitude, its
// decay value and a fixed offset in Hz.
struct PartialRow
{
    float ratio, amplitude, decay, detuneHz;
};

// The per-instrument tone fields, in the same order as the matching members of InstrumentModel,
// which fromTable copies one by one.
struct ToneRow
{
    float attackMs, decayScale, amDepth, amRate, vibratoDepth, vibratoRate, transientMs, noiseLevel, subLevel;
};

// Points at a constexpr partial array rather than holding it, so that tables of different lengths
// share one type. numPartials bounds every read through the pointer.
struct InstrumentTable
{
    const PartialRow* partials;
    std::size_t numPartials;
    ToneRow tone;
};

// The voicing of each instrument. Ratios off the integers make the bowls, gong and bell inharmonic; the detunes beat
// against neighbouring modes; the drone and didgeridoo decay so slowly that they read as sustained tones.
// Columns: ratio, amplitude, decay, detuneHz.
constexpr std::array<PartialRow, 10> tibetanBowlPartials { {
    { 1.0f, 1.0f, 0.8f, 0.0f },
    { 2.02f, 0.7f, 1.1f, 0.3f },
    { 2.98f, 0.5f, 1.3f, -0.2f },
    { 4.05f, 0.35f, 1.6f, 0.5f },
    { 5.18f, 0.22f, 2.0f, -0.4f },
    { 6.12f, 0.15f, 2.4f, 0.6f },
    { 7.33f, 0.1f, 2.8f, -0.3f },
    { 8.95f, 0.06f, 3.2f, 0.2f },
    { 10.4f, 0.03f, 3.8f, -0.5f },
    { 12.7f, 0.02f, 4.2f, 0.4f },
} };

constexpr std::array<PartialRow, 7> crystalBowlPartials { {
    { 1.0f, 1.0f, 0.4f, 0.0f },
    { 2.0f, 0.55f, 0.6f, 0.05f },
    { 3.0f, 0.25f, 0.8f, -0.03f },
    { 4.0f, 0.12f, 1.2f, 0.02f },
    { 5.0f, 0.06f, 1.6f, -0.02f },
    { 6.0f, 0.03f, 2.0f, 0.01f },
    { 8.0f, 0.015f, 2.5f, 0.0f },
} };

constexpr std::array<PartialRow, 14> gongPartials { {
    { 1.0f, 1.0f, 0.6f, 0.0f },
    { 1.52f, 0.85f, 0.8f, 0.7f },
    { 2.07f, 0.7f, 1.0f, -0.5f },
    { 2.56f, 0.55f, 1.1f, 0.9f },
    { 3.11f, 0.45f, 1.3f, -1.1f },
    { 3.78f, 0.35f, 1.5f, 0.6f },
    { 4.23f, 0.28f, 1.7f, -0.8f },
    { 5.07f, 0.22f, 1.9f, 1.2f },
    { 6.14f, 0.17f, 2.1f, -0.4f },
    { 7.82f, 0.12f, 2.5f, 0.7f },
    { 9.43f, 0.08f, 2.8f, -0.9f },
    { 11.2f, 0.05f, 3.2f, 1.1f },
    { 13.5f, 0.03f, 3.6f, -0.6f },
    { 16.1f, 0.02f, 4.0f, 0.8f },
} };

constexpr std::array<PartialRow, 9> templeBellPartials { {
    { 1.0f, 1.0f, 0.8f, 0.0f },
    { 2.0f, 0.65f, 1.2f, 0.1f },
    { 3.0f, 0.45f, 2.0f, -0.1f },
    { 4.0f, 0.38f, 3.0f, 0.15f },
    { 5.0f, 0.28f, 4.0f, -0.2f },
    { 6.0f, 0.18f, 5.5f, 0.1f },
    { 8.0f, 0.12f, 8.0f, -0.15f },
    { 10.0f, 0.07f, 11.0f, 0.2f },
    { 12.0f, 0.04f, 14.0f, -0.1f },
} };

constexpr std::array<PartialRow, 3> tuningForkPartials { {
    { 1.0f, 1.0f, 0.3f, 0.0f },
    { 2.0f, 0.02f, 2.0f, 0.0f },
    { 6.27f, 0.01f, 8.0f, 0.0f },
} };

constexpr std::array<PartialRow, 10> dronePadPartials { {
    { 0.5f, 0.5f, 0.08f, 0.0f },
    { 1.0f, 1.0f, 0.08f, 0.0f },
    { 1.5f, 0.35f, 0.1f, 0.2f },
    { 2.0f, 0.55f, 0.1f, -0.1f },
    { 2.5f, 0.2f, 0.12f, 0.3f },
    { 3.0f, 0.3f, 0.14f, -0.3f },
    { 4.0f, 0.18f, 0.18f, 0.4f },
    { 5.0f, 0.12f, 0.22f, -0.2f },
    { 6.0f, 0.08f, 0.26f, 0.3f },
    { 8.0f, 0.04f, 0.3f, -0.15f },
} };

constexpr std::array<PartialRow, 11> didgeridooPartials { {
    { 0.5f, 0.35f, 0.15f, 0.0f },
    { 1.0f, 1.0f, 0.12f, 0.0f },
    { 2.0f, 0.18f, 0.2f, 0.3f },
    { 3.0f, 0.65f, 0.15f, 0.5f },
    { 4.0f, 0.12f, 0.25f, -0.2f },
    { 5.0f, 0.45f, 0.18f, -0.3f },
    { 6.0f, 0.08f, 0.3f, 0.4f },
    { 7.0f, 0.3f, 0.2f, 0.4f },
    { 9.0f, 0.2f, 0.25f, -0.5f },
    { 11.0f, 0.1f, 0.3f, 0.3f },
    { 13.0f, 0.05f, 0.35f, -0.4f },
} };

template <std::size_t numRows>
constexpr InstrumentTable makeTable (const std::array<PartialRow, numRows>& rows, ToneRow tone)
{
    // Rejects at compile time any table that would overrun the model's fixed partial array when
    // fromTable copies it.
    static_assert (numRows <= InstrumentModel::maxPartials, "a voice holds at most maxPartials partials");
    return { rows.data(), numRows, tone };
}

// Where an instrument keeps a default (the tuning fork's wobble rates, the drone's missing noise burst).
constexpr InstrumentModel defaults {};

// Indexed by InstrumentType. Columns: attackMs, decayScale, amDepth, amRate, vibratoDepth, vibratoRate, transientMs,
// noiseLevel, subLevel.
constexpr std::array<InstrumentTable, numInstrumentTypes> instrumentTables {
    makeTable (tibetanBowlPartials, { 2.0f, 10.0f, 0.06f, 0.35f, 0.15f, 4.0f, 15.0f, 0.3f, 0.2f }),
    makeTable (crystalBowlPartials, { 6.0f, 20.0f, 0.04f, 0.15f, 0.08f, 3.5f, 8.0f, 0.15f, 0.1f }),
    makeTable (gongPartials, { 3.0f, 18.0f, 0.1f, 0.12f, 0.3f, 1.5f, 25.0f, 0.45f, 0.35f }),
    makeTable (templeBellPartials, { 0.5f, 7.0f, 0.02f, 0.5f, 0.05f, 5.0f, 10.0f, 0.4f, 0.15f }),
    makeTable (tuningForkPartials,
               { 2.0f,
                 20.0f,
                 0.0f,
                 defaults.amRate,
                 defaults.vibratoDepth,
                 defaults.vibratoRate,
                 defaults.transientMs,
                 defaults.noiseLevel,
                 defaults.subLevel }),
    makeTable (dronePadPartials,
               { 300.0f, 90.0f, 0.12f, 0.06f, 0.4f, 0.15f, defaults.transientMs, defaults.noiseLevel, 0.3f }),
    makeTable (didgeridooPartials, { 60.0f, 45.0f, 0.18f, 2.8f, 1.2f, 3.0f, 30.0f, 0.15f, 0.45f }),
};

// Sums the row counts for the check below: 10 + 7 + 14 + 9 + 3 + 10 + 11 = 64.
constexpr std::size_t totalPartialRows()
{
    std::size_t total = 0;

    for (const auto& table : instrumentTables)
        total += table.numPartials;

    return total;
}

// Pinning this to maxPartials, together with makeTable's upper bound, keeps the bank exactly as
// large as the gong's 14 rows.
constexpr std::size_t largestPartialTable()
{
    std::size_t largest = 0;

    for (const auto& table : instrumentTables)
        largest = table.numPartials > largest ? table.numPartials : largest;

    return largest;
}

static_assert (totalPartialRows() == 64, "the seven instruments have 64 partials between them");
static_assert (largestPartialTable() == InstrumentModel::maxPartials, "the partial bank fits the largest table");
} // namespace

InstrumentModel InstrumentModel::fromTable (InstrumentType type) noexcept
{
    InstrumentModel model;
    // The enumerators of InstrumentType are 0 to 6, in the same order as instrumentTables.
    const auto index = static_cast<int> (type);

    // Guards the index against a number cast to InstrumentType without a check. The model returned
    // has numPartials 0, so no partial is played.
    if (index < 0 || index >= numInstrumentTypes)
        return model;

    const auto& table = instrumentTables[(std::size_t) index];

    for (std::size_t i = 0; i < table.numPartials; ++i)
    {
        const auto& row = table.partials[i];
        // The last two Partial fields start at zero for every copied partial. Entries beyond
        // numPartials keep their value-initialised state.
        model.partials[i] = Partial { row.ratio, row.amplitude, row.decay, row.detuneHz, 0.0, 0.0f };
    }

    // Taken from the table's own count, which makeTable has already bounded by maxPartials.
    model.numPartials = (int) table.numPartials;
    model.attackMs = table.tone.attackMs;
    model.decayScale = table.tone.decayScale;
    model.amDepth = table.tone.amDepth;
    model.amRate = table.tone.amRate;
    model.vibratoDepth = table.tone.vibratoDepth;
    model.vibratoRate = table.tone.vibratoRate;
    model.transientMs = table.tone.transientMs;
    model.noiseLevel = table.tone.noiseLevel;
    model.subLevel = table.tone.subLevel;
    return model;
}
