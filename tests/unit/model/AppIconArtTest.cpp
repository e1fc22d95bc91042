// The application icon and the two image helpers it is built with: alpha-weighted reduction
// (transparent pixels must not darken edges; fractional footprints are area-weighted), straight
// alpha compositing with clipping, and the icon's sizes and look (cloth, red 1, clear corners).
#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "game/model/AppIconArt.h"

using engine::Image;
using engine::Rgba8;
using okey::AppIconArt;

namespace {

TEST(AppIconArtTest, ReduceWeightsByAlphaAndArea) {
    // Opaque blue beside a transparent black pixel: the colour stays blue, the coverage halves.
    Image edge(2, 1);
    edge.at(0, 0) = {0, 0, 255, 255};
    edge.at(1, 0) = {0, 0, 0, 0};
    auto one = AppIconArt::Reduce(edge, 1, 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->at(0, 0), (Rgba8{0, 0, 255, 128}));

    // White, black, white into two pixels: each takes one and a half source pixels.
    Image stripes(3, 1);
    stripes.at(0, 0) = {255, 255, 255, 255};
    stripes.at(1, 0) = {0, 0, 0, 255};
    stripes.at(2, 0) = {255, 255, 255, 255};
    auto two = AppIconArt::Reduce(stripes, 2, 1);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->at(0, 0), (Rgba8{170, 170, 170, 255}));
    EXPECT_EQ(two->at(1, 0), (Rgba8{170, 170, 170, 255}));

    EXPECT_FALSE(AppIconArt::Reduce(stripes, 0, 1));
    EXPECT_FALSE(AppIconArt::Reduce(stripes, 4, 1));  // only reduces
}

TEST(AppIconArtTest, DrawOverBlendsAndClips) {
    Image dst(2, 2, {0, 0, 255, 255});
    Image src(2, 2, {255, 0, 0, 128});
    // Placed one pixel up and left: only its bottom-right pixel lands, on dst's top-left.
    AppIconArt::DrawOver(dst, src, -1, -1);
    EXPECT_EQ(dst.at(0, 0), (Rgba8{128, 0, 127, 255}));
    EXPECT_EQ(dst.at(1, 0), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(dst.at(1, 1), (Rgba8{0, 0, 255, 255}));

    // Over a transparent ground the source comes through unchanged.
    Image clear(1, 1);
    AppIconArt::DrawOver(clear, Image(1, 1, {10, 20, 30, 40}), 0, 0);
    EXPECT_EQ(clear.at(0, 0), (Rgba8{10, 20, 30, 40}));
}

TEST(AppIconArtTest, IconAtEverySizeShowsClothAndTiles) {
    for (int size : {48, 128, 256}) {
        auto icon = AppIconArt::Paint(size);
        ASSERT_TRUE(icon) << size;
        ASSERT_EQ(icon->width(), size);
        ASSERT_EQ(icon->height(), size);
        // Rounded square: clear corners, opaque middle.
        EXPECT_EQ(icon->at(0, 0).a, 0) << size;
        EXPECT_EQ(icon->at(size - 1, size - 1).a, 0) << size;
        EXPECT_EQ(icon->at(size / 2, size / 2).a, 255) << size;
        int cloth = 0, red = 0, ivory = 0;
        for (const Rgba8& p : icon->pixels()) {
            if (p.a < 255) continue;
            cloth += p.g > 70 && p.r < 60 && p.b < 110;
            red += p.r > 150 && p.g < 80 && p.b < 80;
            ivory += p.r > 220 && p.g > 210 && p.b > 180;
        }
        const int area = size * size;
        EXPECT_GT(cloth, area / 10) << size;
        EXPECT_GT(ivory, area / 20) << size;
        EXPECT_GT(red, area / 200) << size;  // the red 1
    }
    EXPECT_FALSE(AppIconArt::Paint(0));
    EXPECT_FALSE(AppIconArt::Paint(AppIconArt::kMasterSize + 1));
}

}  // namespace
