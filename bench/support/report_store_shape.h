// The reports store of the benchmarks: 200k bills of 5 lines, 150k payments, 20k expenses, 5k
// parties and 10k items, with what the reports read filled in and a second business of a tenth of
// the size. The report queries and the report screens are measured on the same generated file.
#pragma once

#include "scale_store.h"

inline ScaleShape reportStoreShape()
{
    ScaleShape s;
    s.name = QStringLiteral("reports");
    s.parties = 5000;
    s.items = 10000;
    s.bills = 200000;
    s.linesPerBill = 5;
    s.payments = 150000;
    s.expenses = 20000;
    s.secondBusinessPercent = 10;
    s.reportDetail = true;
    return s;
}
