// The screens of start-up and accounts, by route. "/" is the first screen the root shows: the
// splash, which hands over to the sign-in check, which opens the home screen (registered by the
// home area). The business set-up that sign-up opens belongs to another area; it stands here as a
// placeholder until that area registers the real screen.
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

    // Arguments: "isAddingBusiness" (false here), "initialName" and "initialEmail" (after a sign-up).
    r.addPlaceholder(QStringLiteral("BusinessSetupScreen"), QStringLiteral("BusinessSetupScreen"));
});
} // namespace
