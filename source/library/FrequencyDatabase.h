#pragma once

/** The named frequencies (being built). */
class FrequencyDatabase
{
public:
};
