/*
 * Shared runner for the benchmark mains. run builds a Qt application of the chosen type and sets
 * its organisation and application names, then runBenchmarks parses flags and runs the registered
 * benchmarks. In console format PeakMemoryReporter adds peak_rss_MB to every run of a report and
 * then resets the peak, so each report covers the span since the previous one. The remaining
 * helpers turn timing lists into counters and read CPU clocks.
 */
#include "bench_app.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "process_memory.h"

namespace {

// The console's report with the process's peak resident size (mapped file pages included)
// while each benchmark ran, set up and warm-up included: peak_rss_MB. The peak starts again
// after each report.
class PeakMemoryReporter final : public benchmark::ConsoleReporter {
public:
    // Colour only when stdout is a terminal; the peak is reset here so the first report starts
    // from the reporter's creation.
    PeakMemoryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) { ProcessMemory::resetPeak(); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Copied because the runs arrive as const.
        std::vector<Run> withPeak = runs;
        const double peak = ProcessMemory::peakMb();
        for (Run& run : withPeak) run.counters["peak_rss_MB"] = peak;
        ConsoleReporter::ReportRuns(withPeak);
        ProcessMemory::resetPeak();
    }
};

template <typename App>
int run(int argc, char** argv)
{
    // The application must exist before any benchmark runs, and the names set next determine where
    // Qt's standard paths and settings resolve.
    App app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("quillora-bench"));
    return runBenchmarks(argc, argv);
}

} // namespace

int runBenchmarks(int argc, char** argv)
{
    // Another format than the console's, when asked for, is Google Benchmark's own.
    bool console = true;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0) console = std::strcmp(argv[i] + 19, "console") == 0;
    benchmark::Initialize(&argc, argv);
    if (console) {
        PeakMemoryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

int runStoreBenchmarks(int argc, char** argv)
{
    return run<QCoreApplication>(argc, argv);
}

int runScreenBenchmarks(int argc, char** argv)
{
    // Set before QApplication is constructed, because the platform plugin is chosen at
    // construction.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return run<QApplication>(argc, argv);
}

void reportPercentiles(benchmark::State& state, QList<double> wallMs, QList<double> cpuMs)
{
    const auto put = [&](QList<double> ms, const std::string& prefix) {
        if (ms.isEmpty()) return;
        std::sort(ms.begin(), ms.end());
        // Index floor(q * n), capped at n - 1: with 20 values p95 picks index 19, the maximum, and
        // with 10 values p50 picks index 5.
        const auto at = [&](double q) { return ms.at(std::min<qsizetype>(ms.size() - 1, qsizetype(q * ms.size()))); };
        state.counters[prefix + "p50_ms"] = at(0.50);
        state.counters[prefix + "p95_ms"] = at(0.95);
        state.counters[prefix + "max_ms"] = ms.last();
    };
    put(wallMs, "");
    put(cpuMs, "cpu_");
}

double cpuSeconds()
{
    timespec t{};
    // Counts CPU time of all threads in the process.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}
