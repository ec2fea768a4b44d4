#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velora
{
/** Resource name of the header picture in the embedded binary data (the file resources/velora-dozororiz.jpg). */
inline constexpr auto headerPictureResourceName = "veloradozororiz_jpg";

/** The embedded header picture, decoded once and then served from the framework's image cache; an invalid image
    if the data cannot be decoded. Message thread. */
juce::Image loadHeaderPicture();
} // namespace velora
