// Where the window opens: fitted to the display (16:9, at most 90 %), or as it was last closed if
// that still fits; the stored state survives a round trip and a damaged file is ignored.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/platform/WindowState.h"

using engine::WindowState;

namespace {

TEST(WindowState, FitsTheDisplayAtNinetyPercentPreferringSixteenByNine) {
    const struct {
        int displayW, displayH, w, h;
    } cases[] = {
        {1920, 1080, 1728, 972},  // 16:9 display: 90 % of both sides
        {2560, 1080, 1728, 972},  // wide display: the height decides
        {1280, 1024, 1152, 648},  // 5:4 display: the width decides
        {1024, 768, 921, 600},    // 16:9 of 90 % would be 921x518: raised to the smallest height
        {800, 600, 720, 540},     // smaller than the smallest window: 90 % of the display
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.displayW << "x" << c.displayH);
        const WindowState s = WindowState::FitToDisplay(c.displayW, c.displayH);
        EXPECT_EQ(s.width, c.w);
        EXPECT_EQ(s.height, c.h);
        EXPECT_LE(s.width, c.displayW * 9 / 10);
        EXPECT_LE(s.height, c.displayH * 9 / 10);
        EXPECT_EQ(s.x, (c.displayW - c.w) / 2) << "centred";
    }
}

TEST(WindowState, StoredStateRoundTripsAndDamagedOrUnfittingStateIsRefused) {
    const std::string path = ::testing::TempDir() + "window-state-test.txt";
    WindowState s;
    s.x = 40;
    s.y = 30;
    s.width = 1024;
    s.height = 700;
    s.fullscreen = true;
    ASSERT_TRUE(s.Save(path));
    const auto back = WindowState::Load(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Serialize(), s.Serialize());
    EXPECT_TRUE(back->FitsDisplay(0, 0, 1920, 1080));
    EXPECT_FALSE(back->FitsDisplay(0, 0, 1000, 700)) << "wider than the display";
    WindowState off = s;
    off.x = 1800;
    EXPECT_FALSE(off.FitsDisplay(0, 0, 1920, 1080)) << "mostly off the display";

    for (const char* damaged :
         {"", "garbage", "1 2 3", "0 0 1280 720 7", "0 0 320 200 0", "0 0 99999 720 0"}) {
        SCOPED_TRACE(damaged);
        std::ofstream(path, std::ios::trunc) << damaged;
        EXPECT_FALSE(WindowState::Load(path).has_value());
    }
    std::remove(path.c_str());
    EXPECT_FALSE(WindowState::Load(path).has_value()) << "no file: first run";
}

TEST(WindowState, SizeOptionParsing) {
    int w = 0, h = 0;
    EXPECT_TRUE(engine::ParseWindowSize("1280x560", w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 560);
    EXPECT_TRUE(engine::ParseWindowSize("2560X1080", w, h));
    EXPECT_TRUE(engine::ParseWindowSize("7680x4320", w, h));
    for (const char* bad : {"", "1280", "1280x", "x720", "1280x720x3", "100x100", "-800x600", "1280 x 720",
                            "16384x16384", "7681x720", "1280x4321"})
        EXPECT_FALSE(engine::ParseWindowSize(bad, w, h)) << bad;
}

}  // namespace
