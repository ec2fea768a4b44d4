#pragma once

#include "engine/Partial.h"

#include <array>
#include <cstddef>

/** The resonator's instruments, numbered as the items of the instrument choice parameter (saved states and presets
    store these numbers). A value outside 0..6 stands for no instrument: its model is silent. */
enum class InstrumentType : int
{
    TibetanBowl = 0,
    CrystalBowl = 1,
    Gong = 2,
    TempleBell = 3,
    TuningFork = 4,
    DronePad = 5,
    Didgeridoo = 6
};

inline constexpr int numInstrumentTypes = 7;

/** What a resonator voice plays: a bank of partials and the tone parameters that shape them.

    A plain value of fixed size, so copying one into a voice on the audio thread never allocates.
*/
struct InstrumentModel
{
    /** Capacity of the partial bank: the largest instrument table (the gong) has fourteen rows. */
    static constexpr std::size_t maxPartials = 14;

    std::array<Partial, maxPartials> partials {}; // the first numPartials are the modes, in table order
    int numPartials = 0;

    float attackMs = 5.0f;     // length of the linear fade-in
    float decayScale = 4.0f;   // seconds: stretches every partial's decay alike
    float amDepth = 0.0f;      // amplitude wobble, as a fraction of the level
    float amRate = 0.3f;       // Hz
    float vibratoDepth = 0.0f; // pitch wobble in Hz
    float vibratoRate = 4.5f;  // Hz
    float transientMs = 0.0f;  // length of the noise burst at the strike; 0 for none
    float noiseLevel = 0.0f;   // peak level of the noise burst at velocity 1
    float subLevel = 0.0f;     // level of the tone an octave below the pitch; 0 for none

    /** The model of an instrument, straight from its table; any other value gives this default model with no
        partials. Any thread; never allocates. */
    static InstrumentModel fromTable (InstrumentType type) noexcept;
};
