#include "bench_app.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

template <typename App>
int run(int argc, char** argv)
{
    App app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("quillora-bench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace

int runStoreBenchmarks(int argc, char** argv)
{
    return run<QCoreApplication>(argc, argv);
}

int runScreenBenchmarks(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return run<QApplication>(argc, argv);
}

void reportPercentiles(benchmark::State& state, QList<double> wallMs, QList<double> cpuMs)
{
    const auto put = [&](QList<double> ms, const std::string& prefix) {
        if (ms.isEmpty()) return;
        std::sort(ms.begin(), ms.end());
        const auto at = [&](double q) { return ms.at(std::min<qsizetype>(ms.size() - 1, qsizetype(q * ms.size()))); };
        state.counters[prefix + "p50_ms"] = at(0.50);
        state.counters[prefix + "p95_ms"] = at(0.95);
    };
    put(wallMs, "");
    put(cpuMs, "cpu_");
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
