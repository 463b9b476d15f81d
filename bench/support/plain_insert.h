// The yardstick of the cloud benchmarks: the rows of a generated store inserted into an empty
// store file of the program's schema and indexes through prepared statements in one transaction,
// the rows read into memory first so that only the inserts are timed. Push and restore both end
// in SQLite writes of these rows, so neither can be faster than this.
//
// seconds() measures once per process and shape (the median of three runs) and keeps the figure,
// so every benchmark of one run is set against the same measurement, whichever runs first.
#pragma once

#include <QtGlobal>

#include "scale_store.h"

class PlainInsert {
public:
    // One timed run; the number of rows inserted goes to *rows. Throws std::runtime_error when
    // an insert fails.
    static double run(const ScaleShape& shape, qint64* rows = nullptr);
    static double seconds(const ScaleShape& shape);
};
