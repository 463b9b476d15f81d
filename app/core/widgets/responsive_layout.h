// Width classes of the space the application is shown in, so a screen can choose between a
// phone-like and a wide arrangement while it builds. The width is the logical width of the window
// that holds the screen; it is read afresh on every call, so a resized window re-classifies at once.
//
// (1) Exactly one of isMobile, isTablet and isDesktop holds for any width:
//     mobile below 600, tablet from 600 up to (not including) 1100, desktop from 1100.
#pragma once

class QWidget;

class ResponsiveLayout {
public:
    static constexpr double lowerBreakpoint = 600;
    static constexpr double upperBreakpoint = 1100;

    static bool isMobile(const QWidget* screen) { return isMobile(widthOf(screen)); }
    static bool isTablet(const QWidget* screen) { return isTablet(widthOf(screen)); }
    static bool isDesktop(const QWidget* screen) { return isDesktop(widthOf(screen)); }

    static constexpr bool isMobile(double width) { return width < lowerBreakpoint; }
    static constexpr bool isTablet(double width) { return width >= lowerBreakpoint && width < upperBreakpoint; }
    static constexpr bool isDesktop(double width) { return width >= upperBreakpoint; }

    // Logical width of the window that holds the screen (the screen itself when it has none yet).
    static double widthOf(const QWidget* screen);
};
