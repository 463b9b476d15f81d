// The home screen for the screenshot tool: the dashboard of a small shop, of a new business, the
// purchases list, and the More tab.
#include "core/database/database_helper.h"
#include "features/home/screens/home_screen.h"
#include "gallery.h"
#include "providers/business_provider.h"
#include "screen_harness.h"
#include "shop_fixture.h"

namespace {

HomeScreen* home(ScreenHarness& h, bool seeded)
{
    if (seeded) ShopFixture::seed(h.db());
    h.db().saveBusinessProfile(Records::business(QStringLiteral("biz-2"), QStringLiteral("Sharma Electronics")));
    h.scope().businessProvider().loadBusinesses();
    return new HomeScreen(h.scope());
}

bool figuresShown(ScreenHarness& h)
{
    auto* screen = qobject_cast<HomeScreen*>(h.top());
    return screen && screen->controller().hasFigures();
}

const GalleryRegistration dashboard({
    QStringLiteral("home_dashboard"),
    [](ScreenHarness& h) -> QWidget* { return home(h, true); },
    figuresShown,
});

const GalleryRegistration emptyDashboard({
    QStringLiteral("home_new_business"),
    [](ScreenHarness& h) -> QWidget* { return home(h, false); },
    figuresShown,
});

const GalleryRegistration purchases({
    QStringLiteral("home_purchases"),
    [](ScreenHarness& h) -> QWidget* {
        HomeScreen* screen = home(h, true);
        screen->controller().chooseRecentKind(HomeController::kPurchase);
        return screen;
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<HomeScreen*>(h.top());
        return figuresShown(h) && !screen->controller().figures().recent.isEmpty()
            && screen->controller()
                   .figures()
                   .recent.first()
                   .value("transaction_type")
                   .toString()
                   .startsWith("purchase");
    },
});

const GalleryRegistration more({
    QStringLiteral("home_more"),
    [](ScreenHarness& h) -> QWidget* {
        HomeScreen* screen = home(h, true);
        screen->controller().selectTab(HomeController::MoreTab);
        return screen;
    },
    figuresShown,
});

} // namespace
