// The yardstick of the cloud benchmarks: the rows of a generated store inserted into an empty
// store file of the program's schema and indexes through prepared statements in one transaction,
// the rows read into memory first so that only the inserts are timed. Push and restore both end
// in SQLite writes of these rows, so neither can be faster than this.
//
// Times are wall seconds and the process's CPU seconds: on a busy machine the wall time of a
// run depends on what else runs, its CPU time much less, so a benchmark reports its ratio to the
// plain insert in both, against a plain insert run right after it.
#pragma once

#include <QtGlobal>

#include "scale_store.h"

struct Seconds {
    double wall = 0;
    double cpu = 0;
};

// Wall and CPU seconds of what runs between its making and elapsed().
class Stopwatch {
public:
    Stopwatch();
    Seconds elapsed() const;

private:
    qint64 _wallStartNs;
    double _cpuStart;
};

class PlainInsert {
public:
    // One timed run; the number of rows inserted goes to *rows. Throws std::runtime_error when
    // an insert fails.
    static Seconds run(const ScaleShape& shape, qint64* rows = nullptr);
};
