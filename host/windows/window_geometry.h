// The main window's requested rectangle and its scaling to a monitor's DPI. Plain arithmetic with
// no Windows types, so it is built and tested on every platform.
//
// A request is given in units of a 96-DPI monitor; on a monitor of another DPI each coordinate is
// multiplied by DPI / 96 (in double precision) and truncated toward zero.
#pragma once

#include <cstdint>

struct InitialOrigin {
    int32_t x;
    int32_t y;
};

struct InitialSize {
    int32_t width;
    int32_t height;
};

struct ScaledWindowRect {
    int x;
    int y;
    int width;
    int height;

    bool operator==(const ScaledWindowRect&) const = default;
};

inline constexpr unsigned kBaseDpi = 96;

inline double ScaleForDpi(unsigned dpi)
{
    return dpi / static_cast<double>(kBaseDpi);
}

inline ScaledWindowRect ScaleWindowRequest(InitialOrigin origin, InitialSize size, unsigned dpi)
{
    const double scale = ScaleForDpi(dpi);
    // static_cast truncates toward zero, also for negative origins on monitors left of the primary
    return {static_cast<int>(origin.x * scale), static_cast<int>(origin.y * scale),
            static_cast<int>(size.width * scale), static_cast<int>(size.height * scale)};
}
