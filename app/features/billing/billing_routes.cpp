// The screens of the billing area, by route: the checkout and the return bill picker (argument
// "isPurchase"). The item form ("/add_item") is the inventory area's and the party form the
// parties area's.
#include "core/widgets/navigator.h"
#include "core/widgets/route_registry.h"
#include "features/billing/bill_delivery.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/select_transaction_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    r.add(QLatin1String(CheckoutArgs::kRoute), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        // Built inside the navigator that shows it: the finished page moved there would have its
        // style worked out again, control by control (a third of opening the checkout).
        return new CheckoutScreen(scope, CheckoutArgs::fromMap(args), BillDelivery::forScope(scope), scope.navigator);
    });
    r.add(QStringLiteral("SelectTransactionScreen"), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return new SelectTransactionScreen(scope, args.value(QStringLiteral("isPurchase")).toBool());
    });
});
} // namespace
