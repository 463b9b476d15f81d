// The screens of the billing area, by route. The item form, the party form and the choice of the
// bill a return refers to are built elsewhere; until they are, their routes show placeholders.
#include "core/widgets/route_registry.h"
#include "features/billing/bill_delivery.h"
#include "features/billing/screens/checkout_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    r.add(QLatin1String(CheckoutArgs::kRoute), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return new CheckoutScreen(scope, CheckoutArgs::fromMap(args), BillDelivery::forScope(scope));
    });
    r.addPlaceholder(QStringLiteral("/add_item"), QStringLiteral("AddItemScreen"));
    r.addPlaceholder(QStringLiteral("AddPartyScreen"), QStringLiteral("AddPartyScreen"));
    r.addPlaceholder(QStringLiteral("SelectTransactionScreen"), QStringLiteral("SelectTransactionScreen"));
});
} // namespace
