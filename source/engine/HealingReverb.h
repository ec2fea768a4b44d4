#pragma once

/** The stereo reverb (being built). */
class HealingReverb
{
public:
    void prepare (double) {}
};
