#include "editor/HeaderPicture.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct JpegFrame
{
    bool isBaseline = false;
    int width = 0, height = 0, components = 0;
    int lumaSampling = 0, chromaSampling = 0; // high nibble horizontal, low nibble vertical
    size_t endOfImageOffset = 0;              // where the end-of-image marker FF D9 lies, 0 when not found
};

// Walks the marker segments from start-of-image to start-of-scan, then the entropy-coded data to the first
// end-of-image marker (inside the data, FF is always followed by 00 or a restart marker D0..D7).
JpegFrame readJpegStructure (const unsigned char* data, size_t size)
{
    JpegFrame frame;
    size_t at = 2;

    while (at + 4 <= size && data[at] == 0xff)
    {
        const auto marker = data[at + 1];
        const auto length = (size_t) ((data[at + 2] << 8) | data[at + 3]);

        if ((marker == 0xc0 || marker == 0xc1 || marker == 0xc2) && at + 4 + 15 <= size)
        {
            frame.isBaseline = marker == 0xc0;
            frame.height = (data[at + 5] << 8) | data[at + 6];
            frame.width = (data[at + 7] << 8) | data[at + 8];
            frame.components = data[at + 9];
            frame.lumaSampling = data[at + 11];
            frame.chromaSampling = data[at + 14];
        }

        at += 2 + length;

        if (marker == 0xda) // start of scan: the compressed data follows its header
            break;
    }

    for (; at + 1 < size; ++at)
    {
        if (data[at] == 0xff && data[at + 1] == 0xd9)
        {
            frame.endOfImageOffset = at;
            break;
        }
    }

    return frame;
}
} // namespace

TEST (HeaderPicture, IsFoundByItsResourceNameOnly)
{
    int size = -1;
    const auto* data = BinaryData::getNamedResource (velora::headerPictureResourceName, size);
    EXPECT_EQ (data, BinaryData::veloradozororiz_jpg);
    EXPECT_EQ (size, BinaryData::veloradozororiz_jpgSize);
    EXPECT_GT (size, 0);
    EXPECT_LT (size, 300 * 1024); // compiled into every copy of the plug-in: kept small

    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (velora::headerPictureResourceName),
                  "velora-dozororiz.jpg");

    for (const char* otherName : { "velora-dozororiz.jpg", "", "VeloraDozororiz_jpg", "veloradozororiz_jp" })
    {
        SCOPED_TRACE (otherName);
        size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (otherName, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (otherName), nullptr);
    }

    size = -1;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (HeaderPicture, DataIsOneWholeBaselineJpegOfTenEightyPixelsSquare)
{
    const auto* data = reinterpret_cast<const unsigned char*> (BinaryData::veloradozororiz_jpg);
    const auto size = (size_t) BinaryData::veloradozororiz_jpgSize;
    ASSERT_GE (size, 4u);

    EXPECT_EQ (data[0], 0xff); // start of image
    EXPECT_EQ (data[1], 0xd8);
    EXPECT_EQ (data[size - 2], 0xff); // end of image, as the very last bytes: nothing cut off, nothing appended
    EXPECT_EQ (data[size - 1], 0xd9);

    const auto frame = readJpegStructure (data, size);
    EXPECT_EQ (frame.endOfImageOffset, size - 2);
    EXPECT_TRUE (frame.isBaseline);
    EXPECT_EQ (frame.width, 1080);
    EXPECT_EQ (frame.height, 1080);
    EXPECT_EQ (frame.components, 3);
    EXPECT_EQ (frame.lumaSampling, 0x22); // 4:2:0
    EXPECT_EQ (frame.chromaSampling, 0x11);
}

TEST (HeaderPicture, DecodesToTenEightyBySquareWithTheDarkGroundAndBrightCentre)
{
    const auto image =
        juce::ImageFileFormat::loadFrom (BinaryData::veloradozororiz_jpg, (size_t) BinaryData::veloradozororiz_jpgSize);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1080);
    EXPECT_EQ (image.getHeight(), 1080);

    // Decoded to the last row: the dark ground in the bottom corners, the warm glow in the middle.
    for (const auto& corner : { image.getPixelAt (0, 1079), image.getPixelAt (1079, 1079) })
        EXPECT_LT (corner.getBrightness(), 0.15f);
    const auto centre = image.getPixelAt (540, 560);
    EXPECT_GT (centre.getBrightness(), 0.7f);
    EXPECT_GT (centre.getRed(), centre.getBlue()); // warm
}

TEST (HeaderPicture, LoadsOnceThroughTheImageCache)
{
    const auto first = velora::loadHeaderPicture();
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getWidth(), 1080);
    EXPECT_EQ (first.getHeight(), 1080);
    EXPECT_EQ (velora::loadHeaderPicture(), first); // the same decoded pixels, not a second decode
}
