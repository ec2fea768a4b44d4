/*
 * Hand-typed expected voicings for seven instruments. Each entry holds a display name, its
 * InstrumentType, a partial count, nine tone values and a fixed 14-slot array of partial rows.
 * Tests read only the first numPartials rows of each array, and any slots after those are
 * zero-initialised. totalPartialRows records the sum of the counts, so a test can confirm that it
 * visited every row.
 */
#pragma once

#include "engine/InstrumentModel.h"

#include <array>

// The seven instrument voicings (partials and tone parameters), typed in here on their own so that tests can hold
// the engine's tables against them. Defaults that an instrument keeps are written out with their values.
namespace instrumentTablesForTests
{
// Brace rows below fill these fields by position in this order, so reordering the fields silently
// changes every row's meaning.
struct PartialRow
{
    float ratio, amplitude, decay, detuneHz;
};

// Filled by position as well: for "Tibetan Bowl", { 2.0, 10.0, 0.06, … 0.2 } sets attackMs 2,
// decayScale 10, amDepth 0.06 and so on, through to subLevel 0.2.
struct ToneRow
{
    float attackMs, decayScale, amDepth, amRate, vibratoDepth, vibratoRate, transientMs, noiseLevel, subLevel;
};

struct Instrument
{
    const char* name;
    InstrumentType type;
    // Number of leading rows of partials that are meaningful, from 0 to 14. For "Tuning Fork" it
    // is 3, and its remaining 11 slots stay zero.
    int numPartials;
    ToneRow tone;
    // Fourteen slots fit the largest voicing, the Gong's 14 partials.
    std::array<PartialRow, 14> partials;
};

// The doubled braces are needed because std::array wraps a built-in array, which takes its own
// brace level. The partial lists need a third level for the same reason.
inline constexpr std::array<Instrument, 7> instruments { {
    { "Tibetan Bowl",
      InstrumentType::TibetanBowl,
      10,
      { 2.0f, 10.0f, 0.06f, 0.35f, 0.15f, 4.0f, 15.0f, 0.3f, 0.2f },
      { { { 1.0f, 1.0f, 0.8f, 0.0f },
          { 2.02f, 0.7f, 1.1f, 0.3f },
          { 2.98f, 0.5f, 1.3f, -0.2f },
          { 4.05f, 0.35f, 1.6f, 0.5f },
          { 5.18f, 0.22f, 2.0f, -0.4f },
          { 6.12f, 0.15f, 2.4f, 0.6f },
          { 7.33f, 0.1f, 2.8f, -0.3f },
          { 8.95f, 0.06f, 3.2f, 0.2f },
          { 10.4f, 0.03f, 3.8f, -0.5f },
          { 12.7f, 0.02f, 4.2f, 0.4f } } } },
    { "Crystal Bowl",
      InstrumentType::CrystalBowl,
      7,
      { 6.0f, 20.0f, 0.04f, 0.15f, 0.08f, 3.5f, 8.0f, 0.15f, 0.1f },
      { { { 1.0f, 1.0f, 0.4f, 0.0f },
          { 2.0f, 0.55f, 0.6f, 0.05f },
          { 3.0f, 0.25f, 0.8f, -0.03f },
          { 4.0f, 0.12f, 1.2f, 0.02f },
          { 5.0f, 0.06f, 1.6f, -0.02f },
          { 6.0f, 0.03f, 2.0f, 0.01f },
          { 8.0f, 0.015f, 2.5f, 0.0f } } } },
    { "Gong",
      InstrumentType::Gong,
      14,
      { 3.0f, 18.0f, 0.1f, 0.12f, 0.3f, 1.5f, 25.0f, 0.45f, 0.35f },
      { { { 1.0f, 1.0f, 0.6f, 0.0f },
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
          { 16.1f, 0.02f, 4.0f, 0.8f } } } },
    { "Temple Bell",
      InstrumentType::TempleBell,
      9,
      { 0.5f, 7.0f, 0.02f, 0.5f, 0.05f, 5.0f, 10.0f, 0.4f, 0.15f },
      { { { 1.0f, 1.0f, 0.8f, 0.0f },
          { 2.0f, 0.65f, 1.2f, 0.1f },
          { 3.0f, 0.45f, 2.0f, -0.1f },
          { 4.0f, 0.38f, 3.0f, 0.15f },
          { 5.0f, 0.28f, 4.0f, -0.2f },
          { 6.0f, 0.18f, 5.5f, 0.1f },
          { 8.0f, 0.12f, 8.0f, -0.15f },
          { 10.0f, 0.07f, 11.0f, 0.2f },
          { 12.0f, 0.04f, 14.0f, -0.1f } } } },
    { "Tuning Fork",
      InstrumentType::TuningFork,
      3,
      { 2.0f, 20.0f, 0.0f, 0.3f, 0.0f, 4.5f, 0.0f, 0.0f, 0.0f },
      { { { 1.0f, 1.0f, 0.3f, 0.0f }, { 2.0f, 0.02f, 2.0f, 0.0f }, { 6.27f, 0.01f, 8.0f, 0.0f } } } },
    { "Drone/Pad",
      InstrumentType::DronePad,
      10,
      { 300.0f, 90.0f, 0.12f, 0.06f, 0.4f, 0.15f, 0.0f, 0.0f, 0.3f },
      { { { 0.5f, 0.5f, 0.08f, 0.0f },
          { 1.0f, 1.0f, 0.08f, 0.0f },
          { 1.5f, 0.35f, 0.1f, 0.2f },
          { 2.0f, 0.55f, 0.1f, -0.1f },
          { 2.5f, 0.2f, 0.12f, 0.3f },
          { 3.0f, 0.3f, 0.14f, -0.3f },
          { 4.0f, 0.18f, 0.18f, 0.4f },
          { 5.0f, 0.12f, 0.22f, -0.2f },
          { 6.0f, 0.08f, 0.26f, 0.3f },
          { 8.0f, 0.04f, 0.3f, -0.15f } } } },
    { "Didgeridoo",
      InstrumentType::Didgeridoo,
      11,
      { 60.0f, 45.0f, 0.18f, 2.8f, 1.2f, 3.0f, 30.0f, 0.15f, 0.45f },
      { { { 0.5f, 0.35f, 0.15f, 0.0f },
          { 1.0f, 1.0f, 0.12f, 0.0f },
          { 2.0f, 0.18f, 0.2f, 0.3f },
          { 3.0f, 0.65f, 0.15f, 0.5f },
          { 4.0f, 0.12f, 0.25f, -0.2f },
          { 5.0f, 0.45f, 0.18f, -0.3f },
          { 6.0f, 0.08f, 0.3f, 0.4f },
          { 7.0f, 0.3f, 0.2f, 0.4f },
          { 9.0f, 0.2f, 0.25f, -0.5f },
          { 11.0f, 0.1f, 0.3f, 0.3f },
          { 13.0f, 0.05f, 0.35f, -0.4f } } } },
} };

// Must equal the sum of the seven numPartials values: 10+7+14+9+3+10+11 = 64.
inline constexpr int totalPartialRows = 64;
} // namespace instrumentTablesForTests
