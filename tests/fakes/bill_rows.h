// Bill rows as the tests hand them to the local store: a line of a bill.
#pragma once

#include "record_builder.h"

inline QVariantMap line(const QString& id, const QString& billId, const QString& item, double quantity, double rate)
{
    return Records::line(id, billId, item, quantity, rate);
}
