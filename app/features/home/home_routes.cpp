// The home screen by route. The screens it opens are registered by the areas that build them
// (auth, billing, business, inventory, parties, reports, settings, marketing).
#include "controllers/destination.h"
#include "core/widgets/route_registry.h"
#include "features/home/screens/home_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    r.add(HomeRoutes::kHome, [](AppScope& scope, const QVariantMap&) -> QWidget* { return new HomeScreen(scope); });
});
} // namespace
