#include "bill_delivery.h"

std::shared_ptr<BillDelivery> BillDelivery::forScope(AppScope& /*scope*/)
{
    // The companion-server client is not part of the program yet.
    return nullptr;
}
