// The marketing studio by route: the More tab's "Marketing Corner" opens it with no arguments.
#include "core/widgets/route_registry.h"
#include "features/marketing/screens/marketing_corner_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    r.add(QStringLiteral("MarketingCornerScreen"), [](AppScope& scope, const QVariantMap&) -> QWidget* { return new MarketingCornerScreen(scope); });
});
} // namespace
