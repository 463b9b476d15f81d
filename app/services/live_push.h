// After a save (a bill, a party, a cashbook entry, an item, a business) the active business goes up
// to the cloud without anyone waiting for it. A push that cannot even start is logged ("Live sync
// trigger failed: "), as is one that fails on its way ("Live sync failed: "), and the save stands. A return or an accepted supplier bill starts only the three
// pushes of what it changed: bills, parties and items, in that order.
#pragma once

struct AppScope;

namespace LivePush {
void start(AppScope& scope);
void startBillsPartiesItems(AppScope& scope);
}
