// Pages scroll the way the rest of the application scrolls: a thin handle over a clear track, no
// desktop bar with arrow buttons at its ends, and the wheel still moves them. Read from what the
// style lays out for the bar, on the pages that showed such bars (the More tab, the reports hub).
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "features/home/controllers/home_controller.h"
#include "features/home/screens/home_screen.h"
#include "features/reports/screens/reports_hub_screen.h"
#include "screen_harness.h"

namespace {

QStyleOptionSlider optionOf(const QScrollBar* bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    return opt;
}

} // namespace

TEST(PageScroll, PagesScrollWithAThinHandleAndNoArrowButtons)
{
    const struct {
        const char* name;
        const char* scroll;
        std::function<QWidget*(ScreenHarness&)> open;
    } pages[] = {
        {"More tab", "moreScroll",
         [](ScreenHarness& h) -> QWidget* {
             auto* home = new HomeScreen(h.scope());
             home->controller().selectTab(HomeController::MoreTab);
             return home;
         }},
        {"reports hub", "hubScroll", [](ScreenHarness& h) -> QWidget* { return new ReportsHubScreen(h.scope()); }},
    };
    for (const auto& page : pages) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(std::string(page.name) + (dark ? " dark" : " light"));
            ScreenHarness h(HarnessOptions{ScreenHarness::kPhone, dark, QStringLiteral("en")});
            h.show(page.open(h));
            auto* scroll = h.find<QScrollArea>(QLatin1String(page.scroll));
            ASSERT_TRUE(scroll);
            ASSERT_TRUE(TestEnv::waitUntil([&] { return scroll->isVisible() && scroll->verticalScrollBar()->maximum() > 0; }));
            h.settle();
            QScrollBar* bar = scroll->verticalScrollBar();
            ASSERT_TRUE(bar->isVisible()) << "a page longer than the window shows where it stands";
            EXPECT_LE(bar->width(), 10) << "a thin handle, not a desktop bar";
            const QStyleOptionSlider opt = optionOf(bar);
            for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
                EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, arrow, bar).isEmpty())
                    << "an arrow button at an end of the bar";
            EXPECT_FALSE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).isEmpty());

            // The wheel moves the page.
            QWidget* viewport = scroll->viewport();
            const QPoint at = viewport->rect().center();
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            EXPECT_GT(bar->value(), 0);
        }
    }
}
