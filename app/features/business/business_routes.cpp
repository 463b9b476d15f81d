// The screens of the business area, by route: the set-up of a first or further business
// (arguments "isAddingBusiness", "initialName", "initialEmail"), the profile of the active business
// and the list of the account's businesses (neither takes arguments).
#include "core/widgets/route_registry.h"
#include "features/business/screens/business_list_screen.h"
#include "features/business/screens/business_profile_screen.h"
#include "features/business/screens/business_setup_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    r.add(QStringLiteral("BusinessSetupScreen"), [](AppScope& scope, const QVariantMap& arguments) -> QWidget* {
        return new BusinessSetupScreen(scope, BusinessSetupController::Arguments::fromMap(arguments));
    });
    r.add(QStringLiteral("BusinessProfileScreen"),
        [](AppScope& scope, const QVariantMap&) -> QWidget* { return new BusinessProfileScreen(scope); });
    r.add(QStringLiteral("BusinessListScreen"),
        [](AppScope& scope, const QVariantMap&) -> QWidget* { return new BusinessListScreen(scope); });
});
} // namespace
