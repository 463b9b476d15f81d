// The screens of start-up and accounts, by route. "/" is the first screen the root shows: the
// splash, which hands over to the sign-in check, which opens the home screen (registered by the
// home area) or the business set-up (registered by the business area, with "isAddingBusiness"
// false and, after a sign-up, "initialName" and "initialEmail").
#include "core/widgets/route_registry.h"
#include "features/auth/screens/auth_check.h"
#include "features/auth/screens/login_screen.h"
#include "features/auth/screens/manage_team_screen.h"
#include "features/auth/screens/splash_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    r.add(QStringLiteral("/"), [](AppScope& scope, const QVariantMap&) -> QWidget* { return new SplashScreen(scope); });
    r.add(QStringLiteral("AuthCheck"),
        [](AppScope& scope, const QVariantMap&) -> QWidget* { return new AuthCheck(scope); });
    r.add(QStringLiteral("LoginScreen"),
        [](AppScope& scope, const QVariantMap&) -> QWidget* { return new LoginScreen(scope); });
    r.add(QStringLiteral("ManageTeamScreen"),
        [](AppScope& scope, const QVariantMap&) -> QWidget* { return new ManageTeamScreen(scope); });
});
} // namespace
