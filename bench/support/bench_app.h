// The common main of the store benchmarks: a Qt application (the store's paths and preferences
// need one) around Google Benchmark's own run.
#pragma once

int runStoreBenchmarks(int argc, char** argv);
