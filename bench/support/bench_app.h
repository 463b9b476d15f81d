// The common main of the store benchmarks: a Qt application (the store's paths and preferences
// need one) around Google Benchmark's own run.
#pragma once

#include <QList>

namespace benchmark {
class State;
}

int runStoreBenchmarks(int argc, char** argv);
// Google Benchmark's run (flags, benchmarks, shutdown) for a main that makes its own application
// first; the console report adds each benchmark's peak resident size (peak_rss_MB).
int runBenchmarks(int argc, char** argv);
// The same around a widget application on the offscreen platform (unless one is chosen), for the
// benchmarks of screens.
int runScreenBenchmarks(int argc, char** argv);

// Wall time says what the user waits (fsync included, and the noise of a busy machine); CPU
// time compares the work of the store with the shell's on the same statements. Sets the
// counters p50_ms, p95_ms, cpu_p50_ms and cpu_p95_ms.
void reportPercentiles(benchmark::State& state, QList<double> wallMs, QList<double> cpuMs);
// CPU time of the process so far.
double cpuSeconds();
// CPU time of the calling thread so far, in milliseconds.
double threadCpuMs();
// The middle value (the upper of the two middle ones for an even count); 0 for none.
double median(QList<double> values);
