#include "engine/AllpassFilter.h"

#include <algorithm>

void AllpassFilter::setSize (int newSizeSamples)
{
    size = std::max (1, newSizeSamples); // an empty line would be indexed out of range
    buffer.resize ((std::size_t) size, 0.0f);
    index = 0;
}
