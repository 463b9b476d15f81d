// The screens of the inventory area, by route. "ItemsTab" is what the home screen embeds as its
// items tab; "/add_item" is the item form, which the items tab, the checkout's quick add and the
// review of a supplier bill push (its arguments and result are described in add_item_screen.h).
// The supplier bills received (pending, and the review of one) are opened from the reports hub.
#include "core/widgets/route_registry.h"
#include "features/inventory/screens/add_item_screen.h"
#include "features/inventory/screens/inward_review_screen.h"
#include "features/inventory/screens/item_ledger_screen.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/inventory/screens/pending_inwards_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    const auto itemList = [](AppScope& scope, const QVariantMap&) -> QWidget* { return new ItemListScreen(scope); };
    r.add(QStringLiteral("ItemsTab"), itemList);
    r.add(QStringLiteral("ItemListScreen"), itemList);
    r.add(QStringLiteral("ItemLedgerScreen"), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return new ItemLedgerScreen(scope, Item::fromMap(args.value(QStringLiteral("item")).toMap()));
    });
    r.add(QLatin1String(AddItemScreen::kRoute), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return AddItemScreen::fromArguments(scope, args);
    });
    r.add(QStringLiteral("PendingInwardsScreen"), [](AppScope& scope, const QVariantMap&) -> QWidget* {
        return new PendingInwardsScreen(scope);
    });
    // inwardId: the supplier bill's id on the companion server (text).
    r.add(QStringLiteral("InwardReviewScreen"), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return new InwardReviewScreen(scope, args.value(QStringLiteral("inwardId")).toString());
    });
});
} // namespace
