// The home screen by route, and the screens it opens that other areas build: until they do, each
// stands as a placeholder that records the arguments it was opened with. The checkout is built and
// registered by the billing area. PartyListScreen and ItemListScreen are the bodies of the parties
// and items tabs, built by route each time their tab is shown again.
#include "controllers/destination.h"
#include "core/widgets/route_registry.h"
#include "features/home/screens/home_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    using namespace HomeRoutes;
    r.add(kHome, [](AppScope& scope, const QVariantMap&) -> QWidget* { return new HomeScreen(scope); });
    for (const QString& screen : {kLogin, kPartyList, kItemList, kBusinessList, kSelectTransaction,
             kTransactionsList, kLedger, kManageTeam, kMarketingCorner, kBusinessProfile,
             kWhatsAppSync})
        r.addPlaceholder(screen, screen);
});
} // namespace
