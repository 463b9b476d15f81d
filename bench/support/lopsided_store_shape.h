// The lopsided store of the benchmarks, as a busy shop's store is: the walk-in customer holds a
// quarter of the 200k bills of 3 lines, each with its payment (a ledger of 100k entries), the
// other bills are spread over 5k parties, 10k items lie in 5k top-level categories, and 50k other
// payments. QUILLORA_BENCH_LOPSIDED_SCALE=n divides the bills and payments by n for a quick run.
#pragma once

#include <QtGlobal>

#include <algorithm>

#include "scale_store.h"

inline ScaleShape lopsidedStoreShape()
{
    const int divisor = std::max(1, qEnvironmentVariableIntValue("QUILLORA_BENCH_LOPSIDED_SCALE"));
    ScaleShape s;
    s.name = QStringLiteral("lopsided");
    s.parties = 5000;
    s.items = 10000;
    s.bills = 200000 / divisor;
    s.linesPerBill = 3;
    s.payments = 50000 / divisor;
    s.walkInEvery = 4;
    s.categories = 5000;
    return s;
}
