// The screens of the parties area, by route. "PartiesTab" is what the home screen embeds as its
// parties tab; "LedgerScreen" is the cashbook that its dashboard and More tab open;
// "AddPartyScreen" the quick party form of the checkout (argument "isSupplier").
#include "core/widgets/route_registry.h"
#include "features/parties/screens/add_party_screen.h"
#include "features/parties/screens/ledger_screen.h"
#include "features/parties/screens/party_ledger_screen.h"
#include "features/parties/screens/party_list_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    const auto partyList = [](AppScope& scope, const QVariantMap&) -> QWidget* { return new PartyListScreen(scope); };
    r.add(QStringLiteral("PartiesTab"), partyList);
    r.add(QStringLiteral("PartyListScreen"), partyList);
    r.add(QStringLiteral("PartyLedgerScreen"), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return new PartyLedgerScreen(scope, Party::fromMap(args.value(QStringLiteral("party")).toMap()));
    });
    r.add(QStringLiteral("LedgerScreen"),
        [](AppScope& scope, const QVariantMap&) -> QWidget* { return new LedgerScreen(scope); });
    r.add(QStringLiteral("AddPartyScreen"), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return new AddPartyScreen(scope, args.value(QStringLiteral("isSupplier")).toBool());
    });
});
} // namespace
