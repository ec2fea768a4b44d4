#include "editor/HeaderPicture.h"

#include <BinaryData.h>

namespace velora
{
juce::Image loadHeaderPicture()
{
    // The size comes from the generated data, so replacing the picture file needs no change here.
    return juce::ImageCache::getFromMemory (BinaryData::veloradozororiz_jpg, BinaryData::veloradozororiz_jpgSize);
}
} // namespace velora
