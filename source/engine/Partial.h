#pragma once

/** One mode of an instrument model: a decaying sine at a multiple of the voice's pitch plus a fixed offset.

    The instrument tables hold these with phase and level 0; a strike sets both. A plain record, copied by value.
*/
struct Partial
{
    float ratio = 0.0f;     // frequency multiple of the voice's wobbled pitch
    float amplitude = 0.0f; // level at velocity 1
    float decay = 0.0f;     // per decay-scale rate: the level falls as exp (-decay * seconds / decayScale)
    float detuneHz = 0.0f;  // added after the multiple, so the offset does not scale with pitch
    double phase = 0.0;     // cycles, in [0, 1)
    float level = 0.0f;     // current level; below the audibility floor the partial is silent and frozen
};
