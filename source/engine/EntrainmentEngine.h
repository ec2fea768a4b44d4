#pragma once

/** The entrainment source (being built). */
class EntrainmentEngine
{
public:
    void prepare (double) noexcept {}
    void process (float*, float*, int) noexcept {}
};
