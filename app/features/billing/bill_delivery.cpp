/*
 * Gives the companion delivery when the scope has both platform and settings, else none.
 */
#include "bill_delivery.h"

#include "companion_bill_delivery.h"
#include "core/app_scope.h"

std::shared_ptr<BillDelivery> BillDelivery::forScope(AppScope& scope)
{
    if (!scope.platform || !scope.settings) return nullptr;
    return std::make_shared<CompanionBillDelivery>(scope);
}
