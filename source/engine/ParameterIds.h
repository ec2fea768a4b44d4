/*
 * Declares the string identifier of each of the thirty-four parameters and the items of the choice
 * parameters, all as compile-time constants. The IDs are grouped by section prefix (res, freq,
 * ent), then breathing, session and reverb settings, with the three per-section reverb sends last.
 * inHostOrder repeats them in exactly the order they are declared here. Each choice item's array
 * index is the value its parameter stores.
 */
#pragma once

#include <array>

// The parameter IDs and the items of every choice parameter. Hosts derive their automation identifiers from these
// IDs and saved projects and factory presets key their values by them: renaming one breaks every user's sessions.
namespace velora::ParameterIds
{
// Each string literal matches its constant's name, but only the literal is the ID, so renaming the
// C++ constant alone leaves hosts and presets unaffected.
inline constexpr auto masterGain = "masterGain";
inline constexpr auto resEnabled = "resEnabled";
inline constexpr auto resGain = "resGain";
inline constexpr auto resRootFreq = "resRootFreq";
inline constexpr auto resInstrument = "resInstrument";
inline constexpr auto resInfSustain = "resInfSustain";
inline constexpr auto resSustainTime = "resSustainTime";
inline constexpr auto freqEnabled = "freqEnabled";
inline constexpr auto freqGain = "freqGain";
inline constexpr auto freqHz = "freqHz";
inline constexpr auto freqHz2 = "freqHz2";
inline constexpr auto freqHz3 = "freqHz3";
inline constexpr auto freqWaveform = "freqWaveform";
inline constexpr auto freqSub = "freqSub";
inline constexpr auto freqOvertone = "freqOvertone";
inline constexpr auto entEnabled = "entEnabled";
inline constexpr auto entGain = "entGain";
inline constexpr auto entCarrier = "entCarrier";
inline constexpr auto entBeat = "entBeat";
inline constexpr auto entBrainwave = "entBrainwave";
inline constexpr auto entMode = "entMode";
inline constexpr auto entSwapEars = "entSwapEars";
inline constexpr auto entNature = "entNature";
inline constexpr auto entNatureGain = "entNatureGain";
inline constexpr auto breathPattern = "breathPattern";
inline constexpr auto breathDepth = "breathDepth";
inline constexpr auto sessionTime = "sessionTime";
inline constexpr auto reverbDecay = "reverbDecay";
inline constexpr auto reverbDamp = "reverbDamp";
inline constexpr auto reverbMix = "reverbMix";
inline constexpr auto reverbWidth = "reverbWidth";
inline constexpr auto resReverbSend = "resReverbSend";
inline constexpr auto freqReverbSend = "freqReverbSend";
inline constexpr auto entReverbSend = "entReverbSend";

// Must equal the number of IDs above. If an ID is added here but not to inHostOrder, std::array
// aggregate initialisation leaves the spare slot as a null pointer rather than failing to compile.
// One entry too many does fail to compile.
inline constexpr int numParameters = 34;

/** Every ID in host order, the order in which the parameters are registered. */
inline constexpr std::array<const char*, numParameters> inHostOrder {
    masterGain,   resEnabled, resGain,       resRootFreq,   resInstrument,  resInfSustain, resSustainTime,
    freqEnabled,  freqGain,   freqHz,        freqHz2,       freqHz3,        freqWaveform,  freqSub,
    freqOvertone, entEnabled, entGain,       entCarrier,    entBeat,        entBrainwave,  entMode,
    entSwapEars,  entNature,  entNatureGain, breathPattern, breathDepth,    sessionTime,   reverbDecay,
    reverbDamp,   reverbMix,  reverbWidth,   resReverbSend, freqReverbSend, entReverbSend
};
} // namespace velora::ParameterIds

// Items of the choice parameters, in index order. The processor reads the index, the factory presets store it and the
// editor's selectors list these items in this order, so the three always agree.
namespace velora::Choices
{
// Index 0 is "Tibetan Bowl" and index 6 is "Didgeridoo", so the stored instrument index ranges
// from 0 to 6.
inline constexpr std::array<const char*, 7> instruments { "Tibetan Bowl", "Crystal Bowl", "Gong",      "Temple Bell",
                                                          "Tuning Fork",  "Drone/Pad",    "Didgeridoo" };

// Because presets store indices rather than names, appending an item keeps every saved value
// valid. Inserting or reordering items shifts what the saved indices select.
inline constexpr std::array<const char*, 3> waveforms { "Sine", "Triangle", "Soft Square" };

// brainwaveLabels must keep this length and order: index i of both arrays names the same state,
// with "Custom" last at index 5.
inline constexpr std::array<const char*, 6> brainwaves { "Delta", "Theta", "Alpha", "Beta", "Gamma", "Custom" };

/** How the editor's selector shows the brainwave states: with their frequency bands. */
inline constexpr std::array<const char*, 6> brainwaveLabels { "Delta (1-4 Hz)",  "Theta (4-8 Hz)",    "Alpha (8-12 Hz)",
                                                              "Beta (12-30 Hz)", "Gamma (30-100 Hz)", "Custom" };

// Index 0 is Binaural, 1 Isochronic and 2 Monaural.
inline constexpr std::array<const char*, 3> entrainmentModes { "Binaural", "Isochronic", "Monaural" };

// Index 0 is silence and 1-25 are the NatureGenerator sound numbers in five blocks of five: rain
// 1-5, ocean 6-10, fire 11-15, forest 16-20 and wind 21-25. For example, "Forest Night - Crickets"
// at index 18 is the third forest sound.
inline constexpr std::array<const char*, 26> natureSounds { "None",
                                                            "Light Rain",
                                                            "Heavy Rain",
                                                            "Thunderstorm",
                                                            "Rain on Roof",
                                                            "Rain in Forest",
                                                            "Calm Waves",
                                                            "Rough Surf",
                                                            "Underwater",
                                                            "Seaside",
                                                            "Tropical Shore",
                                                            "Campfire",
                                                            "Fireplace",
                                                            "Bonfire",
                                                            "Ember Glow",
                                                            "Torch",
                                                            "Forest Day - Birds",
                                                            "Forest Day - Stream",
                                                            "Forest Night - Crickets",
                                                            "Forest Night - Owls",
                                                            "Forest - Wind Rustle",
                                                            "Gentle Breeze",
                                                            "Strong Wind",
                                                            "Mountain Wind",
                                                            "Desert Wind",
                                                            "Cave Wind" };

// Index 0, "Off", means no pattern and index 5 is "Custom". The parenthesised figures are part of
// the display text only and are not parsed by any code shown here.
inline constexpr std::array<const char*, 6> breathPatterns { "Off",           "Relaxed (4-4)",
                                                             "Deep (4-7-8)",  "Energizing (2-2)",
                                                             "Box (4-4-4-4)", "Custom" };
} // namespace velora::Choices
