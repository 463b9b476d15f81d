// Width classes: the breakpoints at 600 and 1100, and classification by the width of the window
// that holds a screen, read again after a resize.
#include <QWidget>

#include <gtest/gtest.h>

#include "core/widgets/responsive_layout.h"

namespace {
enum class WidthClass { Mobile, Tablet, Desktop };

// Counts how many of the three width predicates hold and expects exactly one, then picks the first
// that holds in the order Mobile, Tablet. A width for which neither of those holds is taken as
// Desktop, so the count check is what catches a width no predicate accepts.
WidthClass classify(double width)
{
    // Invariant (1): exactly one class holds.
    const int holding = int(ResponsiveLayout::isMobile(width)) + int(ResponsiveLayout::isTablet(width))
        + int(ResponsiveLayout::isDesktop(width));
    EXPECT_EQ(holding, 1) << width;
    if (ResponsiveLayout::isMobile(width)) return WidthClass::Mobile;
    return ResponsiveLayout::isTablet(width) ? WidthClass::Tablet : WidthClass::Desktop;
}

// Same check as for a width, here through the predicates that read a widget. The widget's own size
// does not decide the class: its window's width does.
WidthClass classify(const QWidget* screen)
{
    const int holding = int(ResponsiveLayout::isMobile(screen)) + int(ResponsiveLayout::isTablet(screen))
        + int(ResponsiveLayout::isDesktop(screen));
    EXPECT_EQ(holding, 1);
    if (ResponsiveLayout::isMobile(screen)) return WidthClass::Mobile;
    return ResponsiveLayout::isTablet(screen) ? WidthClass::Tablet : WidthClass::Desktop;
}
} // namespace

// The cases sit on both sides of each breakpoint: 599.99 is still Mobile and 600 is Tablet;
// 1099.99 is Tablet and 1100 is Desktop. So each breakpoint belongs to the wider class.
TEST(ResponsiveLayout, BreakpointsBelongToTheWiderClass)
{
    const struct {
        double width;
        WidthClass want;
    } cases[] = {
        {0, WidthClass::Mobile},        {360, WidthClass::Mobile},        {599, WidthClass::Mobile},
        {599.99, WidthClass::Mobile},   {600, WidthClass::Tablet},        {600.01, WidthClass::Tablet},
        {1099.99, WidthClass::Tablet},  {1100, WidthClass::Desktop},      {1280, WidthClass::Desktop},
    };
    for (const auto& c : cases) EXPECT_EQ(classify(c.width), c.want) << c.width;
}

TEST(ResponsiveLayout, ScreenTakesTheWidthOfItsWindowAndFollowsResizes)
{
    QWidget window;
    auto* screen = new QWidget(&window);
    screen->setGeometry(0, 0, 200, 100); // narrower than the window: the window's width counts
    const struct {
        int windowWidth;
        WidthClass want;
    } steps[] = {{599, WidthClass::Mobile}, {600, WidthClass::Tablet}, {1099, WidthClass::Tablet},
                 {1100, WidthClass::Desktop}, {599, WidthClass::Mobile}};
    // The steps widen the window and then narrow it back to 599, so each class must be read again
    // after a resize. widthOf must give the window's width, for example 1099, and not the 200 of
    // the screen.
    for (const auto& s : steps) {
        window.resize(s.windowWidth, 700);
        EXPECT_EQ(classify(screen), s.want) << s.windowWidth;
        EXPECT_EQ(ResponsiveLayout::widthOf(screen), s.windowWidth);
    }
}
