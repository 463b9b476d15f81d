// The screens of the inventory area, by route. "ItemsTab" is what the home screen embeds as its
// items tab. The item form ("/add_item") is built elsewhere; until it is, a placeholder stands in.
#include "core/widgets/route_registry.h"
#include "features/inventory/screens/item_ledger_screen.h"
#include "features/inventory/screens/item_list_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    const auto itemList = [](AppScope& scope, const QVariantMap&) -> QWidget* { return new ItemListScreen(scope); };
    r.add(QStringLiteral("ItemsTab"), itemList);
    r.add(QStringLiteral("ItemListScreen"), itemList);
    r.add(QStringLiteral("ItemLedgerScreen"), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return new ItemLedgerScreen(scope, Item::fromMap(args.value(QStringLiteral("item")).toMap()));
    });
    r.addPlaceholder(QStringLiteral("/add_item"), QStringLiteral("AddItemScreen"));
});
} // namespace
