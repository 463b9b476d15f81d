// The screens of start-up and accounts, by route. "/" is the first screen the root shows.
#include "core/widgets/route_registry.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) { r.addPlaceholder(QStringLiteral("/"), QStringLiteral("SplashScreen")); });
} // namespace
