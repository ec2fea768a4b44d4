#pragma once

/** The struck resonator source (being built). */
class ResonatorEngine
{
public:
    void prepare (double) noexcept {}
    void process (float*, float*, int) noexcept {}
};
