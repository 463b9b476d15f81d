// After a save (a bill, a party, a cashbook entry, an item, a business) what changed in the active
// business goes up to the cloud without anyone waiting for it. A push that cannot even start is
// logged ("Live sync trigger failed: "), as is one that fails on its way ("Live sync failed: "), and
// the save stands. A return or an accepted supplier bill asks for the bills, parties and items it
// changed; as one push runs at a time, that is the same one push of what changed.
#pragma once

struct AppScope;

namespace LivePush {
void start(AppScope& scope);
void startBillsPartiesItems(AppScope& scope);
}
