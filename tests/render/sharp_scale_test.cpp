// The picture as screens of many device pixel ratios show it: a change of the picture alters no
// screen pixel outside its reach, the update the game view asks for repaints all it alters,
// and every picture pixel shows on the screen pixels the picture covers.
#include "render/sharp_scale.h"

#include <gtest/gtest.h>

#include <random>

namespace zonky {
namespace {

constexpr double kRatios[] = {0.5, 0.75, 0.9, 1, 1.1, 1.2, 1.25, 1.5, 1.75, 2, 2.5, 3};
constexpr QSize kPictureSize(37, 29);

void PaintNoise(QImage& image, const QRect& rect, std::mt19937& random) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            image.setPixel(x, y, 0xFF000000u | static_cast<QRgb>(random()));
}

QRect SomeRect(std::mt19937& random) {
    const auto pick = [&random](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    const int left = pick(kPictureSize.width());
    const int top = pick(kPictureSize.height());
    return QRect(left, top, 1 + pick(kPictureSize.width() - left),
                 1 + pick(kPictureSize.height() - top));
}

TEST(SharpScale, AChangeAltersOnlyItsReachAndTheUpdateForItRepaintsAll) {
    std::mt19937 random(24);
    for (const double ratio : kRatios) {
        SCOPED_TRACE(ratio);
        QImage picture(kPictureSize, QImage::Format_RGB32);
        PaintNoise(picture, picture.rect(), random);
        SharpScale shown(kPictureSize, ratio);
        shown.Update(picture, shown.image().rect());
        for (int change = 0; change < 60; ++change) {
            const QRect changed = SomeRect(random);
            PaintNoise(picture, changed, random);
            SharpScale repainted = shown;
            repainted.Update(picture, repainted.image().rect());
            const QRect reach = shown.Reach(changed);
            SCOPED_TRACE(testing::Message() << "changed " << changed.x() << "," << changed.y()
                                            << " " << changed.width() << "x" << changed.height());
            for (int y = 0; y < shown.image().height(); ++y)
                for (int x = 0; x < shown.image().width(); ++x) {
                    if (repainted.image().pixel(x, y) != shown.image().pixel(x, y)) {
                        ASSERT_TRUE(reach.contains(x, y)) << x << "," << y;
                    }
                }
            // As the game view does: the widget's pixels over the reach are updated, and the
            // screen pixels under those are repainted.
            shown.Update(picture, shown.Under(shown.Over(reach)));
            ASSERT_TRUE(shown.image() == repainted.image());
        }
    }
}

TEST(SharpScale, EveryPicturePixelShowsWithinThePixelsThePictureCovers) {
    for (const double ratio : kRatios) {
        SCOPED_TRACE(ratio);
        const SharpScale shown(kPictureSize, ratio);
        const QSizeF covered = QSizeF(kPictureSize) * ratio;
        // No screen pixel of the widget is left out, and none beyond its last, partly covered one.
        EXPECT_GE(shown.image().width(), covered.width() - 1e-6);
        EXPECT_LT(shown.image().width(), covered.width() + 1);
        EXPECT_GE(shown.image().height(), covered.height() - 1e-6);
        EXPECT_LT(shown.image().height(), covered.height() + 1);
        for (int x = 0; x < kPictureSize.width(); ++x) {
            const QRect reach = shown.Reach(QRect(x, 0, 1, kPictureSize.height()));
            EXPECT_FALSE(reach.isEmpty()) << "column " << x;
            EXPECT_LT(reach.left(), covered.width()) << "column " << x;
        }
        for (int y = 0; y < kPictureSize.height(); ++y) {
            const QRect reach = shown.Reach(QRect(0, y, kPictureSize.width(), 1));
            EXPECT_FALSE(reach.isEmpty()) << "row " << y;
            EXPECT_LT(reach.top(), covered.height()) << "row " << y;
        }
    }
}

}  // namespace
}  // namespace zonky
