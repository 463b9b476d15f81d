// The main window's rectangle on monitors of different DPI: scaled from 96-DPI units and each
// product truncated toward zero.
#include <gtest/gtest.h>

#include "window_geometry.h"

namespace {

TEST(WindowGeometry, ScalesTheDefaultRequestToTheMonitorsDpi)
{
    const struct {
        unsigned dpi;
        ScaledWindowRect expected;
    } cases[] = {
        {96, {10, 10, 1280, 720}},
        {120, {12, 12, 1600, 900}},   // 125 %
        {144, {15, 15, 1920, 1080}},  // 150 %
        {168, {17, 17, 2240, 1260}},  // 175 %: 17.5 truncated
        {72, {7, 7, 960, 540}},       // below 96: 7.5 truncated
        {192, {20, 20, 2560, 1440}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleWindowRequest({10, 10}, {1280, 720}, c.dpi), c.expected) << c.dpi;
    }
}

TEST(WindowGeometry, TruncatesTowardZeroForOriginsLeftOfThePrimaryMonitor)
{
    // -10 x 1.25 = -12.5 becomes -12, not -13
    EXPECT_EQ(ScaleWindowRequest({-10, -3}, {101, 99}, 120), (ScaledWindowRect{-12, -3, 126, 123}));
}

TEST(WindowGeometry, ScaleIsDpiOver96InDoublePrecision)
{
    EXPECT_DOUBLE_EQ(ScaleForDpi(96), 1.0);
    EXPECT_DOUBLE_EQ(ScaleForDpi(120), 1.25);
    EXPECT_DOUBLE_EQ(ScaleForDpi(100), 100.0 / 96.0);
    // 1280 x 100/96 = 1333.33 -> 1333; a float scale would give the same here, but not for
    // large sizes such as 2^24 + 1 units
    EXPECT_EQ(ScaleWindowRequest({0, 0}, {16777217, 1}, 96).width, 16777217);
}

} // namespace
