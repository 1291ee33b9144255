// The icon at every theme size is the design pixel for pixel: whole-number
// enlargements repeat each design pixel in a square, and no size has a
// colour the design lacks. The window's ready pictures are those icons.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <set>

#include "tools/quil-icons/icon_sizes.h"

namespace {

std::set<QRgb> Colours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours;
}

TEST(IconSizesTest, EverySizeHoldsOnlyTheDesignsColours) {
    const QImage design = IconDesign();
    ASSERT_EQ(design.size(), QSize(32, 32));
    const std::set<QRgb> designColours = Colours(design);
    for (const int size : kIconSizes) {
        const QImage icon = DrawIcon(design, size);
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
        const std::set<QRgb> colours = Colours(icon);
        for (const QRgb colour : colours)
            EXPECT_TRUE(designColours.count(colour)) << size << ": " << std::hex << colour;
        // The corners of the design are transparent, and stay so.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
    }
}

TEST(IconSizesTest, WholeNumberEnlargementsRepeatEachDesignPixel) {
    const QImage design = IconDesign();
    for (const int size : kIconSizes) {
        if (size % 32 != 0) continue;
        const int factor = size / 32;
        const QImage icon = DrawIcon(design, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(icon.pixel(x, y), design.pixel(x / factor, y / factor))
                    << size << " at " << x << "," << y;
    }
}

TEST(IconSizesTest, TheWindowsPicturesAreTheIconsUpToTheLargestWindowSize) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(WriteWindowPictures(folder.path()));
    const QImage design = IconDesign();
    for (const int size : kIconSizes) {
        QFile file(QStringLiteral("%1/%2.argb32").arg(folder.path()).arg(size));
        if (size > kLargestWindowIcon) {
            EXPECT_FALSE(file.exists()) << size;
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << size;
        const QByteArray bytes = file.readAll();
        const QImage icon = DrawIcon(design, size);
        EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(icon.constBits()),
                                    qsizetype(icon.sizeInBytes())))
            << size;
    }
}

}  // namespace
