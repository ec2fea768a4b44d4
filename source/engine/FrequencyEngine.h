#pragma once

/** The tone generator (being built). */
class FrequencyEngine
{
public:
    void prepare (double) noexcept {}
    void process (float*, float*, int) noexcept {}
};
